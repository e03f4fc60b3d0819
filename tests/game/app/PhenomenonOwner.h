#pragma once
// A small scene that asks for phenomena as the well, map and location scenes
// do: it starts the shared player, keeps the log rule of a starting scene,
// steps the player first in its loop and passes suspension on. Its picture
// has marks at known places, so a capture of it can be checked.
#include "GameRun.h"

#include "game/data/Savedata.h"
#include "game/phenomena/Except_pop.h"
#include "game/phenomena/KaikiLogState.h"
#include "platform/display/Container.h"
#include "platform/display/Graphics.h"

#include <gtest/gtest.h>

class PhenomenonOwner : public SceneBase {
public:
    PhenomenonOwner()
    {
        setName("GameScene");
        auto g = plat::Shape::create();
        g->graphics().beginFill(0x203040);
        g->graphics().drawRect(-100, -100, 840, 1160);
        g->graphics().beginFill(0xff0000); // top-left corner of the work area
        g->graphics().drawRect(-100, -100, 20, 20);
        g->graphics().beginFill(0x00ff00); // the stage's origin
        g->graphics().drawRect(0, 0, 20, 20);
        addChild(g);
    }

    void _start() override
    {
        addEventListener(plat::EventType::ENTER_FRAME, [this](plat::Event&) { play_loop(); });
    }
    void _remove() override { removeEventListeners(plat::EventType::ENTER_FRAME); }
    void _delete() override { Main::getInstance()->releaseSharedPops(this); }
    void _chudan() override
    {
        if (Except_pop* p = player(); p && p->myUser.is(this))
            p->_chudan();
    }
    void _active() override
    {
        if (Except_pop* p = player(); p && p->myUser.is(this))
            p->_active();
    }

    /** Starts phenomenon n as a starting scene does (the log 0 becomes 1 and is saved). */
    void callExcept(int n)
    {
        Except_pop& p = Except_pop::shared();
        p.myUser = plat::WeakRef<plat::DisplayObject>(this);
        p._start(n);
        Savedata& s = *Main::getInstance()->savedata;
        if (s.getKaikiLog(n) == KaikiLogState::KAIKI_LOG_NONE) {
            s.setKaikiLog(n, KaikiLogState::KAIKI_LOG_HASSEI);
            s._save("GameScene::怪奇現象の発生ログをセーブ");
        }
    }
    void callResult(int n)
    {
        Except_pop& p = Except_pop::shared();
        p.myUser = plat::WeakRef<plat::DisplayObject>(this);
        p._callResult(n);
    }

    /** Frames in which the scene did its own work (the player was not busy). */
    int freeFrames = 0;
    /** endFlg reports read (and set back to 0). */
    int ends = 0;

private:
    static Except_pop* player()
    {
        Main* m = Main::getInstance();
        return m ? dynamic_cast<Except_pop*>(m->callException_pop()) : nullptr;
    }
    void play_loop()
    {
        Except_pop& p = Except_pop::shared();
        if (p.myUser.is(this)) {
            p.play_loop();
            if (p.endFlg == 1) {
                p.endFlg = 0;
                ++ends;
            }
            if (p.busy)
                return;
        }
        ++freeFrames;
    }
};

/** The whole game with the owner scene started in place of the well. */
struct AtOwner {
    GameRun g;
    PhenomenonOwner* owner = nullptr;
    explicit AtOwner(GameRunOptions o = {}) : g(std::move(o))
    {
        g.scenes().registScence("GameScene", [] { return plat::Ref<plat::DisplayObject>(plat::adopt(new PhenomenonOwner())); });
        EXPECT_TRUE(g.runUntil([&] { return g.started("StartScene"); }));
        g.scenes().toScene("GameScene");
        EXPECT_TRUE(g.finishChange());
        owner = dynamic_cast<PhenomenonOwner*>(g.scenes().currentScene());
    }
    Except_pop& player() { return Except_pop::shared(); }
    Savedata& save() { return *g.main().savedata; }
};
