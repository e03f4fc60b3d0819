#pragma once
// The whole game opened at the notebook (the well, map and location scenes
// stand in as logging scenes), with helpers to tap objects where a player
// would and to read the save state.
#include "GameRun.h"

#include "game/data/Pro.h"
#include "game/data/Savedata.h"
#include "game/scenes/NoteScene.h"
#include "platform/display/Stage.h"
#include "platform/sound/FakeAudioBackend.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

struct AtNotebook {
    GameRun g;
    std::vector<std::string> log;
    NoteScene* note = nullptr;

    explicit AtNotebook(GameRunOptions o = {}) : g(std::move(o))
    {
        for (const char* s : {"GameScene", "MapScene", "LocationScene"})
            g.registerLogScene(s, &log);
        EXPECT_TRUE(g.runUntil([&] { return g.started("TitleScene"); }, 200));
        EXPECT_TRUE(g.finishChange());
        enter();
    }
    /** Changes to a new notebook and waits until it runs. */
    void enter()
    {
        g.scenes().toScene("NoteScene");
        EXPECT_TRUE(g.finishChange());
        note = dynamic_cast<NoteScene*>(g.scenes().currentScene());
        EXPECT_NE(note, nullptr);
        g.frames(1);
        g.host().audio().clearEvents();
    }
    Savedata& save() const { return *g.main().savedata; }
    Pro& pro() const { return *g.main().pro; }
    plat::Point centre(const plat::DisplayObject* o)
    {
        plat::Rect b = o->getBounds(&g.host().stage());
        return {b.x + b.width / 2, b.y + b.height / 2};
    }
    /** Taps the object's centre and runs the frame that takes the tap. */
    void tap(const plat::DisplayObject* o)
    {
        plat::Point c = centre(o);
        g.host().tap(c.x, c.y);
        g.frames(1);
    }
    int plays(const char* sound) { return g.host().audio().playCount(sound); }
};
