// What the location scene draws around the stage, and the gates it keeps:
// darkness and light, the level rise, the hourglass, the fog, the balloon,
// the mask; and the scene's faults mended on the way.
#include "LocationRun.h"

#include "game/scenes/Hannya.h"
#include "game/scenes/MustItemList.h"
#include "game/scenes/OrderListContainer.h"
#include "game/frame/Utility.h"
#include "platform/text/TextField.h"

namespace {

// Looks for the first order that asks for material 1, the one object 1 of the paddies drops. Order
// numbers start at 1, and checkContainOrderIndex gives the material's position in the order or 0,
// so a result of 0 here means that no order names it.
int paddyOrder(Pro& pro)
{
    for (int o = 1; o <= pro.ORDERS_NUM; ++o)
        if (const OrderData* d = pro.getOrder(o); d && d->checkContainOrderIndex(1) >= 1)
            return o;
    return 0;
}

// Marks the three objects of a location as broken at this moment. It writes to the save alone, so
// the tests call it before entering, when the stage takes up the states.
void breakAll(LocationRun& r, int location)
{
    for (int slot = 1; slot <= 3; ++slot)
        r.save().setAreaObjectTime(location, slot, static_cast<double>(r.g.host().clock().wallMs()));
}

} // namespace

TEST(LocationLight, TheDarknessCoversTheFieldUntilTheLightIsOnAndHasFaded)
{
    LocationRun r;
    r.enter(1);
    r.g.frames(5);
    LocationScene* s = r.scene();
    auto* dark = s->findChild("darknessMC");
    EXPECT_EQ(s->lightFlg, 0) << "a visit starts in the dark";
    EXPECT_TRUE(dark->visible());
    EXPECT_DOUBLE_EQ(dark->alpha(), 1);
    EXPECT_TRUE(s->findChild("push_lightMC")->visible());
    // The point is taken from the object itself, so the refused tap would have hit it had the
    // field been lit.
    plat::Point at = r.stagePoint(r.stage()->fieldObject(1)->child("_in"));
    r.g.host().tap(at.x, at.y);
    r.g.frames(1);
    EXPECT_EQ(r.stage()->tapState(1), 0) << "nothing on the field can be touched in the dark";

    r.tapAt(s->findChild("flashLight"));
    r.g.frames(1);
    EXPECT_EQ(s->lightFlg, 1);
    EXPECT_EQ(s->dark_statsFlg, 1);
    // lightFlg changes with the tap, but the darkness goes one DARK_FADE_STEP per frame.
    // lightReady() turns true after the last of these steps, so the flag alone does not tell that
    // the field can be seen.
    EXPECT_NEAR(dark->alpha(), 1 - LocationScene::DARK_FADE_STEP, 1e-9);
    EXPECT_FALSE(s->lightReady()) << "still fading";
    ASSERT_TRUE(r.g.runUntil([&] { return s->lightReady(); }, 20));
    EXPECT_FALSE(dark->visible());
    EXPECT_FALSE(s->findChild("push_lightMC")->visible());
    r.g.frames(30);
    r.tapObject(1);
    EXPECT_NE(r.stage()->tapState(1), 0) << "the same touch works once the darkness is gone";
}

TEST(LocationLight, EnteringWithEverythingCoolingShowsTheHourglassWithTheLightOn)
{
    LocationRun r;
    breakAll(r, 1);
    r.enter(1);
    r.g.frames(3);
    LocationScene* s = r.scene();
    // Nobody tapped the torch: with all objects cooling there is nothing to light up, so the visit
    // starts lit and the hourglass stands in the torch button's place.
    EXPECT_EQ(s->lightFlg, 1);
    EXPECT_FALSE(s->findChild("flashLight")->visible());
    EXPECT_TRUE(s->findChild("sand_clock")->visible());
    EXPECT_TRUE(s->findChild("sand_det")->visible());
}

TEST(LocationRoll, TheChoiceKeepsTheLightGateAndPrefersNeverSeenPhenomena)
{
    std::map<int, int> logs;
    std::set<int> reactive;
    // Both lambdas read the outer logs and reactive by reference, and the loop below refills these
    // for each case. The count() test keeps a lookup from inserting an entry for a number that has
    // no log.
    auto log = [&](int k) { return logs.count(k) ? logs[k] : 0; };
    auto light = [&](int k) { return reactive.count(k) == 1; };
    struct Case {
        const char* what;
        std::vector<int> shuffled;
        std::map<int, int> logs;
        std::set<int> reactive;
        bool lightReady;
        int chosen;
    };
    // Candidates are tried from the end of the shuffled list. With {3, 5, 7} and both 5 and 7
    // seen, 7 is passed over and 5 is then taken although 3 was never seen. With {3, 5} both seen,
    // nothing new could be gained by passing over, so 5 stays the choice.
    const Case cases[] = {
        {"the last candidate is taken", {3, 5, 7}, {}, {}, false, 7},
        {"an empty list plays nothing", {}, {}, {}, true, 0},
        {"a light-reactive one waits in the dark", {3, 5}, {}, {5}, false, 3},
        {"and plays once the darkness has faded", {3, 5}, {}, {5}, true, 5},
        {"only light-reactive ones in the dark: nothing", {5}, {}, {5}, false, 0},
        {"one seen candidate is passed over for a never-seen one", {3, 5}, {{5, 2}}, {}, false, 3},
        {"but only one", {3, 5, 7}, {{5, 2}, {7, 2}}, {}, false, 5},
        {"all seen: the last is taken", {3, 5}, {{3, 2}, {5, 2}}, {}, false, 5},
    };
    for (const Case& c : cases) {
        logs = c.logs;
        reactive = c.reactive;
        EXPECT_EQ(LocationScene::chooseKaiki(c.shuffled, log, light, c.lightReady), c.chosen) << c.what;
    }
}

TEST(LocationRise, ALevelRiseWaitsForTheLightThenFadesShowsTheOverlayAndStoresTheLevel)
{
    LocationRun r;
    // The exact number of credits needed to leave level 1 is written before entering, so the rise
    // is already due when the stage is set up.
    int need = r.pro().locationLvMasta.getMustExp(1, 1);
    r.save().setHaveItemLogs(1, need);
    r.enter(1);
    r.g.frames(10);
    CycleStage* st = r.stage();
    // Two flags tell the stages apart: mergeFlg says that the stage has a cross-fade prepared,
    // seeingFlg how far the scene's overlay is. In the dark the first is set while the second
    // still waits at 0.
    EXPECT_EQ(st->mergeFlg, 1) << "the rise has started";
    EXPECT_EQ(r.scene()->seeingFlg, 0) << "in the dark it waits";
    r.lightUp();
    ASSERT_TRUE(r.g.runUntil([&] { return r.scene()->seeingFlg == 2; }, 40));
    EXPECT_FALSE(r.scene()->findChild("back_btn")->visible()) << "the interface hides under the overlay";
    EXPECT_EQ(r.plays("sidestory"), 1);
    // Switching the light off here would stall the fade, which moves on in lit steps alone, so the
    // tap must be refused.
    r.tapAt(r.scene()->findChild("flashLight"));
    r.g.frames(1);
    EXPECT_EQ(r.scene()->lightFlg, 1) << "the light cannot be switched off meanwhile";
    EXPECT_EQ(r.save().getNotifyChangeBgFlg(1), 1) << "not stored before the notice";
    // The fade takes one hundred lit steps, and 120 frames leave a small margin.
    ASSERT_TRUE(r.g.runUntil([&] { return st->mergeFlg == 0; }, 120));
    EXPECT_EQ(r.scene()->lastMonologue, r.pro().locationLvMasta.getSerifu(1, 2));
    EXPECT_EQ(r.plays("bgChange"), 1);
    // Loading again replaces the values in memory with the saved ones, so the next check shows
    // that the new level was really written and not just set.
    r.save()._load();
    EXPECT_EQ(r.save().getNotifyChangeBgFlg(1), 2) << "stored and saved with the notice";
    EXPECT_EQ(r.scene()->monologue()->line(), r.pro().locationLvMasta.getSerifu(1, 2)) << "said by the monologue";
    // The line has to be closed first; the overlay then goes and seeingFlg returns to 0.
    EXPECT_TRUE(r.closeMonologue());
    ASSERT_TRUE(r.g.runUntil([&] { return r.scene()->seeingFlg == 0; }, 40));
    EXPECT_TRUE(r.scene()->findChild("back_btn")->visible());
}

TEST(LocationRise, LeavingDuringTheFadeLeavesTheLevelForTheNextVisit)
{
    LocationRun r;
    r.save().setHaveItemLogs(1, r.pro().locationLvMasta.getMustExp(1, 1));
    r.enter(1);
    r.lightUp();
    // At this point the overlay is up but the fade has not finished, so the notice that stores the
    // level has not come. Leaving now keeps level 1 in the save, and since the credits are kept
    // too, the next entry finds the rise due again.
    ASSERT_TRUE(r.g.runUntil([&] { return r.scene()->seeingFlg == 2; }, 40));
    r.g.scenes().toTaikiFukki();
    ASSERT_TRUE(r.g.finishChange());
    EXPECT_EQ(r.save().getNotifyChangeBgFlg(1), 1);
    r.enter(1);
    r.g.frames(2);
    EXPECT_EQ(r.stage()->mergeFlg, 1) << "the next visit repeats the rise";
}

TEST(LocationRise, AfterTheOverlayTheHourglassShowsWhatTheFieldSays)
{
    LocationRun r;
    breakAll(r, 1);
    r.save().setHaveItemLogs(1, r.pro().locationLvMasta.getMustExp(1, 1));
    r.enter(1); // all cooling: the light is on, the hourglass shows, the rise fades at once
    LocationScene* s = r.scene();
    // Either state ends the wait: the monologue with the level's line may be open, or the overlay
    // may already have reached 101, its closing stage.
    ASSERT_TRUE(r.g.runUntil([&] { return s->monologue()->startFlg == 1 || s->seeingFlg == 101; }, 200));
    r.closeMonologue(); // the level's line comes first
    ASSERT_TRUE(r.g.runUntil([&] { return s->seeingFlg == 101; }, 200));
    // While the overlay closes, the objects grow back.
    auto& clock = r.g.host().clock();
    // The cooling time of slot 3 plus one minute brings at least that object back. One active
    // object is enough to make isAllCooling() false, so the other two cooling times do not matter.
    clock.setWallMs(clock.wallMs() + r.save().getMustCoolTime(1, 3) * 1000LL + 60'000);
    ASSERT_TRUE(r.g.runUntil([&] { return s->seeingFlg == 0; }, 40));
    r.g.frames(1);
    EXPECT_FALSE(r.stage()->isAllCooling());
    EXPECT_FALSE(s->findChild("sand_clock")->visible()) << "not the hourglass remembered from before the overlay";
    EXPECT_TRUE(s->findChild("flashLight")->visible());
    // Written as a comparison because the hint belongs to the dark: it must show exactly when the
    // light is off, whichever state the scene is in here.
    EXPECT_EQ(s->findChild("push_lightMC")->visible(), s->lightFlg == 0);
}

TEST(LocationHourglass, ATapShortensCoolingAndTheLightsTakeTurns)
{
    LocationRun r;
    breakAll(r, 1);
    r.enter(1);
    r.g.frames(3);
    LocationScene* s = r.scene();
    auto* clock = s->findChild<plat::MovieClip>("sand_clock");
    auto* w1 = s->findChild<plat::MovieClip>("sand_wisp1");
    auto* w2 = s->findChild<plat::MovieClip>("sand_wisp2");
    std::vector<int> order;
    for (int k = 0; k < 3; ++k) {
        // The hourglass refuses taps while it plays, so each round waits for it to stop before the
        // tap that should count.
        ASSERT_TRUE(r.g.runUntil([&] { return !clock->isPlaying(); }, 40));
        double before = r.save().getAreaObjectTime(1, 1);
        r.tapAt(clock);
        r.g.frames(1);
        EXPECT_TRUE(clock->isPlaying());
        // The first light counts if it is shown and near its start, which tells a fresh flight
        // from one left over from an earlier round. Otherwise a visible second light gives 2, and
        // 0 stands for neither, so an order of 1, 2, 1 proves the change of turns.
        order.push_back(w1->visible() && w1->isPlaying() && w1->currentFrame() <= 3 ? 1 : w2->visible() ? 2 : 0);
        r.g.frames(1);
        EXPECT_DOUBLE_EQ(r.save().getAreaObjectTime(1, 1), before - 5000);
        r.tapAt(clock); // refused while the hourglass plays
        r.g.frames(2);
        EXPECT_DOUBLE_EQ(r.save().getAreaObjectTime(1, 1), before - 5000);
        // Both lights must be gone before the next round, or a light still flying could be taken
        // for the new one.
        ASSERT_TRUE(r.g.runUntil([&] { return !w1->visible() && !w2->visible(); }, 60));
    }
    EXPECT_EQ(order, (std::vector<int>{1, 2, 1}));
}

TEST(LocationHourglass, TheSandStepsEverySeventyTwoFramesAndTurnsWhenEmpty)
{
    LocationRun r;
    breakAll(r, 1);
    r.enter(1);
    LocationScene* s = r.scene();
    auto* level = s->findChild<plat::MovieClip>("sand_clock._in._in");
    auto* sand = s->findChild<plat::MovieClip>("sand_clock");
    // The first change of level only lines the count up with the start of a step. The span is then
    // measured from frame 2 to frame 3, because the frames before the first change include the
    // entry.
    ASSERT_TRUE(r.g.runUntil([&] { return level->currentFrame() == 2; }, 100));
    int f = 0;
    // The counter sits in the condition, so it goes up with each check that runUntil makes; the
    // expected span rests on one check per frame.
    ASSERT_TRUE(r.g.runUntil([&] { ++f; return level->currentFrame() == 3; }, 100));
    EXPECT_EQ(f, LocationScene::SAND_STEP_SPAN);
    ASSERT_TRUE(r.g.runUntil([&] { return s->sand_clock_statsFlg == 1; }, 400));
    int turn = 0;
    ASSERT_TRUE(r.g.runUntil([&] { ++turn; return s->sand_clock_statsFlg == 0; }, 40));
    // 180 degrees at 18 a frame make 10 frames. Afterwards the rotation is set back to 0 and the
    // sand to frame 1, so the turned glass reads as a full one again.
    EXPECT_EQ(turn, 10) << "18 degrees a frame up to 180";
    EXPECT_DOUBLE_EQ(sand->rotation(), 0);
    EXPECT_EQ(level->currentFrame(), 1);
}

TEST(LocationFog, ThickensWithEachCreditUpToEightSteps)
{
    LocationRun r;
    r.enter(1);
    r.g.frames(3);
    LocationScene* s = r.scene();
    auto* fog = s->findChild<plat::MovieClip>("fogMC");
    EXPECT_FALSE(fog->visible()) << "no fog before the first credit";
    for (int k = 1; k <= 9; ++k) {
        // The credit is given straight to the scene, without a drop and a pick-up, so nine of them
        // need nine frames and no regrowth.
        s->toCollect(1);
        r.g.frames(1);
        int step = std::min(k, LocationScene::FOG_STEPS);
        EXPECT_TRUE(fog->visible());
        EXPECT_EQ(s->memento_apply_fog, step) << k;
        // The clip may have played on past the label within the frame, so the label's frame is a
        // lower bound and not the exact position.
        EXPECT_GE(fog->currentFrame(), fog->frameOfLabel("stepFrame" + std::to_string(step)));
    }
    EXPECT_EQ(s->collecting_cnt, 8) << "the ninth credit leaves the fog at step 8";
}

TEST(LocationBalloon, CountsAPickedUpMaterialOfTheOrderOnly)
{
    LocationRun r;
    int order = paddyOrder(r.pro());
    r.openOrder(order);
    r.enter(1);
    r.lightUp();
    r.g.frames(30);
    LocationScene* s = r.scene();
    auto* balloon = s->findChild<plat::MovieClip>("item_fukidashiMC");
    const OrderData* d = r.pro().getOrder(order);
    // Stays 0 if the order names all three materials of the paddies; the second half of the test
    // is then left out.
    int other = 0;
    for (int slot = 1; slot <= 3; ++slot)
        if (d->checkContainOrderIndex(slot) == 0)
            other = slot;

    r.tapObject(1);
    ASSERT_TRUE(r.idle(1));
    ASSERT_TRUE(r.landed());
    r.tapAt(r.stage()->lyingItems().front().get());
    r.g.frames(2);
    ASSERT_TRUE(balloon->visible());
    // The position in the order, counted from 1, is not the material number. It selects both the
    // required amount and the slot of the list under which the balloon has to hang.
    int p = d->checkContainOrderIndex(1);
    std::string num = balloon->child<plat::TextField>("_in._in.num_txt")->text();
    // The label holds the stock and the required amount in one text, so each number is searched
    // for in it, after the same Han2Zen conversion that the display uses.
    EXPECT_NE(num.find(MyUtil::Han2Zen(std::to_string(r.save().getSozaiStock(1)))), std::string::npos) << num;
    EXPECT_NE(num.find(MyUtil::Han2Zen(std::to_string(d->getSozaiKosuu(p)))), std::string::npos) << num;
    EXPECT_EQ(balloon->child<plat::TextField>("_in._in.name_txt")->text(), r.pro().sozaiDataBase[1].getName());
    plat::Point slotAt = s->listMC->slot(p)->localToGlobal({0, 0});
    EXPECT_NEAR(balloon->x(), slotAt.x, 1e-6) << "under its slot";
    EXPECT_GT(balloon->y(), slotAt.y);
    auto* in = balloon->child<plat::MovieClip>("_in");
    r.g.frames(LocationScene::FUKIDASHI_TIME + 2);
    EXPECT_GE(in->currentFrame(), in->frameOfLabel("closeFrame")) << "closes after its time";

    if (other != 0) {
        // The first balloon may still be closing. Its state is cleared by hand so that a visible
        // balloon below can come from the second pick-up alone.
        s->fukidashi_statsFlg = 0;
        balloon->setVisible(false);
        r.tapObject(other);
        ASSERT_TRUE(r.idle(other));
        ASSERT_TRUE(r.landed());
        r.tapAt(r.stage()->lyingItems().front().get());
        r.g.frames(2);
        EXPECT_FALSE(balloon->visible()) << "a material the order does not name shows no balloon";
    }
}

TEST(LocationMask, DriftsAfterTheFingerStaysOnScreenAndTheDarkEndsIt)
{
    LocationRun r;
    r.enter(4);
    r.lightUp();
    LocationScene* s = r.scene();
    Hannya* h = s->hannya();
    s->toViewHannya();
    EXPECT_EQ(s->lightFlg, 1);
    EXPECT_TRUE(h->visible());
    EXPECT_DOUBLE_EQ(h->alpha(), 0);
    // Called without a finger position, the steps do nothing to draw the mask anywhere, and thirty
    // of them bring the alpha from 0 to 1.
    for (int i = 0; i < 30; ++i)
        h->play_loop(std::nullopt);
    EXPECT_DOUBLE_EQ(h->alpha(), 1) << "fades in over 30 frames";

    // This mask belongs to no scene, so no frame moves it besides the play_loop calls made here.
    auto free = plat::adopt(new Hannya());
    free->_start();
    for (int i = 0; i < 2000; ++i)
        free->play_loop(plat::Point{400, 300});
    // The mask does not come to rest at the finger. For a touch at (400, 300) it settles at (150,
    // 200), and 2000 steps are ample for the slow approach to come within half a pixel.
    EXPECT_NEAR(free->x(), (400 - 100) / 2.0, 0.5);
    EXPECT_NEAR(free->y(), (300 + 100) / 2.0, 0.5);
    auto edge = plat::adopt(new Hannya());
    edge->_start();
    // By the same formula a finger at x = -50 would pull the mask towards x = -75. Its x is the
    // middle of its width, so half the width is taken off to get the left edge that must not pass
    // 0.
    edge->play_loop(plat::Point{-50, 300});
    EXPECT_GE(edge->x() - edge->width() / 2, -1e-9) << "kept inside the screen";

    r.tapAt(s->findChild("flashLight"));
    r.g.frames(1);
    EXPECT_FALSE(h->visible());
    // The way the mask ends shows in this flag: 14 when the light goes out, 1 when the back button
    // is used, as the next test expects.
    EXPECT_EQ(r.stage()->callExceptResultFlg, 14) << "the dark ends phenomenon 14";
}

TEST(LocationMask, TheBackButtonAnswersTheMaskBeforeItLeaves)
{
    LocationRun r;
    r.enter(4);
    r.lightUp();
    r.scene()->toViewHannya();
    // While the mask is up, the back button's tap is used up as the answer to it. The scene change
    // that the button stands for otherwise must not start.
    r.tapAt(r.scene()->findChild("back_btn"));
    r.g.frames(2);
    EXPECT_EQ(r.stage()->callExceptResultFlg, 1);
    EXPECT_EQ(r.g.scenes().currentClass(), "LocationScene") << "the visit stays";
}

TEST(LocationFaults, ATapOnAnEmptyOrderSlotIsIgnored)
{
    // An order of two materials: slot 3 names none (the shipped orders all name three).
    TextRow row = {"", "40", "二つだけ", "二つだけ", "3", "3", "1", "2", "0", "0", "0", "0", "21", "14"};
    OrderData two(row);
    // takesSlotTap needs no scene, so the odd cases can be tried with a hand-made order and with a
    // null pointer, which counts as no open order.
    EXPECT_TRUE(LocationScene::takesSlotTap(&two, 1));
    EXPECT_TRUE(LocationScene::takesSlotTap(&two, 2));
    EXPECT_FALSE(LocationScene::takesSlotTap(&two, 3)) << "no material, no card";
    EXPECT_FALSE(LocationScene::takesSlotTap(nullptr, 1)) << "no order, no card";

    LocationRun r;
    r.enter(1);
    r.g.frames(3);
    // An accepted tap would be heard as this sound, so an unchanged count shows that the slot
    // ignored it.
    int glass = r.plays("putglass");
    r.tapAt(r.scene()->listMC->slot(1));
    r.g.frames(2);
    EXPECT_EQ(r.plays("putglass"), glass) << "with no order open the slots take no tap";
}

TEST(LocationFaults, ALocationOutsideTheTableOpensTheShrineWithinItsTables)
{
    // Zero, a number past the end and a negative one cover both sides of the table.
    for (int n : {0, 11, -3})
        EXPECT_FALSE(LocationScene::isLocationNo(n)) << "the callers' check";
    LocationRun r;
    // enter() hands the bad number on, and the scene itself replaces it with SHRINE before it is
    // used for the save and the stage. Keeping 11 would index those tables out of their range.
    r.enter(11);
    EXPECT_EQ(r.scene()->locationNo, LocationScene::SHRINE) << "every book of the visit is the shrine's";
    EXPECT_EQ(r.stage()->spec().className, "Shrine");
    EXPECT_EQ(LocationScene::musicOf(11), "location1");
    r.lightUp();
    r.g.frames(30);
    // A tap that drops one item shows that the objects, their hit points and the item list work
    // under the replaced number too.
    r.tapObject(1);
    EXPECT_TRUE(r.idle(1));
    EXPECT_EQ(r.stage()->lyingItems().size(), 1u) << "and it plays";
}
