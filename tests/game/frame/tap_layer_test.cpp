// The tap layer and the finger drag, driven through real pointer routing.
#include "game/frame/DummySprite.h"
#include "game/frame/MoveMC.h"
#include "game/frame/MyClickManager.h"
#include "platform/display/Graphics.h"
#include "platform/display/InputRouter.h"
#include "platform/display/Stage.h"

#include <gtest/gtest.h>

using namespace plat;

namespace {

// The filled rectangle is what the pointer can hit: a button at (0, 0) covers x 0 to 100 and y 0
// to 50. The coordinates in the tests below are chosen against that size. The caller must keep the
// returned Ref or add the sprite to a parent, or it is released.
Ref<Sprite> button(const std::string& name, double x, double y)
{
    auto s = Sprite::create();
    s->setName(name);
    s->setPosition(x, y);
    s->graphics().beginFill(0x808080);
    s->graphics().drawRect(0, 0, 100, 50);
    return s;
}

struct TapLayer : ::testing::Test {
    Ref<Stage> stage = Stage::create();
    // The argument is the default press brightness. A pressed object's colour multiplier becomes 1
    // - 0.3 = 0.7 unless setDownMeido changes it for that object.
    MyClickManager taps{-0.3};
    // Press and release at the same point, with no move between them. Both go through the stage's
    // input, so hit testing picks the target just as it does for a real finger.
    void tap(double x, double y) { stage->input().pointerDown(x, y); stage->input().pointerUp(x, y); }
};

} // namespace

TEST_F(TapLayer, PressDarkensReleaseRestoresAndClicksOnce)
{
    auto b = button("ok_btn", 0, 0);
    stage->addChild(b);
    int clicks = 0;
    taps.addEventListener(b.get(), [&](MyEvent&) { ++clicks; });
    taps.addEventListener(b.get(), [&](MyEvent&) { ++clicks; }); // same object again: one record, one handler
    EXPECT_EQ(taps.recordCount(), 1u);

    stage->input().pointerDown(10, 10);
    EXPECT_DOUBLE_EQ(b->colorTransform().redMultiplier, 0.7);
    stage->input().pointerUp(10, 10);
    EXPECT_TRUE(b->colorTransform().isIdentity());
    EXPECT_EQ(clicks, 1);
}

TEST_F(TapLayer, PressThatLeavesIsCancelledAndDoesNotRevive)
{
    auto b = button("ok_btn", 0, 0);
    stage->addChild(b);
    int clicks = 0;
    taps.addEventListener(b.get(), [&](MyEvent&) { ++clicks; });
    stage->input().pointerDown(10, 10);
    // (300, 300) lies outside the 100 by 50 button, which ends the press and restores the colour
    // at once, before the release. Coming back does not start it again, so the release at the old
    // point gives no click.
    stage->input().pointerMove(300, 300); // off the button
    EXPECT_TRUE(b->colorTransform().isIdentity());
    stage->input().pointerMove(10, 10); // back on it
    stage->input().pointerUp(10, 10);
    EXPECT_EQ(clicks, 0);
}

TEST_F(TapLayer, BrightnessSettings)
{
    struct Case {
        const char* what;
        double downMeido;
        double defMeido;
        double alpha;
        double pressedMul, restMul, restOffset;
    };
    // A brightness m moves colour towards black when negative and towards white when positive,
    // with multiplier 1 - |m|. A rest value of 0.3 therefore gives 0.7 and an offset of 255 * 0.3
    // = 76.5. In that row the pressed and resting multipliers are equal, so the offset checked at
    // rest is what shows the lightening.
    const Case cases[] = {
        {"default press darkens to 70 %", -0.3, 0, 1, 0.7, 1, 0},
        {"press brightness 0 does not darken", 0, 0, 1, 1, 1, 0},
        {"rest lightened by 0.3", -0.3, 0.3, 1, 0.7, 0.7, 76.5},
        {"alpha 0 never changes colour", -0.3, 0.3, 0, 1, 1, 0},
    };
    for (const auto& c : cases) {
        auto b = button("b", 0, 0);
        // The alpha is set before registration and before either brightness, so the alpha 0 row
        // covers the resting colour as well as the pressed one.
        b->setAlpha(c.alpha);
        stage->addChild(b);
        int clicks = 0;
        taps.addEventListener(b.get(), [&](MyEvent&) { ++clicks; });
        taps.setDownMeido(b.get(), c.downMeido);
        taps.setDefaultMeido(b.get(), c.defMeido);
        // Checked before any pointer event: setDefaultMeido has to recolour the button
        // immediately, not at its next release.
        EXPECT_DOUBLE_EQ(b->colorTransform().redMultiplier, c.restMul) << c.what;
        EXPECT_DOUBLE_EQ(b->colorTransform().redOffset, c.restOffset) << c.what;
        stage->input().pointerDown(10, 10);
        EXPECT_DOUBLE_EQ(b->colorTransform().redMultiplier, c.pressedMul) << c.what;
        stage->input().pointerUp(10, 10);
        EXPECT_DOUBLE_EQ(b->colorTransform().redMultiplier, c.restMul) << c.what;
        EXPECT_EQ(clicks, 1) << c.what << ": events still arrive";
        // Each case puts its button in the same place, so the record and the sprite are both taken
        // away before the next one is added.
        taps.removeEventListener(b.get());
        b->removeFromParent();
    }
}

TEST_F(TapLayer, KeysNeedTheButtonItselfAsTarget)
{
    auto row = Sprite::create();
    stage->addChild(row);
    // b2 starts at y = 100 and its label at (10, 10) inside it, so on the stage the label covers x
    // 10 to 110 and y 110 to 160. A tap at (50, 130) therefore lands on the label, not on b2
    // directly.
    auto b1 = button("b1", 0, 0), b2 = button("b2", 0, 100);
    auto label = button("label", 10, 10); // a child that takes pointer events
    b2->addChild(label);
    row->addChild(b1);
    row->addChild(b2);
    std::vector<int> keys;
    for (auto* b : {b1.get(), b2.get()}) {
        taps.addEventListener(b, [&](MyEvent& e) { keys.push_back(taps.getKey(e)); });
    }
    taps.setKey(b1.get(), 1);
    taps.setKey(b2.get(), 2);
    tap(5, 5);
    tap(50, 130); // lands on b2's child
    // With its children shut out of pointer events, b2 becomes the target itself. The same tap
    // then yields key 2, where it gave 0 while the label was the target.
    b2->setMouseChildren(false);
    tap(50, 130);
    EXPECT_EQ(keys, (std::vector<int>{1, 0, 2}));
}

TEST_F(TapLayer, DownMoveOverKinds)
{
    auto b = button("item", 0, 0);
    stage->addChild(b);
    std::vector<std::string> log;
    // The first handler runs on the press and the second on a completed click.
    taps.addEventListenerDownUp(b.get(), [&](MyEvent&) { log.push_back("down"); }, [&](MyEvent&) { log.push_back("click"); });
    taps.addEventListenerMove(b.get(), [&](MyEvent& e) { log.push_back("move"); });
    auto other = button("other", 200, 0);
    stage->addChild(other);
    taps.addEventListenerOver(other.get(), [&](MyEvent&) { log.push_back("over"); });

    stage->input().pointerDown(10, 10);
    stage->input().pointerMove(20, 10);
    stage->input().pointerUp(20, 10);
    stage->input().pointerDown(10, 10);
    // The second press leaves item for other, which covers x 200 to 300. Item logs neither a move
    // nor a click for it, while other logs "over" although the press began elsewhere.
    stage->input().pointerMove(250, 10); // slide onto the other object
    stage->input().pointerUp(250, 10);
    EXPECT_EQ(log, (std::vector<std::string>{"down", "move", "click", "down", "over"}));
}

TEST_F(TapLayer, RemoveAllUnderASceneKeepsSharedPopups)
{
    auto main = Sprite::create();
    auto scene = Sprite::create();
    auto popup = Sprite::create();
    main->addChild(scene);
    main->addChild(popup);
    stage->addChild(main);
    auto sceneBtn = button("scene_btn", 0, 0), popupBtn = button("close_btn", 0, 0);
    scene->addChild(sceneBtn);
    popup->addChild(popupBtn);
    taps.addEventListener(sceneBtn.get(), [](MyEvent&) {});
    taps.addEventListener(popupBtn.get(), [](MyEvent&) {});
    // Only records of objects below the given container are dropped. The popup hangs under main
    // beside the scene, so its button keeps its record.
    taps.removeEventListenerAll(scene.get());
    EXPECT_FALSE(taps.isRegistered(sceneBtn.get()));
    EXPECT_TRUE(taps.isRegistered(popupBtn.get()));
    // The listener on the display object itself must go too, not just the manager's record of it.
    EXPECT_FALSE(sceneBtn->hasEventListener(EventType::MOUSE_DOWN));
}

TEST_F(TapLayer, HandlerThatUnregistersItsButtonAndADeadButton)
{
    auto b = button("b", 0, 0);
    stage->addChild(b);
    int clicks = 0;
    // The handler deletes its own record while the manager is still dispatching to it, so dispatch
    // must survive that. The local Ref keeps the button alive after it leaves the stage.
    taps.addEventListener(b.get(), [&](MyEvent&) {
        ++clicks;
        taps.removeEventListener(b.get());
        b->removeFromParent();
    });
    tap(10, 10);
    tap(10, 10);
    EXPECT_EQ(clicks, 1);
    {
        // The only Ref ends with this block and nothing unregisters the button. A count of zero
        // afterwards shows that the manager neither keeps the button alive nor counts a record
        // whose object is gone.
        auto gone = button("gone", 0, 0);
        taps.addEventListener(gone.get(), [](MyEvent&) {});
    }
    EXPECT_EQ(taps.recordCount(), 0u);
}

TEST_F(TapLayer, DummySpriteCatchesTapsAnywhere)
{
    auto card = Sprite::create();
    stage->addChild(card);
    auto dummy = DummySprite::create();
    // The card draws nothing, so it has no area of its own to hit. _start gives it a hit area that
    // reaches (600, 900), and _remove has to clear it again, after which the same tap misses.
    dummy->_start(card.get());
    int clicks = 0;
    taps.addEventListener(card.get(), [&](MyEvent&) { ++clicks; });
    tap(600, 900);
    EXPECT_EQ(clicks, 1);
    dummy->_remove();
    EXPECT_EQ(card->hitArea(), nullptr);
    tap(600, 900);
    EXPECT_EQ(clicks, 1);
}

TEST_F(TapLayer, FingerDragFollowsOncePerFrame)
{
    auto map = button("map", 0, 0);
    // The 100 by 50 button is too small for this drag. The larger rectangle keeps every pointer
    // position used below on the map.
    map->graphics().drawRect(0, 0, 640, 960);
    stage->addChild(map);
    MoveMC drag(map.get(), map.get());
    drag.moveStart();
    EXPECT_EQ(drag.moveLoop(), 0);
    stage->input().pointerDown(100, 100);
    EXPECT_EQ(drag.moveLoop(), 0) << "no movement yet";
    stage->input().pointerMove(110, 105);
    stage->input().pointerMove(130, 120);
    // Both moves since the last call merge into one step, measured from the press: (130, 120) -
    // (100, 100) moves the map by (30, 20). The return value 1 reports a move, and the next call
    // returns 0 because nothing new has arrived.
    EXPECT_EQ(drag.moveLoop(), 1);
    EXPECT_DOUBLE_EQ(map->x(), 30);
    EXPECT_DOUBLE_EQ(map->y(), 20);
    EXPECT_EQ(drag.moveLoop(), 0);
    stage->input().pointerMove(140, 120);
    stage->input().pointerUp(140, 120); // lifted before the next frame: dropped
    EXPECT_EQ(drag.moveLoop(), 0);
    EXPECT_DOUBLE_EQ(map->x(), 30);
}
