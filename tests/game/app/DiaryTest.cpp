// The story diary in the notebook: what each entry shows, telling a tap from a
// drag, the curtain before a replay, and the "new" marks cleared on closing.
#include "NotebookFixture.h"

#include "game/data/OrderData.h"
#include "game/frame/MyScroll.h"
#include "game/frame/MySoundManager.h"
#include "game/frame/SoundMaster.h"
#include "game/popups/Diary_pop.h"
#include "game/popups/Story_pop.h"
#include "platform/display/MovieClip.h"
#include "platform/text/TextField.h"

namespace {

// Puts story and order states, given as pairs of number and state, into the save before the diary
// is opened, since the entries are to show them from the start. State 1 is new, 2 is seen, and an
// entry not listed stays dark. Without arguments only story 1 is seen. As open() clears the audio
// events at its end, plays() counts only a test's own actions.
struct AtDiary : AtNotebook {
    Diary_pop* diary = nullptr;
    AtDiary(std::initializer_list<std::pair<int, int>> stories = {{1, 2}}, std::initializer_list<std::pair<int, int>> orders = {})
    {
        for (auto [n, state] : stories)
            save().setMainStoryClearFlg(n, state);
        for (auto [n, state] : orders)
            save().setOrderClearList(n, state);
        open();
    }
    void open()
    {
        tap(note->child("diary_btn"));
        diary = note->diary();
        EXPECT_EQ(diary->startFlg, 1);
        g.frames(10);
        g.host().audio().clearEvents();
    }
    void close()
    {
        tap(diary->child("close_btn"));
        g.frames(1);
        EXPECT_EQ(diary->startFlg, 0);
    }
    // Entries are found by story or order number, whether they are seen or dark, so tests can tap
    // and read both kinds.
    plat::MovieClip* story(int n) const { return static_cast<plat::MovieClip*>(diary->storyEntry(n)); }
    plat::MovieClip* order(int n) const { return static_cast<plat::MovieClip*>(diary->orderEntry(n)); }
    std::string text(plat::MovieClip* e, const char* field) const { return e->child<plat::TextField>(field)->text(); }
};

} // namespace

TEST(Diary, EntriesShowWhatHasBeenSeen)
{
    AtDiary d({{1, 2}, {2, 1}, {12, 2}}, {{4, 1}, {5, 2}});
    // Entry n is dated 11 + n August: 1 gives the 12th and 11 the 22nd. Entry 12 breaks the row
    // with a day left unnamed.
    EXPECT_EQ(d.diary->child<plat::TextField>("_container.dayMC1.in_txt")->text(), "昭和64年8月12日");
    EXPECT_EQ(d.diary->child<plat::TextField>("_container.dayMC11.in_txt")->text(), "昭和64年8月22日");
    EXPECT_EQ(d.diary->child<plat::TextField>("_container.dayMC12.in_txt")->text(), "昭和64年8月某日");

    EXPECT_EQ(d.text(d.story(1), "title_txt"), d.pro().mainStoryTitleMasta.getMainStoryTitle(1));
    EXPECT_FALSE(d.story(1)->child("newMark")->visible());
    EXPECT_TRUE(d.story(2)->child("newMark")->visible());
    EXPECT_EQ(d.text(d.story(3), "title_txt"), "");
    EXPECT_DOUBLE_EQ(d.story(3)->colorTransform().redMultiplier, 0.3) << "not seen: dark";
    EXPECT_TRUE(d.story(1)->colorTransform().isIdentity());
    // The thumbnail's frame follows the story number even for an entry that has not been seen.
    EXPECT_EQ(d.story(5)->child<plat::MovieClip>("_thumb")->currentFrame(), 5);
    EXPECT_EQ(d.text(d.story(12), "title_txt"), d.pro().mainStoryTitleMasta.getMainStoryTitle(12));

    const OrderData* o5 = d.pro().getOrder(5);
    EXPECT_EQ(d.text(d.order(5), "title_txt"), o5->getTitle());
    EXPECT_EQ(d.text(d.order(5), "time_txt"), o5->getTimeString());
    // The candle burns for a seen order and is out for one not seen, whose time stays empty as
    // well.
    EXPECT_EQ(d.order(5)->child<plat::MovieClip>("candleMC")->currentLabel(), "onFrame");
    EXPECT_TRUE(d.order(4)->child("newMark")->visible());
    EXPECT_EQ(d.order(6)->child<plat::MovieClip>("candleMC")->currentLabel(), "offFrame");
    EXPECT_EQ(d.text(d.order(6), "time_txt"), "");
}

TEST(Diary, APressCountsAsATapOnlyWhenShortAndNear)
{
    struct Case {
        const char* what;
        double dx;
        int frames; // between press and release, 1000 / 24 ms each
        bool replay;
    };
    // Each limit is tried from both sides. At 24 frames a second, 3 frames are 125 ms and still a
    // tap, while 4 are about 167 ms and are not; sideways, 50 units pass and 51 do not.
    const Case cases[] = {
        {"a tap", 0, 0, true},
        {"held 125 ms", 0, 3, true},
        {"held 167 ms", 0, 4, false},
        {"slid 50 units sideways", 50, 1, true},
        {"slid 51 units sideways", 51, 1, false},
    };
    for (const Case& c : cases) {
        // A new diary for each case, so that no waiting story or counted sound is carried over.
        // Story 1 is seen, so only the manner of the press can stop the replay.
        AtDiary d;
        plat::Point p = d.centre(d.story(1));
        d.g.host().press(p.x, p.y);
        d.g.frames(1);
        if (c.frames > 1)
            d.g.frames(c.frames - 1);
        // The slide comes after the held frames and just before the release, so distance and time
        // are tested apart from each other.
        if (c.dx != 0)
            d.g.host().move(p.x + c.dx, p.y);
        d.g.host().release(p.x + c.dx, p.y);
        d.g.frames(1);
        // waitingStory() holds the number of the chosen story, and 0 when none is waiting.
        EXPECT_EQ(d.diary->waitingStory(), c.replay ? 1 : 0) << c.what;
        EXPECT_EQ(d.plays("putglass"), c.replay ? 1 : 0) << c.what;
    }
}

TEST(Diary, ADragScrollsThePageAndReplaysNothing)
{
    AtDiary d;
    plat::DisplayObject* page = d.diary->child("_container");
    plat::DisplayObject* bar = d.diary->child("_sign");
    double home = page->y(), barTop = bar->y();
    plat::Point p = d.centre(d.story(1));
    // Starts on a seen story, which would replay if the drag were taken for a tap.
    d.g.host().press(p.x, p.y);
    for (int i = 1; i <= 6; ++i) {
        // Moves up 30 units a frame, 6 * 30 = 180 in all.
        d.g.host().move(p.x, p.y - 30 * i);
        d.g.frames(1);
    }
    d.g.host().release(p.x, p.y - 180);
    d.g.frames(30);
    // The finger covered exactly 180 units, so anything beyond that comes from the page moving on
    // by itself.
    EXPECT_LT(page->y(), home - 180) << "coasted on after the release";
    EXPECT_GT(bar->y(), barTop) << "the bar follows";
    EXPECT_EQ(d.diary->waitingStory(), 0);
    EXPECT_EQ(d.plays("putglass"), 0);

    d.close();
    d.open();
    EXPECT_EQ(page->y(), home) << "reopened at the top";
}

TEST(Diary, ADarkEntryRefusesAndStaysDark)
{
    AtDiary d;
    // Only story 1 is seen by default, so story 2 and order 3 below are both dark.
    d.tap(d.story(2));
    EXPECT_EQ(d.plays("deny"), 1);
    EXPECT_EQ(d.diary->waitingStory(), 0);
    EXPECT_FALSE(d.diary->child("fadeoutMC")->visible());
    EXPECT_DOUBLE_EQ(d.story(2)->colorTransform().redMultiplier, 0.3) << "its dark look after a press and release";
    d.tap(d.order(3));
    // The count runs on from the story's refusal: one "deny" for each of the two taps.
    EXPECT_EQ(d.plays("deny"), 2);
    EXPECT_DOUBLE_EQ(d.order(3)->colorTransform().redMultiplier, 0.3);
}

TEST(Diary, ASeenStoryReplaysAfterTheCurtainAndTheDiaryWaitsWhereItWas)
{
    struct Case {
        bool mainStory;
        const char* player;
    };
    // Stories and orders each have their own player clip and waiting number, but must go through
    // the same course. Both entries chosen are in state 2, so they can be replayed and skipped.
    for (const Case c : {Case{false, "order_pop"}, Case{true, "story_pop"}}) {
        AtDiary d({{1, 2}}, {{2, 2}});
        plat::DisplayObject* curtain = d.diary->child("fadeoutMC");
        plat::DisplayObject* settingBtn = d.note->child("setting_btn");
        plat::DisplayObject* page = d.diary->child("_container");
        auto* player = d.diary->child<Story_pop>(c.player);
        // Moves the page off its top position, so that a diary put back to the top after the
        // replay would fail the comparison at the end.
        d.diary->scroller()->OrderDepth(0.999); // a few units down from the top
        d.g.frames(1);
        double scrolled = page->y();
        EXPECT_EQ(d.g.main().soundMaster->manager().nowBGM(), "notebgm");
        d.tap(c.mainStory ? d.story(1) : d.order(2));
        EXPECT_EQ(c.mainStory ? d.diary->waitingStory() : d.diary->waitingOrder(), c.mainStory ? 1 : 2);
        // Set from the tap on, through the curtain and the whole replay, and dropped only after
        // the player has ended.
        EXPECT_TRUE(d.diary->busy);
        EXPECT_TRUE(curtain->visible());
        EXPECT_FALSE(settingBtn->visible()) << "hidden while the replay's curtain runs";
        // Pins the curtain's length: 16 frames after the tap it is still partly clear, the 17th
        // makes it opaque, and the player starts on the 18th, not before.
        d.g.frames(16);
        EXPECT_LT(curtain->alpha(), 1);
        EXPECT_EQ(player->startFlg, 0);
        d.g.frames(1);
        EXPECT_DOUBLE_EQ(curtain->alpha(), 1) << "down after 18 steps";
        d.g.frames(1);
        ASSERT_EQ(player->startFlg, 1) << "the replay starts";
        EXPECT_EQ(player->playStoryNo(), c.mainStory ? 1 : 2);
        EXPECT_TRUE(player->child("skip_btn")->visible()) << "a seen story can be skipped";
        // The curtain is taken away once the player has started, having covered the change from
        // diary to replay.
        EXPECT_FALSE(curtain->visible());
        EXPECT_TRUE(d.diary->busy);

        d.g.frames(3);
        d.g.host().audio().clearEvents();
        d.tap(player->child("skip_btn"));
        ASSERT_TRUE(d.g.runUntil([&] { return player->startFlg == 0; }, 120));
        // One more frame, in which the diary can answer the player's end by dropping busy and
        // bringing the setting button back.
        d.g.frames(1);
        EXPECT_FALSE(d.diary->busy);
        EXPECT_TRUE(settingBtn->visible());
        EXPECT_EQ(d.diary->startFlg, 1) << "back in the diary";
        EXPECT_DOUBLE_EQ(page->y(), scrolled) << "where it was";
        EXPECT_EQ(d.g.main().soundMaster->manager().nowBGM(), "notebgm") << "the notebook's music again";
        // Both were 2 before the replay and must not fall back to 1, which would bring the new
        // mark back.
        EXPECT_EQ(d.save().getOrderClearList(2), 2) << "a replay changes no state";
        EXPECT_EQ(d.save().getMainStoryClearFlg(1), 2);
    }
}

TEST(Diary, ClosingClearsEveryNewMarkAndSavesOnlyWhenThereWasOne)
{
    struct Case {
        const char* what;
        std::initializer_list<std::pair<int, int>> stories;
        std::initializer_list<std::pair<int, int>> orders;
        bool saves;
    };
    // A single new mark of either kind would need a save; the last case has only seen entries and
    // so nothing to store.
    const Case cases[] = {
        {"a story and an order", {{1, 1}, {13, 1}}, {{30, 1}}, true},
        {"only a story", {{2, 1}}, {}, true},
        {"none", {{1, 2}}, {{3, 2}}, false},
    };
    for (const Case& c : cases) {
        AtDiary d(c.stories, c.orders);
        // The counter serves as a marker. It is raised by 5 in memory only, so the reload below
        // tells whether closing the diary wrote the save.
        d.save().setGameClearCnt(d.save().getGameClearCnt() + 5); // only a save stores this
        // The value still in the store: the raised count less the 5 just added.
        int stored = d.save().getGameClearCnt() - 5;
        d.close();
        for (auto [n, s] : c.stories)
            EXPECT_EQ(d.save().getMainStoryClearFlg(n), 2) << c.what;
        for (auto [n, s] : c.orders)
            EXPECT_EQ(d.save().getOrderClearList(n), 2) << c.what;
        // Replaces the state in memory by the stored one: the counter keeps its 5 if closing
        // saved, and falls back to stored if not.
        d.save()._load();
        EXPECT_EQ(d.save().getGameClearCnt(), c.saves ? stored + 5 : stored) << c.what;
        // Only a case that saves can be asked for stored marks; finding 2 here shows that they
        // were cleared before the save was written, not after it.
        if (c.saves) {
            for (auto [n, s] : c.stories)
                EXPECT_EQ(d.save().getMainStoryClearFlg(n), 2) << c.what << ": stored";
        }
    }
}
