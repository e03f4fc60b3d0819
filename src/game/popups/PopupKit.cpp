/*
 * Gives the pop-ups null-tolerant access to the services of the application object, so they can be
 * built and run before those services exist. The getters return borrowed pointers, and the sound
 * and tap helpers do nothing when their service is null.
 */
#include "game/popups/PopupKit.h"

#include "game/data/Pro.h"
#include "game/frame/Main.h"
#include "game/frame/MyClickManager.h"
#include "game/frame/SoundMaster.h"
#include "game/services/ads/AdManager.h"
#include "platform/symbols/SymbolLibrary.h"

namespace popkit {

Pro* pro()
{
    Main* m = Main::getInstance();
    return m ? m->pro.get() : nullptr;
}

MyClickManager* taps()
{
    Main* m = Main::getInstance();
    return m ? m->myClickManager.get() : nullptr;
}

SoundMaster* sound()
{
    Main* m = Main::getInstance();
    return m ? m->soundMaster.get() : nullptr;
}

plat::TweenManager* tweens()
{
    Main* m = Main::getInstance();
    return m ? &m->host().tweens : nullptr;
}

plat::SymbolLibrary* library()
{
    Main* m = Main::getInstance();
    // The cast gives null when the host's symbols are not a SymbolLibrary, so callers have to test
    // the result even when Main exists.
    return m ? dynamic_cast<plat::SymbolLibrary*>(m->host().symbols) : nullptr;
}

bool adsLive()
{
    Main* m = Main::getInstance();
    return m && m->adManager && m->adManager->sinsaCheck();
}

double halfDifferHeight()
{
    Pro* p = pro();
    return p ? p->displayDifferHeight / 2 : 0;
}

void playSE(const char* id)
{
    if (SoundMaster* s = sound())
        s->playSE(id);
}

void stopSE(const char* id)
{
    if (SoundMaster* s = sound())
        s->stopSE(id);
}

void tap(plat::DisplayObject* obj, std::function<void()> fn, bool darken)
{
    MyClickManager* t = taps();
    if (!t || !obj)
        return;
    t->addEventListener(obj, [fn = std::move(fn)](MyEvent&) { fn(); });
    if (!darken)
        t->setDownMeido(obj, 0);
}

void untap(plat::DisplayObject* obj)
{
    if (MyClickManager* t = taps(); t && obj)
        t->removeEventListener(obj);
}

// A clip of one frame needs no script because it already stands at its end.
void stopAtEnd(plat::MovieClip* c)
{
    // The script belongs to the clip itself, so it never outlives it.
    if (c && c->totalFrames() > 1)
        c->addFrameScript(c->totalFrames(), [c] { c->stop(); });
}

// The shift is relative to the current y, so call it once per object; a second call would move it
// down again.
void shiftDown(plat::DisplayObject* obj)
{
    if (obj)
        obj->setY(obj->y() + halfDifferHeight());
}

} // namespace popkit
