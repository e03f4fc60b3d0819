/*
 * Turns raw pointer events on registered objects into MyEvent taps, presses, moves and overs, and
 * tints an object while it is held down. Each object has one record with its handlers' ids, keys,
 * brightness values and press state. A pointer listener looks the record up, updates the press
 * state and tint, then dispatches a MyEvent from the pointer event's own target, which the stored
 * handler receives. Registration creates the record and hooks the pointer listeners once; removal
 * detaches both kinds and drops the record.
 */
#include "game/frame/MyClickManager.h"

#include "platform/display/Container.h"

#include <algorithm>

using namespace plat;

// The object is held weakly, so a record can outlast it and has to be checked with alive() before
// use. meido is the brightness while pressed, defMeido the one put back on release or roll-out. A
// listener id of 0 means that no such handler is set.
struct MyClickManager::MyClick {
    WeakRef<DisplayObject> obj;
    int key = 0;
    int key_sub = 0;
    int pressed = 0;
    double meido = 0;
    double defMeido = 0;
    bool downEvents = false;
    bool downOn = false, clickOn = false, moveOn = false, overOn = false;
    ListenerId downId = 0, clickId = 0, moveId = 0, overId = 0;
    std::vector<ListenerId> pointerIds; // press, release, roll-out (and move)
    bool listensPress = false, listensMove = false, listensOver = false;
};

MyClickManager::MyClickManager(double meido) : commonDownMeido(meido) {}

// Records hold listeners that capture this; they go with the manager.
MyClickManager::~MyClickManager()
{
    for (auto& r : myClickArr)
        detach(*r);
}

MyClickManager::MyClick* MyClickManager::find(const DisplayObject* obj) const
{
    // The alive() test also keeps a null argument from matching a record whose object is gone;
    // callers rely on this when a weak handle or a cast gives null.
    for (auto& r : myClickArr)
        if (r->obj.alive() && r->obj.get() == obj)
            return r.get();
    return nullptr;
}

std::vector<DisplayObject*> MyClickManager::registeredObjects() const
{
    std::vector<DisplayObject*> out;
    for (auto& r : myClickArr)
        if (r->obj.alive())
            out.push_back(r->obj.get());
    return out;
}

void MyClickManager::purgeDead()
{
    myClickArr.erase(std::remove_if(myClickArr.begin(), myClickArr.end(), [](auto& r) { return !r->obj.alive(); }),
                     myClickArr.end());
}

// Finds or creates, so an object never gets two records. Dead records are cleared only when a new
// one is added. The returned reference survives growth of the vector, because the records sit
// behind unique_ptr, but not the removal of its own record.
MyClickManager::MyClick& MyClickManager::record(DisplayObject* obj)
{
    if (auto* r = find(obj))
        return *r;
    purgeDead();
    auto r = std::make_unique<MyClick>();
    r->obj = WeakRef<DisplayObject>(obj);
    myClickArr.push_back(std::move(r));
    return *myClickArr.back();
}

static void sendFrom(Event& pointer, const char* type)
{
    auto& me = static_cast<MouseEvent&>(pointer);
    auto* origin = dynamic_cast<DisplayObject*>(pointer.target());
    if (!origin) return;
    // The target may be a child of the registered object, so the coordinates sent are local to
    // that target.
    Point local = origin->globalToLocal({me.stageX(), me.stageY()});
    MyEvent ev(type, local.x, local.y);
    origin->dispatchEvent(ev);
}

// The pointer listeners capture the record through a weak handle on its object
// and look the record up again on every event: a handler may unregister it.
void MyClickManager::listenPointer(MyClick& r, bool withMove)
{
    DisplayObject* obj = r.obj.get();
    WeakRef<DisplayObject> weak = r.obj;
    // The listens flags keep a repeated registration from hooking the same pointer event twice,
    // which would send each tap twice.
    if (!r.listensPress) {
        r.listensPress = true;
        r.pointerIds.push_back(obj->addEventListener(EventType::MOUSE_DOWN, [this, weak](Event& e) {
            MyClick* rec = find(weak.get());
            if (!rec) return;
            rec->pressed = 1;
            applyMeido(weak.get(), rec->meido);
            if (rec->downEvents && rec->downOn)
                sendFrom(e, MyEvent::MY_DOWN);
        }));
        r.pointerIds.push_back(obj->addEventListener(EventType::MOUSE_UP, [this, weak](Event& e) {
            MyClick* rec = find(weak.get());
            // A release counts only after a press on this object that has not rolled out: press,
            // slide off, slide back and release sends no click.
            if (!rec || !rec->pressed) return;
            rec->pressed = 0;
            if (!rec->downOn && !rec->clickOn) return;
            applyMeido(weak.get(), rec->defMeido);
            // The click goes out last, after the press state and tint are settled, because its
            // handler may unregister the object and so destroy rec.
            if (rec->clickOn)
                sendFrom(e, MyEvent::MY_CLICK);
        }));
        r.pointerIds.push_back(obj->addEventListener(EventType::ROLL_OUT, [this, weak](Event&) {
            MyClick* rec = find(weak.get());
            if (!rec || !rec->pressed) return;
            rec->pressed = 0;
            if (rec->downOn || rec->clickOn)
                applyMeido(weak.get(), rec->defMeido);
        }));
    }
    // Move events are hooked only on request. The press listeners above are needed as well, since
    // moves are passed on only while pressed is set.
    if (withMove && !r.listensMove) {
        r.listensMove = true;
        r.pointerIds.push_back(obj->addEventListener(EventType::MOUSE_MOVE, [this, weak](Event& e) {
            MyClick* rec = find(weak.get());
            if (rec && rec->pressed && rec->moveOn)
                sendFrom(e, MyEvent::MY_MOVE);
        }));
    }
}

// Keeps one handler per event type and object: the former one is removed before the new one is
// added. The cast lets only real MyEvent objects through to the handler.
static ListenerId replaceHandler(DisplayObject* obj, ListenerId old, const char* type, MyHandler h)
{
    if (old) obj->removeEventListener(old);
    return obj->addEventListener(type, [h = std::move(h)](Event& e) {
        if (auto* me = dynamic_cast<MyEvent*>(&e)) h(*me);
    });
}

void MyClickManager::addEventListener(DisplayObject* obj, MyHandler click)
{
    MyClick& r = record(obj);
    r.clickId = replaceHandler(obj, r.clickId, MyEvent::MY_CLICK, std::move(click));
    r.clickOn = true;
    // A click-only registration replaces an earlier down/up one, so its down handler has to go.
    if (r.downId) { obj->removeEventListener(r.downId); r.downId = 0; }
    r.downOn = false;
    r.downEvents = false;
    // Registering resets the pressed brightness to the common value. With a common value of -0.3,
    // an earlier setDownMeido(obj, -0.1) is lost, so call setDownMeido() after registering.
    r.meido = commonDownMeido;
    listenPointer(r, false);
}

void MyClickManager::addEventListenerDownUp(DisplayObject* obj, MyHandler down, MyHandler click)
{
    MyClick& r = record(obj);
    r.downId = replaceHandler(obj, r.downId, MyEvent::MY_DOWN, std::move(down));
    r.clickId = replaceHandler(obj, r.clickId, MyEvent::MY_CLICK, std::move(click));
    r.downOn = r.clickOn = true;
    r.downEvents = true;
    r.meido = commonDownMeido;
    listenPointer(r, false);
}

void MyClickManager::addEventListenerMove(DisplayObject* obj, MyHandler move)
{
    MyClick& r = record(obj);
    r.moveId = replaceHandler(obj, r.moveId, MyEvent::MY_MOVE, std::move(move));
    r.moveOn = true;
    listenPointer(r, true);
}

// Needs no press: the event is sent on roll-over whether or not the pointer is down.
void MyClickManager::addEventListenerOver(DisplayObject* obj, MyHandler over)
{
    MyClick& r = record(obj);
    r.overId = replaceHandler(obj, r.overId, MyEvent::MY_OVER, std::move(over));
    r.overOn = true;
    if (!r.listensOver) {
        r.listensOver = true;
        WeakRef<DisplayObject> weak = r.obj;
        r.pointerIds.push_back(obj->addEventListener(EventType::ROLL_OVER, [this, weak](Event& e) {
            MyClick* rec = find(weak.get());
            if (rec && rec->overOn)
                sendFrom(e, MyEvent::MY_OVER);
        }));
    }
}

// Clears neither the ids nor the listens flags, so the caller must discard the record afterwards;
// reused, it would skip hooking its pointer listeners.
void MyClickManager::detach(MyClick& r)
{
    DisplayObject* obj = r.obj.get();
    if (!obj) return;
    for (ListenerId id : {r.downId, r.clickId, r.moveId, r.overId})
        if (id) obj->removeEventListener(id);
    for (ListenerId id : r.pointerIds)
        obj->removeEventListener(id);
}

void MyClickManager::removeEventListener(DisplayObject* obj)
{
    auto it = std::find_if(myClickArr.begin(), myClickArr.end(), [&](auto& r) { return r->obj.alive() && r->obj.get() == obj; });
    if (it == myClickArr.end()) return;
    detach(**it);
    myClickArr.erase(it);
}

// Drops the records of everything below the scene. The walk starts at the parent, so a record of
// the scene object itself stays. Membership is read from the current display tree: call this while
// the children are still attached, or their records are kept.
void MyClickManager::removeEventListenerAll(const DisplayObject* scene)
{
    std::vector<std::unique_ptr<MyClick>> keep;
    for (auto& r : myClickArr) {
        DisplayObject* obj = r->obj.get();
        bool inside = false;
        for (DisplayObject* p = obj ? obj->parent() : nullptr; p; p = p->parent())
            if (p == scene) { inside = true; break; }
        if (!obj) continue; // dead: drop silently
        if (inside) detach(*r);
        else keep.push_back(std::move(r));
    }
    myClickArr = std::move(keep);
}

// Creates the record if needed, so keys may be set before any handler. Registering again leaves
// them alone, while removing the object's listeners discards them.
void MyClickManager::setKey(DisplayObject* obj, int key) { record(obj).key = key; }
void MyClickManager::setKeySUB(DisplayObject* obj, int key) { record(obj).key_sub = key; }

int MyClickManager::getKey(const Event& e) const
{
    // Only the exact target is looked up, not its parents. The result 0 means either no record or
    // a key that was never set.
    auto* r = find(dynamic_cast<DisplayObject*>(e.target()));
    return r ? r->key : 0;
}

int MyClickManager::getKeySUB(const Event& e) const
{
    auto* r = find(dynamic_cast<DisplayObject*>(e.target()));
    return r ? r->key_sub : 0;
}

void MyClickManager::setDownMeido(DisplayObject* obj, double meido)
{
    // Unlike setKey(), this ignores an object without a record, so the object must be registered
    // first.
    if (auto* r = find(obj)) r->meido = meido;
}

void MyClickManager::setDefaultMeido(DisplayObject* obj, double meido)
{
    if (auto* r = find(obj)) {
        r->defMeido = meido;
        // Shown at once, not just after the next release.
        applyMeido(obj, meido);
    }
}

void MyClickManager::applyMeido(DisplayObject* obj, double l)
{
    // An object at alpha 0 keeps its colour transform untouched, so pressing or releasing it
    // changes nothing on screen.
    if (!obj || obj->alpha() == 0) return;
    obj->setColorTransform(ColorTransform::brightness(l));
}

bool MyClickManager::isRegistered(const DisplayObject* obj) const { return find(obj) != nullptr; }

size_t MyClickManager::recordCount() const
{
    size_t n = 0;
    // Dead records may linger until the next purge, so they are left out: three records with one
    // object gone count as 2.
    for (auto& r : myClickArr)
        if (r->obj.alive()) ++n;
    return n;
}
