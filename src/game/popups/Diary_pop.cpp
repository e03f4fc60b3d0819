/*
 * Runs a long draggable page of story entries and replays a chosen story in front of it. Touch
 * callbacks mostly just set flags. play_loop acts on them once per step in a fixed order: an open
 * player first, then closing, then starting a replay, then the curtain and the drag list. An
 * entry's look follows its number in the save data: below 1 is locked, 1 is new, 2 is seen with
 * its mark cleared. _start fills the page and builds the scroller, _stop turns every 1 into a 2,
 * and _remove releases the scroller and both players.
 */
#include "game/popups/Diary_pop.h"

#include "game/data/OrderData.h"
#include "game/data/Pro.h"
#include "game/data/Savedata.h"
#include "game/frame/Main.h"
#include "game/frame/MyClickManager.h"
#include "game/frame/MyScroll.h"
#include "game/frame/SoundMaster.h"
#include "game/frame/Utility.h"
#include "game/popups/Story_pop.h"
#include "platform/core/Clock.h"
#include "platform/display/Stage.h"
#include "platform/text/TextField.h"

#include <string>

using namespace plat;

namespace {

void untouchable(DisplayObject* o)
{
    o->setMouseEnabled(false);
    if (auto* c = dynamic_cast<Container*>(o))
        c->setMouseChildren(false);
}

// The factor 0.3 and DARK_REST (-0.7, that is 1 - 0.7) describe the same brightness, so change
// them together. A red value of 200 comes out as 60.
ColorTransform darkTransform()
{
    ColorTransform ct;
    ct.redMultiplier = ct.greenMultiplier = ct.blueMultiplier = 0.3;
    return ct;
}

} // namespace

Diary_pop::Diary_pop()
    : _container(child<MovieClip>("_container")),
      _masker(child("_masker")),
      _sign(child("_sign")),
      depthArea(child("depthArea")),
      depth_ue(child("depth_ue")),
      depth_shita(child("depth_shita")),
      fadeoutMC(child("fadeoutMC")),
      close_btn(child("close_btn")),
      story_pop(child<Story_pop>("story_pop")),
      order_pop(child<OrderMovie_pop>("order_pop"))
{
    // Closed until a replay opens them (the placement shows them).
    story_pop->to_stop();
    order_pop->to_stop();
    // The whole diary fades in with its own opening.
    setSynchroBgAlpha(this, this);
    untouchable(child("setsumei_story"));
    untouchable(child("setsumei_candle"));
    untouchable(_masker);
    // Without the application object or its data the button keeps its placed position.
    double differ = main && main->pro ? main->pro->displayDifferHeight : 0;
    close_btn->setY(close_btn->y() + differ / 2);
    // Dragging moves the container, so its placed height is kept here for makeScroller to restore
    // at each opening.
    m_containerHomeY = _container->y();
    fadeoutMC->setVisible(false);
    fadeoutMC->setAlpha(0);
    if (auto* c = dynamic_cast<Container*>(fadeoutMC))
        c->setMouseChildren(false);

    // Days 1 to 11 read as the 12th to the 22nd of the month (11 + i); the twelfth has no date and
    // reads "a certain day".
    for (int i = 1; i <= DAYS; ++i) {
        DisplayObject* day = _container->child("dayMC" + std::to_string(i));
        _container->child<TextField>("dayMC" + std::to_string(i) + ".in_txt")
            ->setText(i < DAYS ? "昭和64年8月" + std::to_string(11 + i) + "日" : std::string("昭和64年8月某日"));
        untouchable(day);
    }
    for (int i = 1; i <= STORY_ENTRIES; ++i)
        m_story[i - 1] = _container->child<MovieClip>("story" + std::to_string(i));
    for (int g = 1; g <= ORDER_GROUPS; ++g)
        for (int k = 1; k <= ORDERS_PER_GROUP; ++k)
            m_orders[g - 1][k - 1] = _container->child<MovieClip>("orderGroup" + std::to_string(g) + ".thumb" + std::to_string(k));
}

Diary_pop::~Diary_pop() = default;

// Orders count from 1 and run through the groups in threes: order 5 gives index [1][1], the second
// thumb of group 2. There is no range check, so the caller must pass 1 to 33.
DisplayObject* Diary_pop::orderEntry(int order) const
{
    return m_orders[(order - 1) / ORDERS_PER_GROUP][(order - 1) % ORDERS_PER_GROUP];
}

// A story is registered with its number as key and no sub key, an order with its group as key and
// its place in the group as sub key. The children stop taking the mouse so that the entry answers
// as a whole.
void Diary_pop::registerEntry(DisplayObject* entry, int key, int sub)
{
    MyClickManager& taps = *main->myClickManager;
    if (auto* c = dynamic_cast<Container*>(entry))
        c->setMouseChildren(false);
    taps.addEventListenerDownUp(
        entry, [this, entry](MyEvent&) { onPress(entry); }, [this, entry](MyEvent&) { onRelease(entry); });
    taps.setKey(entry, key);
    if (sub != 0)
        taps.setKeySUB(entry, sub);
}

void Diary_pop::_start()
{
    to_start();
    // Drops a close request left from an earlier opening, which would otherwise shut the diary on
    // its first step.
    closeFlg = 0;
    MyClickManager& taps = *main->myClickManager;
    taps.addEventListener(close_btn, [this](MyEvent&) {
        main->soundMaster->playSE("putglass");
        closeFlg = 1;
    });
    for (int i = 1; i <= STORY_ENTRIES; ++i)
        registerEntry(m_story[i - 1], i, 0);
    for (int g = 1; g <= ORDER_GROUPS; ++g)
        for (int k = 1; k <= ORDERS_PER_GROUP; ++k)
            registerEntry(m_orders[g - 1][k - 1], g, k);
    fillEntries();
    makeScroller();
}

// Sets the colour shown now and the two brightness levels the click manager uses for this entry.
// They must agree, or a touch would leave the entry in the wrong look.
void Diary_pop::paint(DisplayObject* entry, bool seen)
{
    MyClickManager& taps = *main->myClickManager;
    entry->setColorTransform(seen ? ColorTransform{} : darkTransform());
    taps.setDownMeido(entry, seen ? LIT_DOWN : DARK_DOWN);
    taps.setDefaultMeido(entry, seen ? LIT_REST : DARK_REST);
}

void Diary_pop::fillEntries()
{
    Pro& pro = *main->pro;
    for (int i = 1; i <= STORY_ENTRIES; ++i) {
        MovieClip* e = m_story[i - 1];
        int state = savedata->getMainStoryClearFlg(i);
        e->child<TextField>("title_txt")->setText(state > 0 ? pro.mainStoryTitleMasta.getMainStoryTitle(i) : std::string());
        paint(e, state > 0);
        e->child("newMark")->setVisible(state == 1);
        // Entries 12 to 14 are not asked for a thumbnail.
        if (i <= THUMB_STORIES)
            e->child<MovieClip>("_thumb")->gotoAndStop(i);
    }
    for (int order = 1; order <= ORDER_GROUPS * ORDERS_PER_GROUP; ++order) {
        auto* e = static_cast<MovieClip*>(orderEntry(order));
        int state = savedata->getOrderClearList(order);
        const OrderData* data = pro.getOrder(order);
        // An order without a record counts as unseen here, which also keeps data from being read
        // when it is null.
        bool seen = state > 0 && data;
        e->child<TextField>("title_txt")->setText(seen ? data->getTitle() : std::string());
        e->child<TextField>("time_txt")->setText(seen ? data->getTimeString() : std::string());
        e->child<MovieClip>("candleMC")->gotoAndStop(seen ? "onFrame" : "offFrame");
        paint(e, seen);
        e->child("newMark")->setVisible(state == 1);
    }
}

void Diary_pop::makeScroller()
{
    if (m_scroll)
        m_scroll->_remove();
    // Goes home before the new scroller is built on the container; otherwise the page would open
    // where the last drag left it.
    _container->setY(m_containerHomeY);
    _container->setMask(Ref<DisplayObject>(_masker));
    m_scroll = std::make_unique<MyScroll>(_container, main->myClickManager.get());
    m_scroll->toUseDepthMeter(_sign, depthArea, depth_ue, depth_shita);
    m_scroll->_start();
}

// Finds the entry by comparing pointers. An object that is neither a story nor an order gives kind
// NONE, which onRelease ignores. Position and time stay 0 for onPress to fill in.
Diary_pop::Press Diary_pop::identify(const DisplayObject* entry) const
{
    Press p;
    for (int i = 1; i <= STORY_ENTRIES; ++i)
        if (m_story[i - 1] == entry)
            return {MAIN_STORY, i, 0};
    for (int g = 1; g <= ORDER_GROUPS; ++g)
        for (int k = 1; k <= ORDERS_PER_GROUP; ++k)
            if (m_orders[g - 1][k - 1] == entry)
                return {ORDER_STORY, g, k};
    return p;
}

void Diary_pop::onPress(DisplayObject* entry)
{
    Stage* s = stage();
    m_press = identify(entry);
    m_press.x = s ? s->mouseX() : 0;
    m_press.y = s ? s->mouseY() : 0;
    m_press.ms = plat::clock().sinceStartMs();
}

void Diary_pop::onRelease(DisplayObject* entry)
{
    Stage* s = stage();
    if (!s || m_press.kind == NONE)
        return;
    Press r = identify(entry);
    int kind = r.kind, key = r.key, sub = r.sub;
    Press p = m_press;
    // The press is used up before the checks, so a release that fails them cannot be paired with a
    // later one.
    m_press = Press{};
    if (kind != p.kind || key != p.key || sub != p.sub)
        return;
    // Both limits are inclusive: exactly 50 units and 150 ms is still a tap, while 10 units after
    // 160 ms is a drag.
    if (Utility::_absXY({p.x, p.y}, {s->mouseX(), s->mouseY()}) > TAP_DISTANCE || plat::clock().sinceStartMs() - p.ms > TAP_MS)
        return; // the drag list took it
    // Turns group and place back into the order number, the reverse of orderEntry: group 4, place
    // 2 gives 3 * 3 + 2 = 11.
    int n = kind == MAIN_STORY ? key : (key - 1) * ORDERS_PER_GROUP + sub;
    int state = kind == MAIN_STORY ? savedata->getMainStoryClearFlg(n) : savedata->getOrderClearList(n);
    if (state < 1) {
        main->soundMaster->playSE("deny");
        return;
    }
    main->soundMaster->playSE("putglass");
    // Only one of the two numbers is ever set, so the latest tap wins. A tap accepted while the
    // curtain is falling changes the choice without restarting the count.
    if (kind == MAIN_STORY) {
        tapMainStoryFlg = n;
        tapOrderFlg = 0;
    } else {
        tapOrderFlg = n;
        tapMainStoryFlg = 0;
    }
}

void Diary_pop::resetCurtain()
{
    fadeoutMC->setAlpha(0);
    fadeoutMC->setVisible(false);
    standbyFlg = 0;
    m_curtainSteps = 0;
}

Story_pop* Diary_pop::player(int kind) const { return kind == MAIN_STORY ? story_pop : order_pop; }

// Clearing endFlg makes the notebook music restart once per finished replay and not on every step
// after it.
bool Diary_pop::stepPlayer(int kind)
{
    Story_pop* p = player(kind);
    p->play_loop();
    if (p->startFlg == 1)
        return true;
    if (p->endFlg == 1) {
        p->endFlg = 0;
        main->soundMaster->playBGM("notebgm");
    }
    return false;
}

void Diary_pop::play_loop()
{
    if (startFlg == 0)
        return;
    Base_pop::play_loop();
    busy = false;
    // An open player ends the step here, so closing, the curtain and the drag list all wait until
    // the replay is over.
    for (int kind : {MAIN_STORY, ORDER_STORY})
        if (stepPlayer(kind)) {
            busy = true;
            return;
        }
    if (closeFlg == 1) {
        closeFlg = 0;
        _stop();
        return;
    }
    // Tested before the curtain is counted, so the replay starts one step after the curtain is
    // fully down: step 18 sets standbyFlg and step 19 opens the player.
    if ((tapMainStoryFlg != 0 || tapOrderFlg != 0) && standbyFlg == 1) {
        int kind = tapMainStoryFlg != 0 ? MAIN_STORY : ORDER_STORY;
        // A replay shows the skip button: the story has been seen.
        player(kind)->_start(kind == MAIN_STORY ? tapMainStoryFlg : tapOrderFlg, true);
        tapMainStoryFlg = tapOrderFlg = 0;
        // The curtain lifts only after the player has been started, so the bare page does not show
        // in between.
        resetCurtain();
        busy = true;
        return;
    }
    if ((tapMainStoryFlg != 0 || tapOrderFlg != 0) && standbyFlg == 0) {
        // Counted in whole steps: the curtain is down after exactly CURTAIN_STEPS of them.
        fadeoutMC->setVisible(true);
        ++m_curtainSteps;
        // After 9 of the 18 steps the curtain is at 0.5. The last step sets exactly 1.0.
        fadeoutMC->setAlpha(m_curtainSteps >= CURTAIN_STEPS ? 1.0 : static_cast<double>(m_curtainSteps) / CURTAIN_STEPS);
        if (m_curtainSteps >= CURTAIN_STEPS)
            standbyFlg = 1;
        // There is no return here, so the drag list keeps moving while the curtain falls.
        busy = true;
    }
    if (m_scroll)
        m_scroll->play_loop();
}

void Diary_pop::_stop()
{
    to_stop();
    if (main)
        main->myClickManager->removeEventListener(close_btn);
    if (m_scroll)
        m_scroll->_stop();
    if (!savedata)
        return;
    bool changed = false;
    // Only a 1 becomes a 2; locked entries stay as they are. The save is written once after both
    // loops, and not at all when nothing was new.
    for (int i = 1; i <= STORY_ENTRIES; ++i)
        if (savedata->getMainStoryClearFlg(i) == 1) {
            savedata->setMainStoryClearFlg(i, 2);
            changed = true;
        }
    for (int order = 1; order <= ORDER_GROUPS * ORDERS_PER_GROUP; ++order)
        if (savedata->getOrderClearList(order) == 1) {
            savedata->setOrderClearList(order, 2);
            changed = true;
        }
    if (changed)
        savedata->_save("メインストーリーorオーダーストーリーの新マークを消した");
}

void Diary_pop::_remove()
{
    if (m_scroll) {
        m_scroll->_remove();
        // Once the pointer is empty, a later play_loop or _stop skips the scroller, and
        // makeScroller can build a new one.
        m_scroll.reset();
    }
    if (main)
        main->myClickManager->removeEventListener(close_btn);
    story_pop->_remove();
    order_pop->_remove();
    Base_pop::_remove();
}
