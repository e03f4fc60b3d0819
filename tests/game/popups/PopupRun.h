#pragma once
// The whole game in the headless host with a test owner on top of the
// scenes: the owner steps the pop-ups it holds once a frame, as a scene's
// loop does, and taps reach them by instance path through the host's real
// pointer routing. A few scripts are replaced by short ones whose timing the
// tests can count (the other content is the shipped one).
#include "game/app/GameRun.h"

#include "game/data/Savedata.h"
#include "game/frame/Base_pop.h"
#include "game/frame/SoundMaster.h"
#include "platform/sound/FakeAudioBackend.h"

#include <functional>
#include <string>
#include <vector>

namespace plat {
class TextField;
}

class PopupRun {
public:
    /** The owner's instance name under the application object ("root"). */
    static constexpr const char* OWNER = "testOwner";

    PopupRun();

    GameRun& game() { return g; }
    Main& main() { return g.main(); }
    Savedata& save() { return *g.main().savedata; }
    plat::FakeAudioBackend& audio() { return g.host().audio(); }
    MySound* se(const std::string& id) { return g.main().soundMaster->manager().findSE(id); }
    bool sePlaying(const std::string& id) { return se(id) && se(id)->playFlg() == 1; }
    const std::string& music() { return g.main().soundMaster->manager().nowBGM(); }

    /** Makes a pop-up of the library symbol under the owner, named name, and steps it every frame. */
    template <class T> T* add(const std::string& symbol, const std::string& name)
    {
        T* pop = dynamic_cast<T*>(place(symbol, name));
        if (pop)
            m_stepped.push_back(pop);
        return pop;
    }
    /** Steps a pop-up made elsewhere (a shared one of the application object) too. */
    void step(Base_pop* pop) { m_stepped.push_back(pop); }
    /** Replaces the stepping of the pop-ups by a loop of the test's own (a scene's priority order). */
    void setLoop(std::function<void()> loop) { m_loop = std::move(loop); }

    /** A tap at the centre of the object at path (under the owner), delivered in the next frame, which runs. */
    void tap(const std::string& path);
    void frames(int n) { g.frames(n); }
    /** Frames until pred holds; the number of frames run, or -1 after max. */
    int runUntil(const std::function<bool()>& pred, int max = 600);

    plat::DisplayObject* find(const std::string& path) const;
    std::string textAt(const std::string& path) const;

private:
    plat::DisplayObject* place(const std::string& symbol, const std::string& name);

    GameRun g;
    plat::Ref<plat::MovieClip> m_owner;
    std::vector<Base_pop*> m_stepped;
    std::function<void()> m_loop;
};
