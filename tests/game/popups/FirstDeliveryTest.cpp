// From a first launch to the first delivery, played with taps as a player
// plays it: the first story and talk, the wish choice and its wish talk, the
// material list, two locations, the hand-over, the order's story and the
// chapter card. With WELL_SHOTS_DIR set it writes screenshots of the way.
#include "game/popups/Dokuhaku_pop.h"
#include "game/popups/FindItem_pop.h"
#include "game/app/GameRun.h"

#include "game/data/Pro.h"
#include "game/data/Savedata.h"
#include "game/field/ItemObject.h"
#include "game/field/stages/CycleStage.h"
#include "game/popups/Break_pop.h"
#include "game/popups/Check_pop.h"
#include "game/popups/List_pop.h"
#include "game/popups/Order_Rect_pop.h"
#include "game/popups/Qualified_pop.h"
#include "game/popups/Story_pop.h"
#include "game/popups/TalkBox_pop.h"
#include "game/popups/Talk_pop.h"
#include "game/popups/PopupKit.h"
#include "game/popups/Wish_pop.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/LocationScene.h"
#include "game/scenes/SozaiMC.h"
#include "platform/display/Stage.h"
#include "platform/text/TextField.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

// Wraps the running game in the moves of a player. The helpers use ASSERT, which leaves only the
// helper it stands in: the test goes on after a failed helper, so the first failure reported is
// the one to look at.
struct Player {
    GameRun g;

    void shot(const std::string& name)
    {
        const char* dir = std::getenv("WELL_SHOTS_DIR");
        if (!dir)
            return;
        std::filesystem::create_directories(dir);
        g.host().core().writeScreenshot(std::filesystem::path(dir) / (name + ".png"));
    }
    void tap(const std::string& path)
    {
        g.host().tap(path);
        // One frame after the tap, so the game has taken a step with it before the caller looks at
        // the result.
        g.frames(1);
    }
    void tapAt(const plat::DisplayObject* o, double dy = 0)
    {
        // Taps the object's own origin turned into stage coordinates, not its centre. dy moves the
        // point for objects whose origin is not a good place to hit.
        plat::Point p = o->localToGlobal({0, 0});
        g.host().tap(p.x, p.y + dy);
        g.frames(1);
    }
    // Null while another scene is the current one, so well and location may be used only after the
    // change to their scene has been waited for.
    GameScene* well() { return dynamic_cast<GameScene*>(g.scenes().currentScene()); }
    LocationScene* location() { return dynamic_cast<LocationScene*>(g.scenes().currentScene()); }
    // A wrong path and an object of another type both give null.
    template <class T> T* at(const std::string& path) { return dynamic_cast<T*>(g.host().stage().findByPath(path)); }

    /** Reads a story to its end, row by row; the screenshot shows row `shotRow` once it is written. */
    void readStory(const std::string& path, const std::string& shotName, int shotRow)
    {
        auto* s = at<Story_pop>(path);
        ASSERT_NE(s, nullptr) << path;
        ASSERT_TRUE(g.runUntil([&] { return s->startFlg == 1; }, 100)) << path << " opens";
        for (int row = 1; s->startFlg == 1 && row < 200; ++row) {
            // Three things end the wait: the row is fully written, the story has closed, or its
            // state has reached 3, after which it needs no more taps. Waiting for the row alone
            // would hang after the last one.
            ASSERT_TRUE(g.runUntil([&] { return s->rowDone() || s->startFlg == 0 || s->state() >= 3; }, 2000)) << path << " row " << row;
            if (row == shotRow && !shotName.empty())
                shot(shotName);
            // From here the story closes by itself; the wait below the loop covers that.
            if (s->state() >= 3)
                break;
            tap(path + ".fadeAlpha");
        }
        ASSERT_TRUE(g.runUntil([&] { return s->startFlg == 0; }, 200)) << path << " closes";
    }
    /** Taps the talk box on until the condition holds. */
    void talkUntil(const std::function<bool()>& done, int rounds = 40)
    {
        TalkBox_pop* t = well()->talkBox();
        for (int r = 0; r < rounds && !done(); ++r) {
            // The box can be tapped on once its text is written and its clip stands on the last
            // frame. The result is ignored on purpose: a wait that runs out costs one round, and
            // the final ASSERT decides.
            g.runUntil([&] { return done() || (!t->isTyping() && t->talkboxMC()->currentFrame() == t->talkboxMC()->totalFrames()); }, 400);
            // Asked again because the condition may have come true during the wait, and one more
            // tap would then go past the point the caller wants.
            if (!done())
                tap("root.GameScene.talk_box_pop.talkbox");
            g.frames(2);
        }
        ASSERT_TRUE(done());
    }
    /** Hits field object i of the location `hits` times and picks up what drops. */
    void collect(int object, int hits)
    {
        CycleStage* stage = location()->cycleStage();
        for (int k = 0; k < hits; ++k) {
            // Worked out anew for every hit, so an object that has moved is still met.
            plat::Point p = stage->fieldObject(object)->localToGlobal({0, 0});
            g.host().tap(p.x, p.y - 20);
            g.frames(1);
            // The object must be back at rest before the next hit, or that hit might not count.
            ASSERT_TRUE(g.runUntil([&] { return stage->tapState(object) == 0; }, 200));
            // Items still on their way have a playing tween. They are waited for, so that the taps
            // below find them where they lie.
            ASSERT_TRUE(g.runUntil([&] {
                for (auto& it : stage->lyingItems())
                    if (it->myTween.isPlaying())
                        return false;
                return true;
            }, 100));
            // The first item is taken each time because a pick-up changes the list; going over it
            // with an iterator would not survive that.
            while (!stage->lyingItems().empty()) {
                // The item picked up before may have opened a card or a monologue, which has to go
                // before the next tap.
                dismissNotices();
                tapAt(stage->lyingItems().front().get());
                g.frames(2);
            }
            dismissNotices();
        }
    }
    /** Closes the first-find cards and the monologue the pick-ups opened, as a player reads and closes them. */
    void dismissNotices()
    {
        // Closes one notice per round and looks again, since one may follow another. It returns
        // when three frames have passed with neither open; the bound keeps a notice that will not
        // close from hanging the test.
        for (int guard = 0; guard < 20; ++guard) {
            g.frames(3);
            if (FindItem_pop* card = location()->findCard(); card && card->startFlg == 1) {
                // statsFlg 2 is the point at which the notice is ready for its tap; a tap before
                // that is not relied on.
                ASSERT_TRUE(g.runUntil([&] { return card->statsFlg == 2; }, 40));
                tapAt(card->child("_dialog.close_btn"));
                ASSERT_TRUE(g.runUntil([&] { return card->startFlg == 0; }, 40));
            } else if (Dokuhaku_pop* m = location()->monologue(); m && m->startFlg == 1) {
                ASSERT_TRUE(g.runUntil([&] { return m->statsFlg == 2; }, 40));
                g.host().tap(320, 300);
                ASSERT_TRUE(g.runUntil([&] { return m->startFlg == 0; }, 40));
            } else {
                return;
            }
        }
    }
    // Goes from the map to a location and back. Each pair is a field object's index in that
    // location and the number of hits, not a material number.
    void visit(int area, std::initializer_list<std::pair<int, int>> objectsAndHits)
    {
        tap("root.MapScene.mapMC.area_btn" + std::to_string(area));
        ASSERT_TRUE(g.runUntil([&] { return g.started("LocationScene"); }, 400)) << "location " << area;
        ASSERT_TRUE(g.finishChange());
        g.frames(60); // a first visit may show the villager first
        // The light is tapped only when it is off, because a location may already have it on.
        if (location()->lightFlg == 0)
            tapAt(location()->findChild("flashLight"));
        ASSERT_TRUE(g.runUntil([&] { return location()->lightReady(); }, 120));
        for (auto [object, hits] : objectsAndHits)
            collect(object, hits);
        dismissNotices();
        shot("location-" + std::to_string(area));
        tap("root.LocationScene.back_btn");
        // The scene counts as reached only when the curtain has also left the stage; until then it
        // would lie over the map's buttons.
        ASSERT_TRUE(g.runUntil([&] { return g.started("MapScene") && !g.scenes().curtain()->parent(); }, 400));
    }
};

} // namespace

TEST(FirstDelivery, FromAFirstLaunchToTheChapterCard)
{
    Player p;
    ASSERT_TRUE(p.g.runUntil([&] { return p.g.started("TitleScene"); }, 300));
    ASSERT_TRUE(p.g.finishChange());
    p.g.frames(30);
    p.tap("root.TitleScene.titleMovie.start_btn._in");
    ASSERT_TRUE(p.g.runUntil([&] { return p.g.started("GameScene"); }, 600));

    // The first start: main story 1, then the first talk.
    p.readStory("root.GameScene.story_pop", "1-story-row", 3);
    auto* talk = p.at<Talk_pop>("root.GameScene.talk_pop");
    ASSERT_TRUE(p.g.runUntil([&] { return talk->startFlg == 1; }, 100));
    while (talk->startFlg == 1) {
        // The talk can close during this wait, so its state is read again before the tap. State 3
        // with an idle typewriter is a page waiting for the player.
        ASSERT_TRUE(p.g.runUntil([&] { return talk->startFlg == 0 || (talk->state() == 3 && !talk->typewriter()->isStart()); }, 600));
        if (talk->state() == 3)
            p.tap("root.GameScene.talk_pop");
        if (talk->state() == 2 || talk->state() == 3)
            p.g.frames(1);
    }
    // The well stays busy for a while after the talk has closed, and the bubble is tapped only
    // when that is over.
    ASSERT_TRUE(p.g.runUntil([&] { return !p.well()->busy; }, 200));

    // The well offers three wishes; the first is chosen and its wish talk plays.
    p.tap("root.GameScene.fukidashiMC");
    auto* wish = p.at<Wish_pop>("root.GameScene.talk_box_pop.wish_pop");
    p.talkUntil([&] { return wish->startFlg == 1; });
    // Waits for the choice to open fully, so that both the screenshot and the tap below meet the
    // buttons in their final place.
    ASSERT_TRUE(p.g.runUntil([&] { return popkit::atLastFrame(p.at<plat::MovieClip>("root.GameScene.talk_box_pop.wish_pop._dialogs")); }, 60));
    p.shot("2-wish-choice");
    EXPECT_TRUE(wish->isOpen(1));
    EXPECT_TRUE(wish->isOpen(2));
    EXPECT_FALSE(wish->isOpen(3)) << "order 3 needs a clear";
    p.tap("root.GameScene.talk_box_pop.wish_pop._dialogs.sentakushi1._in");
    Talk_pop* wishTalk = wish->talk();
    ASSERT_TRUE(p.g.runUntil([&] { return wishTalk->startFlg == 1; }, 60));
    // The wish talk lies inside the wish popup, so the loop ends with the popup and not with the
    // talk.
    while (wish->startFlg == 1) {
        ASSERT_TRUE(p.g.runUntil([&] { return wish->startFlg == 0 || (wishTalk->state() == 3 && !wishTalk->typewriter()->isStart()); }, 600));
        if (wishTalk->state() == 3) {
            p.shot("3-wish-talk");
            p.tap("root.GameScene.talk_box_pop.wish_pop.order_talk_pop.talkbox");
            p.g.frames(1);
        }
    }
    EXPECT_EQ(p.g.main().savedata->orderNo(), 1) << "the talk box stores the chosen order";

    // The material list and the order rectangle.
    auto* list = p.at<List_pop>("root.GameScene.talk_box_pop.list_pop");
    ASSERT_TRUE(p.g.runUntil([&] { return list->step() == 2; }, 200));
    p.shot("4-material-list");
    p.tap("root.GameScene.talk_box_pop.list_pop");
    ASSERT_TRUE(p.g.runUntil([&] { return list->rect()->step() == 2; }, 100));
    p.shot("5-order-rectangle");
    p.tap("root.GameScene.talk_box_pop.list_pop.order_rect_pop.close_btn");
    // Closing the rectangle leads back to the talk, which is tapped on to its end before the well
    // is free again.
    p.talkUntil([&] { return p.well()->talkBox()->startFlg == 0; });
    ASSERT_TRUE(p.g.runUntil([&] { return !p.well()->busy; }, 200));

    // Order 1 wants material 3 x3 and 1 x2 of the paddies, 6 x2 of the school.
    p.tap("root.GameScene.map_btn");
    ASSERT_TRUE(p.g.runUntil([&] { return p.g.started("MapScene") && !p.g.scenes().curtain()->parent(); }, 600));
    p.visit(1, {{3, 3}, {1, 2}});
    // The index starts over in each location: object 3 is hit for material 3 in the paddies, but
    // for material 6 here.
    p.visit(2, {{3, 2}});
    // Checked before going back, so a missing material is reported here and not as a hand-over
    // that never opens.
    ASSERT_TRUE(p.g.main().savedata->checkOrderQualified());
    p.tap("root.MapScene.back_btn");
    ASSERT_TRUE(p.g.runUntil([&] { return p.g.started("GameScene") && !p.g.scenes().curtain()->parent(); }, 600));
    ASSERT_TRUE(p.g.runUntil([&] { return !p.well()->busy; }, 200));

    // The hand-over.
    p.tap("root.GameScene.fukidashiMC");
    TalkBox_pop* box = p.well()->talkBox();
    p.talkUntil([&] { return box->checkPop()->_step == 2; });
    p.tap("root.GameScene.talk_box_pop.check_pop._dialog._in.yes_btn");
    ASSERT_TRUE(p.g.runUntil([&] { return box->qualifiedPop()->startFlg == 1; }, 100));
    Qualified_pop* q = box->qualifiedPop();
    // Each icon is dragged upwards in small moves, as a finger would. Its centre comes from the
    // bounds in stage coordinates, because its origin need not lie in the middle.
    for (int i = 1; i <= Qualified_pop::ICONS; ++i) {
        plat::Rect b = q->icon(i)->getBounds(&p.g.host().stage());
        plat::Point c{b.x + b.width / 2, b.y + b.height / 2};
        p.g.host().press(c.x, c.y);
        p.g.frames(1);
        // From a centre at 700 the moves go to 670, 640, 610, 580 and 550, one per frame; 520 is
        // no longer above the limit. An icon that counts as delivered on the way ends the drag
        // early.
        for (double y = c.y - 30; y > 520 && !q->delivered(i); y -= 30) {
            p.g.host().move(c.x, y);
            p.g.frames(1);
        }
        // Released even when the icon is already delivered, so the next press starts a new drag.
        p.g.host().release(c.x, 500);
        p.g.frames(1);
        ASSERT_TRUE(q->delivered(i)) << "icon " << i;
    }
    ASSERT_TRUE(p.g.runUntil([&] { return box->startFlg == 0; }, 600));

    // The order's story, then the chapter card.
    p.readStory("root.GameScene.order_story_pop", "6-order-story-row", 2);
    auto* card = p.at<Break_pop>("root.GameScene.break_pop");
    ASSERT_TRUE(p.g.runUntil([&] { return card->state() == 2; }, 100));
    p.g.frames(12);
    p.shot("7-chapter-card");
    EXPECT_NE(card->titleField()->text().find("第一章"), std::string::npos);
    // The delivery has moved the story to step 2, and order number 0 means that no order is open,
    // so the well can offer wishes again.
    EXPECT_EQ(p.g.main().savedata->story_step(), 2);
    EXPECT_EQ(p.g.main().savedata->orderNo(), 0);
}
