// Two copies of the program on one save folder, as real processes: the second
// must refuse to start, say why, and leave every file of the save as it was,
// also in a folder that takes no new files and after the folder was emptied
// under the first; other folders and the next start after a kill are not held up.
#include "support/FolderClosedToNewFiles.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using testsupport::FolderClosedToNewFiles;
using testsupport::TempDir;

namespace {

std::string readFile(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

/** Every file of a save folder with its bytes. */
std::map<std::string, std::string> filesOf(const fs::path& dir)
{
    std::map<std::string, std::string> out;
    for (auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file())
            out[fs::relative(e.path(), dir).string()] = readFile(e.path());
    return out;
}

// Windows of these runs open on no display: SDL's invisible driver, no sound device.
const std::vector<std::string> kWindowEnv = {"-DISPLAY", "-WAYLAND_DISPLAY", "SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"};

/** Starts the program; its stdout and stderr go to `log`. env: "NAME=VALUE" sets, "-NAME" unsets. */
pid_t start(const std::vector<std::string>& env, const std::vector<std::string>& args, const fs::path& log)
{
    pid_t pid = fork();
    if (pid != 0)
        return pid;
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    for (const std::string& e : env) {
        if (e[0] == '-') unsetenv(e.c_str() + 1);
        else putenv(const_cast<char*>(e.c_str()));
    }
    // Leaks of the system's libraries on an early exit are no concern here.
    setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(fd, 1);
    dup2(fd, 2);
    std::vector<char*> argv{const_cast<char*>(WELL_PROGRAM)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(WELL_PROGRAM, argv.data());
    _exit(127);
}

struct Exited {
    int code = -1;
    std::string output;
};

Exited runToEnd(const std::vector<std::string>& env, const std::vector<std::string>& args, const fs::path& log)
{
    pid_t pid = start(env, args, log);
    int status = 0;
    waitpid(pid, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readFile(log)};
}

/** The process has ended (it is left to be waited for). */
bool hasEnded(pid_t pid)
{
    siginfo_t info{};
    return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid;
}

/** Waits until a start has written its record, changing the save's files from `before` (it holds its save by then). */
bool waitForAWrite(const fs::path& dir, pid_t pid, const std::map<std::string, std::string>& before)
{
    for (int i = 0; i < 1200; ++i) {
        std::error_code ec;
        if (fs::file_size(dir / "omu.db", ec) > 0 && !ec && filesOf(dir) != before)
            return true;
        if (hasEnded(pid))
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

/**
 * A window game plays on `save` and is held still once it has written; then
 * `meanwhile` is done, and second copies (headless and window) must refuse,
 * name the save and change none of its files. Once the first is killed the
 * next start plays.
 */
void expectOneGameAtATime(const fs::path& save, const fs::path& logs, const std::function<void()>& meanwhile = {})
{
    auto found = filesOf(save);
    // The window game, played on for far longer than this test lasts.
    pid_t first = start(kWindowEnv, {"--frames", "100000", "--store-dir", save.string()}, logs / "first.log");
    bool wrote = waitForAWrite(save, first, found);
    if (wrote) {
        // Held still, so any change to the save's files comes from a second copy.
        kill(first, SIGSTOP);
        if (meanwhile)
            meanwhile();
        auto before = filesOf(save);

        struct Case { const char* name; std::vector<std::string> env, args; };
        const Case cases[] = {
            {"headless", {}, {"--headless", "--frames", "60", "--store-dir", save.string()}},
            {"window", kWindowEnv, {"--frames", "60", "--store-dir", save.string()}},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            Exited second = runToEnd(c.env, c.args, logs / "second.log");
            EXPECT_NE(second.code, 0) << second.output;
            EXPECT_NE(second.output.find("already running"), std::string::npos) << second.output;
            EXPECT_NE(second.output.find(save.string()), std::string::npos) << "names the save: " << second.output;
            EXPECT_TRUE(filesOf(save) == before) << "the second copy changed the save's files";
        }
    }
    kill(first, SIGKILL);
    waitpid(first, nullptr, 0);
    ASSERT_TRUE(wrote) << "the first copy wrote no record: " << readFile(logs / "first.log");

    Exited next = runToEnd({}, {"--headless", "--frames", "60", "--store-dir", save.string()}, logs / "next.log");
    EXPECT_EQ(next.code, 0) << "a killed game's lock must not block the next start: " << next.output;
    EXPECT_EQ(next.output.find("already running"), std::string::npos) << next.output;
}

/** Copies into `to` the store files a killed game leaves behind: its records with their write-ahead logs, which a later start can write to. */
void copyAKilledGamesStore(const fs::path& to, const fs::path& logs)
{
    TempDir played;
    pid_t game = start(kWindowEnv, {"--frames", "100000", "--store-dir", played.path.string()}, logs / "killed.log");
    bool wrote = waitForAWrite(played.path, game, {});
    kill(game, SIGKILL);
    waitpid(game, nullptr, 0);
    ASSERT_TRUE(wrote) << readFile(logs / "killed.log");
    // The stores' files alone, as a player restoring a save copies them.
    for (const auto& e : fs::directory_iterator(played.path))
        if (e.path().filename().string().find(".db") != std::string::npos)
            fs::copy_file(e.path(), to / e.path().filename());
}

} // namespace

TEST(OneGamePerSave, ASecondCopyOnTheSameSaveRefusesAndTouchesNothing)
{
    TempDir save, other, logs;
    expectOneGameAtATime(save.path, logs.path, [&] {
        Exited elsewhere = runToEnd({}, {"--headless", "--frames", "60", "--store-dir", other.path.string()}, logs.path / "other.log");
        EXPECT_EQ(elsewhere.code, 0) << "a copy on another save plays: " << elsewhere.output;
    });
}

TEST(OneGamePerSave, ASecondCopyIsRefusedInASaveFolderThatTakesNoNewFiles)
{
    TempDir save, logs;
    ASSERT_NO_FATAL_FAILURE(copyAKilledGamesStore(save.path, logs.path));
    FolderClosedToNewFiles closed(save.path);
    if (!closed.refuses())
        GTEST_SKIP() << "cannot close a folder to new files here: " << closed.why();
    expectOneGameAtATime(save.path, logs.path);
}

TEST(OneGamePerSave, EmptyingTheSaveFolderUnderARunningGameLetsNoSecondCopyIn)
{
    TempDir save, logs;
    expectOneGameAtATime(save.path, logs.path, [&] {
        for (const auto& e : fs::directory_iterator(save.path))
            fs::remove_all(e.path());
    });
}
