// The location scene's own notices: the cooling notice, the monologue, the
// first-find card, the villager's hint and the villager notice, each opened by
// what opens it in a visit and closed as a player closes it.
#include "LocationRun.h"

#include "game/phenomena/CollectKaiki_pop.h"
#include "game/phenomena/Except_pop.h"
#include "game/popups/Cooling_pop.h"
#include "game/popups/Dokuhaku_pop.h"
#include "game/popups/FindItem_pop.h"
#include "game/popups/Hint_pop.h"
#include "game/popups/MuraHint_pop.h"
#include "game/services/ads/Ad.h"
#include "game/services/ads/AdManager.h"
#include "platform/core/Clock.h"
#include "platform/core/Random.h"
#include "platform/store/PersistentStore.h"
#include "platform/text/TextField.h"
#include "support/AdPortal.h"

#include <gtest/gtest.h>

namespace {

// Plays real visits through simulated taps and counted frames, then reads the popups' flags,
// texts, sounds and ads. In these checks startFlg is 1 while a popup is open and 0 once it is
// gone, while statsFlg is 2 when it has fully come in and 3 when it is closing. What a visit will
// show is set up through the save record, the host clock and the random seed before the location
// is entered. Field objects and the silhouette are tapped after the light is on. Waits carry a
// frame limit, so a popup that never changes state fails its test instead of hanging it.
constexpr int kPaddies = 1;
constexpr int kShelter = 5; // the shelter, and its picture diary

GameRunOptions withPortal(const testsupport::AdPortal& portal)
{
    GameRunOptions o;
    o.settings.domain = portal.host();
    return o;
}

/** A visit whose footer ad comes from a portal, so ads are live once its page is in. */
struct AdsLive {
    // Declared before the run on purpose: members are built in order and destroyed in reverse, so
    // the portal's host is known when the run's settings are made, and the portal outlives the run
    // that talks to it.
    testsupport::AdPortal portal;
    LocationRun r{withPortal(portal)};

    void enter(int location)
    {
        r.enter(location);
        // A failed ASSERT leaves this function and not the test that called it, so the calling
        // test still runs on from here.
        ASSERT_TRUE(r.g.waitUntil([&] { return r.g.main().adManager->sinsaCheck(); })) << "the footer's page came in";
    }
    // Dereferences the scene's own popup, so it needs an entered location, and the reference must
    // not be kept past the visit.
    Cooling_pop& notice() { return *r.scene()->coolingNotice(); }
    std::string time() { return notice().child<plat::TextField>("_dialog.time_txt")->text(); }
    Ad& ad() { return *r.g.main().ad_rectan_420; }
    /** The light switched on by a touch on its upper rim: the footer ad lies over the stage's bottom 100 points. */
    void lightUp()
    {
        r.tapAt(r.scene()->findChild("flashLight"), -30);
        ASSERT_TRUE(r.g.runUntil([&] { return r.scene()->lightReady(); }, 60));
    }
};

/** Every field object of the location broken just now (cooling from its full time). */
void breakAll(LocationRun& r, int location)
{
    // The stamp is wall-clock milliseconds held as a double. Cooling is counted from it, which is
    // why the tests move the host clock forward to let time pass on the field.
    for (int slot = 1; slot <= 3; ++slot)
        r.save().setAreaObjectTime(location, slot, static_cast<double>(r.g.host().clock().wallMs()));
}

/** The slot with the least cooling left. */
int shortestSlot(CycleStage& st)
{
    int best = 1;
    // The strict comparison keeps the lower slot on a tie: with 300, 120 and 120 seconds left the
    // result is 2.
    for (int i = 2; i <= 3; ++i)
        if (st.remainingSeconds(i) < st.remainingSeconds(best))
            best = i;
    return best;
}

/** Takes every item lying on the field once it has landed. */
void pickUpAll(LocationRun& r)
{
    ASSERT_TRUE(r.landed());
    while (!r.stage()->lyingItems().empty()) {
        // Each tap must shorten the list. If one is missed, the ASSERT_LT below returns from the
        // function, where the loop would otherwise never end.
        size_t before = r.stage()->lyingItems().size();
        r.tapAt(r.stage()->lyingItems().front().get());
        r.g.frames(2);
        ASSERT_LT(r.stage()->lyingItems().size(), before);
    }
}

/**
 * Enters the location on a visit in which the villager's silhouette shows
 * (about one in four): tries seeds, going back to the map between tries.
 */
void enterWithSilhouette(LocationRun& r, int location)
{
    for (uint64_t seed = 1; seed <= 64; ++seed) {
        // Seeded before entering, because the silhouette is already settled when enter returns. At
        // one chance in four, 64 independent tries would all miss about once in a hundred million
        // runs.
        plat::random().seed(seed);
        r.enter(location);
        // Returns with the visit still open, so the caller goes on in the very scene that shows
        // the silhouette.
        if (r.stage()->isSilhouetteViewing())
            return;
        r.g.scenes().toTaikiFukki();
        ASSERT_TRUE(r.g.finishChange());
    }
    FAIL() << "no visit showed the silhouette";
}

int storedInt(LocationRun& r, const char* key)
{
    // What a new run would read: the store on disk, not the record in memory.
    return static_cast<int>(plat::StoreDirectory(r.g.host().storeDir()).open("omu")->getInt(key));
}

TEST(LocationNotices, TheMonologueIgnoresATapWhileOpeningThenFadesForTwelveFrames)
{
    LocationRun r;
    r.enter(1);
    Dokuhaku_pop& m = *r.scene()->monologue();
    // Started directly, so the popup's timing is tested without playing a level rise first.
    m._start(LocationScene::QUALIFIED_LINE);
    EXPECT_EQ(m.child<plat::TextField>("_in.in_txt")->text(), LocationScene::QUALIFIED_LINE);
    r.g.frames(2);
    // Two frames in, the opening is still running, so this touch must not move statsFlg to 3, the
    // closing state.
    r.g.host().tap(320, 300);
    r.g.frames(1);
    EXPECT_NE(m.statsFlg, 3) << "a tap during the opening does nothing";
    ASSERT_TRUE(r.g.runUntil([&] { return m.statsFlg == 2; }, 20));
    r.shot("monologue");
    EXPECT_TRUE(r.scene()->busy) << "modal while open";
    r.g.host().tap(320, 300);
    r.g.frames(1);
    // The frame that handled the closing tap has already run and is not counted here, so the
    // bounds below allow one frame either side of twelve. The limit of 40 turns a monologue that
    // never closes into a failed upper bound.
    int frames = 0;
    while (m.startFlg == 1 && frames < 40) {
        r.g.frames(1);
        ++frames;
    }
    EXPECT_GE(frames, 11);
    EXPECT_LE(frames, 13);
}

TEST(LocationNotices, AFirstPickUpOpensItsCardOnceAndTheDeletedSceneReleasesIt)
{
    LocationRun r;
    r.findCards = true;
    // Clears the viewed mark of all materials, numbered from 1, so whichever one drops counts as a
    // first find.
    for (int m = 1; m <= r.pro().SOZAI_NUMS; ++m)
        r.save().setNewItemViewLogs(m, 0);
    r.enter(1);
    r.lightUp();
    r.g.frames(30);
    r.tapObject(1);
    ASSERT_TRUE(r.idle(1));
    ASSERT_TRUE(r.landed());
    // Read before the tap, because picking the item up takes it off the list. The number also
    // serves directly as the index into sozaiDataBase.
    int material = r.stage()->lyingItems().front()->material();
    r.tapAt(r.stage()->lyingItems().front().get());
    FindItem_pop& card = *r.scene()->findCard();
    ASSERT_TRUE(r.g.runUntil([&] { return card.startFlg == 1; }, 30));
    const SozaiMasta& rec = r.pro().sozaiDataBase[static_cast<size_t>(material)];
    r.g.frames(20);
    r.shot("find-card");
    EXPECT_EQ(card.itemNo, material);
    // The name is searched for inside the field, so other text may stand around it; the detail
    // below must match exactly.
    EXPECT_NE(card.child<plat::TextField>("_dialog.detail_box.name_txt")->text().find(rec.getName()), std::string::npos);
    EXPECT_EQ(card.child<plat::TextField>("_dialog.detail_box.det_txt")->text(), rec.getDetail());
    EXPECT_EQ(r.save().getNewItemViewLogs(material), 1) << "marked as viewed when shown";
    r.scene()->_delete();
    EXPECT_EQ(r.scene()->findCard(), nullptr);
}

TEST(LocationNotices, TheCoolingNoticeShowsTheHoursMinutesAndSecondsInFullWidthDigits)
{
    LocationRun r;
    r.enter(kPaddies);
    Cooling_pop& n = *r.scene()->coolingNotice();
    struct Case {
        int seconds;
        const char* shown;
    };
    // Traced by hand: 185 is 3 x 60 + 5, giving 3 minutes 5 seconds; 359999 is 99 x 3600 + 59 x 60
    // + 59, the last value with two-digit hours. A negative remainder is shown as zero. The digits
    // are full-width but the colons between them are plain ones.
    const Case cases[] = {
        {185, "００:０３:０５"},
        {0, "００:００:００"},
        {-5, "００:００:００"},
        {59, "００:００:５９"},
        {359999, "９９:５９:５９"},
        {360000, "１００:００:００"}, // a hundred hours take three digits
        {3600 * 123 + 61, "１２３:０１:０１"},
    };
    for (const Case& c : cases) {
        // Feeds the seconds straight to the popup without opening it, so neither ads nor field
        // state matter here.
        n._reload(c.seconds);
        EXPECT_EQ(n.child<plat::TextField>("_dialog.time_txt")->text(), c.shown) << c.seconds;
    }
}

TEST(LocationNotices, WithoutLiveAdsTheCoolingNoticeNeverOpens)
{
    LocationRun r;
    breakAll(r, kPaddies);
    r.enter(kPaddies);
    r.g.frames(60);
    // Confirms the premise: everything cools, yet with no portal the ads never go live, and that
    // alone keeps the notice shut.
    EXPECT_FALSE(r.g.main().adManager->sinsaCheck());
    EXPECT_EQ(r.scene()->coolingNotice()->startFlg, 0);
    EXPECT_FALSE(r.scene()->busy);
}

TEST(LocationNotices, CollectedOutTheLocationShowsTheCoolingNoticeUntilItIsDismissedOrSomethingGrowsBack)
{
    AdsLive a;
    LocationRun& r = a.r;
    // Two objects are cooling; the third breaks at its next tap.
    int64_t now = r.g.host().clock().wallMs();
    r.save().setAreaObjectTime(kPaddies, 1, static_cast<double>(now));
    r.save().setAreaObjectTime(kPaddies, 2, static_cast<double>(now));
    // One hit point left means a single tap breaks the object, so the moment when everything cools
    // is under the test's control.
    r.save().setAreaObjectHP(kPaddies, 3, 1);
    a.enter(kPaddies);
    a.lightUp();
    r.g.frames(5);
    EXPECT_EQ(a.notice().startFlg, 0) << "something can still be collected";
    r.tapObject(3);
    ASSERT_TRUE(r.idle(3));
    ASSERT_TRUE(r.stage()->isAllCooling());
    r.g.frames(5);
    EXPECT_EQ(a.notice().startFlg, 0) << "not while an item lies on the ground";
    pickUpAll(r);

    ASSERT_TRUE(r.g.runUntil([&] { return a.notice().startFlg == 1; }, 5));
    CycleStage& st = *r.stage();
    int least = st.remainingSeconds(shortestSlot(st));
    // The field's own minimum is checked against a search over the three slots, so the countdown
    // is not compared just with itself.
    EXPECT_EQ(st.getMinimumCoolingTime(), least);
    auto hms = Cooling_pop::countdown(least);
    EXPECT_EQ(a.time(), hms[0] + ":" + hms[1] + ":" + hms[2]);
    EXPECT_NE(a.time().find("０"), std::string::npos) << "full-width digits";
    ASSERT_TRUE(r.g.runUntil([&] { return a.notice().statsFlg == 2; }, 20));
    // The ad starts after the notice has come in, not with it, so one more frame is run once
    // statsFlg is 2.
    r.g.frames(1);
    EXPECT_TRUE(a.notice().adStepInForce());
    EXPECT_TRUE(a.ad().started()) << "the rectangle ad shows once the notice has come in";
    EXPECT_TRUE(a.notice().child("_waku")->visible());
    EXPECT_TRUE(r.scene()->busy) << "modal while open";
    r.shot("cooling-notice");

    // A touch anywhere but the button is taken by the notice.
    int breaksBefore = r.plays("brokestone");
    int glass = r.plays("putglass");
    r.tapAt(r.scene()->findChild("setting_btn"));
    r.g.frames(2);
    EXPECT_EQ(r.plays("putglass"), glass) << "the settings button under it took nothing";
    EXPECT_EQ(a.notice().startFlg, 1);

    // The countdown follows the field.
    r.g.host().clock().setWallMs(r.g.host().clock().wallMs() + 10'000);
    r.g.frames(2);
    EXPECT_EQ(a.notice().shownSeconds(), st.getMinimumCoolingTime());
    // Ten seconds have passed but nine are asked for, which leaves one second for rounding: from
    // 300 the notice must show 291 or less.
    EXPECT_LE(a.notice().shownSeconds(), least - 9);

    // Dismissed, it stays closed while everything cools.
    r.tapAt(a.notice().child("_dialog.x_btn_container.x_btn"));
    r.g.frames(2);
    EXPECT_EQ(a.notice().startFlg, 0);
    EXPECT_EQ(a.notice().statsFlg, 3);
    EXPECT_EQ(r.plays("putglass"), glass + 1);
    // This flag is what keeps the notice shut while all objects still cool; without it the scene
    // would open the notice again at once.
    EXPECT_EQ(r.scene()->cool_pop_denyFlg, 1);
    EXPECT_FALSE(a.ad().started()) << "its ad ends with it";
    EXPECT_FALSE(a.notice().adStepInForce());
    r.g.frames(48);
    EXPECT_EQ(a.notice().startFlg, 0);
    EXPECT_FALSE(r.scene()->busy) << "the visit goes on";

    // Something grows back: the dismissal is over; once all cool again the notice comes back.
    int slot = shortestSlot(st);
    // One second past the remainder, so the object has surely grown back: with 290 seconds left
    // the clock moves on 291,000 ms. The LL suffix makes the product 64 bits wide.
    r.g.host().clock().setWallMs(r.g.host().clock().wallMs() + (st.remainingSeconds(slot) + 1) * 1000LL);
    ASSERT_TRUE(r.g.runUntil([&] { return st.objectState(slot) == 1; }, 10));
    // The scene sees the regrown object a frame later, and then drops the dismissal.
    r.g.frames(1);
    EXPECT_EQ(r.scene()->cool_pop_denyFlg, 0);
    EXPECT_EQ(a.notice().startFlg, 0);
    // The object may need several taps. The notice must stay shut throughout, and the loop ends
    // when the slot leaves state 1.
    while (st.objectState(slot) == 1) {
        r.tapObject(slot);
        ASSERT_TRUE(r.idle(slot));
        ASSERT_EQ(a.notice().startFlg, 0);
    }
    EXPECT_EQ(r.plays("brokestone"), breaksBefore + 1);
    pickUpAll(r);
    ASSERT_TRUE(r.g.runUntil([&] { return a.notice().startFlg == 1; }, 5)) << "open again";
    ASSERT_TRUE(r.g.runUntil([&] { return a.ad().started(); }, 30));

    // Open, it closes by itself when something grows back, and takes its ad with it.
    slot = shortestSlot(st);
    r.g.host().clock().setWallMs(r.g.host().clock().wallMs() + (st.remainingSeconds(slot) + 1) * 1000LL);
    ASSERT_TRUE(r.g.runUntil([&] { return a.notice().startFlg == 0; }, 10));
    EXPECT_FALSE(a.ad().started());
    EXPECT_EQ(st.objectState(slot), 1);
    r.g.frames(2);
    EXPECT_FALSE(r.scene()->busy);
}

TEST(LocationNotices, APhenomenonClosesTheCoolingNoticeWhichOpensAgainAfterIt)
{
    AdsLive a;
    LocationRun& r = a.r;
    breakAll(r, kShelter);
    a.enter(kShelter);
    // No light is switched on here: a visit entered with everything cooling starts lit.
    ASSERT_TRUE(r.g.runUntil([&] { return a.notice().statsFlg == 2 && a.ad().started(); }, 40));

    r.save().regist_kaikiNo = kShelter; // a replay asked for in the notebook
    r.g.frames(3);
    Except_pop& player = Except_pop::shared();
    ASSERT_EQ(player.startFlg, 1);
    EXPECT_EQ(a.notice().startFlg, 0) << "closed while the phenomenon plays";
    EXPECT_FALSE(a.ad().started());
    // Eight taps at x = 100, 120 and so on up to 240, enough to turn the diary's pages and end the
    // performance with its result card.
    for (int i = 0; i < 8; ++i) {
        r.g.host().tap(100 + 20 * i, 200);
        r.g.frames(2);
    }
    ASSERT_EQ(player.resultCard().startFlg, 1);
    EXPECT_EQ(a.notice().startFlg, 0);
    // Asks the card to close by its flag instead of by a touch, since the card's own button is not
    // what is tested.
    player.resultCard().closeFlg = 1;
    ASSERT_TRUE(r.g.runUntil([&] { return player.startFlg == 0; }, 40));
    // The phenomenon's closing of the notice does not count as a dismissal by the player, so the
    // notice may return while the cooling lasts.
    ASSERT_TRUE(r.g.runUntil([&] { return a.notice().startFlg == 1; }, 5)) << "everything still cools";
}

TEST(LocationNotices, TheFirstSilhouetteSeenInTheLightBringsTheVillagerNoticeOnce)
{
    LocationRun r;
    r.villagerNotice = true;
    enterWithSilhouette(r, kPaddies);
    ASSERT_EQ(r.scene()->will_murabitoStartFlg, 1);
    MuraHint_pop& n = *r.scene()->villagerNotice();
    // Forty dark frames are more than the 28 allowed below in the light, so this shows that the
    // wait does not run in the dark.
    r.g.frames(40);
    EXPECT_EQ(n.startFlg, 0) << "not in the dark";
    r.lightUp();
    r.g.frames(5);
    // A silhouette tap does nothing while the notice is due.
    r.tapAt(r.stage()->silhouette());
    // Starts at 5 for the lit frames already run above, so that the bounds count from the moment
    // the light was ready.
    int lit = 5;
    while (n.startFlg == 0 && lit < 60) {
        r.g.frames(1);
        ++lit;
    }
    EXPECT_EQ(n.startFlg, 1);
    EXPECT_GE(lit, 23);
    EXPECT_LE(lit, 28);
    EXPECT_EQ(r.scene()->hint()->startFlg, 0);
    EXPECT_EQ(r.stage()->tapSilhouetteFlg, 0);
    EXPECT_TRUE(r.scene()->busy);

    plat::DisplayObject* close = n.child("_in.close_btn");
    r.tapAt(close);
    r.g.frames(1);
    EXPECT_NE(n.statsFlg, 3) << "a tap during the opening does nothing";
    ASSERT_TRUE(r.g.runUntil([&] { return n.statsFlg == 2; }, 20));
    r.shot("villager-notice");
    int glass = r.plays("putglass");
    // Two touches on the button a frame apart: the first starts the fade with one sound, the
    // second falls into the fade and must be silent.
    r.tapAt(close);
    r.g.frames(1);
    EXPECT_EQ(r.plays("putglass"), glass + 1);
    r.tapAt(close);
    int frames = 0;
    while (n.startFlg == 1 && frames < 40) {
        r.g.frames(1);
        ++frames;
    }
    EXPECT_GE(frames, 11);
    EXPECT_LE(frames, 13);
    EXPECT_EQ(r.plays("putglass"), glass + 1) << "fading, it takes no second tap";
    EXPECT_EQ(n.endFlg, 0) << "read by the scene";
    // Checked twice: first the value in memory, then the one on disk, which would be missing if
    // the flag had been set without a flush.
    EXPECT_EQ(r.g.main().so->getInt("murabito_notifyFlg"), 1);
    EXPECT_EQ(storedInt(r, "murabito_notifyFlg"), 1) << "flushed";

    // The visit goes on: the silhouette now gives its hint.
    r.g.frames(2);
    EXPECT_FALSE(r.scene()->busy);
    r.tapAt(r.stage()->silhouette());
    ASSERT_TRUE(r.g.runUntil([&] { return r.scene()->hint()->startFlg == 1; }, 5));

    // Told once: a later visit with the silhouette has nothing due.
    r.g.scenes().toTaikiFukki();
    ASSERT_TRUE(r.g.finishChange());
    enterWithSilhouette(r, kPaddies);
    EXPECT_EQ(r.scene()->will_murabitoStartFlg, 0);
}

TEST(LocationNotices, TheSilhouetteGivesTheVillagersHintOfTheLocationWhichSharesItsWords)
{
    struct Case {
        int location;
        const char* villager; // as the hint table names them
    };
    const Case cases[] = {{1, "村人B"}, {6, "村人F"}, {10, "青年C"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.location);
        LocationRun r;
        enterWithSilhouette(r, c.location);
        r.lightUp();
        r.g.frames(3);
        Hint_pop& h = *r.scene()->hint();
        r.tapAt(r.stage()->silhouette());
        ASSERT_TRUE(r.g.runUntil([&] { return h.startFlg == 1; }, 5));
        const std::string name = r.pro().hintMasta.getCharName(c.location);
        const std::string words = r.pro().hintMasta.getHintString(c.location);
        EXPECT_EQ(name, c.villager);
        // The size is in bytes. In UTF-8 a kana or kanji takes three, so this asks for about seven
        // characters, enough to tell real words from an empty entry.
        EXPECT_GT(words.size(), 20u);
        EXPECT_EQ(h.child<plat::TextField>("_dialog._in.name_txt")->text(), name);
        EXPECT_EQ(h.child<plat::TextField>("_dialog._in.hint_txt")->text(), words);
        EXPECT_TRUE(r.scene()->busy);

        // The share button works while the card comes in, without a sound; the card does not close yet.
        int glass = r.plays("putglass");
        size_t shared = r.g.sharedTexts().size();
        ASSERT_EQ(h.statsFlg, 1);
        // Both touches are sent before the next frame, while the card is still coming in: the
        // share button takes its own, and the one on the card's body must not close it.
        r.tapAt(h.child("_dialog.tw_btn"));
        r.tapAt(h.child("_dialog._in"));
        r.g.frames(1);
        ASSERT_EQ(r.g.sharedTexts().size(), shared + 1);
        EXPECT_NE(r.g.sharedTexts().back().find(name + ":" + words), std::string::npos) << r.g.sharedTexts().back();
        EXPECT_EQ(r.plays("putglass"), glass);
        EXPECT_EQ(h.startFlg, 1);

        ASSERT_TRUE(r.g.runUntil([&] { return h.statsFlg == 2; }, 10));
        r.shot("villager-hint-" + std::to_string(c.location));
        r.tapAt(h.child("_dialog._in"));
        r.g.frames(2);
        EXPECT_EQ(h.startFlg, 0);
        EXPECT_EQ(r.plays("putglass"), glass + 1);
        r.g.frames(1);
        EXPECT_FALSE(r.scene()->busy) << "the visit goes on";
        // A tap on a field object that is answered proves that the stage takes input again, beyond
        // the busy flag being clear.
        r.tapObject(1);
        EXPECT_NE(r.stage()->tapState(1), 0);
    }
}

TEST(LocationNotices, LeavingReleasesEveryNoticeEvenAnOpenOne)
{
    LocationRun r;
    enterWithSilhouette(r, kPaddies);
    r.lightUp();
    r.tapAt(r.stage()->silhouette());
    ASSERT_TRUE(r.g.runUntil([&] { return r.scene()->hint()->startFlg == 1; }, 5));
    LocationScene* s = r.scene();
    // Without this reference the raw pointer above would dangle after the change of scene, and the
    // last two checks could not be made.
    plat::Ref<plat::DisplayObject> keep(s); // the scene itself outlives its deletion here
    std::vector<plat::WeakRef<plat::DisplayObject>> notices = {
        plat::WeakRef<plat::DisplayObject>(s->coolingNotice()), plat::WeakRef<plat::DisplayObject>(s->monologue()),
        plat::WeakRef<plat::DisplayObject>(s->findCard()), plat::WeakRef<plat::DisplayObject>(s->hint()),
        plat::WeakRef<plat::DisplayObject>(s->villagerNotice())};
    // Each notice must exist first; otherwise a null reference afterwards would also come from a
    // notice that was never made. Weak references do not keep the notices alive themselves.
    for (auto& n : notices)
        ASSERT_NE(n.get(), nullptr);
    r.g.scenes().toTaikiFukki();
    ASSERT_TRUE(r.g.finishChange());
    for (size_t i = 0; i < notices.size(); ++i)
        EXPECT_EQ(notices[i].get(), nullptr) << "notice " << i << " is gone with the scene";
    EXPECT_FALSE(s->noticesOpen());
    EXPECT_EQ(s->hint(), nullptr);
}

} // namespace
