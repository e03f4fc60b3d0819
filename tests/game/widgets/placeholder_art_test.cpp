// The placeholder art the bitmap cache and the widgets need: every material
// picture (each its own), a background for every location and stage level the
// content shows, the share picture and the wisps; every widget symbol builds
// as its class.
#include "WidgetFixture.h"

#include "game/data/LocationLvMasta.h"
#include "platform/render/BitmapData.h"

#include <set>

namespace {

using PlaceholderArt = WidgetFixture;

TEST_F(PlaceholderArt, EveryMaterialHasAPictureOfItsOwn)
{
    ASSERT_EQ(pro->SOZAI_NUMS, 30);
    std::set<std::vector<uint32_t>> seen;
    for (int n = 1; n <= pro->SOZAI_NUMS; ++n) {
        ASSERT_TRUE(s_lib->has("SOZAI_IMAGE_" + std::to_string(n))) << n;
        plat::Ref<plat::BitmapData> b = cache->getSozaiImage(n);
        EXPECT_EQ(b->width(), 100);
        EXPECT_EQ(b->height(), 100);
        std::vector<uint32_t> sample;
        for (int y = 5; y < 100; y += 6)
            for (int x = 5; x < 100; x += 6) sample.push_back(b->getPixel32(x, y));
        EXPECT_TRUE(seen.insert(sample).second) << "material " << n << " looks like another one";
        EXPECT_EQ(b->getPixel32(0, 0) >> 24, 0u) << "transparent around the picture";
    }
    plat::Ref<plat::BitmapData> share = cache->getSnsImage();
    EXPECT_GE(share->width(), 200);
}

TEST_F(PlaceholderArt, EveryLocationHasItsBackgroundsForTheLevelsThatShowOne)
{
    for (int a = 1; a <= Pro::AREA_NUMS; ++a) {
        // The cemetery never changes its picture (wisps come instead), the mountain keeps its level-2
        // picture at level 3 (a crow comes instead); the others change at every level.
        std::set<int> levels = a == 8 ? std::set<int>{1} : a == 6 ? std::set<int>{1, 2} : std::set<int>{1, 2, 3};
        for (int p = 1; p <= 3; ++p) {
            plat::Ref<plat::BitmapData> b = cache->getHaikei(a, p);
            EXPECT_EQ(bool(b), levels.count(p) == 1) << "Haikei_" << a << "_" << p;
            if (!b) continue;
            EXPECT_EQ(b->width(), 840);
            EXPECT_EQ(b->height(), 1160);
        }
    }
}

TEST_F(PlaceholderArt, EveryWidgetSymbolBuildsAsItsClassAndPlaysThrough)
{
    for (const char* symbol : {"SozaiMC", "OrderListContainer", "MustItemList", "IchiranItemMC", "AdGuide420x350", "InvisibleDummy",
                               "IconGuide", "SelfHidingMC", "StrawEffect", "SchoolGhost", "HourglassLight", "BgGuide"}) {
        ASSERT_TRUE(s_lib->isBound(symbol)) << symbol;
        plat::Ref<plat::MovieClip> clip = s_lib->createClip(symbol);
        ASSERT_TRUE(clip) << symbol;
        const plat::MovieClip& built = *clip;
        EXPECT_NE(typeid(built), typeid(plat::MovieClip)) << symbol << " was built as a plain clip";
        // Every frame can be shown, and showing it lands on it (a frame script may not send it elsewhere).
        for (int f = 1; f <= clip->totalFrames(); ++f) {
            clip->gotoAndStop(f);
            EXPECT_EQ(clip->currentFrame(), f) << symbol << " frame " << f;
        }
    }
    for (int k = 1; k <= 10; ++k) EXPECT_TRUE(s_lib->isBound("Wisp_" + std::to_string(k)));
}

} // namespace
