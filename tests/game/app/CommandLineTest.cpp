// The program from the command line, as a player or a packager starts it:
// --version, no display, and arguments that name what cannot be used.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

struct Result {
    int code = -1;
    std::string output; // stdout and stderr
};

/** Runs the program with `args` under `env` (`-u NAME` unsets first, then NAME=VALUE assignments). */
Result run(const std::string& env, const std::string& args)
{
    // Leaks of the system's libraries on an early exit are no concern here.
    std::string cmd = "env " + env + " ASAN_OPTIONS=detect_leaks=0 '" + std::string(WELL_PROGRAM) + "' " + args + " 2>&1";
    Result r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p)
        return r;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0)
        r.output.append(buf.data(), n);
    int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

} // namespace

TEST(CommandLine, VersionPrintsTheBuildsVersion)
{
    Result r = run("", "--version");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.output.rfind("well ", 0), 0u) << r.output;
    EXPECT_NE(r.output.find_first_of("0123456789"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find('\n'), r.output.size() - 1) << "one line: " << r.output;
}

TEST(CommandLine, WithoutADisplayTheWindowIsRefusedAndSaysSo)
{
    fs::path store = fs::temp_directory_path() / ("well-cli-" + std::to_string(getpid()));
    // No display, and SDL left to fall back as it will (offscreen or dummy, or nothing).
    Result r = run("-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER", "--frames 5 --store-dir '" + store.string() + "'");
    EXPECT_EQ(r.code, 1) << r.output;
    EXPECT_NE(r.output.find("no display"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("--headless"), std::string::npos) << r.output;
    // Asked for by name, the invisible driver runs.
    r = run("-u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy",
            "--frames 5 --store-dir '" + store.string() + "'");
    EXPECT_EQ(r.code, 0) << r.output;
    fs::remove_all(store);
}

TEST(CommandLine, ArgumentsThatCannotBeUsedAreClearErrors)
{
    fs::path dir = fs::temp_directory_path();
    struct Case { std::string args; int code; std::string says; };
    const Case cases[] = {
        {"--headless --frames 1 --input '" + dir.string() + "'", 2, "is a folder"},
        {"--headless --frames 1 --assets /nonexistent/well-assets", 2, "/nonexistent/well-assets: no such folder"},
        {"--headless --frames 1 --wall-clock 253402300800000", 2, "out of range"},
        {"--headless --frames 1 --wall-clock 99999999999999999999", 2, "out of range"},
        {"--headless --frames 1 --wall-clock -1", 2, "at least 0"},
    };
    for (const Case& c : cases) {
        Result r = run("", c.args);
        EXPECT_EQ(r.code, c.code) << c.args << "\n" << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << c.args << "\n" << r.output;
    }
}
