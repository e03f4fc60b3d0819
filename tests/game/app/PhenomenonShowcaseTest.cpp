// Each full-screen phenomenon played from an input script in the headless
// host, with screenshots in the middle of it (and of one result card) under
// <build>/phenomena-shots/, for a person to look at.
#include "PhenomenonOwner.h"

#include "game/phenomena/CollectKaiki_pop.h"
#include "platform/core/Random.h"
#include "platform/host/InputScript.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

struct Show {
    const char* name;
    int no;
    const char* device;
    std::vector<std::string> script; // "OFFSET action args", frames after the start
    std::vector<int> shots;          // frames after the start
    int last;                        // frames run after the start
    bool collectedBefore = true;     // false: the result card follows
};

const std::vector<Show> kShows = {
    {"1-negative", 1, "Linux-640x960", {"50 tap 300 300"}, {120}, 370},
    {"2-turned", 2, "Linux-640x960", {}, {120}, 370},
    {"3-shutter", 3, "Linux-640x960", {"60 tap 300 300"}, {26, 52}, 62},
    {"5-diary", 5, "Linux-640x960",
     {"20 tap 100 100", "40 tap 110 100", "60 tap 120 100", "80 tap 130 100", "100 tap 140 100", "120 tap 150 100", "160 tap 160 100"},
     {10, 50, 110, 130}, 162},
    {"6-notice", 6, "Linux-640x960", {"20 tap 320 600"}, {12, 61}, 62},
    {"6-notice-ios", 6, "iOS", {"20 tap 320 340"}, {12}, 62},
    {"7-handprints", 7, "Linux-640x960", {"70 tap 300 300"}, {30, 60}, 72},
    {"8-call", 8, "Linux-640x960",
     {"20 press 540 860", "21 move 500 860", "22 move 460 860", "23 move 420 860", "24 move 380 860", "25 move 340 860",
      "26 move 300 860", "27 move 260 860", "28 move 220 860", "29 move 180 860", "30 move 140 860", "31 move 100 860"},
     {10, 25}, 34},
    {"8-call-ios", 8, "iOS", {"20 tap 150 840"}, {10}, 22},
    {"9-swarm", 9, "Linux-640x960", {"100 tap 300 300"}, {50, 130, 165}, 180},
    {"10-sutra", 10, "Linux-640x960", {"65 tap 300 300"}, {45}, 67},
    {"15-beckoning", 15, "Linux-640x960", {"75 tap 300 300"}, {40, 70}, 77},
    {"17-blade", 17, "Linux-640x960", {"10 tap 300 300", "55 tap 310 310"}, {5, 12, 45}, 57},
    {"20-behind", 20, "Linux-640x960", {"25 tap 300 300", "55 tap 310 310"}, {18, 46, 60}, 83},
    {"card", 15, "Linux-640x960", {"75 tap 300 300"}, {100}, 102, false},
};

/** The frame in which the owner scene has just started (the same in every run: the host is deterministic). */
int64_t startFrame(const char* device)
{
    GameRunOptions o;
    o.device = device;
    AtOwner probe(o);
    return probe.g.host().frame();
}

TEST(PhenomenonShowcase, EachPhenomenonPlaysFromAnInputScript)
{
    std::filesystem::path dir = std::filesystem::path(WELL_BINARY_DIR) / "phenomena-shots";
    std::filesystem::create_directories(dir);
    for (const Show& show : kShows) {
        SCOPED_TRACE(show.name);
        const int64_t f0 = startFrame(show.device);
        GameRunOptions o;
        o.device = show.device;
        std::string text;
        for (const std::string& line : show.script) {
            size_t sp = line.find(' ');
            text += std::to_string(f0 + std::stoll(line.substr(0, sp))) + line.substr(sp) + "\n";
        }
        o.input = plat::InputScript::parse(text, show.name);
        for (size_t i = 0; i < show.shots.size(); ++i)
            o.screenshots.push_back({f0 + show.shots[i], dir / (std::string(show.name) + "-" + std::to_string(show.shots[i]) + ".png")});
        AtOwner s(o);
        ASSERT_EQ(s.g.host().frame(), f0);
        // The scene the captures show: a location's picture.
        s.owner->addChildAt(s.g.main().host().createSymbol("Haikei_1_2"), 1);
        s.owner->getChildAt(1)->setPosition(-100, -100);
        if (show.collectedBefore)
            s.save().setKaikiLog(show.no, KaikiLogState::KAIKI_LOG_SEEN);
        plat::random().seed(3);
        s.owner->callExcept(show.no);
        s.g.frames(show.last);
        if (show.collectedBefore)
            EXPECT_EQ(s.owner->ends, 1) << "the script plays it to its end";
        else
            EXPECT_EQ(s.player().resultCard().startFlg, 1);
        for (const auto& shot : o.screenshots)
            EXPECT_TRUE(std::filesystem::exists(shot.file)) << shot.file;
    }
}

} // namespace
