// What five stages add to the shared tap cycle, played in the whole game: the
// cemetery's will-o'-wisps and their level notice, the mountain's crow and
// its held flight, the school's ghost, the execution ground's flower, and the
// shrine's dog and bell.
#include "LocationRun.h"


#include "game/field/stages/Cemetary.h"
#include "game/field/stages/Execution.h"
#include "game/field/stages/Mountain.h"
#include "game/field/stages/School.h"
#include "game/field/stages/Shrine.h"
#include "game/popups/Dokuhaku_pop.h"

#include <cmath>
#include <map>

namespace {

/** Reads the level's monologue as a player does: waits for it, then taps it away. */
void closeMonologue(LocationRun& r)
{
    // A failed ASSERT here leaves this helper but not the test that called it, so the caller's
    // later checks still run.
    Dokuhaku_pop* m = r.scene()->monologue();
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(r.g.runUntil([&] { return m->startFlg == 1; }, 60)) << "the monologue opens";
    // Taps come two frames apart until startFlg leaves 1, with 100 taps as the limit. A monologue
    // that ignores them therefore fails the check below instead of hanging the test.
    for (int i = 0; i < 100 && m->startFlg == 1; ++i) {
        r.tapAt(m);
        r.g.frames(2);
    }
    EXPECT_EQ(m->startFlg, 0) << "the monologue closes on a tap";
}


// Location numbers count from 1, as in the save data and the level table. The item number in
// riseAbove depends on that.
constexpr int CEMETERY = 8, MOUNTAIN = 6, SCHOOL = 2, EXECUTION = 7, SHRINE = 9;

/** Enough finds for the level above `announced`, with `announced` stored as shown. */
void riseAbove(LocationRun& r, int location, int announced)
{
    // The stored level has to be set before the location is entered, since the tests expect the
    // notice to be pending as soon as the stage is there.
    r.save().setNotifyChangeBgFlg(location, announced);
    // Items are numbered three to a location, so this is the location's first one: location 8
    // gives (8 - 1) * 3 + 1 = 22, location 6 gives 16. The count stored is what the table asks for
    // to pass the announced level.
    r.save().setHaveItemLogs((location - 1) * 3 + 1, r.pro().locationLvMasta.getMustExp(location, announced));
}

/** Level `level` reached and announced on an earlier visit. */
void announced(LocationRun& r, int location, int level) { r.save().setNotifyChangeBgFlg(location, level); }

/** A point of slot i's drawing that takes the touch, in stage coordinates. */
plat::Point touchPoint(LocationRun& r, int i)
{
    // The search walks outward from the object's stage point in steps of 4, trying the upper right
    // and the lower left quadrant in turn. It takes the first point where the hit test returns the
    // object itself, so a point covered by something else is passed over.
    plat::DisplayObject* o = r.stage()->fieldObject(i);
    plat::Rect b = o->getBounds(nullptr);
    plat::Point c = r.stagePoint(o);
    auto& input = r.g.host().stage().input();
    for (double dy = 0; dy <= b.height / 2; dy += 4)
        for (double dx = 0; dx <= b.width / 2; dx += 4)
            for (plat::Point p : {plat::Point{c.x + dx, c.y - dy}, plat::Point{c.x - dx, c.y + dy}})
                if (input.hitTarget(p.x, p.y) == o)
                    return p;
    // ADD_FAILURE marks the test as failed but lets it run on, so a point still has to be
    // returned.
    ADD_FAILURE() << "no point of " << o->name() << " takes a touch";
    return c;
}

// Moves the wall clock without running a frame. Nothing on the stage reacts until the caller runs
// frames.
void advanceWall(LocationRun& r, int64_t ms)
{
    auto& clock = r.g.host().clock();
    clock.setWallMs(clock.wallMs() + ms);
}

/** Frames until the slot has grown back after a break (its cooling time passed at once). */
bool growBack(LocationRun& r, int location, int slot)
{
    // The cooling time is multiplied up to milliseconds and one second is added to be past the
    // limit: 60 becomes 61000. The LL suffix makes the product 64 bits wide, so a long cooling
    // time cannot overflow an int.
    advanceWall(r, r.save().getMustCoolTime(location, slot) * 1000LL + 1000);
    // The object returns in a stage step, not when the clock moves, so a few frames are allowed
    // for it.
    bool back = r.g.runUntil([&] { return r.stage()->objectState(slot) == 1; }, 10);
    r.g.frames(1); // the step after shows its frame for full hit points
    return back;
}

} // namespace

// --- the cemetery --------------------------------------------------------------------------

TEST(CemeteryWisps, EachLevelBringsItsWispsOneEveryEightStepsWhateverTheLight)
{
    // The wisp counts are totals for the level, so level 3 has the five of level 2 and fifteen
    // more.
    struct Case {
        int level, wisps;
    } cases[] = {{1, 0}, {2, 5}, {3, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        LocationRun r;
        // With the level already announced no notice is pending, so the wisps may come in the
        // dark. The notice tests below cover the other case.
        announced(r, CEMETERY, c.level);
        r.enter(CEMETERY);
        auto* st = dynamic_cast<Cemetary*>(r.stage());
        ASSERT_NE(st, nullptr);
        EXPECT_EQ(st->wispContainer, r.scene()->wispLayer());
        std::vector<int> madeAt;
        // Twenty wisps at one per eight frames need about 160 frames. The 60 on top leave room for
        // a late start and would also show a wisp too many.
        for (int f = 0; f < 8 * 20 + 60; ++f) {
            int before = st->wispCount();
            r.g.frames(1);
            if (st->wispCount() > before) {
                madeAt.push_back(f);
                // New wisps are added at the end, so the newest has the index count minus one.
                plat::MovieClip* w = st->wisp(st->wispCount() - 1);
                EXPECT_TRUE(w->isPlaying()) << "it starts in the step that makes it";
                EXPECT_EQ(w->parent(), r.scene()->wispLayer());
                EXPECT_GE(w->x(), 50);
                EXPECT_LE(w->x(), 600);
                EXPECT_GE(w->y(), 150);
                EXPECT_LE(w->y(), 630);
            }
        }
        EXPECT_EQ(st->wispCount(), c.wisps);
        // Compares neighbouring creation frames. With no wisps or just one, the loop has nothing
        // to compare, which is right for level 1.
        for (size_t k = 1; k < madeAt.size(); ++k)
            EXPECT_EQ(madeAt[k] - madeAt[k - 1], Cemetary::WISP_DELAY);
        EXPECT_EQ(st->notifyWispFlg, 0) << "an announced level brings no notice";
        EXPECT_EQ(r.scene()->lightFlg, 0) << "all of it in the dark";
        // Twenty wisps must be ten kinds used twice each. Looking up a kind that never came adds
        // it to the map with count 0, so the check fails for it.
        if (c.wisps == 20) {
            std::map<int, int> kinds;
            for (int i = 0; i < st->wispCount(); ++i)
                ++kinds[st->wispKind(i)];
            for (int k = 1; k <= 10; ++k)
                EXPECT_EQ(kinds[k], 2) << "Wisp_" << k;
        }
    }
}

TEST(CemeteryWisps, AWispRestsForItsFrameCountPlusOneStepsThenPlaysElsewhere)
{
    LocationRun r;
    announced(r, CEMETERY, 2);
    r.enter(CEMETERY);
    auto* st = dynamic_cast<Cemetary*>(r.stage());
    ASSERT_TRUE(r.g.runUntil([&] { return st->wispCount() == 5; }, 60));
    // Index 4 is the wisp made in the very step that ended the wait above, so it is still near the
    // start of its clip.
    plat::MovieClip* w = st->wisp(4);
    ASSERT_TRUE(r.g.runUntil([&] { return !w->isPlaying(); }, 200));
    EXPECT_EQ(w->currentFrame(), w->totalFrames()) << "it stops on its last frame";
    int rested = 0;
    // Counts the frames the clip stands still. The limit of 500 ends the loop if the wisp never
    // plays again.
    while (!w->isPlaying() && rested < 500) {
        r.g.frames(1);
        ++rested;
    }
    // The step of the frame in which it stopped was the first of its rest.
    EXPECT_EQ(rested + 1, w->totalFrames() + 1);
}

TEST(CemeteryWisps, APendingNoticeWaitsInTheDarkThenCountsLitStepsAndIsShown)
{
    LocationRun r;
    // Level 1 is stored as announced while the finds already reach level 2, so entering leaves a
    // notice waiting.
    riseAbove(r, CEMETERY, 1);
    r.enter(CEMETERY);
    auto* st = dynamic_cast<Cemetary*>(r.stage());
    EXPECT_EQ(st->wispLv, 2);
    EXPECT_EQ(st->notifyWispFlg, 1);
    r.g.frames(100);
    EXPECT_EQ(st->wispCount(), 0) << "nothing is made in the dark while the notice waits";
    EXPECT_FALSE(r.stage()->play_loop()) << "and the game goes on";

    r.lightUp();
    // Once lit, five wisps at eight steps each take about 40 frames, which fits into the 60
    // allowed.
    ASSERT_TRUE(r.g.runUntil([&] { return st->wispCount() == 5; }, 60));
    // The lamp is tapped to try to put it out while the notice is counting down. The check on
    // lightFlg after the loop shows that this had no effect.
    r.tapAt(r.scene()->findChild("flashLight"));
    int steps = 0;
    // Counts the steps until the flag leaves 1, which is when the notice is handed on. The limit
    // keeps a stuck countdown from looping for ever.
    while (st->notifyWispFlg == 1 && steps < 200) {
        r.g.frames(1);
        ++steps;
    }
    EXPECT_EQ(r.scene()->lightFlg, 1) << "the light stays on for the notice";
    // The step that made the last wisp was the first of the 49 watched ones.
    EXPECT_EQ(steps, Cemetary::NOTIFY_DELAY);
    ASSERT_TRUE(r.g.runUntil([&] { return !r.scene()->lastMonologue.empty(); }, 10));
    EXPECT_EQ(r.scene()->lastMonologue, r.pro().locationLvMasta.getSerifu(CEMETERY, 2));
    // The stored level has moved from 1 to 2 by the time the text is shown, before the player
    // closes it.
    EXPECT_EQ(r.save().getNotifyChangeBgFlg(CEMETERY), 2);
    closeMonologue(r);
    ASSERT_TRUE(r.g.runUntil([&] { return st->notifyWispFlg == 0; }, 400)) << "the stage closes the notice after it";
}

TEST(CemeteryWisps, ARiseFromTwoToThreeAddsFifteenAndTheLeavingStageTakesThemOff)
{
    LocationRun r;
    announced(r, CEMETERY, 2);
    r.enter(CEMETERY);
    r.lightUp();
    auto* st = dynamic_cast<Cemetary*>(r.stage());
    ASSERT_TRUE(r.g.runUntil([&] { return st->wispCount() == 5; }, 80));
    // Item 22 is the first item of location 8. Its count is raised in the middle of the visit,
    // with the stage already running at level 2.
    r.save().setHaveItemLogs(22, r.pro().locationLvMasta.getMustExp(CEMETERY, 2));
    // Makes the scene compare finds and level at once. The new wispLv and the pending notice are
    // read straight after it, with no frame in between.
    r.scene()->checkBgChange();
    EXPECT_EQ(st->wispLv, 3);
    EXPECT_EQ(st->notifyWispFlg, 1);
    // Fifteen more wisps at eight steps each take 120 frames, with 20 to spare. The five already
    // there are kept and counted.
    ASSERT_TRUE(r.g.runUntil([&] { return st->wispCount() == 20; }, 8 * 15 + 20));
    ASSERT_TRUE(r.g.runUntil([&] { return st->notifyWispFlg != 1; }, 80));
    closeMonologue(r);
    r.g.frames(200);
    EXPECT_EQ(st->wispCount(), 20) << "the wisps are never removed during the visit";

    // The reference keeps the layer alive after the scene is gone, so its children can still be
    // counted once the change is finished.
    plat::Ref<plat::Container> layer(r.scene()->wispLayer());
    r.tapAt(r.scene()->findChild("back_btn"));
    ASSERT_TRUE(r.g.finishChange());
    EXPECT_EQ(layer->numChildren(), 0);
}

// --- the mountain --------------------------------------------------------------------------

TEST(MountainCrow, NoCrowBelowLevelThreeAndTheFirstFlightAfterFiveToThirtySeconds)
{
    for (int level : {1, 2}) {
        LocationRun r;
        announced(r, MOUNTAIN, level);
        r.enter(MOUNTAIN);
        // 750 frames is longer than the longest first wait of 30 seconds, 720 frames at 24 a
        // second. A crow wrongly set up at these levels would have flown by then.
        r.g.frames(30 * 24 + 30);
        auto* st = dynamic_cast<Mountain*>(r.stage());
        EXPECT_EQ(st->crowFlg, 0) << level;
        EXPECT_FALSE(st->crow()->visible()) << level;
    }
    for (uint64_t seed : {7u, 42u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        LocationRun r;
        // The generator is seeded before the location is entered because the first span is already
        // there right after entering.
        plat::random().seed(seed);
        announced(r, MOUNTAIN, 3);
        r.enter(MOUNTAIN);
        auto* st = dynamic_cast<Mountain*>(r.stage());
        EXPECT_EQ(st->crowFlg, 1);
        // Copied because the start of the flight replaces crow_span with the span of the next
        // wait.
        int span = st->crow_span;
        EXPECT_EQ(span % 24, 0);
        EXPECT_GE(span, 5 * 24);
        EXPECT_LE(span, 30 * 24);
        ASSERT_TRUE(r.g.runUntil([&] { return st->crow()->visible(); }, span + 10)) << "in the dark too";
        EXPECT_EQ(r.plays("crow"), 1);
        EXPECT_TRUE(st->crow()->isPlaying());
        // The next span already stands when the flight begins, and from the second flight on it
        // comes from a wider range, 15 to 100 seconds.
        EXPECT_GE(st->crow_span, 15 * 24);
        EXPECT_LE(st->crow_span, 100 * 24);
        int next = st->crow_span;
        ASSERT_TRUE(r.g.runUntil([&] { return !st->crow()->isPlaying(); }, 200));
        EXPECT_EQ(st->crow()->currentFrame(), st->crow()->totalFrames());
        EXPECT_LE(st->crowCount(), 1) << "the wait does not run during the flight (only the landing frame's step counts)";
        // Brackets the second flight within four frames. With a span of 360, the crow must still
        // be resting after 358 frames and must have cried again after 362.
        r.g.frames(next - 2);
        EXPECT_EQ(r.plays("crow"), 1);
        r.g.frames(4);
        EXPECT_EQ(r.plays("crow"), 2) << "the next after its span of rest";
        EXPECT_FALSE(r.stage()->play_loop()) << "no notice, no busy";
    }
}

TEST(MountainCrow, TheRiseWaitsForTheLightThenTheCrowIsHeldForTheNotice)
{
    LocationRun r;
    riseAbove(r, MOUNTAIN, 2);
    r.enter(MOUNTAIN);
    auto* st = dynamic_cast<Mountain*>(r.stage());
    // 2 means the flight that carries the notice is still to come. At an announced level 3 the
    // flag is 1 from the start, as in the test above.
    EXPECT_EQ(st->crowFlg, 2);
    r.g.frames(60);
    EXPECT_FALSE(st->crow()->visible()) << "nothing flies in the dark";
    r.lightUp();
    ASSERT_TRUE(r.g.runUntil([&] { return st->crow()->visible(); }, 5));
    EXPECT_EQ(r.plays("crow"), 1);
    // Asks for 3 or more because the flag may already have moved on within the frame that stopped
    // the crow.
    ASSERT_TRUE(r.g.runUntil([&] { return st->crowFlg >= 3; }, 120));
    EXPECT_EQ(st->crow()->currentFrame(), Mountain::HOLD_FRAME);
    ASSERT_TRUE(r.g.runUntil([&] { return !r.scene()->lastMonologue.empty(); }, 10));
    EXPECT_EQ(r.scene()->lastMonologue, r.pro().locationLvMasta.getSerifu(MOUNTAIN, 3));
    EXPECT_EQ(st->crow()->currentFrame(), Mountain::HOLD_FRAME) << "held while the notice is open";
    closeMonologue(r);
    // Back at 1, the crow is in its ordinary state again. The flight that was held is not cut off
    // but goes on from the hold frame.
    ASSERT_TRUE(r.g.runUntil([&] { return st->crowFlg == 1; }, 600));
    ASSERT_TRUE(r.g.runUntil([&] { return st->crow()->currentFrame() == st->crow()->totalFrames(); }, 100))
        << "the crow flies on to its end";
    EXPECT_EQ(r.save().getNotifyChangeBgFlg(MOUNTAIN), 3);
}

TEST(MountainCrow, AFlightThatPassedTheHoldFrameUnseenIsBroughtBackAndHeld)
{
    LocationRun r;
    riseAbove(r, MOUNTAIN, 2);
    r.enter(MOUNTAIN);
    r.lightUp();
    auto* st = dynamic_cast<Mountain*>(r.stage());
    ASSERT_TRUE(r.g.runUntil([&] { return st->crow()->visible(); }, 5));
    // Frames without a stage step carry the crow past the hold frame to the end of its flight.
    st->crow()->gotoAndStop(st->crow()->totalFrames());
    // Moving the clip by hand changes no flag. The stage has to notice in its own step that the
    // hold frame was passed.
    ASSERT_EQ(st->crowFlg, 2);
    // One step is enough: it sees that the clip is beyond the hold frame, puts it back there and
    // starts the notice.
    r.g.frames(1);
    EXPECT_GE(st->crowFlg, 3) << "the notice is not lost until the next flight";
    EXPECT_EQ(st->crow()->currentFrame(), Mountain::HOLD_FRAME);
    closeMonologue(r);
    ASSERT_TRUE(r.g.runUntil([&] { return st->crowFlg == 1; }, 600));
    // The scene hides its buttons during the notice, and seeingFlg falls back to 0 some frames
    // after the crow's flag does, so it is awaited separately.
    ASSERT_TRUE(r.g.runUntil([&] { return r.scene()->seeingFlg == 0; }, 100));
    EXPECT_TRUE(r.scene()->findChild("back_btn")->visible()) << "the buttons come back";
}

// --- the school ----------------------------------------------------------------------------

TEST(SchoolGhost, ItAppearsAnswersATapOnlyFromItsSecondLabelAndLeavesLaughing)
{
    LocationRun r;
    r.enter(SCHOOL);
    r.lightUp();
    r.g.frames(30);
    auto* st = dynamic_cast<School*>(r.stage());
    plat::MovieClip* ghost = st->kaikiClip();
    ASSERT_NE(ghost, nullptr);
    EXPECT_FALSE(ghost->visible());
    // Called directly, so the flag, the sound and the zero alpha can be checked before a frame has
    // run.
    st->toViewKaikiMcForTap();
    EXPECT_EQ(st->viewGhostFlg, 1);
    EXPECT_EQ(r.plays("writing_board"), 1);
    EXPECT_DOUBLE_EQ(ghost->alpha(), 0);
    // The taps are aimed at the figure inside the ghost clip rather than at the clip itself.
    plat::DisplayObject* figure = ghost->findChild("_in");
    ASSERT_NE(figure, nullptr);

    // Ten steps fall inside the fade of 24, so this tap comes too early to count.
    r.g.frames(10);
    r.tapAt(figure);
    r.g.frames(1);
    EXPECT_EQ(st->viewGhostFlg, 1) << "a tap while it appears does nothing";
    // With the 11 frames already run this makes 31, which is past the end of the fade.
    r.g.frames(20);
    EXPECT_DOUBLE_EQ(ghost->alpha(), 1) << "faded in after 24 steps";

    // The objects still take taps meanwhile.
    r.tapObject(1);
    EXPECT_NE(st->tapState(1), 0);
    // currentLabels counts from 0, so index 1 is the second label. Its frame is where the ghost
    // begins to answer taps.
    int second = ghost->currentLabels()[1].frame;
    ASSERT_TRUE(r.g.runUntil([&] { return st->viewGhostFlg == 2; }, 120));
    EXPECT_GE(ghost->currentFrame(), second);
    // Far longer than the ghost needed to get here, to show that state 2 is left by a tap and not
    // by time.
    r.g.frames(100);
    EXPECT_EQ(st->viewGhostFlg, 2) << "no time-out";
    EXPECT_TRUE(ghost->visible());

    r.tapAt(figure);
    r.g.frames(1);
    EXPECT_EQ(st->viewGhostFlg, 3);
    EXPECT_EQ(r.plays("laughing_boy"), 1);
    EXPECT_EQ(st->callExceptResultFlg, 0);
    // State 4 is the end of the departure: the clip has run to its last frame and is hidden.
    ASSERT_TRUE(r.g.runUntil([&] { return st->viewGhostFlg == 4; }, 200));
    EXPECT_FALSE(ghost->visible());
    EXPECT_EQ(ghost->currentFrame(), ghost->totalFrames());
}

// --- the execution ground ------------------------------------------------------------------

TEST(ExecutionFlower, TheFlowerBloomsAtTheFirstDamageAndNeverShowsWhileTheSeedCools)
{
    LocationRun r;
    r.enter(EXECUTION);
    r.lightUp();
    r.g.frames(30);
    auto* st = dynamic_cast<Execution*>(r.stage());
    plat::MovieClip* flower = st->flower();
    auto* damage = st->fieldObject(1)->child<plat::MovieClip>("_in._in");
    // The second round starts from a regrown seed, so it shows that flower and damage clip were
    // really put back after the first break.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        EXPECT_FALSE(flower->visible()) << "none at full hit points";
        EXPECT_EQ(damage->currentFrame(), 1);
        r.tapObject(1);
        ASSERT_TRUE(r.idle(1));
        r.g.frames(1);
        EXPECT_TRUE(flower->visible());
        EXPECT_DOUBLE_EQ(flower->alpha(), 1);
        EXPECT_EQ(damage->currentFrame(), 2);
        // Five taps break the seed: one above, three here and one below. The flower must outlast
        // these three.
        for (int k = 0; k < 3; ++k) {
            r.tapObject(1);
            ASSERT_TRUE(r.idle(1));
        }
        EXPECT_TRUE(flower->visible()) << "it stays while the seed stands";
        r.tapObject(1);
        bool shown = false;
        for (int f = 0; f < 200 && st->tapState(1) != 0; ++f) {
            r.g.frames(1);
            // Looks at the flower in each frame where the seed is already cooling and remembers a
            // single bad one, since a last look after the cycle would miss a short flash.
            shown = shown || (st->objectState(1) == 0 && flower->visible());
        }
        EXPECT_FALSE(shown) << "hidden from the break on";
        EXPECT_EQ(st->objectState(1), 0);
        EXPECT_EQ(flower->currentFrame(), 1);
        EXPECT_GT(damage->currentFrame(), 1) << "the seed cools with the frame it broke with";
        // The seed must grow back before the next round, and the flower must stay hidden when it
        // does.
        ASSERT_TRUE(growBack(r, EXECUTION, 1));
        EXPECT_FALSE(flower->visible());
    }
}

TEST(ExecutionFlower, TheIronsDamageFrameWaitsForItsTapAnimation)
{
    LocationRun r;
    r.enter(EXECUTION);
    r.lightUp();
    r.g.frames(30);
    CycleStage* st = r.stage();
    auto* damage = st->fieldObject(2)->child<plat::MovieClip>("_in._in");
    auto* anim = st->fieldObject(2)->child<plat::MovieClip>("_in._in._in");
    r.tapObject(2);
    // The hit point is gone as soon as the tap is taken, while the drawing follows later. The two
    // must not be expected to change together.
    EXPECT_EQ(st->hp(2), 4);
    EXPECT_TRUE(anim->isPlaying());
    EXPECT_EQ(damage->currentFrame(), 1) << "the old frame stays while it plays";
    ASSERT_TRUE(r.g.runUntil([&] { return !anim->isPlaying(); }, 60));
    // The clip stops in one frame and the stage shows the new damage in its next step, hence one
    // frame more.
    r.g.frames(1);
    EXPECT_EQ(damage->currentFrame(), 2);
}

// --- the shrine ----------------------------------------------------------------------------

TEST(ShrineDog, ItsTwoEffectsTakeTurnsWhereTheFingerTouched)
{
    LocationRun r;
    r.enter(SHRINE);
    r.lightUp();
    r.g.frames(30);
    auto* st = dynamic_cast<Shrine*>(r.stage());
    EXPECT_FALSE(st->dogEffect(1)->visible());
    EXPECT_FALSE(st->dogEffect(2)->visible());
    auto* in = st->fieldObject(1)->child<plat::MovieClip>("_in");
    // The third round returns to effect 1, which shows that the two alternate and do not stop at
    // the second.
    for (int k : {1, 2, 1}) {
        SCOPED_TRACE("effect " + std::to_string(k));
        // Searched again for each round, because damage moves the dog's clip to another frame and
        // the drawing that takes the touch may differ there.
        plat::Point p = touchPoint(r, 1);
        int saucers = r.plays("saucer");
        // The tap goes to exact coordinates instead of through tapObject, since the effect's
        // position is compared with them below.
        r.g.host().tap(p.x, p.y);
        r.g.frames(1);
        EXPECT_EQ(st->lastDogEffect(), k);
        plat::MovieClip* fx = st->dogEffect(k);
        EXPECT_TRUE(fx->visible());
        plat::Point at = fx->localToGlobal({0, 0});
        EXPECT_NEAR(at.x, p.x, 0.5);
        EXPECT_NEAR(at.y, p.y, 0.5);
        EXPECT_EQ(r.plays("saucer"), saucers + 1);

        // A second touch during the tap changes nothing.
        r.g.host().tap(p.x, p.y);
        r.g.frames(1);
        EXPECT_EQ(st->lastDogEffect(), k);
        EXPECT_EQ(r.plays("saucer"), saucers + 1);
        ASSERT_TRUE(r.idle(1));
        r.g.frames(1);
        int n = in->totalFrames();
        // Each lost hit point moves the frame on by a fifth of the clip, rounded up. With 12
        // frames and 4 hit points left, 9.6 becomes 10 and the frame is 13 - 10 = 3. Full hit
        // points give frame 1. The 5.0 matters: integer division would drop the fraction before
        // ceil sees it.
        EXPECT_EQ(in->currentFrame(), n + 1 - static_cast<int>(std::ceil(st->hp(1) * n / 5.0)))
            << "its damage frame is a frame of its tap clip";
    }
}

TEST(ShrineBell, FourSwingsEndWithItsInnerClipAndTheFifthBreaksItWithoutAFade)
{
    LocationRun r;
    r.enter(SHRINE);
    r.lightUp();
    r.g.frames(30);
    auto* st = dynamic_cast<Shrine*>(r.stage());
    auto* in = st->fieldObject(2)->child<plat::MovieClip>("_in");
    auto* swing = st->fieldObject(2)->child<plat::MovieClip>("_in._in");
    for (int k = 1; k <= 4; ++k) {
        r.tapObject(2);
        ASSERT_TRUE(r.idle(2, 3)) << "the tap ends with `_in`, before the swing " << k;
        // The swing is still playing when the slot is idle again, so the next tap can be taken in
        // the middle of it.
        EXPECT_TRUE(swing->isPlaying());
        EXPECT_EQ(st->hp(2), 5 - k);
    }
    // A tap accepted mid-swing starts it again.
    swing->gotoAndPlay(8);
    r.tapObject(2); // the fifth, the break
    // A restarted swing is on frame 1, or on 2 if a step has already run. Without the restart it
    // would be at 8 or beyond.
    EXPECT_LE(swing->currentFrame(), 2);
    int broke = r.plays("shrinebellbroke"), stones = r.plays("brokestone");
    // Records the path through the tap states, adding a state when it differs from the last one,
    // so a state that lasts many frames appears once.
    std::vector<int> states{st->tapState(2)};
    bool visibleBeforeFadeIn = false;
    for (int f = 0; f < 200 && st->tapState(2) != 0; ++f) {
        r.g.frames(1);
        if (states.back() != st->tapState(2))
            states.push_back(st->tapState(2));
        if (st->tapState(2) == 3 && r.plays("shrinebellbroke") == broke + 1) {
            EXPECT_TRUE(st->bellBreak()->visible());
        }
        // In states 3 and 4 the bell itself must be fully transparent while its break clip takes
        // its place. State 5 is left out because the bell fades in there.
        if (st->tapState(2) >= 3 && st->tapState(2) <= 4 && in->alpha() > 0)
            visibleBeforeFadeIn = true;
    }
    if (states.front() == 1)
        states.erase(states.begin()); // the tap's own frame may already have stepped it
    // The bell is in slot 2, so its cycle runs through state 4 like the others of that slot before
    // it ends at 0.
    EXPECT_EQ(states, (std::vector<int>{2, 3, 4, 5, 0}));
    EXPECT_FALSE(visibleBeforeFadeIn) << "invisible from the break clip to the fade-in";
    EXPECT_EQ(r.plays("shrinebellbroke"), broke + 1);
    EXPECT_EQ(r.plays("brokestone"), stones);
    EXPECT_FALSE(st->bellBreak()->visible());
    EXPECT_EQ(st->objectState(2), 0);

    // Grown back, the bell swings again and its tap state ends as before.
    ASSERT_TRUE(growBack(r, SHRINE, 2));
    r.tapObject(2);
    EXPECT_TRUE(r.idle(2, 3));
    EXPECT_EQ(st->hp(2), 4);
    r.g.frames(2);
    EXPECT_FALSE(r.stage()->play_loop()) << "not busy after a regrowth";
}

TEST(ShrineStage, IsBuiltForALocationOutsideTheTenAndItsGhostShowsAtOnce)
{
    LocationRun r;
    // 0 lies outside the locations 1 to 10, and the shrine's stage is what gets built for it.
    r.enter(0);
    auto* st = dynamic_cast<Shrine*>(r.stage());
    ASSERT_NE(st, nullptr);
    // No frame runs before the checks, so the ghost must be at full alpha within the call. The
    // school's ghost starts at 0 and fades in.
    st->toViewKaikiMcForTap();
    EXPECT_TRUE(st->kaikiClip()->visible());
    EXPECT_DOUBLE_EQ(st->kaikiClip()->alpha(), 1);
}
