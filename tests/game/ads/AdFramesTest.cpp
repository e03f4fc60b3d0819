// One ad frame: loading, the title test, reloads on its one-second timer,
// suspension, overlays and link taps.
#include "AdFixture.h"

#include "platform/display/Graphics.h"

#include <unistd.h>

namespace {

// Both pointers are taken from the manager that make() builds, so a test that replaces the manager
// has to fetch the ones it goes on using, as the link test does with feed.
struct Frames : AdFixture {
    Ad* footer = nullptr;
    Ad* feed = nullptr;
    void SetUp() override
    {
        // The base set-up comes first: it installs the manual clock and puts main on the stage
        // before the manager is built on them.
        AdFixture::SetUp();
        make();
        footer = ads->addFotter();
        feed = ads->addInFeed(550, 80, "0C1515", "FFFFFF");
    }
    // The view is asked for on each call, not kept. The cast inside fake() is unchecked and holds
    // because env() hands out fake web views and no others.
    plat::FakeWebView& view(Ad* a) { return fake(a->view()); }
    size_t loads(Ad* a) { return view(a).loads.size(); }
    void accept(Ad* a, const std::string& title = "Ad") { view(a).finishLoad(title); }
    /** A started feed frame over a 275 x 40 placeholder drawn at scale 2 at (45, 600), its page accepted. */
    void startFeed(bool reload, bool accepted = true)
    {
        // The nesting makes the frame work out its rectangle in stage coordinates: x 40 + 5 = 45,
        // y 590 + 10 = 600, width 275 * 2 = 550, height 40 * 2 = 80. The display list keeps the
        // placeholder after this method returns. Each call adds another holder.
        auto holder = plat::Container::create();
        holder->setPosition(40, 590);
        main->addChild(holder);
        auto ph = plat::Sprite::create();
        ph->graphics().beginFill(0x0b0b12);
        ph->graphics().drawRect(0, 0, 275, 40);
        ph->setPosition(5, 10);
        ph->setScale(2);
        holder->addChild(ph);
        if (reload)
            feed->_start(ph.get());
        else
            feed->_start_no_reload(ph.get());
        if (accepted)
            accept(feed);
    }
};

} // namespace

TEST_F(Frames, TheFooterLoadsAtOnceAndShowsOnlyWhenStartedAndAccepted)
{
    // The footer has asked for its page by the time set-up ends, with no start; an in-feed frame
    // waits for its first one.
    EXPECT_EQ(loads(footer), 1u);
    accept(footer);
    EXPECT_TRUE(ads->sinsaCheck());
    EXPECT_FALSE(footer->shown()) << "accepted but not started";
    footer->_start();
    EXPECT_TRUE(footer->shown());
    EXPECT_EQ(footer->view()->viewport(), footer->rect());
    footer->_stop();
    EXPECT_FALSE(footer->shown());
    // A stopped frame keeps its view and is moved off screen, so its page need not be loaded
    // again.
    EXPECT_EQ(footer->view()->viewport().y, -1000);
}

TEST_F(Frames, PlaceholderRectangleAndTheLayoutSwitch)
{
    // Counts the live callback. The first accepted page, the feed's, takes it to 1, and the
    // footer's page after that must leave it there.
    int live = 0;
    ads->onAdsLive([&] { ++live; });
    EXPECT_FALSE(ads->sinsaCheck()) << "the first run without pages keeps the layouts without ads";
    startFeed(true);
    EXPECT_EQ(feed->rect(), (plat::Rect{45, 600, 550, 80}));
    EXPECT_TRUE(feed->shown());
    EXPECT_EQ(live, 1);
    accept(footer);
    EXPECT_EQ(live, 1) << "heard once";
    feed->_stop();
    feed->_start(); // its own rectangle again: shown at once, no new load
    EXPECT_TRUE(feed->shown());
    EXPECT_EQ(loads(feed), 1u);
}

TEST_F(Frames, TitlesOfErrorPagesFailTheFrame)
{
    startFeed(true, false);
    // Every round reloads first, so the verdict belongs to a new page and not to the failure of
    // the round before.
    for (const char* title : {"", "404 Not Found", "ページが見つかりません"}) {
        feed->_reload();
        accept(feed, title);
        EXPECT_TRUE(feed->failed()) << title;
        EXPECT_FALSE(feed->shown()) << title;
    }
    EXPECT_FALSE(ads->sinsaCheck());
    // A load that breaks off ends in the same failed state as a page with a bad title.
    view(footer).failLoad("refused");
    EXPECT_TRUE(footer->failed());
}

TEST_F(Frames, StartedFramesReloadEveryMinuteNoReloadFramesKeepTheirPage)
{
    startFeed(true);
    // Each second is one tick: the 59th leaves the count at 1 and the 60th makes the second load.
    // Later the count starts over, so 60 more ticks bring the third.
    seconds(59);
    EXPECT_EQ(loads(feed), 1u);
    seconds(1);
    EXPECT_EQ(loads(feed), 2u) << "60 ticks";
    EXPECT_TRUE(feed->shown()) << "the old page stays until the new one is accepted";
    accept(feed);
    seconds(60);
    EXPECT_EQ(loads(feed), 3u);
    accept(feed);

    feed->_stop();
    startFeed(false);
    // Taken after the restart, so the check holds whether or not starting on a new placeholder
    // loaded something itself.
    size_t before = loads(feed);
    seconds(300);
    EXPECT_EQ(loads(feed), before) << "kept however long it shows";
    EXPECT_TRUE(feed->shown());
    // A card that opens again asks for a fresh page once 60 ticks have passed.
    feed->_stop();
    // The 300 ticks since the last load are past the limit of 60, so this call loads at once, even
    // on a stopped frame.
    feed->_reload_sec_over();
    EXPECT_EQ(loads(feed), before + 1);
    accept(feed);
    seconds(30);
    feed->_reload_sec_over();
    EXPECT_EQ(loads(feed), before + 1) << "30 ticks: the page already loaded";
}

TEST_F(Frames, TheTimerStopsWhileSuspendedAndResumesOnActive)
{
    startFeed(true);
    seconds(10);
    // The flag is read through the environment's callback. Setting it stops nothing by itself:
    // _adChudanAll() hides the frame, and the timer finds out at its next tick.
    suspended = true;
    ads->_adChudanAll();
    EXPECT_FALSE(feed->shown());
    EXPECT_EQ(feed->chudanFlg, 1);
    seconds(1);
    EXPECT_FALSE(feed->timerRunning()) << "it stops itself at its next tick";
    // Read after the tick that stopped the timer, so the remainder 60 - count below is right
    // whether or not that tick was counted. The count is kept over the pause, not restarted.
    int count = feed->timerCnt();
    seconds(600);
    EXPECT_EQ(feed->timerCnt(), count);
    EXPECT_EQ(loads(feed), 1u);
    suspended = false;
    ads->_adActiveAll();
    EXPECT_TRUE(feed->shown());
    EXPECT_TRUE(feed->timerRunning());
    seconds(60 - count);
    EXPECT_EQ(loads(feed), 2u);
}

TEST_F(Frames, AFailedStartedFrameTriesAgainAndComesBack)
{
    startFeed(true);
    view(feed).failLoad("reset");
    ASSERT_TRUE(feed->failed());
    // A failed frame waits 10 ticks instead of 60: nothing at the 9th, the second load at the
    // 10th.
    seconds(9);
    EXPECT_EQ(loads(feed), 1u);
    seconds(1);
    EXPECT_EQ(loads(feed), 2u);
    accept(feed);
    EXPECT_TRUE(feed->shown());
    // A stopped failed frame waits for its next start.
    view(feed).failLoad("reset");
    feed->_stop();
    seconds(30);
    EXPECT_EQ(loads(feed), 2u);
    // The start itself loads, without waiting for another 10 ticks.
    feed->_start();
    EXPECT_EQ(loads(feed), 3u);
}

TEST_F(Frames, OverlaysHideOrdinaryFrames)
{
    ads->useJishaZengamen();
    ads->useInterAdMC();
    accept(footer);
    // The preload has to be accepted before the start, so that the full-screen ad is really up
    // when the footer starts.
    fake(ads->jishaZengamen()->adZengamen().view()).finishLoad("Ad");
    ads->_start_jishaZengamen();
    footer->_start();
    EXPECT_FALSE(footer->shown()) << "held hidden under the full-screen ad";
    ads->_stop_jishaZengamen();
    // This fixture registers no own-view callbacks, so the frames are brought back by hand here.
    ads->_adActiveAll();
    EXPECT_TRUE(footer->shown());

    InterAdMC& inter = *ads->interAdMC();
    fake(inter.ad1()->view()).finishLoad("Ad");
    ASSERT_TRUE(ads->_start_interAdMC());
    EXPECT_TRUE(inter.ad1()->shown()) << "the interstitial's own slot shows";
    EXPECT_FALSE(footer->shown());
    // A fresh start while the interstitial is up must not get round the hold.
    footer->_stop();
    footer->_start();
    EXPECT_FALSE(footer->shown()) << "only the interstitial's frames show while it is up";
}

TEST_F(Frames, LinkTapsGoToTheBrowserOnlyAsWebAddresses)
{
    startFeed(true);
    // A true result means that the frame follows the link itself; false means that it stays where
    // it is.
    EXPECT_TRUE(view(feed).clickLink("http://shop.example/x")) << "empty exempt list: inside the frame";
    EXPECT_TRUE(browser.opened.empty());

    feed->_reload();
    accept(feed);
    // The list as the portal left it in the store.
    ads = nullptr;
    views.clear();
    // A directory that is set switches the environment from memory stores to files. The process id
    // keeps parallel runs apart.
    storeDir = testing::TempDir() + "ad_links_" + std::to_string(::getpid());
    {
        auto s = plat::StoreDirectory(storeDir).open("ng_ad_string");
        // The blank and the line end around the entry check that entries are trimmed before they
        // are compared.
        s->set("ngArray", plat::StoreValue(plat::StoreValue::Array{plat::StoreValue(" play.example\r\n")}));
        // Flushed because the manager opens a store object of its own and reads what is on disk.
        s->flush();
    }
    make();
    feed = ads->addInFeed(550, 80, "0C1515", "FFFFFF");
    startFeed(true);
    EXPECT_FALSE(view(feed).clickLink("https://shop.example/x"));
    EXPECT_EQ(browser.opened, std::vector<std::string>{"https://shop.example/x"});
    EXPECT_EQ(view(feed).location(), feed->adUrlRam()) << "the frame stays on its page";
    EXPECT_TRUE(view(feed).clickLink("http://play.example/app")) << "exempt: inside";
    // The exempt link took the frame off its ad page. The reload puts it back, so the addresses
    // below are judged as taps on an accepted ad.
    feed->_reload();
    accept(feed);
    for (const char* bad : {"javascript:alert(1)", "file:///etc/passwd", "intent://x#Intent;end"})
        EXPECT_FALSE(view(feed).clickLink(bad)) << bad;
    // The one entry is the https link from above. An empty refused list shows that the bad
    // addresses were dropped before the browser was asked.
    EXPECT_EQ(browser.opened.size(), 1u) << "no other scheme reaches the browser";
    EXPECT_TRUE(browser.refused.empty());
}
