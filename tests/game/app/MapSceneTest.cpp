// The map in the whole game: buttons, marks, the finger drag, the tap rule of
// the area buttons and the hold around a location.
#include "GameRun.h"

#include "game/data/Savedata.h"
#include "game/scenes/MapScene.h"
#include "platform/display/InputRouter.h"
#include "platform/display/Stage.h"

#include <gtest/gtest.h>

namespace {

// The map pointer does not own the scene. enter() looks it up again after each change, so buttons
// and marks fetched before a later enter() should be fetched anew.
struct AtMap {
    GameRun g;
    MapScene* map = nullptr;
    std::vector<std::string> log;
    explicit AtMap(bool withLocation = true)
    {
        // Whichever LocationScene is chosen is registered before the first wait, so it is in place
        // before a test can tap an area button.
        if (withLocation)
            g.registerLogScene("LocationScene", &log);
        else // as a build whose location scene cannot be made
            g.scenes().registScence("LocationScene", [] { return plat::Ref<plat::DisplayObject>(); }, [] { return false; });
        EXPECT_TRUE(g.runUntil([&] { return g.started("TitleScene"); }, 200));
        enter();
    }
    void enter()
    {
        g.scenes().toScene("MapScene");
        EXPECT_TRUE(g.finishChange());
        // The cast gives null when the change ended on another scene; the first test asserts on it
        // before using the map.
        map = dynamic_cast<MapScene*>(g.scenes().currentScene());
    }
    Savedata& save() { return *g.main().savedata; }
    plat::Point centreOf(const plat::DisplayObject* o)
    {
        // Presses take stage coordinates while the buttons sit inside the moving mapMC, so the
        // centre has to be measured again after every drag.
        plat::Rect b = o->getBounds(&g.host().stage());
        return {b.x + b.width / 2, b.y + b.height / 2};
    }
    /** Edges of the map on the stage. */
    double top() const { return map->map()->y() - map->map()->height() / 2; }
    // Both edges take the map's y as its vertical middle: with y 500 and height 1400 the top is
    // -200 and the bottom 1200.
    double bottom() const { return map->map()->y() + map->map()->height() / 2; }
};

} // namespace

TEST(Map, ButtonsShowTheirLocationLockedOnesDarkUnvisitedOnesNew)
{
    AtMap s;
    ASSERT_NE(s.map, nullptr);
    for (int n = 1; n <= MapScene::AREA_NUMS; ++n) {
        plat::MovieClip* b = s.map->areaButton(n);
        EXPECT_EQ(b->currentFrame(), n);
        bool locked = n > 2; // a new playthrough opens the first two
        // Locked means darkened, not see-through: the red multiplier falls to 0.3 while alpha
        // stays 1.
        EXPECT_DOUBLE_EQ(b->colorTransform().redMultiplier, locked ? 0.3 : 1.0) << n;
        EXPECT_DOUBLE_EQ(b->colorTransform().alphaMultiplier, 1.0) << n;
        EXPECT_FALSE(b->child("markMC")->visible()) << "no order: nothing is wanted";
    }
    EXPECT_EQ(s.map->child<plat::MovieClip>("mapMC.omu_btn")->currentFrame(), 98);
    // Only open, unvisited locations get a mark, in location order, so entry 0 belongs to location
    // 1.
    ASSERT_EQ(s.map->newAreaMarks().size(), 2u);
    plat::MovieClip* b1 = s.map->areaButton(1);
    const plat::DisplayObject* mark = s.map->newAreaMarks()[0].get();
    // The mark sits up and to the left by half its own size plus 10: a mark 40 wide beside a
    // button at x 200 has x 200 - 20 - 10 = 170.
    EXPECT_DOUBLE_EQ(mark->x(), b1->x() - mark->width() / 2 - 10);
    EXPECT_DOUBLE_EQ(mark->y(), b1->y() - mark->height() / 2 - 10);
    // The mark may overlap its button, so it must not take touches meant for the location.
    EXPECT_FALSE(mark->mouseEnabled());
}

TEST(Map, WantedMarksShowWhereAMaterialTheOrderStillLacksIsFound)
{
    AtMap s;
    // Order 1 wants materials 3, 1 (location 1) and 6 (location 2).
    s.save().setOrderNo(1);
    s.enter();
    EXPECT_TRUE(s.map->areaButton(1)->child("markMC")->visible());
    EXPECT_TRUE(s.map->areaButton(2)->child("markMC")->visible());
    EXPECT_FALSE(s.map->areaButton(3)->child("markMC")->visible());
    // Location 2's material in stock: only location 1 is still wanted.
    s.save().setSozaiStock(6, 2);
    // Each change to the save is followed by a new entry, so the marks are worked out from the new
    // stock, and the lookups below go through the refreshed pointer.
    s.enter();
    EXPECT_TRUE(s.map->areaButton(1)->child("markMC")->visible());
    EXPECT_FALSE(s.map->areaButton(2)->child("markMC")->visible());
    // Both materials come from location 1, so both are stocked before its mark is expected to go.
    for (int m : {3, 1})
        s.save().setSozaiStock(m, 9);
    s.enter();
    for (int n = 1; n <= MapScene::AREA_NUMS; ++n)
        EXPECT_FALSE(s.map->areaButton(n)->child("markMC")->visible()) << "everything in stock: " << n;
}

TEST(Map, TheMapIsDraggedOnlyUpAndDownAndStopsAtItsEdges)
{
    enum class Edge { None, Upper, Lower };
    struct Case {
        const char* what;
        double dx, dy;
        Edge stopsAt;
    };
    for (Case c : {Case{"down a little", 0, 100, Edge::None}, Case{"down far: the upper edge stops at -100", 0, 700, Edge::Upper},
                   Case{"up far: the lower edge stops at 1060", 0, -500, Edge::Lower}, Case{"sideways", 180, 40, Edge::None}}) {
        // A new game for each case, so no drag starts from where the last one left the map.
        AtMap s;
        const double start = s.map->map()->y();
        // The longest drags end at 260 + 700 = 960 and 800 - 500 = 300.
        double y0 = c.dy > 0 ? 260 : 800; // below the order list, and the finger stays on the stage
        s.g.host().press(320, y0);
        // The press gets a frame of its own, so the map has taken it before the finger moves.
        s.g.frames(1);
        s.g.host().move(320 + c.dx, y0 + c.dy);
        s.g.frames(1);
        s.g.host().release(320 + c.dx, y0 + c.dy);
        s.g.frames(2);
        // This holds for the sideways case too: its 180 units across are dropped while its 40 down
        // still move the map.
        EXPECT_DOUBLE_EQ(s.map->map()->x(), 320) << c.what;
        if (c.stopsAt == Edge::Upper)
            EXPECT_DOUBLE_EQ(s.top(), MapScene::MAP_TOP) << c.what;
        else if (c.stopsAt == Edge::Lower)
            EXPECT_DOUBLE_EQ(s.bottom(), MapScene::MAP_BOTTOM) << c.what;
        else
            EXPECT_DOUBLE_EQ(s.map->map()->y(), start + c.dy) << c.what;
        // Whatever the drag, the map must cover the span from MAP_TOP to MAP_BOTTOM, so no gap
        // opens above or below it.
        EXPECT_LE(s.top(), MapScene::MAP_TOP) << c.what;
        EXPECT_GE(s.bottom(), MapScene::MAP_BOTTOM) << c.what;
        // Every case moves at least 100 units, beyond the 50 a tap may stray.
        EXPECT_EQ(s.g.scenes().currentClass(), "MapScene") << c.what << ": a drag enters nothing";
    }
}

// Every location can be brought to where a finger reaches it: below the order
// list and the corner buttons, above the bag and the way back.
TEST(Map, EveryLocationCanBeDraggedClearOfTheListAndTheButtons)
{
    AtMap s;
    // A locked location takes no tap, so all are opened first, and the map is entered again to
    // pick that up.
    for (int n = 1; n <= MapScene::AREA_NUMS; ++n)
        s.save().setAreaKaihouLogs(n, 1);
    s.enter();
    plat::Stage& stage = s.g.host().stage();
    for (int n = 1; n <= MapScene::AREA_NUMS; ++n) {
        plat::MovieClip* b = s.map->areaButton(n);
        plat::Rect r = b->getBounds(&stage);
        // The drag that would bring the centre to y 520: a centre at 300 gives +220, so the finger
        // ends at 740. Each round starts from where the previous drag left the map.
        double want = 520 - (r.y + r.height / 2);
        s.g.host().press(320, 520);
        s.g.frames(1);
        s.g.host().move(320, 520 + want);
        s.g.frames(1);
        s.g.host().release(320, 520 + want);
        s.g.frames(2);
        // An edge may have stopped the map early, so the centre is measured again instead of being
        // taken as 520.
        r = b->getBounds(&stage);
        plat::Point c{r.x + r.width / 2, r.y + r.height / 2};
        EXPECT_TRUE(c.x > 0 && c.x < 640 && c.y > 0 && c.y < 960) << "location " << n << " stays off the screen at " << c.x << "," << c.y;
        plat::DisplayObject* hit = stage.input().hitTarget(c.x, c.y);
        EXPECT_EQ(hit, b) << "location " << n << " at " << c.x << "," << c.y << " is under "
                          << (hit ? hit->name() : std::string("nothing"));
    }
}

TEST(Map, AReleaseEntersALocationOnlyWithin150MsAnd50Units)
{
    struct Case {
        int heldMs;
        double moved;
        bool enters;
    };
    // Both limits are inclusive. Each pair steps over one limit by a single unit while the other
    // value stays within its own.
    for (Case c : {Case{150, 0, true}, Case{151, 0, false}, Case{40, 50, true}, Case{40, 51, false}}) {
        AtMap s;
        plat::Point p = s.centreOf(s.map->areaButton(1));
        s.g.host().press(p.x, p.y);
        s.g.frames(1);
        ASSERT_EQ(s.map->memento_d, 1);
        // Backdating dt sets the held time exactly, whatever the frame length: if the next frame
        // is at 2000 ms, a hold of 151 gives dt 1849. The press must already be taken, hence the
        // check above.
        s.map->dt = s.g.host().frameTimeMs(s.g.host().frame() + 1) - c.heldMs; // the release comes in the next frame
        s.g.host().release(p.x + c.moved, p.y);
        s.g.frames(2);
        EXPECT_EQ(s.g.scenes().currentClass(), c.enters ? "LocationScene" : "MapScene") << c.heldMs << " ms, " << c.moved;
        if (c.enters) {
            EXPECT_EQ(s.g.main().selectLocateNo, 1);
        }
    }
}

TEST(Map, APressOnOneLocationAndAReleaseOnAnotherDoesNothing)
{
    AtMap s;
    plat::Point a = s.centreOf(s.map->areaButton(1));
    plat::Point b = s.centreOf(s.map->areaButton(2));
    s.g.host().press(a.x, a.y);
    s.g.frames(1);
    s.g.host().release(b.x, b.y);
    s.g.frames(2);
    EXPECT_EQ(s.g.scenes().currentClass(), "MapScene");
    // No half-finished tap may stay behind for a later release to complete.
    EXPECT_EQ(s.map->tapAreaFlg, 0);
}

TEST(Map, ALockedLocationTakesNoTap)
{
    AtMap s;
    s.g.host().tap("root.MapScene.mapMC.area_btn3");
    s.g.frames(2);
    EXPECT_EQ(s.g.scenes().currentClass(), "MapScene");
}

TEST(Map, WhileTheLocationSceneCannotBeBuiltTheTapIsRefusedAndTheMapStays)
{
    AtMap s(false);
    s.g.host().tap("root.MapScene.mapMC.area_btn1");
    s.g.frames(3);
    EXPECT_EQ(s.g.scenes().currentClass(), "MapScene");
    // A refusal must not leave a change half begun, and the map must still count as started.
    EXPECT_FALSE(s.g.scenes().isChanging());
    EXPECT_TRUE(s.g.started("MapScene"));
}

TEST(Map, TheMapIsHeldUnderALocationAndComesBackWithoutTheVisitedNewMark)
{
    AtMap s;
    plat::ColorTransform lockedTint = s.map->areaButton(3)->colorTransform();
    s.g.host().tap("root.MapScene.mapMC.area_btn1");
    s.g.frames(1);
    ASSERT_TRUE(s.g.finishChange());
    EXPECT_TRUE(s.g.started("LocationScene"));
    EXPECT_EQ(s.g.scenes().getTaikiClass(), "MapScene");
    // The pointer stays usable because the scene is held, not released.
    EXPECT_EQ(s.map->parent(), nullptr) << "held off the display";
    s.save().setAreaKaihouLogs(1, 2); // the location's first visit
    // The save changed while the map was held, so the returning map has to renew its marks
    // although it is not built again.
    s.g.scenes().toTaikiFukki();
    ASSERT_TRUE(s.g.finishChange());
    EXPECT_EQ(s.g.scenes().currentScene(), s.map) << "the same map comes back";
    EXPECT_TRUE(s.g.started("MapScene"));
    ASSERT_EQ(s.map->newAreaMarks().size(), 1u) << "only location 2 is still new";
    EXPECT_GT(s.map->newAreaMarks()[0]->x(), 0) << "the mark beside location 2 (right of the path)";
    // Renewing the buttons must not darken them twice: 0.3 applied over 0.3 would give 0.09.
    EXPECT_EQ(s.map->areaButton(3)->colorTransform().redMultiplier, lockedTint.redMultiplier);
    s.g.host().tap("root.MapScene.back_btn");
    s.g.frames(1);
    EXPECT_EQ(s.g.scenes().currentClass(), "GameScene");
}
