// Taps on the title's start button through the tap layer, with the host's
// real pointer routing.
#include "GameRun.h"

#include "game/data/Savedata.h"
#include "game/frame/MyClickManager.h"
#include "game/scenes/TitleScene.h"
#include "platform/core/Clock.h"
#include "platform/display/Stage.h"
#include "platform/sound/FakeAudioBackend.h"

#include <gtest/gtest.h>

namespace {

// Sends real pointer input to the title's start button and checks the click, the cancelled press,
// the touch clock and the button's registration. AtTitle brings a fresh game to the title, lets
// the scene change and the black cover finish, and keeps the button with its centre for the tests
// to aim at. It clears the audio events last, so the sound counts in a test begin at zero. Tests
// that tap or press run a frame before they look at the effect.
struct AtTitle {
    GameRun g;
    TitleScene* title = nullptr;
    plat::DisplayObject* button = nullptr;
    plat::Point centre;
    AtTitle()
    {
        EXPECT_TRUE(g.runUntil([&] { return g.started("TitleScene"); }, 200));
        EXPECT_TRUE(g.finishChange());
        g.frames(26); // the title movie's black cover has faded and left
        title = dynamic_cast<TitleScene*>(g.scenes().currentScene());
        button = title->child("titleMovie.start_btn._in");
        // Measured in the stage's space, because the pointer calls aim there and not in the
        // button's own space. A button at x 100 with width 60 would give a centre x of 130.
        plat::Rect b = button->getBounds(&g.host().stage());
        centre = {b.x + b.width / 2, b.y + b.height / 2};
        g.host().audio().clearEvents();
    }
};

// Climbs the parent chain starting with o itself, so an object counts as inside itself and a null
// o gives false.
bool isInside(const plat::DisplayObject* o, const plat::DisplayObject* ancestor)
{
    for (const plat::DisplayObject* p = o; p; p = p->parent())
        if (p == ancestor)
            return true;
    return false;
}

} // namespace

TEST(TitleTaps, AClickFromAChildKeepsItsTargetAsItBubbles)
{
    AtTitle s;
    MyClickManager& taps = *s.g.main().myClickManager;
    // The click lands on a child of the button, so the 0 expected below, and not 7, shows that the
    // key is not passed on to children.
    taps.setKey(s.button, 7);
    struct Seen {
        const plat::EventDispatcher* target;
        const plat::EventDispatcher* current;
        int key;
    };
    std::vector<Seen> seen;
    // The values are copied during dispatch, since the current target differs from one listener to
    // the next.
    auto record = [&](plat::Event& e) { seen.push_back({e.target(), e.currentTarget(), taps.getKey(e)}); };
    s.button->addEventListener(MyEvent::MY_CLICK, record);
    s.g.main().addEventListener(MyEvent::MY_CLICK, record);

    s.g.host().tap(s.centre.x, s.centre.y);
    s.g.frames(1);
    ASSERT_EQ(seen.size(), 2u) << "the button's handler, then the application object's";
    EXPECT_NE(seen[0].target, s.button) << "the deepest object under the finger is the target";
    EXPECT_TRUE(isInside(dynamic_cast<const plat::DisplayObject*>(seen[0].target), s.button));
    EXPECT_EQ(seen[1].target, seen[0].target) << "the target stays on the way up";
    EXPECT_EQ(seen[0].current, s.button);
    EXPECT_EQ(seen[1].current, &s.g.main());
    EXPECT_EQ(seen[0].key, 0) << "a key is read only when the registered object itself is the target";
    EXPECT_EQ(s.g.scenes().currentClass(), "GameScene") << "the start button leads into the well at once";
    EXPECT_EQ(s.g.host().audio().playCount("putglass"), 1) << "the click sound";
}

TEST(TitleTaps, APressThatLeavesTheButtonIsCancelled)
{
    AtTitle s;
    s.g.host().press(s.centre.x, s.centre.y);
    s.g.frames(1);
    EXPECT_DOUBLE_EQ(s.button->colorTransform().redMultiplier, 0.7) << "darkened while pressed";
    s.g.host().move(s.centre.x, 100);
    s.g.frames(1);
    EXPECT_TRUE(s.button->colorTransform().isIdentity());
    s.g.host().move(s.centre.x, s.centre.y); // back on it: the press does not revive
    // The release falls on the button's centre, where a press still alive would count as a click;
    // the unchanged scene and the missing sound prove the cancel.
    s.g.host().release(s.centre.x, s.centre.y);
    s.g.frames(1);
    EXPECT_EQ(s.g.scenes().currentClass(), "TitleScene");
    EXPECT_FALSE(s.g.scenes().isChanging());
    EXPECT_EQ(s.g.host().audio().playCount("putglass"), 0);
}

TEST(TitleTaps, EveryPressSetsTheLastTouchClock)
{
    AtTitle s;
    Savedata& save = *s.g.main().savedata;
    // Reading the flag also clears it, so this call uses up any touch left over and the next read
    // must be false.
    save.checkTapFlg(); // forget touches before now
    EXPECT_FALSE(save.checkTapFlg());
    s.g.host().tap(20, 20); // on the background, not the button
    s.g.frames(1);
    EXPECT_EQ(s.g.main().memento_sawattaTime, plat::clock().sinceStartMs());
    EXPECT_TRUE(save.checkTapFlg());
    EXPECT_FALSE(save.checkTapFlg()) << "one touch counts once";
}

TEST(TitleTaps, TheSceneDropsItsButtonWhenItGoes)
{
    AtTitle s;
    MyClickManager& taps = *s.g.main().myClickManager;
    EXPECT_TRUE(taps.isRegistered(s.button));
    // No frame runs after this call, so the registration must be gone by the time it returns.
    s.g.scenes().toScene("TitleScene");
    EXPECT_FALSE(taps.isRegistered(s.button));
}

TEST(TitleTaps, InputScriptsReachTheButtonByItsPath)
{
    AtTitle s;
    EXPECT_EQ(s.title->name(), "TitleScene") << "scenes are named by their class";
    s.g.host().tap("root.TitleScene.titleMovie.start_btn._in");
    s.g.frames(1);
    EXPECT_EQ(s.g.scenes().currentClass(), "GameScene");
}
