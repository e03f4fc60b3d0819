// The wish choice with its wish talk, the material list with the order
// rectangle, and the shared order detail card.
#include "PopupRun.h"

#include "game/data/Pro.h"
#include "game/frame/MyClickManager.h"
#include "game/popups/List_pop.h"
#include "game/popups/Order_Detail_pop.h"
#include "game/popups/Order_Rect_pop.h"
#include "game/popups/Talk_pop.h"
#include "game/popups/Wish_pop.h"
#include "game/scenes/SozaiMC.h"
#include "platform/render/Bitmap.h"
#include "platform/text/TextField.h"


#include <gtest/gtest.h>

namespace {

/** Delivers orders in the current playthrough (one story step each). */
void deliver(Savedata& s, std::initializer_list<int> orders)
{
    // The history entry and the clear flag are separate records. The step follows the history:
    // after orders 1, 4 and 7 story_step() is 4, and setting the clear flag of order 6 alone
    // leaves it at 4. A test that wants "delivered in an earlier playthrough" therefore sets only
    // the flag and does not come through here.
    for (int o : orders) {
        s.addNewHistory(o);
        s.setOrderClearList(o, 1);
    }
}

// One game with the wish choice already placed and stepped. A test that loops over cases makes a
// new one per case, so sounds, flags and the save start afresh. run has to stay declared before
// pop, because pop's initializer calls run.add().
struct Wish {
    PopupRun run;
    Wish_pop* pop = run.add<Wish_pop>("Wish_pop", "wish");
    // Path of the tappable face of choice k, counted from 1: choice(3) gives
    // "wish._dialogs.sentakushi3._in".
    std::string choice(int k) const { return "wish._dialogs.sentakushi" + std::to_string(k) + "._in"; }
    plat::MovieClip* dialogs() const { return dynamic_cast<plat::MovieClip*>(run.find("wish._dialogs")); }
    /** Opens and waits for the dialog's opening animation. */
    void open()
    {
        // The dialog counts as open on its last frame. runUntil() gives -1 when that frame is
        // never reached, so the check against 0 also catches a dialog that hangs. A failed ASSERT
        // leaves only this helper, and the test itself runs on.
        pop->_start();
        ASSERT_GT(run.runUntil([&] { return dialogs()->currentFrame() == dialogs()->totalFrames(); }), 0);
    }
    /** Taps through the wish talk until the choice has closed. */
    void talkThrough()
    {
        // The bound of ten taps keeps a talk that never ends from looping forever; the script of
        // order 1 has just two rows.
        for (int i = 0; i < 10 && pop->startFlg; ++i) {
            // A tap is sent only when the talk is in state 3 and its typewriter rests. The wait
            // must also end on a closed pop-up, or it would run through all 600 frames after the
            // last tap.
            run.runUntil([&] { return !pop->startFlg || (pop->talk()->state() == 3 && !pop->talk()->typewriter()->isStart()); });
            if (pop->startFlg)
                run.tap("wish.order_talk_pop.talkbox");
        }
        run.frames(1);
    }
};

} // namespace

// Every case stands at story step 4 and differs only in the number of clears and the flag of order
// 6, so a change in choice 3 can come from nothing else.
TEST(WishChoice, AChoiceIsOpenWhenTheClearsAreReachedAndThePrerequisiteWasEverDelivered)
{
    // Step 4 offers orders 10, 11 and 12; 12 needs one clear and order 6.
    struct Case {
        const char* what;
        int clears;
        bool order6Delivered; // in an earlier playthrough
        bool open12;
    };
    // The middle case shows that a clear is not enough by itself: with one clear but order 6
    // undelivered, choice 3 stays locked.
    for (Case c : {Case{"no clear", 0, false, false}, Case{"a clear without order 6", 1, false, false},
                   Case{"a clear, order 6 in an earlier playthrough", 1, true, true}}) {
        SCOPED_TRACE(c.what);
        Wish w;
        Savedata& s = w.run.save();
        deliver(s, {1, 4, 7});
        s.setGameClearCnt(c.clears);
        // Only the clear flag is set, without a history entry, so order 6 belongs to an earlier
        // playthrough and the step is still 4 in the check below.
        s.setOrderClearList(6, c.order6Delivered ? 1 : 0);
        ASSERT_EQ(s.story_step(), 4);
        w.open();
        // A step offers three orders in a row: step 1 has 1 to 3, step 4 has 10 to 12, so choice k
        // of step s is order 3 * (s - 1) + k.
        EXPECT_EQ(w.pop->shownOrder(1), 10);
        EXPECT_EQ(w.pop->shownOrder(3), 12);
        EXPECT_TRUE(w.pop->isOpen(1));
        EXPECT_TRUE(w.pop->isOpen(2));
        EXPECT_EQ(w.pop->isOpen(3), c.open12);
        auto* face = dynamic_cast<plat::MovieClip*>(w.run.find(w.choice(3)));
        // Frame 1 of the face is the open look and frame 2 the locked one. The locked look goes
        // with an empty wish text and a hidden candle.
        EXPECT_EQ(face->currentFrame(), c.open12 ? 1 : 2) << "the locked look";
        EXPECT_EQ(w.run.textAt(w.choice(3) + ".naiyo_txt"), c.open12 ? "あの子の名前を知りたい" : "");
        EXPECT_EQ(w.run.find(w.choice(3) + ".candleMC")->visible(), c.open12);
        EXPECT_EQ(w.run.textAt(w.choice(1) + ".naiyo_txt"), "空襲の夢を見なくなりたい");
        EXPECT_FALSE(w.run.find(w.choice(1) + ".clearedMark")->visible()) << "order 10 was never delivered";
    }
}

TEST(WishChoice, ADeliveredOrderShowsItsMarkAndALockedChoiceOnlyDenies)
{
    Wish w;
    // A new game is at step 1, where choice 2 is order 2. The flag alone brings up the mark; no
    // history entry is needed.
    w.run.save().setOrderClearList(2, 1); // delivered in an earlier playthrough
    w.open();
    EXPECT_TRUE(w.run.find(w.choice(2) + ".clearedMark")->visible());
    EXPECT_FALSE(w.run.find(w.choice(1) + ".clearedMark")->visible());
    ASSERT_FALSE(w.pop->isOpen(3)) << "order 3 needs a clear";
    // The locked face still takes the tap. It answers with the deny sound, while the state stays 0
    // and the dialog stays on its last frame instead of rewinding.
    w.run.tap(w.choice(3));
    w.run.frames(5);
    EXPECT_EQ(w.run.audio().playCount("deny"), 1);
    EXPECT_EQ(w.pop->state(), 0);
    EXPECT_TRUE(w.pop->startFlg);
    EXPECT_EQ(w.dialogs()->currentFrame(), w.dialogs()->totalFrames());
}

TEST(WishChoice, AChosenWishRewindsTheDialogPlaysItsWishTalkAndIsTheResult)
{
    Wish w;
    w.open();
    // Kept before the tap, as the expected frame counts below are measured from it.
    const int last = w.dialogs()->totalFrames();
    w.run.tap(w.choice(1));
    EXPECT_EQ(w.run.audio().playCount("selectorder"), 1);
    EXPECT_EQ(w.pop->state(), 1);
    EXPECT_EQ(w.dialogs()->currentFrame(), last - 1) << "one frame back a step";
    // The tap has already run one frame, which leaves the dialog on last - 1. With 10 frames, for
    // example, it stands on 9, needs 7 more frames to reach 2, and the talk starts in the 8th,
    // which is last - 2.
    EXPECT_EQ(w.run.runUntil([&] { return w.pop->talk()->startFlg == 1; }), last - 2);
    EXPECT_EQ(w.dialogs()->currentFrame(), 2);
    // The result has three kinds of value: 0 while the pop-up is open, -1 after a cancel, and a
    // positive number for a choice. The caller may read it only once startFlg has dropped.
    EXPECT_EQ(w.pop->decide_nayamiNo, 0) << "nothing decided while open";
    // The talk is already running, so choice 2 must change neither the result, which stays 1, nor
    // the count of the selection sound checked at the end.
    w.run.tap(w.choice(2)); // too late: the choice is made
    w.talkThrough();
    EXPECT_FALSE(w.pop->startFlg);
    EXPECT_EQ(w.pop->decide_nayamiNo, 1);
    EXPECT_EQ(w.run.audio().playCount("selectorder"), 1);
}

// Cancelling has two ways out. At once, it closes the dialog without a talk; after a choice, it
// leaves the talk to finish but still replaces the chosen number by -1.
TEST(WishChoice, ACancelEvenAfterAChoiceMakesTheResultMinusOne)
{
    struct Case {
        const char* what;
        bool chooseFirst;
    };
    for (Case c : {Case{"cancel at once", false}, Case{"cancel during the wish talk", true}}) {
        SCOPED_TRACE(c.what);
        Wish w;
        w.open();
        if (c.chooseFirst) {
            w.run.tap(w.choice(1));
            ASSERT_GT(w.run.runUntil([&] { return w.pop->talk()->startFlg == 1; }), 0);
            // The cancel button still takes taps, though the wish talk's box covers
            // it in this layout: the click is sent to the button itself.
            MyEvent click(MyEvent::MY_CLICK, 0, 0);
            // Dispatching straight to the button runs no frame, unlike run.tap(), so the next
            // check sees the talk directly after the click.
            w.run.find("wish._dialogs.cancel_btn._in")->dispatchEvent(click);
            EXPECT_TRUE(w.pop->talk()->startFlg) << "the wish talk plays on";
            w.talkThrough();
        } else {
            w.run.tap("wish._dialogs.cancel_btn._in");
            ASSERT_GT(w.run.runUntil([&] { return !w.pop->startFlg; }), 0);
            // endFlg still at 0 shows that the talk did not run to its end on this way out.
            EXPECT_EQ(w.pop->talk()->endFlg, 0) << "no wish talk";
        }
        EXPECT_FALSE(w.pop->startFlg);
        EXPECT_EQ(w.pop->decide_nayamiNo, -1);
        EXPECT_EQ(w.run.audio().playCount("putglass") >= 1, true);
    }
}

TEST(WishChoice, AfterTheLastStepNoChoiceIsShown)
{
    Wish w;
    // These are the first choices of steps 1 to 11, from order 1 up to 3 * 10 + 1 = 31. Eleven
    // deliveries move the step to 12, for which no orders are left.
    deliver(w.run.save(), {1, 4, 7, 10, 13, 16, 19, 22, 25, 28, 31});
    ASSERT_EQ(w.run.save().story_step(), 12);
    w.open();
    for (int k = 1; k <= Wish_pop::CHOICES; ++k) {
        // An order number of 0 stands for "no choice here", and the matching face is hidden, not
        // locked. Cancel still closes the dialog.
        EXPECT_EQ(w.pop->shownOrder(k), 0);
        EXPECT_FALSE(w.run.find(w.choice(k))->visible());
    }
    w.run.tap("wish._dialogs.cancel_btn._in");
    ASSERT_GT(w.run.runUntil([&] { return !w.pop->startFlg; }), 0);
    EXPECT_EQ(w.pop->decide_nayamiNo, -1);
}

TEST(MaterialList, TheWellsLineDependsOnTheOrder)
{
    struct Case {
        int order;
        bool shown;
        std::string line;
    };
    for (const Case& c : {Case{1, true, List_pop::LINE_DEFAULT}, Case{32, true, List_pop::LINE_ORDER_32}, Case{33, false, ""}}) {
        SCOPED_TRACE("order " + std::to_string(c.order));
        PopupRun run;
        auto* list = run.add<List_pop>("List_pop", "list");
        // The order has to be set before _start(): the line and the sounds are checked right after
        // it, with no frame in between.
        run.save().setOrderNo(c.order);
        list->_start();
        EXPECT_EQ(run.find("list.det_txt")->visible(), c.shown);
        // The text is compared only where the line is shown; for order 33 the hidden field's
        // content does not matter.
        if (c.shown) {
            EXPECT_EQ(run.textAt("list.det_txt"), c.line);
        }
        EXPECT_EQ(run.audio().playCount("order_view"), 1);
        EXPECT_EQ(run.audio().playCount("fire"), 1);
    }
}

TEST(MaterialList, PicturesThenATapThenTheOrderRectangleWithTheCountsThenBothClose)
{
    PopupRun run;
    auto* list = run.add<List_pop>("List_pop", "list");
    run.save().setOrderNo(1); // materials 3 x3, 1 x2, 6 x2
    // The three pictures are there as soon as _start() returns; the frames that follow only let
    // them appear.
    list->_start();
    for (int k = 1; k <= 3; ++k) {
        EXPECT_NE(list->picture(k)->bitmapData(), nullptr);
        EXPECT_TRUE(run.find("list.sozaiMC" + std::to_string(k))->visible());
    }
    run.tap("list");
    EXPECT_EQ(list->step(), 1) << "a tap while the pictures appear is ignored";
    // Step 2 is the point from which a tap on the list counts. The tap sent before it leaves no
    // sound behind and is not made up for later.
    ASSERT_GT(run.runUntil([&] { return list->step() == 2; }), 0);
    EXPECT_EQ(run.audio().playCount("putglass"), 0);

    run.tap("list");
    EXPECT_EQ(run.audio().playCount("putglass"), 1);
    // The rectangle belongs to the list and is not stepped by the test's owner, so its progress
    // here comes through the list.
    Order_Rect_pop* rect = list->rect();
    ASSERT_TRUE(rect->startFlg);
    EXPECT_FALSE(run.find("list.order_rect_pop.close_btn")->visible()) << "no close before the opening has ended";
    EXPECT_FALSE(run.find("list.order_rect_pop._waku")->visible());
    // Without ads the slots and the heading stand at their fixed places.
    EXPECT_DOUBLE_EQ(rect->slot(2)->y(), Order_Rect_pop::SLOT_Y);
    EXPECT_DOUBLE_EQ(run.find("list.order_rect_pop._dialog._in.midashiMC")->y(), Order_Rect_pop::HEADING_Y);
    EXPECT_EQ(rect->icon(1)->getDataIndex(), 3);
    EXPECT_EQ(run.textAt("list.order_rect_pop._dialog._in.sozaiMC1.num_txt"), "×3") << "ordinary digits";
    EXPECT_EQ(run.textAt("list.order_rect_pop._dialog._in.sozaiMC3.num_txt"), "×2");

    run.tap("list.order_rect_pop.close_btn"); // hidden: nothing there to take it
    ASSERT_GT(run.runUntil([&] { return rect->step() == 2; }), 0);
    EXPECT_TRUE(run.find("list.order_rect_pop.close_btn")->visible()) << "shown in the frame the opening ends";
    EXPECT_FALSE(run.find("list.order_rect_pop._waku")->visible()) << "no ad frame without ads";
    // One tap is one frame. Both flags are down after it, so the list must notice the closed
    // rectangle within the same step.
    run.tap("list.order_rect_pop.close_btn");
    EXPECT_FALSE(rect->startFlg);
    EXPECT_FALSE(list->startFlg) << "the list closes in the step in which the rectangle closed";
}

TEST(OrderDetail, ShowsTheMissingCountInFullWidthDigitsAndWhereTheMaterialIsFound)
{
    // Order 1, slot 1: material 3, three wanted.
    struct Case {
        int stock;
        const char* left;
    };
    // The missing count is the wanted count less the stock, never below zero: 3 - 1 gives 2, and a
    // stock of 9 gives 0 instead of -6.
    for (Case c : {Case{0, "あと３個"}, Case{1, "あと２個"}, Case{3, "あと０個"}, Case{9, "あと０個"}}) {
        SCOPED_TRACE("stock " + std::to_string(c.stock));
        PopupRun run;
        run.save().setSozaiStock(3, c.stock);
        auto* card = dynamic_cast<Order_Detail_pop*>(run.main().call_OrderDetailPop());
        ASSERT_NE(card, nullptr) << "the application object's shared card is this class";
        card->_start(1, 1);
        EXPECT_EQ(card->parent(), &run.main());
        EXPECT_TRUE(card->startFlg);
        std::string at = "root.Order_Detail_pop._dialog.";
        // The name is what findByPath() looks for, so it has to be set before the first use of
        // text().
        card->setName("Order_Detail_pop");
        auto text = [&](const std::string& p) { return dynamic_cast<plat::TextField*>(run.main().stage()->findByPath(at + p))->text(); };
        EXPECT_EQ(text("nokori_txt"), c.left);
        const SozaiMasta& m = run.main().pro->sozaiDataBase[3];
        EXPECT_EQ(text("name_txt"), m.getName());
        EXPECT_EQ(text("areaMC.detail_txt"), run.main().pro->getLocateData(m.getFromArea()).getDetails());
        auto* icon = dynamic_cast<plat::MovieClip*>(run.main().stage()->findByPath(at + "areaMC.mapIcon"));
        // The map icon uses the number of the material's area directly as its frame number.
        EXPECT_EQ(icon->currentFrame(), m.getFromArea());
        EXPECT_FALSE(icon->child("markMC")->visible());
        EXPECT_EQ(dynamic_cast<SozaiMC*>(run.main().stage()->findByPath(at + "sozaiMC"))->getDataIndex(), 3);
        EXPECT_EQ(card->shareText(), m.getName() + ":" + m.getDetail());
    }
}

TEST(OrderDetail, ClosesOnceOnADoubleTapSharesWithoutClosingAndNeverOpensOnAnEmptySlot)
{
    PopupRun run;
    auto* card = dynamic_cast<Order_Detail_pop*>(run.main().call_OrderDetailPop());
    card->setName("card");
    // The shared card is not made by run.add(), so it has to be handed to the owner's loop here;
    // otherwise the waits below would not step it.
    run.step(card);
    // Order 1 has three materials, so slot 4 is empty and slot 0 lies below the first slot.
    // Neither call may raise startFlg.
    card->_start(1, 4);
    EXPECT_FALSE(card->startFlg) << "slot 4 holds no material";
    card->_start(1, 0);
    EXPECT_FALSE(card->startFlg);

    card->_start(1, 2);
    // Both conditions are needed: the playhead could be on the stop frame and still be moving. The
    // three further frames prove that it stays there.
    ASSERT_GT(run.runUntil([&] { return card->currentFrame() == Order_Detail_pop::OPEN_STOP_FRAME && !card->isPlaying(); }), 0);
    run.frames(3);
    EXPECT_EQ(card->currentFrame(), Order_Detail_pop::OPEN_STOP_FRAME) << "open, it rests on its frame";
    // The card hangs under the application object, not under the test owner, so the tap goes to
    // the host with a full path; run.tap() would put the owner's name into it.
    run.game().host().tap("root.card._dialog.tw_btn");
    run.frames(2);
    ASSERT_EQ(run.game().sharedTexts().size(), 1u);
    EXPECT_NE(run.game().sharedTexts()[0].find(card->shareText()), std::string::npos) << "the material's name and detail";
    EXPECT_TRUE(card->startFlg) << "the card stays open after a share";
    EXPECT_EQ(run.audio().playCount("putglass"), 0) << "the share plays nothing";

    run.game().host().tap("root.card._dialog.close_btn");
    run.frames(1);
    run.game().host().tap("root.card._dialog.close_btn");
    run.frames(1);
    EXPECT_EQ(run.audio().playCount("putglass"), 1) << "the second tap is ignored";
    // Two frames after the first tap the card is one frame past the label. Had the second tap
    // started the closing again, it would be back on the label.
    EXPECT_EQ(card->currentFrame(), card->frameOfLabel("closeFrame") + 1);
    ASSERT_GT(run.runUntil([&] { return !card->startFlg; }), 0);
    EXPECT_FALSE(card->visible());

    // A leaving scene releases it only when it opened it; it can be opened again.
    plat::Ref<plat::MovieClip> scene = plat::MovieClip::create();
    // The reference is weak, so the local scene above has to stay alive until the release. It is
    // this link that ties the card to its opener.
    card->myUser = plat::WeakRef<plat::DisplayObject>(scene.get());
    card->_start(1, 1);
    // A release for someone other than the opener leaves the card open; a release for the opener
    // closes it and clears the link as well.
    run.main().releaseSharedPops(nullptr);
    EXPECT_TRUE(card->startFlg);
    run.main().releaseSharedPops(scene.get());
    EXPECT_FALSE(card->startFlg);
    EXPECT_FALSE(card->myUser.get());
    card->_start(1, 3);
    EXPECT_TRUE(card->startFlg);
}
