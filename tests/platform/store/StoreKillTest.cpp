// A flush is all or nothing: a process killed at any moment of a flush leaves
// a file that opens and holds exactly one complete record.
#include "platform/core/Sanitizers.h"
#include "platform/store/PersistentStore.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <random>
#include <set>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using plat::StoreDirectory;
using plat::StoreValue;

namespace {

// Forking is slow under AddressSanitizer; that build looks for memory errors, so fewer rounds serve it.
#if WELL_ADDRESS_SANITIZER
constexpr int kRounds = 50;
#else
constexpr int kRounds = 200;
#endif
constexpr int kArrays = 20;
constexpr int kLength = 300;

// Record number g: "gen" = g, arrays k0..k19 all holding g * 100 + k, and a
// key that exists only in odd or only in even records, so a mix of two
// records or a kept removed key shows.
void fillRecord(plat::PersistentStore& s, int g)
{
    s.clear();
    s.set("gen", g);
    for (int k = 0; k < kArrays; ++k)
        s.set("k" + std::to_string(k), StoreValue::ints(std::vector<int>(kLength, g * 100 + k)));
    s.set(g % 2 ? "odd" : "even", g);
}

[[noreturn]] void flushForever(const std::string& dir, int ready)
{
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    auto s = StoreDirectory(dir).open("omu");
    // Tells the parent that flushing starts now, so its random pause falls on flushes, not on start-up.
    (void)!write(ready, "r", 1);
    for (int g = static_cast<int>(s->getInt("gen")) + 1;; ++g) {
        fillRecord(*s, g);
        if (!s->flush()) _exit(3);
    }
}

std::string checkRecord(const plat::PersistentStore& s, int& gen)
{
    auto snap = s.snapshot();
    if (snap.empty()) { gen = 0; return {}; }
    gen = static_cast<int>(s.getInt("gen", -1));
    if (gen <= 0) return "gen missing";
    std::set<std::string> want = {"gen", gen % 2 ? "odd" : "even"};
    for (int k = 0; k < kArrays; ++k) want.insert("k" + std::to_string(k));
    std::set<std::string> have;
    for (auto& [key, v] : snap) have.insert(key);
    if (have != want) return "key set of record " + std::to_string(gen) + " differs";
    if (s.getInt(gen % 2 ? "odd" : "even") != gen) return "parity key of another record";
    for (int k = 0; k < kArrays; ++k) {
        auto a = s.getInts("k" + std::to_string(k));
        if (a != std::vector<int>(kLength, gen * 100 + k)) return "array k" + std::to_string(k) + " not of record " + std::to_string(gen);
    }
    return {};
}

} // namespace

TEST(StoreKill, FileHoldsOneCompleteRecordAfterEveryKill)
{
    // On tmpfs when there is one: this checks atomicity, and fsyncs on a real disk only cost time.
    std::string base = fs::is_directory("/dev/shm") && access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    std::string tmpl = base + "/well-kill-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    std::string dir = tmpl;
    std::mt19937 rng(20261227);
    std::uniform_int_distribution<int> pause(0, 8000);

    int lastGen = 0;
    int advanced = 0;
    for (int round = 0; round < kRounds; ++round) {
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) flushForever(dir, pipeFds[1]);
        close(pipeFds[1]);
        char byte;
        bool started = read(pipeFds[0], &byte, 1) == 1;
        close(pipeFds[0]);
        if (started) usleep(pause(rng));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "writer stopped on its own in round " << round << " status " << status;

        auto s = StoreDirectory(dir).open("omu");
        int gen = 0;
        std::string fault = checkRecord(*s, gen);
        ASSERT_EQ(fault, "") << "round " << round;
        ASSERT_GE(gen, lastGen) << "a committed record was lost in round " << round;
        if (gen > lastGen) ++advanced;
        lastGen = gen;
    }
    // Most kills land after some flushes; a run where none got through proves nothing.
    EXPECT_GT(advanced, kRounds / 5) << "last record " << lastGen;
    std::printf("kill rounds that advanced: %d, last record %d\n", advanced, lastGen);
    EXPECT_TRUE(fs::directory_iterator(dir) != fs::directory_iterator());
    for (auto& e : fs::directory_iterator(dir))
        EXPECT_EQ(e.path().filename().string().find("broken"), std::string::npos) << e.path();
    fs::remove_all(dir);
}
