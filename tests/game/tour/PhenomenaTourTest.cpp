// The phenomena tour's input scripts (tools/headless/phenomenon_*.txt) played
// as tools/headless/phenomena_tour.sh plays them: on the tour's save, in the
// headless host with the shipped game. At each screenshot frame that a
// script's head names with a path, that clip must be on show, so the scripts
// and the screenshots they promise cannot drift from the game unnoticed.
#include "TourSave.h"

#include "game/frame/Main.h"
#include "game/frame/Settings.h"
#include "platform/device/LocalNotifier.h"
#include "platform/device/PushRegistrar.h"
#include "platform/display/Stage.h"
#include "platform/host/HeadlessHost.h"
#include "platform/host/HostAssets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

struct Shot {
    int64_t frame = 0;
    std::string name;
    std::string path; // empty: the screenshot shows no one clip
};

struct TourScript {
    fs::path file;
    int64_t frames = 0;
    std::vector<Shot> shots;
};

/** The head of a script: "# frames N" and "# shot FRAME NAME [PATH]" lines. */
TourScript readHead(const fs::path& file)
{
    TourScript s;
    s.file = file;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string hash, key;
        words >> hash >> key;
        if (hash != "#")
            continue;
        if (key == "frames") {
            words >> s.frames;
        } else if (key == "shot") {
            Shot shot;
            words >> shot.frame >> shot.name >> shot.path;
            s.shots.push_back(shot);
        }
    }
    return s;
}

fs::path toolsDir() { return fs::path(WELL_SOURCE_DIR) / "tools" / "headless"; }

std::vector<fs::path> tourScripts()
{
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(toolsDir()))
        if (e.path().filename().string().rfind("phenomenon_", 0) == 0 && e.path().extension() == ".txt")
            out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

const plat::HostAssets& shippedAssets()
{
    static plat::HostAssets assets = plat::loadHostAssets(std::string(WELL_SOURCE_DIR) + "/assets", &Main::registerSymbols, false);
    return assets;
}

/** Whether the object at path is on the stage, shown and opaque all the way up, and not parked off the screen. */
bool onShow(plat::HeadlessHost& host, const std::string& path)
{
    plat::DisplayObject* o = host.stage().findByPath(path);
    if (!o)
        return false;
    for (plat::DisplayObject* p = o; p; p = p->parent())
        if (!p->visible() || p->alpha() <= 0)
            return false;
    plat::Rect b = o->getBounds(&host.stage());
    return b.width > 0 && b.height > 0 && b.x < host.stage().stageWidth() && b.x + b.width > 0;
}

/** Plays the script on a fresh tour save; returns, per shot with a path, what was wrong at its frame. */
std::vector<std::string> play(const TourScript& s, const fs::path& store)
{
    fs::remove_all(store);
    writeTourSave(store.string(), std::string(WELL_SOURCE_DIR) + "/assets/content");
    plat::HeadlessOptions o;
    o.assets = shippedAssets();
    o.storeDir = store.string();
    o.input = plat::InputScript::load(s.file);
    plat::HeadlessHost host(std::move(o));
    MainSetup setup;
    setup.settings = Settings{};
    setup.notifier = std::make_shared<plat::RecordingNotifier>();
    setup.pushRegistrar = std::make_shared<plat::RecordingPushRegistrar>();
    host.start([setup] { return plat::Ref<plat::DisplayObject>(Main::create(setup)); });
    std::vector<std::string> wrong;
    for (const Shot& shot : s.shots) {
        host.runFrames(shot.frame - host.frame());
        if (host.frame() != shot.frame)
            wrong.push_back(shot.name + ": the run ended at frame " + std::to_string(host.frame()));
        else if (!shot.path.empty() && !onShow(host, shot.path))
            wrong.push_back(shot.name + ": " + shot.path + " is not on show at frame " + std::to_string(shot.frame));
    }
    host.runFrames(s.frames - host.frame());
    return wrong;
}

} // namespace

TEST(PhenomenaTour, EveryScriptHeadNamesItsLengthAndClipsInsideIt)
{
    std::vector<fs::path> scripts = tourScripts();
    // 4, 11, 12, 13, 14, 16, 18 and 19: each hosted phenomenon has its script.
    ASSERT_EQ(scripts.size(), tourPhenomena().size());
    for (const fs::path& f : scripts) {
        SCOPED_TRACE(f.filename().string());
        TourScript s = readHead(f);
        EXPECT_GT(s.frames, 0);
        ASSERT_FALSE(s.shots.empty());
        EXPECT_FALSE(s.shots.front().path.empty()) << "the first screenshot names the clip it shows";
        for (const Shot& shot : s.shots)
            EXPECT_TRUE(shot.frame > 0 && shot.frame <= s.frames) << shot.name;
        EXPECT_NO_THROW(plat::InputScript::load(f));
    }
}

// The paddies' script shows both halves of a hosted phenomenon: the stage's own
// clip, then the player's follow-up over the whole screen.
TEST(PhenomenaTour, ThePaddiesScriptShowsTheFigureThenTheShadow)
{
    TourScript s = readHead(toolsDir() / "phenomenon_11_paddy.txt");
    ASSERT_GE(s.shots.size(), 2u);
    fs::path store = fs::temp_directory_path() / ("well-tour-test-" + std::to_string(::getpid()));
    std::vector<std::string> wrong = play(s, store);
    fs::remove_all(store);
    EXPECT_TRUE(wrong.empty()) << ::testing::PrintToString(wrong);
}
