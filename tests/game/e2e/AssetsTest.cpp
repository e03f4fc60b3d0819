// Every asset proven before a player meets it: every library symbol is made
// (bound classes with the children their constructors look up) and played
// through every frame, every picture decoded, every row of every script
// parsed.
#include "GameLaunch.h"

#include "game/data/Pro.h"
#include "platform/render/BitmapData.h"
#include "platform/symbols/SymbolLibrary.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

struct Launched {
    std::string dir = (std::filesystem::temp_directory_path() /
                       ("well-assets-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed())))
                          .string();
    std::unique_ptr<GameLaunch> g;
    Launched()
    {
        std::filesystem::remove_all(dir);
        g = std::make_unique<GameLaunch>(dir);
        g->frames(2); // the application object has started its services
    }
    ~Launched()
    {
        g.reset();
        std::filesystem::remove_all(dir);
    }
};

} // namespace

TEST(Assets, EverySymbolIsMadeAndPlaysThroughEveryFrame)
{
    Launched l;
    plat::SymbolLibrary& lib = *l.g->assets().symbols;
    std::vector<std::string> names = lib.symbolNames();
    ASSERT_GT(names.size(), 100u);
    // A location scene is made for the location the map chose: make it for each of them.
    for (int area = 2; area <= 10; ++area)
        names.push_back("LocationScene@" + std::to_string(area));
    for (std::string name : names) {
        int area = 1;
        if (size_t at = name.find('@'); at != std::string::npos) {
            area = std::stoi(name.substr(at + 1));
            name.resize(at);
        }
        l.g->main().selectLocateNo = area;
        SCOPED_TRACE(name + " (" + lib.fileOf(name) + ") at location " + std::to_string(area));
        try {
            plat::Ref<plat::DisplayObject> o = lib.create(name);
            if (auto* clip = dynamic_cast<plat::MovieClip*>(o.get()))
                for (int f = 1; f <= clip->totalFrames(); ++f)
                    clip->gotoAndStop(f);
            if (lib.kind(name) == plat::SymbolKind::Bitmap) {
                plat::Ref<plat::BitmapData> pixels = lib.createBitmapData(name);
                EXPECT_GT(pixels->width(), 0);
            }
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
    }
}

TEST(Assets, EveryScriptParsesEveryRow)
{
    Launched l;
    Pro& pro = *l.g->main().pro;
    auto parseAll = [&](const char* what, int n, auto get) {
        for (int k = 1; k <= n; ++k) {
            SCOPED_TRACE(std::string(what) + std::to_string(k));
            try {
                StoryFile& f = get(k);
                EXPECT_GT(f.length(), 0);
            } catch (const std::exception& e) {
                ADD_FAILURE() << e.what();
            }
        }
    };
    parseAll("storyMasta", 14, [&](int k) -> StoryFile& { return pro.getStoryFile(k); });
    parseAll("SideStoryMasta", pro.ORDERS_NUM, [&](int k) -> StoryFile& { return pro.getSideStoryFile(k); });
    parseAll("wishTalkMasta", pro.ORDERS_NUM, [&](int k) -> StoryFile& { return pro.getWishTalkFile(k); });
    parseAll("talkFile", 1, [&](int k) -> StoryFile& { return pro.getTalkFile(k); });
}
