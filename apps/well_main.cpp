// The game's executable: a desktop window by default, or the headless host
// with --headless (scripted input, screenshots, a virtual clock).
#include "game/frame/Main.h"
#include "platform/core/Error.h"
#include "platform/core/Version.h"
#include "platform/device/DeviceFacts.h"
#include "platform/host/DesktopHost.h"
#include "platform/host/HeadlessHost.h"
#include "platform/store/PersistentStore.h"
#include "platform/store/StoreFolderLock.h"
#include "platform/symbols/SymbolLibrary.h"

#include <SDL.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

// Goes to stdout when asked for with --help and to stderr after a usage error. The installed
// assets name is joined in by literal concatenation, so that macro must expand to a string
// literal.
const char* kUsage =
    "usage: well [options]            play in a window\n"
    "       well --headless --frames N [options]\n"
    "       well --version\n"
    "options:\n"
    "  --frames N                 run N frames, then exit 0 (headless: required; window: optional)\n"
    "  --seed S                   seed of the random source (headless, default 1)\n"
    "  --input FILE               scripted input, one action a line: FRAME ACTION [X Y | PATH | MS] (headless)\n"
    "  --screenshot FRAME:FILE    write the rendered stage as PNG after FRAME (repeatable)\n"
    "  --store-dir DIR            where the saved game lives (headless default: a fresh temporary folder)\n"
    "  --wall-clock MS            wall clock at the start, ms since 1970 (headless)\n"
    "  --device NAME              device profile: iOS, Android, Linux, Linux-640x960, Linux-3x4\n"
    "  --window WxH               window size (window only)\n"
    "  --assets DIR               assets folder (default: $WELL_ASSETS_DIR, beside the program, the installed\n"
    "                             " WELL_INSTALLED_ASSETS_NAME ", well/assets under $XDG_DATA_DIRS)\n"
    "window keys: F11 or Alt+Enter toggles full screen\n";

// A mistake on the command line. Being a type of its own lets main answer it with the usage text
// and exit code 2, while other exceptions end in code 1.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Parses the whole text as one decimal number within min and max, or throws UsageError naming the
// option. Empty text, a leading space or plus sign, and trailing characters such as "12a" are
// refused.
int64_t parseInt(const std::string& option, const std::string& text, int64_t min,
                 int64_t max = std::numeric_limits<int64_t>::max())
{
    int64_t v = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    // On overflow from_chars still moves ptr past all the digits, so a pure but too long number is
    // called out of range, while the same digits followed by a letter fall through to the next
    // test.
    if (r.ec == std::errc::result_out_of_range && r.ptr == text.data() + text.size())
        throw UsageError(option + ": '" + text + "' is out of range (at most " + std::to_string(max) + ")");
    if (r.ec != std::errc() || r.ptr != text.data() + text.size())
        throw UsageError(option + ": '" + text + "' is not a whole number");
    if (v < min)
        throw UsageError(option + ": must be at least " + std::to_string(min));
    if (v > max)
        throw UsageError(option + ": '" + text + "' is out of range (at most " + std::to_string(max) + ")");
    return v;
}

namespace fs = std::filesystem;

struct Args {
    bool headless = false;
    // 0 means not given, which is unambiguous because parseArgs accepts only 1 and up.
    int64_t frames = 0;
    uint64_t seed = 1;
    std::string input;
    std::vector<plat::ScreenshotRequest> screenshots;
    std::string storeDir;
    // Optional rather than 0 for not given, since 0 is a valid clock value.
    std::optional<int64_t> wallClockMs;
    std::string device;
    // Both stay 0 unless --window is given.
    int windowWidth = 0, windowHeight = 0;
    std::string assets;
};

// Reads the options from left to right, then makes the checks that depend on several of them or on
// the file system. A repeated option overwrites its earlier value, except --screenshot, which adds
// to the list.
Args parseArgs(int argc, char** argv)
{
    Args a;
    for (int i = 1; i < argc; ++i) {
        std::string opt = argv[i];
        // Takes the next argument and moves the loop past it, as i is captured by reference.
        // Whatever follows is taken as the value: "--input --headless" names a file called
        // --headless.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc)
                throw UsageError(opt + " needs a value");
            return argv[++i];
        };
        if (opt == "--headless") a.headless = true;
        else if (opt == "--frames") a.frames = parseInt(opt, value(), 1);
        else if (opt == "--seed") a.seed = static_cast<uint64_t>(parseInt(opt, value(), 0));
        else if (opt == "--input") a.input = value();
        else if (opt == "--store-dir") a.storeDir = value();
        else if (opt == "--wall-clock") a.wallClockMs = parseInt(opt, value(), 0, plat::kMaxWallClockMs);
        else if (opt == "--device") a.device = value();
        else if (opt == "--assets") a.assets = value();
        else if (opt == "--screenshot") {
            std::string v = value();
            // Only the first colon splits, so "5:a:b.png" is frame 5 and file "a:b.png". "5:" is
            // refused here, and ":a.png" by parseInt, which gets an empty frame.
            size_t colon = v.find(':');
            if (colon == std::string::npos || colon + 1 >= v.size())
                throw UsageError("--screenshot: expected FRAME:FILE, got '" + v + "'");
            a.screenshots.push_back({parseInt(opt, v.substr(0, colon), 1), v.substr(colon + 1)});
        } else if (opt == "--window") {
            std::string v = value();
            // "640x960" splits at index 3 into 640 and 960. In "640x960x2" the second part is
            // "960x2", which parseInt refuses.
            size_t x = v.find('x');
            if (x == std::string::npos)
                throw UsageError("--window: expected WxH, got '" + v + "'");
            a.windowWidth = static_cast<int>(parseInt(opt, v.substr(0, x), 1));
            a.windowHeight = static_cast<int>(parseInt(opt, v.substr(x + 1), 1));
        } else if (opt == "--version") {
            // Exits at once, so options further right are not looked at and no save folder is
            // locked.
            std::printf("well %s\n", plat::appVersion());
            std::exit(0);
        } else if (opt == "--help" || opt == "-h") {
            std::fputs(kUsage, stdout);
            std::exit(0);
        } else {
            throw UsageError("unknown option '" + opt + "'");
        }
    }
    // Tested after the loop so that --headless and --frames may come in either order.
    if (a.headless && a.frames == 0)
        throw UsageError("--headless needs --frames N");
    // With an error code is_directory returns false instead of throwing. A missing --input file
    // therefore passes here and is first opened when the script is loaded, whereas a missing
    // --assets folder is refused below.
    std::error_code ec;
    if (!a.input.empty() && fs::is_directory(a.input, ec))
        throw UsageError("--input " + a.input + ": is a folder, not an input script");
    if (!a.assets.empty() && !fs::is_directory(a.assets, ec))
        throw UsageError("--assets " + a.assets + ": no such folder");
    // Without --frames there is no last frame to compare with. With --frames 10 a screenshot at
    // frame 10 is accepted and one at 11 refused.
    if (a.frames > 0)
        for (auto& s : a.screenshots)
            if (s.frame > a.frames)
                throw UsageError("--screenshot " + std::to_string(s.frame) + ":" + s.file.string() +
                                 ": after the last frame " + std::to_string(a.frames));
    return a;
}

// Turns an unset variable into an empty string, as building a std::string from null is undefined.
// Callers cannot tell unset from empty.
std::string envOr(const char* name)
{
    const char* v = std::getenv(name);
    return v ? v : "";
}

fs::path findAssets()
{
    plat::AssetsSearch search;
    search.environment = envOr("WELL_ASSETS_DIR");
    // SDL may return null here, which leaves programDir unset; otherwise the string belongs to the
    // caller and must go back through SDL_free.
    if (char* base = SDL_GetBasePath()) {
        search.programDir = base;
        SDL_free(base);
    }
    search.installedRelative = WELL_INSTALLED_ASSETS;
    search.xdgDataDirs = envOr("XDG_DATA_DIRS");
    search.sourceAssets = WELL_SOURCE_ASSETS;
    search.buildDir = WELL_BUILD_DIR;
    fs::path found = plat::findAssetsDir(search);
    if (found.empty()) {
        std::string tried;
        // The candidates come from the same search description, so the error lists the places for
        // this very environment.
        for (const fs::path& p : plat::assetsCandidates(search))
            tried += "\n  " + p.string();
        throw std::runtime_error("no assets folder found (give one with --assets DIR); looked in:" + tried);
    }
    return found;
}

/**
 * One game at a time on a save folder: a second copy would undo the first's
 * progress when either exits. Null when this copy must not start (it said so);
 * else the lock, held for the process's life. A headless run on its own fresh
 * folder needs none.
 */
std::unique_ptr<plat::StoreFolderLock> lockSaveFolder(const Args& args, bool& refused)
{
    // A null result has two meanings, refused or no lock needed, so the caller must test this flag
    // and not the pointer.
    refused = false;
    std::string dir = args.storeDir;
    if (dir.empty() && !args.headless)
        dir = plat::StoreDirectory::defaultDataDir();
    // Reached with an empty name by a headless run without --store-dir.
    if (dir.empty())
        return nullptr;
    auto lock = std::make_unique<plat::StoreFolderLock>(dir);
    if (lock->heldElsewhere()) {
        refused = true;
        std::string text = "the game is already running on the save in " + dir +
                           "; close it first (one game at a time can use a save folder)";
        std::fprintf(stderr, "well: %s\n", text.c_str());
        // Started from a menu, a player sees no terminal. Without a display this
        // only fails, and the message above stands.
        if (!args.headless)
            SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, "霞野の祠",
                                     ("ゲームはすでに起動しています。\n\nThe game is already running on this save (" + dir + ").").c_str(),
                                     nullptr);
        return nullptr;
    }
    // Locking failed for a reason other than another running copy. The game still starts, and the
    // returned object is then non-null without holding a lock.
    if (!lock->held())
        std::fprintf(stderr, "well: cannot lock the save folder (%s); playing on without the lock\n", lock->problem().c_str());
    return lock;
}

} // namespace

int main(int argc, char** argv)
{
    Args args;
    try {
        args = parseArgs(argc, argv);
    } catch (const UsageError& e) {
        std::fprintf(stderr, "well: %s\n%s", e.what(), kUsage);
        return 2;
    }

    bool refused = false;
    // Declared outside the try block below so that it outlives the host: the host is destroyed
    // first, and only then is the folder released to another copy.
    std::unique_ptr<plat::StoreFolderLock> saveLock = lockSaveFolder(args, refused);
    if (refused)
        return 1;

    try {
        if (!args.device.empty()) {
            auto profile = plat::DeviceProfile::preset(args.device);
            if (!profile) {
                std::fprintf(stderr, "well: --device: unknown profile '%s'\n%s", args.device.c_str(), kUsage);
                return 2;
            }
            plat::setDeviceProfile(*profile);
        }
        fs::path assetsDir = args.assets.empty() ? findAssets() : fs::path(args.assets);
        plat::HostAssets assets = plat::loadHostAssets(assetsDir, &Main::registerSymbols, !args.headless);
        // Hands the host a factory instead of a finished object, so Main is not created before the
        // host asks for it, after the symbols are registered and loaded.
        auto makeMain = [] { return plat::Ref<plat::DisplayObject>(Main::create()); };

        if (args.headless) {
            plat::HeadlessOptions o;
            o.seed = args.seed;
            // Assigned only when given, which keeps the default of HeadlessOptions otherwise.
            if (args.wallClockMs)
                o.wallClockMs = *args.wallClockMs;
            if (!args.input.empty())
                o.input = plat::InputScript::load(args.input);
            o.screenshots = args.screenshots;
            o.storeDir = args.storeDir;
            o.assets = std::move(assets);
            plat::HeadlessHost host(std::move(o));
            // parseArgs guarantees at least one frame here, and the host's result becomes the exit
            // code.
            return host.run(makeMain, args.frames);
        }
        // The seed, input script and wall clock are not passed on to a window run. A maxFrames of
        // 0 stands for no --frames.
        plat::DesktopOptions o;
        o.windowWidth = args.windowWidth;
        o.windowHeight = args.windowHeight;
        o.maxFrames = args.frames;
        o.screenshots = args.screenshots;
        o.storeDir = args.storeDir;
        o.assets = std::move(assets);
        plat::DesktopHost host(std::move(o));
        return host.run(makeMain);
    } catch (const std::exception& e) {
        // Failures of asset loading, the input script and the host itself end here, without the
        // usage text.
        std::fprintf(stderr, "well: %s\n", e.what());
        return 1;
    }
}
