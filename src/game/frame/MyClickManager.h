#pragma once
// The tap layer. Game code never listens to raw pointer events on its buttons:
// it registers objects here and receives "MY_CLICK", "MY_DOWN", "MY_MOVE" and
// "MY_OVER". A registered button darkens while pressed; a press that leaves the
// object is cancelled. Records hold their objects weakly, so a button that dies
// without being unregistered is simply skipped.
#include "platform/display/DisplayObject.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

/** An event of the tap layer; carries the pointer's local position of the pointer event that caused it. */
class MyEvent : public plat::Event {
public:
    static constexpr const char* MY_CLICK = "MY_CLICK";
    static constexpr const char* MY_DOWN = "MY_DOWN";
    static constexpr const char* MY_MOVE = "MY_MOVE";
    static constexpr const char* MY_OVER = "MY_OVER";

    MyEvent(const std::string& type, double localX, double localY) : Event(type, true), localX(localX), localY(localY) {}
    double localX, localY;
};

using MyHandler = std::function<void(MyEvent&)>;

class MyClickManager {
public:
    explicit MyClickManager(double commonDownMeido = -0.3);
    ~MyClickManager();

    /** Click handler; switches the down kind off. Press brightness becomes commonDownMeido. */
    void addEventListener(plat::DisplayObject* obj, MyHandler click);
    /** Down and click handlers; "MY_DOWN" is sent on press. */
    void addEventListenerDownUp(plat::DisplayObject* obj, MyHandler down, MyHandler click);
    void addEventListenerMove(plat::DisplayObject* obj, MyHandler move);
    void addEventListenerOver(plat::DisplayObject* obj, MyHandler over);

    /** Detaches every handler and pointer listener of the object's record; nothing when not registered. */
    void removeEventListener(plat::DisplayObject* obj);
    /** Drops every record whose object has the scene among its ancestors. */
    void removeEventListenerAll(const plat::DisplayObject* scene);

    void setKey(plat::DisplayObject* obj, int key);
    void setKeySUB(plat::DisplayObject* obj, int key);
    /** The key of the record whose object is the event's target; 0 when the target is not registered. */
    int getKey(const plat::Event& e) const;
    int getKeySUB(const plat::Event& e) const;

    void setDownMeido(plat::DisplayObject* obj, double meido);
    void setDefaultMeido(plat::DisplayObject* obj, double meido);

    /** Brightness as the layer applies it: nothing on an object at alpha 0. */
    static void applyMeido(plat::DisplayObject* obj, double l);

    bool isRegistered(const plat::DisplayObject* obj) const;
    /** The live registered objects, in registration order (test drivers look for what can be tapped). */
    std::vector<plat::DisplayObject*> registeredObjects() const;
    size_t recordCount() const;

    double commonDownMeido;

private:
    struct MyClick;
    MyClick& record(plat::DisplayObject* obj);
    MyClick* find(const plat::DisplayObject* obj) const;
    void listenPointer(MyClick& r, bool withMove);
    void detach(MyClick& r);
    void purgeDead();

    std::vector<std::unique_ptr<MyClick>> myClickArr;
};
