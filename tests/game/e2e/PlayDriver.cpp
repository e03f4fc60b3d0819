/*
 * Plays the game one decision at a time. step() waits out scene changes, lets a running phenomenon
 * take the turn, then hands over to the current scene's handler. Handlers are chains of early
 * returns, from what lies on top down to the scene's own controls, so the first match takes the
 * turn. The save sets the goal: the well gives and receives orders, the map leads to the first
 * missing material, and the location yields it. Frames go through run(), whose count also paces
 * some taps; m_last holds the latest action.
 */
#include "PlayDriver.h"
#include "StageQueries.h"

#include "game/data/Pro.h"
#include "game/data/LocationDataMasta.h"
#include "game/data/Savedata.h"
#include "game/field/ItemObject.h"
#include "game/field/stages/CycleStage.h"
#include "game/frame/Base_pop.h"
#include "game/frame/MyClickManager.h"
#include "game/phenomena/Except_pop.h"
#include "game/popups/Check_pop.h"
#include "game/popups/List_pop.h"
#include "game/popups/Order_Rect_pop.h"
#include "game/popups/PopupKit.h"
#include "game/popups/Qualified_pop.h"
#include "game/popups/Story_pop.h"
#include "game/popups/TalkBox_pop.h"
#include "game/popups/Talk_pop.h"
#include "game/popups/Wish_pop.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/LocationScene.h"
#include "game/scenes/SozaiMC.h"
#include "platform/display/InputRouter.h"
#include "platform/display/Stage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

using soak::pathOf;
using soak::shownOnStage;
using soak::within;

Savedata& PlayDriver::save() const { return *g.main().savedata; }
const Pro& PlayDriver::pro() const { return *g.main().pro; }

// Gives null both when nothing is at the path and when the object there is of another type, so
// callers need one test for either.
template <class T> T* PlayDriver::at(const std::string& path) const { return dynamic_cast<T*>(g.find(path)); }

void PlayDriver::run(int n)
{
    // Frames have to be run through here, not on the game directly, or m_frames falls behind and
    // the tap rhythms built on it shift.
    g.frames(n);
    m_frames += n;
}

void PlayDriver::tap(const std::string& path)
{
    m_last = "tap " + path;
    g.host().tap(path);
    run(1);
}

// Unlike tap(), this leaves m_last alone, so the caller can describe the action first.
void PlayDriver::tapAt(double x, double y)
{
    g.host().tap(x, y);
    run(1);
}

void PlayDriver::step()
{
    SceneController& sc = g.scenes();
    // While the curtain is still attached the change is not over, even if the controller no longer
    // reports one, and a tap could land on it.
    if (sc.isChanging() || !sc.isStarted() || sc.curtain()->parent()) {
        m_last = "wait for the scene change";
        run(1);
        return;
    }
    // This comes before the scene handlers because a phenomenon can run in front of whichever
    // scene is current.
    if (phenomenon())
        return;
    const std::string scene = sc.currentClass();
    if (scene == "TitleScene")
        onTitle();
    else if (auto* well = dynamic_cast<GameScene*>(sc.currentScene()))
        onWell(*well);
    else if (scene == "MapScene")
        onMap();
    else if (auto* loc = dynamic_cast<LocationScene*>(sc.currentScene()))
        onLocation(*loc);
    else if (!closeWhateverIsOpen({})) {
        m_last = "wait in " + scene;
        run(1);
    }
}

bool PlayDriver::phenomenon()
{
    Base_pop* pop = nullptr;
    // The loop does not stop at the first match: with several started phenomena the last child
    // wins, which is the one drawn on top.
    for (const auto& c : g.main().children())
        if (auto* p = dynamic_cast<Base_pop*>(c.get()); p && p->startFlg == 1 && p->visible() && p->name().find("Except") != std::string::npos)
            pop = p;
    if (!pop)
        return false;
    // The result card has a control of its own; a performance ends by a tap or by itself.
    plat::Stage& stage = g.host().stage();
    for (plat::DisplayObject* o : g.main().myClickManager->registeredObjects())
        if (shownOnStage(o, stage) && o->mouseEnabled() && within(o, pop)) {
            const std::string path = pathOf(o);
            tap(path);
            // Asked after the tap: if the control does not take touches at its point, the message
            // also names the object that does.
            if (!g.host().core().takesTaps(path)) {
                plat::Point c = g.host().core().pointOf(path, "driver");
                plat::DisplayObject* h = stage.input().hitTarget(c.x, c.y);
                m_last += " (the touch reaches " + (h ? pathOf(h) : std::string("nothing")) + ")";
            }
            run(3);
            return true;
        }
    // A phenomenon that waits at its place in the location: the figure there is touched.
    if (auto* loc = dynamic_cast<LocationScene*>(g.scenes().currentScene()); loc && loc->cycleStage()) {
        plat::MovieClip* clip = loc->cycleStage()->kaikiClip();
        plat::DisplayObject* figure = clip && clip->findChild("_in") ? clip->findChild("_in") : clip;
        // The window of 5 frames in every 40 spaces the touches out. At frame 80 the remainder is
        // 0, so the figure is touched and the turn ends at frame 85; remainder 5 then lets the
        // phenomenon play on.
        if (figure && shownOnStage(figure, stage) && m_frames % 40 < 5) {
            plat::Rect b = figure->getBounds(&stage);
            m_last = "touch the figure " + pathOf(figure);
            tapAt(b.x + b.width / 2, b.y + b.height / 2);
            run(4);
            return true;
        }
    }
    auto* player = dynamic_cast<Except_pop*>(pop);
    m_last = "watch phenomenon " + std::to_string(player ? player->playNo : 0) + " (" + pop->name() + ")";
    // Steps of 5 frames match the window of 5, so it is not jumped over: from frame 75 the count
    // reaches 80, the middle of the stage is tapped, and the next turn ends at 86, outside the
    // window.
    run(5);
    if (m_frames % 40 < 5)
        tapAt(320, 480);
    return true;
}

// Collects the visible, enabled click targets that are not part of the scene's permanent controls
// and taps one of them. True means the turn is used up, even if the tap closed nothing; the next
// turn looks again.
bool PlayDriver::closeWhateverIsOpen(const std::set<std::string>& sceneButtons)
{
    plat::Stage& stage = g.host().stage();
    plat::DisplayObject* scene = g.scenes().currentScene();
    std::vector<plat::DisplayObject*> found;
    for (plat::DisplayObject* o : g.main().myClickManager->registeredObjects()) {
        if (!shownOnStage(o, stage) || !o->mouseEnabled())
            continue;
        // The scene's own buttons and what lies in them are not something to close.
        const plat::DisplayObject* top = o;
        // Climbs to the ancestor that is a direct child of the scene, so a button deep inside
        // "mapMC" is judged by the name "mapMC". Something outside the scene ends at its topmost
        // ancestor instead.
        while (top->parent() && top->parent() != scene)
            top = top->parent();
        static const std::set<std::string> everyScene = {"listMC", "_bg", "setting_btn", "jisha_btn", "bag_btn", "note_btn", "wide_icon"};
        if (top->parent() == scene && (sceneButtons.count(top->name()) || everyScene.count(top->name())))
            continue;
        plat::Rect b = o->getBounds(&stage);
        // Controls without an area or parked beside the 640 wide stage are left out, or the driver
        // would keep tapping something the player cannot see.
        if (b.width <= 0 || b.height <= 0 || b.x + b.width <= 0 || b.x >= 640)
            continue;
        found.push_back(o);
    }
    if (found.empty())
        return false;
    // A close or skip control first; otherwise the latest one shown.
    auto named = std::find_if(found.begin(), found.end(), [](plat::DisplayObject* o) {
        const std::string& n = o->name();
        return n.find("close") != std::string::npos || n.find("skip") != std::string::npos;
    });
    plat::DisplayObject* o = named != found.end() ? *named : found.back();
    plat::Rect b = o->getBounds(&stage);
    m_last = "close " + pathOf(o);
    // The point is held inside the 640 by 960 stage. A control 60 wide at x -40 has its centre at
    // -10, so the tap goes to x 1, which still lies on its visible part.
    g.host().tap(std::clamp(b.x + b.width / 2, 1.0, 639.0), std::clamp(b.y + b.height / 2, 1.0, 959.0));
    run(4);
    return true;
}

void PlayDriver::onTitle()
{
    const std::string start = "root.TitleScene.titleMovie.start_btn._in";
    // Being shown is not enough, as something may lie over the button; in that case the other
    // branch closes it.
    if (shown(start) && g.host().core().takesTaps(start)) {
        run(20);
        tap(start);
        run(10);
    } else if (!closeWhateverIsOpen({"start_btn"})) {
        m_last = "wait on the title";
        run(2);
    }
}

// True means the story used this turn. False means it is absent or not started, which lets
// onWell() try one story after the other.
bool PlayDriver::readStory(const std::string& path)
{
    auto* s = at<Story_pop>(path);
    if (!s || s->startFlg != 1)
        return false;
    if (shown(path + ".skip_btn")) {
        tap(path + ".skip_btn");
        run(2);
    } else if (s->rowDone() && s->state() < 3) {
        // The tap waits for the row to be complete and the state to be below 3; otherwise a frame
        // passes so the story can go on.
        tap(path + ".fadeAlpha");
    } else {
        m_last = "read " + path;
        run(1);
    }
    return true;
}

void PlayDriver::onWell(GameScene& well)
{
    // Stories, the talk and the talk box come before the general closing, because they have to be
    // played through in their own way rather than dismissed by whichever control is found.
    if (readStory("root.GameScene.story_pop") || readStory("root.GameScene.order_story_pop"))
        return;
    if (auto* talk = at<Talk_pop>("root.GameScene.talk_pop"); talk && talk->startFlg == 1) {
        m_last = "listen to the talk, state " + std::to_string(talk->state());
        if (talk->state() == 3 && !talk->typewriter()->isStart())
            tap("root.GameScene.talk_pop");
        else
            run(1);
        return;
    }
    if (talkBox(well))
        return;
    // Names the well's own controls. Without this list closeWhateverIsOpen() would take the map
    // button for a leftover card and leave the well.
    static const std::set<std::string> buttons = {"map_btn", "note_btn", "bag_btn", "setting_btn", "jisha_btn",
                                                  "fukidashiMC", "omu_tap_area", "wide_icon", "kanbanMC", "listMC", "_bg", "_animation"};
    if (closeWhateverIsOpen(buttons))
        return;
    if (well.busy) {
        m_last = "wait at the well";
        run(1);
        return;
    }
    // Both having no order and having gathered everything for it lead to "fukidashiMC"; an order
    // still short of materials leads to the map.
    if (save().orderNo() == 0 || save().checkOrderQualified())
        tap("root.GameScene.fukidashiMC");
    else
        tap("root.GameScene.map_btn");
    run(2);
}

bool PlayDriver::talkBox(GameScene& well)
{
    // Windows inside the box are handled before the box itself: the wish choice, the list, the
    // confirmation and the delivery, and last the box's own line. Each branch ends the turn, so a
    // tap meant for the box does not go out while one of them is open.
    TalkBox_pop* box = well.talkBox();
    if (!box || box->startFlg != 1)
        return false;
    const std::string base = "root.GameScene.talk_box_pop";
    m_last = "talk box";
    if (auto* wish = at<Wish_pop>(base + ".wish_pop"); wish && wish->startFlg == 1) {
        Talk_pop* wishTalk = wish->talk();
        m_last = "wish choice";
        if (wishTalk && wishTalk->startFlg == 1) {
            if (wishTalk->state() == 3 && !wishTalk->typewriter()->isStart())
                tap(base + ".wish_pop.order_talk_pop.talkbox");
            else
                run(1);
            return true;
        }
        // The choices are not tapped until the dialog clip has reached its last frame.
        if (!popkit::atLastFrame(at<plat::MovieClip>(base + ".wish_pop._dialogs"))) {
            run(1);
            return true;
        }
        // The wish the player wants when it is offered, else the first open one.
        int choice = 0;
        // Counting down makes the lowest number win among equals, while a preferred wish is not
        // replaced by an ordinary one. With orders 7, 5 and 9 in places 3, 2 and 1 and 5
        // preferred, the choice goes from 3 to 2 and stays there; with none preferred it ends at
        // 1.
        for (int c = 3; c >= 1; --c)
            if (wish->isOpen(c) && wish->shownOrder(c) != 0 && (choice == 0 || m_preferred.count(wish->shownOrder(c)) ||
                                                               !m_preferred.count(wish->shownOrder(choice))))
                choice = m_preferred.count(wish->shownOrder(choice)) && !m_preferred.count(wish->shownOrder(c)) ? choice : c;
        if (choice == 0) {
            m_last = "no wish can be chosen";
            run(1);
            return true;
        }
        tap(base + ".wish_pop._dialogs.sentakushi" + std::to_string(choice) + "._in");
        run(2);
        return true;
    }
    if (auto* list = at<List_pop>(base + ".list_pop"); list && list->startFlg == 1) {
        // The order card opened from the list is closed before the list gets its tap; in other
        // steps a frame is run until one of them is ready.
        if (list->rect() && list->rect()->step() == 2)
            tap(base + ".list_pop.order_rect_pop.close_btn");
        else if (list->step() == 2)
            tap(base + ".list_pop");
        else
            run(1);
        return true;
    }
    if (box->checkPop()->startFlg == 1) {
        if (box->checkPop()->_step == 2)
            tap(base + ".check_pop._dialog._in.yes_btn");
        else
            run(1);
        return true;
    }
    if (box->qualifiedPop()->startFlg == 1) {
        deliver();
        return true;
    }
    // The box takes the tap once its line is written (its clip may rest short of the end).
    if (!box->isTyping() && (box->talkboxMC()->currentFrame() == box->talkboxMC()->totalFrames() || m_frames % 30 == 0))
        tap(base + ".talkbox");
    else
        run(1);
    return true;
}

// Drags one material per call and leaves the next to a later turn. The current scene must be the
// well with its talk box, which holds because talkBox() is the one caller.
void PlayDriver::deliver()
{
    Qualified_pop* q = g.scenes().currentScene() ? dynamic_cast<GameScene*>(g.scenes().currentScene())->talkBox()->qualifiedPop() : nullptr;
    for (int i = 1; i <= Qualified_pop::ICONS; ++i) {
        if (q->delivered(i) || !q->icon(i)->visible())
            continue;
        m_last = "drag material " + std::to_string(i) + " into the well";
        plat::Rect b = q->icon(i)->getBounds(&g.host().stage());
        plat::Point c{b.x + b.width / 2, b.y + b.height / 2};
        g.host().press(c.x, c.y);
        run(1);
        // The finger climbs 30 per frame so the game sees a drag and not a jump. From y 700 it
        // passes 670, 640, 610, 580 and 550, stops before 520 unless the material was taken
        // sooner, and is then let go at 500.
        for (double y = c.y - 30; y > 520 && !q->delivered(i); y -= 30) {
            g.host().move(c.x, y);
            run(1);
        }
        g.host().release(c.x, 500);
        run(1);
        return;
    }
    // With no icon left to drag, one frame still passes so that the game can move on.
    run(1);
}

int PlayDriver::areaOf(int material) const
{
    // Locations are tried in ascending order, so a material found in several comes from the lowest
    // one that is open.
    for (int n = 1; n <= 10; ++n)
        if (save().getAreaKaihouLogs(n) > 0 && pro().getLocateData(n).checkContainPopList(material))
            return n;
    return 0;
}

// 0 stands for no order as well as for a complete one; either way onMap() and onLocation() head
// back.
int PlayDriver::wantedMaterial() const
{
    const OrderData* o = save().orderNo() ? pro().getOrder(save().orderNo()) : nullptr;
    if (!o)
        return 0;
    // Materials of an order count from 1, and one is short while the stock is below the amount: 2
    // in stock of 3 needed returns it, 3 of 3 moves on to the next.
    for (int s = 1; s <= o->getShuruiNum(); ++s)
        if (save().getSozaiStock(o->getSozaiIndex(s)) < o->getSozaiKosuu(s))
            return o->getSozaiIndex(s);
    return 0;
}

void PlayDriver::onMap()
{
    if (closeWhateverIsOpen({"back_btn", "mapMC", "setting_btn", "jisha_btn", "note_btn", "bag_btn"}))
        return;
    int m = wantedMaterial();
    if (m == 0) {
        tap("root.MapScene.back_btn");
        run(2);
        return;
    }
    int area = areaOf(m);
    const std::string btn = "root.MapScene.mapMC.area_btn" + std::to_string(area);
    // Area 0 means no open location has the material. The turn then waits and records it, so a
    // stall can be explained from lastAction().
    if (area == 0 || !g.find(btn)) {
        m_last = "no open location holds material " + std::to_string(m);
        run(1);
        return;
    }
    // A location far from the middle is dragged towards it first: the map moves only up and down, and the
    // order list lies over its upper edge.
    plat::Rect b = g.find(btn)->getBounds(&g.host().stage());
    plat::Point c{b.x + b.width / 2, b.y + b.height / 2};
    plat::Point to{320, 420};
    // At most three drags are made in a row, since a location near the end of the map may not come
    // within 200 of the middle; after that it is tapped where it is.
    if (std::abs(c.y - to.y) > 200 && m_mapDrags < 3) {
        ++m_mapDrags;
        m_last = "drag the map towards " + btn;
        plat::Point from{320, 420};
        g.host().press(from.x, from.y);
        run(1);
        for (int k = 1; k <= 8; ++k) {
            // The finger moves by the distance the button lacks, in eight parts. A button at y 900
            // needs -480, so the finger goes from 420 to -60 in steps of 60.
            g.host().move(from.x, from.y + (to.y - c.y) * k / 8);
            run(1);
        }
        g.host().release(from.x, from.y + to.y - c.y);
        run(2);
        return;
    }
    // Reset before the tap, so the next visit to the map has its three drags again.
    m_mapDrags = 0;
    m_last = "tap " + btn;
    g.host().tap(c.x, c.y);
    run(3);
}

void PlayDriver::onLocation(LocationScene& loc)
{
    static const std::set<std::string> locationButtons = {"back_btn", "flashLight", "setting_btn", "jisha_btn", "bag_btn",
                                                          "sandClock", "listMC", "mustItemList", "myLocationMC"};
    CycleStage* stage = loc.cycleStage();
    if (stage) {
        // Items lying about are picked up as soon as they have landed.
        bool falling = false;
        // One item still in motion holds back the pick-up of all, because its position would
        // change between aiming and touching.
        for (auto& it : stage->lyingItems())
            falling = falling || it->myTween.isPlaying();
        if (!falling && !stage->lyingItems().empty()) {
            ItemObject* item = stage->lyingItems().front().get();
            plat::Point p = item->localToGlobal({0, 0});
            // A card left open over the field takes the touch: it is closed first.
            bool covered = !within(g.host().stage().input().hitTarget(p.x, p.y), item);
            if (covered && closeWhateverIsOpen(locationButtons))
                return;
            m_last = "pick up an item";
            tapAt(p.x, p.y);
            run(2);
            return;
        }
        if (falling) {
            run(1);
            return;
        }
    }
    if (closeWhateverIsOpen(locationButtons))
        return;
    int m = wantedMaterial();
    // Leaves when nothing is missing or the next missing material belongs to another location, so
    // an order spread over several is gathered one location after the other.
    if (m == 0 || !stage || areaOf(m) != stage->stageIndex()) {
        tap("root.LocationScene.back_btn");
        run(2);
        return;
    }
    if (loc.lightFlg == 0) {
        m_last = "switch the light on";
        plat::Point p = loc.findChild("flashLight")->localToGlobal({0, 0});
        tapAt(p.x, p.y);
        return;
    }
    // Switching the light on takes time, so the field is not hit until the light reports ready.
    if (!loc.lightReady()) {
        run(1);
        return;
    }
    // Materials are numbered through the locations in runs of SLOTS. At location 1 the slot is the
    // material number itself; at location 3 twice SLOTS is taken off.
    int slot = m - (stage->stageIndex() - 1) * LocationArea::SLOTS;
    if (stage->objectState(slot) != 1) {
        // Broken: the player comes back once it has grown back.
        m_last = "wait out the cooling of object " + std::to_string(slot);
        // The wall clock jumps past the remaining time with two seconds to spare: 30 seconds left
        // move it on by 32000 ms. Widening to 64 bits first keeps the multiplication from
        // overflowing.
        g.host().clock().setWallMs(g.host().clock().wallMs() + (int64_t(stage->remainingSeconds(slot)) + 2) * 1000);
        run(2);
        return;
    }
    // An earlier hit is still being worked through, so the next one waits.
    if (stage->tapState(slot) != 0) {
        run(1);
        return;
    }
    // Its middle first; a shape that does not take taps there is hit a little higher up the next time.
    plat::Rect b = stage->fieldObject(slot)->getBounds(&g.host().stage());
    // Successive hits cycle through three heights. For an object 80 high they lie 0, 20 and 40
    // above its middle, the last on its upper edge. The count runs on across objects, so a new one
    // may start at any of the three.
    double dy = (m_hits++ % 3) * b.height / 4;
    m_last = "hit field object " + std::to_string(slot) + " of location " + std::to_string(stage->stageIndex());
    // A stall names what takes the touch in the object's place.
    plat::DisplayObject* h = g.host().stage().input().hitTarget(b.x + b.width / 2, b.y + b.height / 2 - dy);
    if (!within(h, stage->fieldObject(slot)))
        m_last += " (the touch reaches " + (h ? pathOf(h) : std::string("nothing")) + ")";
    tapAt(b.x + b.width / 2, b.y + b.height / 2 - dy);
}
