// The play field's rules, on the paddies of the whole game: damage frames,
// the shadow's share, the hourglass, the cross-fade, the sixth drop.
#include "LocationRun.h"

#include "game/frame/BitmapDataMaster.h"
#include "platform/render/Bitmap.h"
#include "platform/symbols/SymbolLibrary.h"
#include "platform/text/TextField.h"

namespace {

// A run that has already entered a location with the light on. Touches do not reach the field in
// the dark, so a test that taps objects needs this state; tests that must prepare the save before
// entering use LocationRun directly and enter by themselves.
struct Lit : LocationRun {
    explicit Lit(int location = 1)
    {
        enter(location);
        lightUp();
        g.frames(30);
    }
};

} // namespace

// syncMC turns the share of hit points left into a frame of the five-frame damage clip and stops
// it there. Full health is frame 1 and each lost fifth moves one frame on: 4/5 gives 2, 1/5 gives
// 5.
TEST(LocationField, DamageFramesFollowTheHitPointFraction)
{
    Lit r;
    auto* damage = r.stage()->fieldObject(1)->child<plat::MovieClip>("_in._in");
    ASSERT_EQ(damage->totalFrames(), 5);
    struct Case { int hp; int frame; };
    for (Case c : {Case{5, 1}, Case{4, 2}, Case{3, 3}, Case{2, 4}, Case{1, 5}}) {
        // The divisor has to be 5.0. With integer division the values 4 to 1 would all become 0
        // and the table would test nothing.
        EXPECT_EQ(LocationArea::syncMC(damage, c.hp / 5.0), c.frame) << c.hp;
        EXPECT_EQ(damage->currentFrame(), c.frame);
        EXPECT_FALSE(damage->isPlaying());
    }
    // The clip is parked on frame 3 first, so that a clip left alone can be told from one sent
    // back to frame 1. For a fraction such as 1.2 the returned 1 is therefore not the frame on
    // show.
    damage->gotoAndStop(3);
    EXPECT_EQ(LocationArea::syncMC(damage, 1.2), 1) << "a fraction above 1 changes nothing";
    EXPECT_EQ(damage->currentFrame(), 3);
}

// The share is the remaining time over the cooling time, held between 0 and 1: 30 of 60 gives 0.5,
// 90 of 60 gives 1, -5 gives 0. A cooling time of 0 cannot be divided by, so its result depends on
// the remainder alone: 1 if something is left, 0 if not.
TEST(LocationField, TheShadowsShareStaysWithinItsRange)
{
    struct Case { int remaining, cool; double share; };
    for (Case c : {Case{0, 60, 0}, Case{-5, 60, 0}, Case{30, 60, 0.5}, Case{60, 60, 1}, Case{90, 60, 1}, Case{10, 0, 1}, Case{0, 0, 0}})
        EXPECT_DOUBLE_EQ(LocationArea::shadowShare(c.remaining, c.cool), c.share) << c.remaining << "/" << c.cool;
}

TEST(LocationField, AClockSetBackShowsTheWholeShadowAndTheLargerCountdown)
{
    LocationRun r;
    int64_t now = r.g.host().clock().wallMs();
    // Break times are stored as wall-clock milliseconds, while cooling times are in seconds. That
    // is why an hour is 3'600'000 here and half of a cooling time is cool3 * 500.0 below.
    double future = static_cast<double>(now + 3'600'000); // broke an hour "in the future"
    int cool2 = r.save().getMustCoolTime(1, 2), cool3 = r.save().getMustCoolTime(1, 3);
    r.save().setAreaObjectTime(1, 2, future);
    r.save().setAreaObjectTime(1, 3, static_cast<double>(now) - cool3 * 500.0); // half of its cooling ago, for comparison
    r.enter(1);
    r.lightUp();
    CycleStage* st = r.stage();
    ASSERT_EQ(st->objectState(2), 0);
    int left = st->remainingSeconds(2);
    // The clock moves on while the scene is entered and lit, so the expected countdown is reduced
    // by the seconds passed since now was read. The extra second in the lower bound absorbs the
    // cut to whole seconds.
    int elapsed = static_cast<int>((r.g.host().clock().wallMs() - now) / 1000);
    EXPECT_GE(left, cool2 + 3600 - elapsed - 1) << "the hour comes on top of the cooling time";
    EXPECT_LE(left, cool2 + 3600 - elapsed);
    EXPECT_DOUBLE_EQ(r.save().getAreaObjectTime(1, 2), future) << "the stored break time stays";
    // The hour in front holds as long as the cooling time of slot 2 is below one hour, since 3600
    // seconds plus that value must stay under 7200.
    std::string label = st->nokoriMC(2)->child<plat::TextField>("in_txt")->text();
    EXPECT_EQ(label.substr(0, 3), "01:") << label << ": the countdown shows the larger value";

    // The mask opens the whole shadow for the set-back slot and about half for the other.
    auto maskShare = [&](int slot) {
        // Mask and shadow are both measured in the space of the same clip, so its scale drops out
        // and the quotient is the visible share of the shadow's height.
        auto* in = st->fieldObject(slot)->child("_in");
        EXPECT_TRUE(st->shadowOf(in)->visible()) << slot;
        return st->shadowMaskOf(in)->getBounds(in).height / st->shadowOf(in)->getBounds(in).height;
    };
    EXPECT_NEAR(maskShare(2), 1.0, 0.01) << "the whole shadow";
    EXPECT_NEAR(maskShare(3), 0.5, 0.05) << "a partial shadow for a half-cooled object";

    // Setting the clock forward again carries on with the countdown it had.
    r.g.host().clock().setWallMs(static_cast<int64_t>(future) + 1000);
    r.g.frames(2);
    EXPECT_EQ(st->objectState(2), 0) << "it does not grow back at once";
    EXPECT_NEAR(st->remainingSeconds(2), cool2 - 1, 1);
}

TEST(LocationField, TheHourglassTakesFiveSecondsOncePerRequest)
{
    LocationRun r;
    // All three break times are set before entering, because the hourglass request is tested here
    // on a field where everything is cooling.
    for (int slot = 1; slot <= 3; ++slot)
        r.save().setAreaObjectTime(1, slot, static_cast<double>(r.g.host().clock().wallMs()));
    r.enter(1);
    r.g.frames(20);
    CycleStage* st = r.stage();
    ASSERT_TRUE(st->isAllCooling());
    double before = r.save().getAreaObjectTime(1, 1);
    // A tap leaves a request that the next step carries out by moving the stored break time 5000
    // ms back, which makes the object look broken for longer and ends its cooling sooner. Two taps
    // before one step still make one request.
    st->tapSandClock();
    st->tapSandClock(); // a second tap before the step changes nothing
    r.g.frames(1);
    EXPECT_DOUBLE_EQ(r.save().getAreaObjectTime(1, 1), before - 5000);
    r.g.frames(3);
    EXPECT_DOUBLE_EQ(r.save().getAreaObjectTime(1, 1), before - 5000) << "the following steps take nothing more";

    // A step that is busy with a pick-up waiting for its credit still takes the 5 s, once.
    st->collectItemIndex = 1;
    st->tapSandClock();
    EXPECT_TRUE(st->play_loop());
    EXPECT_DOUBLE_EQ(r.save().getAreaObjectTime(1, 1), before - 10000);
    st->collectItemIndex = 0;
}

TEST(LocationField, TheHourglassLeavesActiveObjectsAlone)
{
    Lit r;
    // Object 1 is active, so its stored time belongs to no running countdown and the request must
    // leave it as it is.
    double t = r.save().getAreaObjectTime(1, 1);
    r.stage()->tapSandClock();
    r.g.frames(2);
    EXPECT_DOUBLE_EQ(r.save().getAreaObjectTime(1, 1), t);
}

TEST(LocationField, ACrossFadeTakesOneHundredLitStepsAndWaitsInTheDark)
{
    Lit r;
    CycleStage* st = r.stage();
    BitmapDataMaster& pics = *r.g.main().bitmapDataMaster;
    st->setMerge(pics.getHaikei(1, 1), pics.getHaikei(1, 2));
    ASSERT_EQ(st->mergeFlg, 1);
    // The flag is written directly, without a tap on the torch, so that no frame of the scene runs
    // and the play_loop calls below are the sole steps the fade gets.
    r.scene()->lightFlg = 0; // the stage reads the scene's light
    for (int i = 0; i < 10; ++i)
        EXPECT_FALSE(st->play_loop()) << "in the dark the fade holds and the stage works on";
    EXPECT_DOUBLE_EQ(st->mergeHolder()->alpha(), 0);
    r.scene()->lightFlg = 1;
    int steps = 0;
    // A step returns true while it fades and false while it holds in the dark. The bound of 200
    // turns a fade that never ends into a failed count instead of a hang.
    while (st->mergeFlg == 1 && steps < 200) {
        EXPECT_TRUE(st->play_loop());
        ++steps;
    }
    EXPECT_EQ(steps, 100);
    EXPECT_EQ(st->mergeFlg, 2) << "finished, not yet announced";
    EXPECT_EQ(st->mergeHolder()->bitmapData(), nullptr);
    // The overlay has given up its bitmap by now, so the new picture must be in the background
    // itself. One pixel is compared as a sample.
    auto level2 = pics.getHaikei(1, 2);
    EXPECT_EQ(st->shownBackground()->getPixel32(420, 580), level2->getPixel32(420, 580)) << "the new level's pixels are copied in";
}

TEST(LocationField, TheSixthDropCreditsTheOldestSilently)
{
    Lit r;
    CycleStage* st = r.stage();
    int stock = r.save().getSozaiStock(3);
    int collects = r.plays("collect");
    // The straw drops six times without a pick-up (growing back in between is not needed: five hits break it,
    // so the sixth comes from the grown-back stack).
    for (int k = 0; k < 5; ++k) {
        // Each tap takes one of the five hit points and drops one item, so the fifth leaves five
        // items lying and the object broken.
        r.tapObject(3);
        ASSERT_TRUE(r.idle(3));
    }
    ASSERT_EQ(st->lyingItems().size(), 5u);
    std::vector<int> serials;
    for (auto& it : st->lyingItems())
        serials.push_back(it->iSubKey);
    EXPECT_EQ(serials, (std::vector<int>{2, 3, 4, 5, 6})) << "serials start at 2";
    auto oldest = st->lyingItems().front();
    // The fifth hit stored the break time. Setting the clock to that moment plus the full cooling
    // time is the earliest point at which the object may grow back and give a sixth drop.
    auto broke = static_cast<int64_t>(r.save().getAreaObjectTime(1, 3));
    r.g.host().clock().setWallMs(broke + r.save().getMustCoolTime(1, 3) * 1000LL);
    ASSERT_TRUE(r.g.runUntil([&] { return st->objectState(3) == 1; }, 10));
    r.tapObject(3);
    ASSERT_TRUE(r.idle(3));
    // The count stays at five because the new item pushes out the front of the list. The stock
    // rises by one, so the item pushed out is not lost, and the new one carries on the numbering
    // with 7.
    ASSERT_EQ(st->lyingItems().size(), 5u);
    EXPECT_NE(st->lyingItems().front(), oldest) << "the oldest is gone";
    EXPECT_EQ(r.save().getSozaiStock(3), stock + 1) << "and credited";
    EXPECT_EQ(r.plays("collect"), collects) << "silently";
    EXPECT_EQ(st->lyingItems().back()->iSubKey, 7);
}

TEST(LocationField, TwoTouchesBetweenStepsTakeOnlyTheFirst)
{
    Lit r;
    r.tapObject(1);
    ASSERT_TRUE(r.idle(1));
    r.tapObject(3);
    ASSERT_TRUE(r.idle(3));
    ASSERT_TRUE(r.landed());
    auto a = r.stage()->lyingItems()[0], b = r.stage()->lyingItems()[1];
    // Both points are worked out before the first tap, and no frame runs between the two taps. A
    // frame in between would give each touch its own step and the second item would be taken as
    // well.
    plat::Point pa = r.stagePoint(a.get()), pb = r.stagePoint(b.get());
    r.g.host().tap(pa.x, pa.y);
    r.g.host().tap(pb.x, pb.y);
    r.g.frames(1);
    ASSERT_EQ(r.stage()->lyingItems().size(), 1u);
    EXPECT_EQ(r.stage()->lyingItems().front(), b);
}

TEST(LocationField, EntryShowsEachObjectAsItIsWithoutSoundOrSequence)
{
    LocationRun r;
    int64_t now = r.g.host().clock().wallMs();
    // The three slots cover the three states found on entry: damaged but active, just broken, and
    // broken 24 hours ago, which is long enough to have cooled and come back with full hit points.
    r.save().setAreaObjectHP(1, 1, 3);                                        // damaged, active
    r.save().setAreaObjectTime(1, 2, static_cast<double>(now));               // cooling
    r.save().setAreaObjectTime(1, 3, static_cast<double>(now - 86'400'000)); // cooled off long ago
    // Counts are taken before entering and compared afterwards, so the check covers the entry
    // alone.
    int respawns = r.plays("respawn"), breaks = r.plays("brokestone");
    r.enter(1);
    CycleStage* st = r.stage();
    EXPECT_EQ(st->objectState(1), 1);
    EXPECT_EQ(st->fieldObject(1)->child<plat::MovieClip>("_in._in")->currentFrame(), 3) << "the frame for 3/5 at once";
    EXPECT_EQ(st->objectState(2), 0);
    EXPECT_EQ(st->tapState(2), 0) << "no break sequence";
    EXPECT_TRUE(st->nokoriMC(2)->visible());
    EXPECT_TRUE(st->shadowOf(st->fieldObject(2)->child("_in"))->visible());
    EXPECT_DOUBLE_EQ(st->fieldObject(2)->colorTransform().redMultiplier, LocationArea::DARK_TINT) << "dark";
    EXPECT_EQ(st->objectState(3), 1);
    EXPECT_EQ(st->hp(3), 5);
    EXPECT_EQ(r.plays("respawn"), respawns) << "entering makes no sound";
    EXPECT_EQ(r.plays("brokestone"), breaks);
}

TEST(LocationField, TheScarecrowsHeadFallsAtTheSecondDamageFrameAndLiesThereOnTheNextVisit)
{
    {
        // With five hit points the first tap leads to damage frame 2, where the head shows, and
        // the second to frame 3, where it is hidden again.
        Lit r;
        auto* head = r.stage()->findChild<plat::MovieClip>("_head");
        ASSERT_NE(head, nullptr);
        EXPECT_FALSE(head->visible());
        r.tapObject(1);
        ASSERT_TRUE(r.idle(1));
        r.g.frames(1);
        EXPECT_TRUE(head->visible());
        // Both conditions are accepted because the short fall may already be over by the time the
        // object is idle.
        EXPECT_TRUE(head->isPlaying() || head->currentFrame() == head->totalFrames()) << "it falls";
        ASSERT_TRUE(r.g.runUntil([&] { return !head->isPlaying(); }, 60));
        EXPECT_EQ(head->currentFrame(), head->totalFrames()) << "and rests where it fell";
        r.tapObject(1);
        ASSERT_TRUE(r.idle(1));
        r.g.frames(1);
        EXPECT_FALSE(head->visible()) << "hidden at every other damage frame";
    }
    LocationRun again; // a new run of the app with the scarecrow at 4
    // Four hit points again mean damage frame 2, but this time it is found on entry instead of
    // reached by a hit, so the head must stand on its last frame without playing.
    again.save().setAreaObjectHP(1, 1, 4);
    again.enter(1);
    auto* h2 = again.stage()->findChild<plat::MovieClip>("_head");
    EXPECT_TRUE(h2->visible());
    EXPECT_FALSE(h2->isPlaying());
    EXPECT_EQ(h2->currentFrame(), h2->totalFrames()) << "already fallen, without falling again";
}
