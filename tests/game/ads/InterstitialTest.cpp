// The interstitial: its scene-change test, the idle trigger, its slots and its close button.
#include "AdFixture.h"

namespace {

// Set-up makes every limit explicit: the tenth counted change, more than 120 seconds since the
// last show, or 180 idle seconds.
struct Inter : AdFixture {
    InterAdMC* inter = nullptr;
    Ad* footer = nullptr;
    void SetUp() override
    {
        AdFixture::SetUp();
        make();
        ads->useInterAdMC();
        footer = ads->addFotter();
        inter = ads->interAdMC();
        inter->setSceneChangeDispCnt(10);
        inter->setSceneChangeDispSec(120);
        // Idle time is counted in frames: 180 seconds at the environment's 24 frames per second
        // are 4320.
        inter->setHouchiDispSec(180);
    }
    plat::FakeWebView& slot(Ad* a) { return fake(a->view()); }
    // Only the first slot is loading after set-up, so it is the one that can be finished.
    void ready() { slot(inter->ad1()).finishLoad("Ad"); }
    /** A counted change and its test under the curtain. */
    bool change()
    {
        // Counting and testing are separate calls, and the count goes first: the tenth change has
        // to see itself counted.
        inter->interAdCntAdd();
        return inter->cm_disp_check();
    }
    // A real tap through the stage's input, so it works only while the button can be hit at its
    // place.
    void close() { tapAt(inter->closeButton()->localToGlobal({0, 0})); }
    void touch()
    {
        // Sent straight to main, so it restarts the idle time without pressing a button.
        plat::MouseEvent e(plat::EventType::MOUSE_DOWN, true, 10, 10, true);
        main->dispatchEvent(e);
    }
};

} // namespace

TEST_F(Inter, SetUpHidesTheWindowAndPreloadsTheFirstSlot)
{
    EXPECT_FALSE(inter->clip()->visible());
    EXPECT_EQ(inter->clip()->parent(), main.get());
    EXPECT_EQ(slot(inter->ad1()).loads.size(), 1u);
    EXPECT_TRUE(slot(inter->ad2()).loads.empty());
    // The slot's kind is set with the size of its page, 600 wide.
    EXPECT_EQ(inter->ad1()->shurui, 1);
    EXPECT_EQ(inter->ad1()->rect().width, 600);
    EXPECT_EQ(inter->adChangeCntMax, 1440);
    EXPECT_EQ(inter->houchiFPSCntMax, 4320);
    EXPECT_FALSE(ads->_start_interAdMC()) << "no slot has a page";
}

TEST_F(Inter, SceneChangesShowItAtTheTenthCountedChangeOrAfterTwoMinutes)
{
    ready();
    struct Step { int secondsBefore; bool counted; bool interAD; bool shows; const char* what; };
    // The steps build on each other. A change without interstitial leaves the count at 8, so the
    // next is still the 9th. Closing restarts count and period together: the last step shows at
    // only its third count, because 121 seconds are more than 120, while exactly 120 were not
    // enough.
    const Step steps[] = {
        {0, true, true, false, "1"}, {0, true, true, false, "2"}, {0, true, true, false, "3"}, {0, true, true, false, "4"},
        {0, true, true, false, "5"}, {0, true, true, false, "6"}, {0, true, true, false, "7"}, {0, true, true, false, "8"},
        {0, false, false, false, "a change without interstitial neither counts nor shows"},
        {0, true, true, false, "9"}, {0, true, true, true, "the tenth counted change"},
        {0, true, true, false, "after the close: 1"}, {120, true, true, false, "120 seconds since the close: not yet"},
        {1, true, true, true, "121 seconds"},
    };
    for (auto& s : steps) {
        clock.advance(s.secondsBefore * 1000);
        if (s.counted)
            inter->interAdCntAdd();
        bool shown = inter->cm_disp_check(s.interAD);
        EXPECT_EQ(shown, s.shows) << s.what;
        EXPECT_EQ(ads->_is_disp_interAdMC(), s.shows) << s.what;
        if (shown) {
            EXPECT_FALSE(inter->cm_disp_check()) << "while it shows the test answers false";
            // Closed within the step, because the following ones count from the time of the close.
            close();
            EXPECT_FALSE(ads->_is_disp_interAdMC()) << s.what;
        }
    }
}

TEST_F(Inter, AFailedAttemptResetsThePeriodAndAnOffTriggerKeepsRestartingIt)
{
    // Nine changes to stand just before the limit. The tenth is due but has no page to show, and
    // it still uses up the period, so a full ten are needed again after ready().
    for (int i = 0; i < 9; ++i)
        change();
    EXPECT_FALSE(change()) << "no page ready at the tenth";
    EXPECT_EQ(inter->kirikaeCntNow, 0) << "the attempt reset the counters";
    ready();
    for (int i = 0; i < 9; ++i)
        EXPECT_FALSE(change());
    EXPECT_TRUE(change());
    close();

    inter->setSceneChangeOn(false);
    // Far more than the 120 seconds, so only the switch can be what holds the show back. As the
    // period restarts on each pass, turning the trigger on again does not show an ad at once.
    clock.advance(600'000);
    EXPECT_FALSE(inter->cm_disp_check());
    EXPECT_EQ(inter->lastCMTime, clock.wallSeconds()) << "each pass while off restarts the period";
}

TEST_F(Inter, TheSlotsAreRefreshedShortlyBeforeTheyAreDue)
{
    ready();
    // One frame more than the 1440 a page must have aged before a refresh. Age alone loads
    // nothing; the refresh also waits until the show is one change away.
    frames(1441, inter->clip());
    for (int i = 0; i < 8; ++i)
        change();
    EXPECT_TRUE(slot(inter->ad2()).loads.empty());
    change(); // the ninth: the slot with the older page (ad2, none yet) reloads
    EXPECT_EQ(slot(inter->ad2()).loads.size(), 1u);
    EXPECT_EQ(inter->adChangeCntMax, 2160);
    // Gives the second page a later time stamp than the first, so the choice of the newer slot is
    // clear.
    clock.advance(5000);
    slot(inter->ad2()).finishLoad("Ad");
    EXPECT_TRUE(change());
    EXPECT_EQ(inter->ad(), inter->ad2()) << "the newer page shows";
    EXPECT_TRUE(inter->ad2()->shown());
}

TEST_F(Inter, IdleForFourThousandThreeHundredTwentyFramesShowsItAndHoldsTheMusic)
{
    // More than the 4320 needed, to show that the wait cannot be saved up before there is
    // something to display.
    frames(5000, inter->clip());
    EXPECT_FALSE(ads->_is_disp_interAdMC()) << "no page accepted in the run: the idle counter does not run";
    EXPECT_EQ(inter->houchiFPSCntNow, 0);

    ready();
    // Stops 25 frames short of the limit, so the touch comes at the last moment. The refresh of
    // this first period has already happened, which is why loads are counted only after it.
    frames(4295, inter->clip()); // 179 seconds
    touch();
    EXPECT_EQ(inter->houchiFPSCntNow, 0) << "a touch restarts the idle time";
    // Both slots are added up, so the check does not depend on which of them is refreshed.
    size_t loads = slot(inter->ad2()).loads.size() + slot(inter->ad1()).loads.size();
    clock.advance(10'000); // the refresh of the first period has an older time stamp now
    // 4247 + 1 + 71 + 1 = 4320: the refresh falls on frame 4248, which is 4320 - 72, and the show
    // on the last one.
    frames(4247, inter->clip());
    EXPECT_EQ(slot(inter->ad2()).loads.size() + slot(inter->ad1()).loads.size(), loads);
    frames(1, inter->clip());
    EXPECT_EQ(slot(inter->ad2()).loads.size() + slot(inter->ad1()).loads.size(), loads + 1)
        << "refreshed 72 frames before the limit";
    frames(71, inter->clip());
    EXPECT_FALSE(ads->_is_disp_interAdMC());
    frames(1, inter->clip());
    ASSERT_TRUE(ads->_is_disp_interAdMC()) << "the 4320th untouched frame";
    EXPECT_EQ(inter->houtiDisp, 1);
    EXPECT_EQ(music, std::vector<std::string>{"chudan"});
    // More than two full idle periods. If the counter ran on under the window, it would be due
    // again as soon as the player closes it.
    frames(10000, inter->clip());
    EXPECT_EQ(inter->houchiFPSCntNow, 0) << "it stands still while shown";
    close();
    EXPECT_EQ(music, (std::vector<std::string>{"chudan", "replay"}));
}

TEST_F(Inter, TheCloseButtonResumesTheMusicOnlyWhenIdleShown)
{
    ready();
    fake(footer->view()).finishLoad("Ad");
    footer->_start();
    ASSERT_TRUE(ads->_start_interAdMC());
    EXPECT_FALSE(footer->shown());
    EXPECT_EQ(inter->clip()->parent()->getChildAt(inter->clip()->parent()->numChildren() - 1), inter->clip()) << "on top";
    close();
    EXPECT_TRUE(music.empty()) << "a scene-change or resumption show holds no music";
    EXPECT_TRUE(footer->shown()) << "its close shows the frames again";

    // Idle-shown, then a resumption asks for a show: it stays up, no longer idle-shown.
    ASSERT_TRUE(inter->_start_houchi());
    // The show takes the window over and clears the idle mark. The close button looks at that
    // mark, so it leaves the music alone.
    EXPECT_TRUE(ads->_start_interAdMC());
    EXPECT_EQ(inter->houtiDisp, 0);
    close();
    EXPECT_EQ(music, std::vector<std::string>{"chudan"}) << "not resumed by this close";

    // Hidden by the scene switcher: nothing comes back by that.
    ASSERT_TRUE(inter->_start_houchi());
    // This way out differs from the close button: it neither starts the music again nor brings the
    // frames back, and leaves both to the caller. The second "chudan" comes from the idle show
    // just before.
    ads->_stop_interAdMC();
    EXPECT_FALSE(footer->shown());
    EXPECT_EQ(music, (std::vector<std::string>{"chudan", "chudan"}));
}
