// The phenomenon player's frame in the whole game: collecting and the result
// card, replays, suspension, removal with the owner, replacement, and the
// captures of phenomena 1 and 2.
#include "PhenomenonOwner.h"

#include "game/data/Pro.h"
#include "game/frame/MySound.h"
#include "game/frame/SoundMaster.h"
#include "game/phenomena/CollectKaiki_pop.h"
#include "game/services/ads/Ad.h"
#include "game/services/share/MyTweet.h"
#include "platform/core/Random.h"
#include "platform/render/Bitmap.h"
#include "platform/sound/FakeAudioBackend.h"
#include "platform/store/PersistentStore.h"
#include "platform/text/TextField.h"

namespace {

// Drives the shared phenomenon player inside a whole running game, with PhenomenonOwner as the
// scene that asks for phenomena. The tests build an AtOwner, start a performance or a bare result
// card, advance the frames by hand and tap at stage positions. They then compare three things: the
// player's and the card's flags, the saved log, and the owner's counters freeFrames and ends. A
// tap is followed by frames(), because the owner's loop is what steps the player.
constexpr int kClip = 15; // plays 70 frames, then waits for one tap

// Opens the store folder a second time, so a log that was set but not saved shows its old value
// here. An n past the end of the stored array gives -1, which keeps a missing entry apart from a
// stored 0. n must not be negative.
int storedLog(AtOwner& s, int n)
{
    // What a new run would read: the store on disk, not the record in memory.
    auto fresh = plat::StoreDirectory(s.g.host().storeDir()).open("omu");
    std::vector<int> log = fresh->getInts("kaikiLogArray");
    return n < static_cast<int>(log.size()) ? log[n] : -1;
}

/** Plays phenomenon 15 to its end step (a tap after its clip). */
void playToEnd(AtOwner& s, double tapX = 300, double tapY = 300)
{
    // 75 frames pass the clip's 70 with 5 to spare, so the tap falls into the wait. Whether a card
    // follows depends on the log beforehand: a new game's 0 is raised to 1 by callExcept and
    // brings the card, while a log already collected or seen ends without one.
    s.owner->callExcept(kClip);
    s.g.frames(75);
    s.g.host().tap(tapX, tapY);
    s.g.frames(1);
}

// Gives the point in stage coordinates as the part lies at this moment, so it must be asked for
// after the card has placed its parts. The path starts at the result card and has to exist, since
// the child is used unchecked.
plat::Point centreOf(AtOwner& s, const char* path)
{
    plat::Rect b = s.player().resultCard().child(path)->getBounds(&s.g.host().stage());
    return {b.x + b.width / 2, b.y + b.height / 2};
}

// The log rises in two stages by two hands: the owner takes it from 0 to HASSEI at the start, and
// the player takes it to COLLECTED in its end step.
TEST(PhenomenonPlayer, AFirstOccurrenceIsSavedAsCollectedAndShowsItsCardUntilClosed)
{
    AtOwner s;
    s.owner->callExcept(kClip);
    EXPECT_EQ(s.save().getKaikiLog(kClip), KaikiLogState::KAIKI_LOG_HASSEI) << "the starting scene's part";
    // Taken after the start: the owner's loop returns before counting while the player is busy, so
    // the number has to stand still for the 75 frames.
    int free = s.owner->freeFrames;
    s.g.frames(75);
    EXPECT_EQ(s.owner->freeFrames, free) << "the scene does nothing while the performance runs";
    s.g.host().tap(300, 300);
    s.g.frames(1);

    EXPECT_EQ(s.save().getKaikiLog(kClip), KaikiLogState::KAIKI_LOG_COLLECTED);
    EXPECT_EQ(storedLog(s, kClip), KaikiLogState::KAIKI_LOG_COLLECTED) << "saved at once";
    CollectKaiki_pop& card = s.player().resultCard();
    ASSERT_EQ(card.startFlg, 1);
    const KaikiMasta& m = s.g.main().pro->getKaikiMasta(kClip);
    EXPECT_NE(card.child<plat::TextField>("_dialog.detail_box.name_txt")->text().find(m.getTitle()), std::string::npos);
    EXPECT_EQ(card.child<plat::TextField>("_dialog.detail_box.det_txt")->text(), m.getDetail());
    ASSERT_NE(s.player().kaikiMC(), nullptr) << "the clip stays until the close";
    EXPECT_FALSE(s.player().kaikiMC()->visible());

    plat::Point close = centreOf(s, "_dialog.close_btn");
    // Leaves only the close button's own sound to be counted below.
    s.g.host().audio().clearEvents();
    s.g.host().tap(close.x, close.y); // during the opening: acted on when it ends
    s.g.frames(40);
    EXPECT_EQ(s.g.host().audio().playCount("putglass"), 1);
    EXPECT_EQ(card.startFlg, 0);
    EXPECT_EQ(s.player().startFlg, 0);
    // The owner sets endFlg back to 0 as it counts, so a flag raised a second time would make this
    // 2.
    EXPECT_EQ(s.owner->ends, 1) << "endFlg reported once";
    EXPECT_GT(s.owner->freeFrames, free) << "the scene runs again";
}

TEST(PhenomenonPlayer, APhenomenonCollectedBeforeEndsWithoutACardInTheFrameOfItsEndStep)
{
    for (int before : {KaikiLogState::KAIKI_LOG_COLLECTED, KaikiLogState::KAIKI_LOG_SEEN}) {
        SCOPED_TRACE(before);
        AtOwner s;
        // Set before the start, so callExcept finds a log other than NONE and leaves it alone.
        s.save().setKaikiLog(kClip, before);
        int free = s.owner->freeFrames;
        playToEnd(s);
        EXPECT_EQ(s.player().startFlg, 0) << "closed in the frame of the tap";
        EXPECT_EQ(s.player().resultCard().startFlg, 0);
        EXPECT_EQ(s.owner->ends, 1);
        // The loop reads endFlg first and tests busy afterwards. The 75 busy frames add nothing,
        // and the tap's frame finds busy already cleared and adds the 1.
        EXPECT_EQ(s.owner->freeFrames, free + 1) << "that frame is already the scene's own";
        EXPECT_EQ(s.save().getKaikiLog(kClip), before) << "the log only rises";
    }
}

TEST(PhenomenonPlayer, AResultOnlyCallShowsTheCardOfAPendingPhenomenonWithoutPerforming)
{
    AtOwner s;
    // callResult does not write the log as callExcept does, so the pending state is put in by
    // hand.
    s.save().setKaikiLog(7, KaikiLogState::KAIKI_LOG_HASSEI);
    s.owner->callResult(7);
    s.g.frames(1);
    EXPECT_EQ(s.player().kaikiMC(), nullptr);
    EXPECT_EQ(s.player().resultCard().startFlg, 1);
    EXPECT_EQ(s.player().resultCard().playedKaikiNo, 7);
    EXPECT_EQ(s.save().getKaikiLog(7), KaikiLogState::KAIKI_LOG_COLLECTED);
}

TEST(PhenomenonPlayer, TheCardWithoutAdsHidesTheAdFrameAndMovesItsParts)
{
    AtOwner s;
    playToEnd(s);
    CollectKaiki_pop& card = s.player().resultCard();
    ASSERT_EQ(card.startFlg, 1);
    EXPECT_FALSE(card.child("_dialog._waku")->visible());
    // These places are read in the card's first frame, so the layout has to be done when the card
    // starts and not when its opening ends.
    EXPECT_DOUBLE_EQ(card.child("_dialog.midashiMC")->y(), -217);
    EXPECT_DOUBLE_EQ(card.child("_dialog.tw_btn")->y(), -77.6);
    EXPECT_DOUBLE_EQ(card.child("_dialog.detail_box")->y(), -10);
    // The test with ads sees the ad started after 20 frames, so 30 show that it is left out and
    // not merely late.
    s.g.frames(30);
    EXPECT_FALSE(card.adStarted());
}

TEST(PhenomenonPlayer, TheCardWithAdsStartsTheRectangleAfterItsOpeningAndStopsItAtTheClose)
{
    AtOwner s;
    CollectKaiki_pop& card = s.player().resultCard();
    // Read before a card has been shown, as the layout without ads would move this part.
    double editorY = card.child("_dialog.midashiMC")->y();
    // Must be in place before playToEnd, which already opens the card.
    card.sinsaSource = [] { return true; };
    playToEnd(s);
    EXPECT_TRUE(card.child("_dialog._waku")->visible());
    EXPECT_DOUBLE_EQ(card.child("_dialog.midashiMC")->y(), editorY);
    Ad& ad = *s.g.main().ad_rectan_420;
    EXPECT_FALSE(ad.started()) << "not during the opening";
    s.g.frames(20);
    EXPECT_TRUE(ad.started());
    plat::Point close = centreOf(s, "_dialog.close_btn");
    s.g.host().tap(close.x, close.y);
    s.g.frames(1);
    EXPECT_FALSE(ad.started());
    EXPECT_EQ(card.endFlg, 1);
    card.sinsaSource = nullptr;
}

TEST(PhenomenonPlayer, TheShareButtonSendsTheTitleSilently)
{
    AtOwner s;
    playToEnd(s);
    // Gets past the opening, so the tap is acted on in the very next frame and not held back.
    s.g.frames(20);
    plat::Point share = centreOf(s, "_dialog.tw_btn");
    s.g.host().audio().clearEvents();
    size_t before = s.g.sharedTexts().size();
    s.g.host().tap(share.x, share.y);
    s.g.frames(1);
    ASSERT_EQ(s.g.sharedTexts().size(), before + 1);
    const std::string text = s.g.sharedTexts().back();
    EXPECT_NE(text.find("怪奇現象："), std::string::npos) << text;
    EXPECT_NE(text.find("が発生しました"), std::string::npos) << text;
    EXPECT_EQ(s.g.host().audio().playCount("putglass"), 0);
    EXPECT_EQ(s.player().resultCard().startFlg, 1) << "the card stays open";
}

TEST(PhenomenonPlayer, SuspensionDuringABusyPerformanceEndsItAtTheReturnWithItsCard)
{
    AtOwner s;
    s.owner->callExcept(kClip);
    // 10 frames lie well inside the 70 of the clip, and no tap is sent, so the suspension alone
    // brings the end.
    s.g.frames(10);
    s.g.suspend();
    s.g.resume(60);
    // The end step runs in the player's own loop, so one frame is needed after the return.
    s.g.frames(1);
    EXPECT_EQ(s.save().getKaikiLog(kClip), KaikiLogState::KAIKI_LOG_COLLECTED);
    EXPECT_EQ(s.player().resultCard().startFlg, 1);
}

TEST(PhenomenonPlayer, SuspensionWhileClosedDoesNotReachTheNextPerformance)
{
    AtOwner s;
    s.g.suspend();
    s.g.resume(60);
    // The owner passes suspension on only while it is the player's myUser. Nothing has been
    // started yet, so the suspension above stops at the owner and the player has to be called
    // directly.
    s.player()._chudan(); // also straight on the closed player
    s.owner->callExcept(kClip);
    s.g.frames(5);
    EXPECT_EQ(s.player().startFlg, 1);
    EXPECT_EQ(s.player().statsFlg, 151);
}

TEST(PhenomenonPlayer, TheOwnerLeavingMidPerformanceDropsItAndThePlayerServesTheNextScene)
{
    AtOwner s;
    s.owner->callExcept(kClip);
    s.g.frames(10);
    // A weak reference does not keep the clip alive, so it turns empty once the last owner lets
    // go. A plain pointer could not show that.
    plat::WeakRef<plat::MovieClip> clip(s.player().kaikiMC());
    s.g.scenes().toScene("GameScene"); // a fresh owner replaces this one
    ASSERT_TRUE(s.g.finishChange());
    EXPECT_FALSE(clip.get()) << "the clip is gone";
    EXPECT_EQ(s.player().startFlg, 0);
    EXPECT_FALSE(s.player().myUser.get());
    // callExcept had saved HASSEI, and the end step that collects was not reached. The entry stays
    // pending, which lets the next scene ask for the card.
    EXPECT_EQ(s.save().getKaikiLog(kClip), KaikiLogState::KAIKI_LOG_HASSEI) << "not collected: its card comes later";

    auto* next = dynamic_cast<PhenomenonOwner*>(s.g.scenes().currentScene());
    // s.owner still names the scene that has left, so it serves only as an address to compare and
    // must not be followed.
    ASSERT_NE(next, s.owner);
    next->callResult(kClip);
    s.g.frames(1);
    EXPECT_EQ(s.player().resultCard().startFlg, 1);
}

TEST(PhenomenonPlayer, TheOwnerLeavingWithTheCardOpenClosesTheCard)
{
    AtOwner s;
    playToEnd(s);
    ASSERT_EQ(s.player().resultCard().startFlg, 1);
    s.g.scenes().toScene("GameScene");
    ASSERT_TRUE(s.g.finishChange());
    EXPECT_EQ(s.player().resultCard().startFlg, 0);
    auto* next = dynamic_cast<PhenomenonOwner*>(s.g.scenes().currentScene());
    // Marked as seen so that phenomenon 3 brings no card of its own into the checks.
    s.save().setKaikiLog(3, KaikiLogState::KAIKI_LOG_SEEN);
    next->callExcept(3);
    s.g.frames(2);
    EXPECT_TRUE(s.player().busy) << "the next performance runs, not an orphaned card";
    EXPECT_EQ(s.player().statsFlg, 11);
}

TEST(PhenomenonPlayer, ANewStartReplacesARunningPerformance)
{
    AtOwner s;
    s.owner->callExcept(7);
    s.g.frames(10);
    plat::WeakRef<plat::MovieClip> first(s.player().kaikiMC());
    // No frame runs between this start and the checks, so the old clip has to be dropped inside
    // the start itself.
    s.owner->callExcept(kClip);
    EXPECT_FALSE(first.get());
    EXPECT_EQ(s.player().playNo, kClip);
    EXPECT_EQ(s.save().getKaikiLog(7), KaikiLogState::KAIKI_LOG_HASSEI);
}

TEST(PhenomenonPlayer, ANumberWithoutAPerformanceClosesAtOnceCollectingNothing)
{
    AtOwner s;
    // The player is started directly because callExcept would raise the log of number 0. myUser
    // must then be set by hand: without it the owner's loop passes the player by and ends stays 0.
    s.player().myUser = plat::WeakRef<plat::DisplayObject>(s.owner);
    s.player()._start(0);
    s.g.frames(1);
    EXPECT_EQ(s.player().startFlg, 0);
    EXPECT_EQ(s.owner->ends, 1);
    EXPECT_EQ(s.player().resultCard().startFlg, 0);
}

// --- the captures of phenomena 1 and 2 ------------------------------------------------

TEST(PhenomenonPlayer, TheNegativeCaptureHoldsTheSceneFor360StepsWhateverIsTapped)
{
    AtOwner s;
    // With the log already at SEEN no card follows, so startFlg can fall to 0 in the end step
    // itself.
    s.save().setKaikiLog(1, KaikiLogState::KAIKI_LOG_SEEN);
    s.g.main().soundMaster->playBGM(SoundMaster::BGM_WELL);
    s.owner->callExcept(1);
    MySound* music = s.g.main().soundMaster->manager().findBGM(SoundMaster::BGM_WELL);
    EXPECT_EQ(music->chudanFlg(), 1) << "the music pauses";

    plat::Bitmap* bmp = s.player().myBmp();
    ASSERT_NE(bmp, nullptr);
    plat::BitmapData& bd = *s.player().myBd();
    EXPECT_EQ(bd.width(), 840);
    EXPECT_EQ(bd.height(), 1160);
    // A capture pixel is the scene's point plus 100. (5, 5) is the point (-95, -95) in the red
    // square, (105, 105) is (5, 5) in the green one, and (400, 400) is (300, 300) on the plain
    // ground.
    EXPECT_EQ(bd.getPixel(5, 5), 0xff0000u) << "capture pixel (0, 0) is the scene's point (-100, -100)";
    EXPECT_EQ(bd.getPixel(105, 105), 0x00ff00u) << "the stage's origin";
    EXPECT_EQ(bd.getPixel(400, 400), 0x203040u);
    EXPECT_DOUBLE_EQ(bmp->x(), -100);
    EXPECT_DOUBLE_EQ(bmp->y(), -100);
    EXPECT_DOUBLE_EQ(bmp->scaleX(), 1);
    EXPECT_EQ(bmp->colorTransform(), Except_pop::negativeCT);

    // Taps go out at steps 50, 100 and so on to 350, each at another place: the first at (60, 70),
    // the last at (360, 370).
    for (int f = 1; f <= 360; ++f) {
        if (f % 50 == 0)
            s.g.host().tap(10.0 + f, 20.0 + f);
        s.g.frames(1);
        ASSERT_EQ(s.player().startFlg, 1) << "still holding at step " << f;
    }
    s.g.frames(1);
    EXPECT_EQ(s.player().startFlg, 0) << "the end step in the 361st step";
    EXPECT_EQ(music->chudanFlg(), 0) << "the music goes on";
}

TEST(PhenomenonPlayer, TheTurnedCaptureCoversTheSameAreaAndIsNegativeExactlyWhenTheRollIsOne)
{
    int negatives = 0, plain = 0;
    for (uint64_t seed = 1; seed <= 80 && (negatives == 0 || plain < 3); ++seed) {
        AtOwner s;
        // The copy foretells the player's roll, which works only if that roll is the first number
        // drawn after seeding. A draw of 0.04 gives 0.8, cut to 0, plus 1: a one. A draw of 0.05
        // gives 2.
        plat::Random copy(seed);
        bool rollIsOne = static_cast<int>(copy.nextDouble() * 20) + 1 == 1;
        // Seeded after the game has reached the owner, so draws made on the way there cannot shift
        // the roll.
        plat::random().seed(seed);
        s.owner->callExcept(2);
        plat::Bitmap* bmp = s.player().myBmp();
        ASSERT_NE(bmp, nullptr);
        EXPECT_DOUBLE_EQ(bmp->scaleX(), -1);
        EXPECT_DOUBLE_EQ(bmp->scaleY(), -1);
        // A scale of -1 makes the picture run left and up from its position: 740 - 840 = -100 and
        // 1060 - 1160 = -100, the same corner as the upright capture.
        EXPECT_DOUBLE_EQ(bmp->x(), 740);
        EXPECT_DOUBLE_EQ(bmp->y(), 1060);
        plat::Rect area = bmp->getBounds(&s.player());
        EXPECT_DOUBLE_EQ(area.x, -100);
        EXPECT_DOUBLE_EQ(area.y, -100);
        EXPECT_DOUBLE_EQ(area.width, 840);
        EXPECT_EQ(bmp->colorTransform() == Except_pop::negativeCT, rollIsOne) << "seed " << seed;
        (rollIsOne ? negatives : plain)++;
    }
    // Without a negative among the seeds, the comparison above would have tested the plain case
    // alone.
    EXPECT_GT(negatives, 0) << "some seed in the range rolls a 1";
}

} // namespace
