#pragma once
// A visit to a location in the whole game: the map (a logging stand-in until
// the map scene is built) holds under the location scene, an order may be
// open, and helpers tap the field as a player would.
#include "GameRun.h"

#include "game/data/Pro.h"
#include "game/data/Savedata.h"
#include "game/field/ItemObject.h"
#include "game/field/stages/CycleStage.h"
#include "game/popups/Dokuhaku_pop.h"
#include "game/scenes/LocationScene.h"
#include "platform/display/InputRouter.h"
#include "platform/display/Stage.h"
#include "platform/sound/FakeAudioBackend.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <utility>

struct LocationRun {
    GameRun g;
    std::vector<std::string> log;

    /** Stands at the map (options: e.g. a portal that makes ads live). */
    explicit LocationRun(GameRunOptions options = {}) : g(std::move(options))
    {
        g.registerLogScene("MapScene", &log);
        EXPECT_TRUE(g.runUntil([&] { return g.started("StartScene"); }));
        g.scenes().toScene("MapScene");
        EXPECT_TRUE(g.finishChange());
    }

    Savedata& save() { return *g.main().savedata; }
    Pro& pro() { return *g.main().pro; }

    /** Opens an order as the well does (the stock stays as it is). */
    void openOrder(int order) { save().setOrderNo(order); }

    /** False: every material counts as seen before, so no first-find card covers the field. */
    bool findCards = false;
    /** False: the villager notice counts as read, so it never covers the field when a silhouette shows. */
    bool villagerNotice = false;

    /** Enters location n over the held map and waits until its curtain has gone. */
    void enter(int n)
    {
        if (!findCards)
            for (int m = 1; m <= pro().SOZAI_NUMS; ++m)
                save().setNewItemViewLogs(m, 1);
        if (!villagerNotice)
            g.main().so->set("murabito_notifyFlg", 1);
        g.main().selectLocateNo = n;
        g.scenes().addScene("LocationScene");
        ASSERT_TRUE(g.finishChange());
        ASSERT_NE(scene(), nullptr);
    }

    LocationScene* scene() const { return dynamic_cast<LocationScene*>(g.scenes().currentScene()); }
    CycleStage* stage() const { return scene()->cycleStage(); }

    /** Switches the light on and waits until the darkness has faded. */
    void lightUp()
    {
        if (scene()->lightFlg == 0)
            tapAt(scene()->findChild("flashLight"));
        ASSERT_TRUE(g.runUntil([&] { return scene()->lightReady(); }, 60));
    }

    plat::Point stagePoint(plat::DisplayObject* o) const { return o->localToGlobal({0, 0}); }
    /** A tap at the object's origin (its bounds may reach beyond what takes the touch). */
    void tapAt(plat::DisplayObject* o, double dy = 0)
    {
        plat::Point p = stagePoint(o);
        g.host().tap(p.x, p.y + dy);
    }

    /** A tap on field object slot i, on a point of its drawing that takes the touch. */
    void tapObject(int i)
    {
        plat::DisplayObject* o = stage()->fieldObject(i);
        plat::Rect b = o->getBounds(nullptr);
        plat::Point c = stagePoint(o);
        auto& input = g.host().stage().input();
        for (double dy = 0; dy <= b.height / 2; dy += 4)
            for (double dx = 0; dx <= b.width / 2; dx += 4)
                for (plat::Point p : {plat::Point{c.x + dx, c.y - dy}, plat::Point{c.x - dx, c.y + dy}})
                    if (input.hitTarget(p.x, p.y) == o) {
                        g.host().tap(p.x, p.y);
                        g.frames(1);
                        return;
                    }
        ADD_FAILURE() << "no point of " << o->name() << " takes a touch";
    }

    /** Steps until slot i's tap cycle is idle again (or max frames). */
    bool idle(int i, int max = 200) { return g.runUntil([&] { return stage()->tapState(i) == 0; }, max); }

    /** Steps until every item has landed. */
    bool landed(int max = 100)
    {
        return g.runUntil([&] {
            for (auto& it : stage()->lyingItems())
                if (it->myTween.isPlaying())
                    return false;
            return true;
        }, max);
    }

    /** Taps the open monologue closed once it has come in, and waits for its fade. */
    bool closeMonologue()
    {
        auto* m = scene()->monologue();
        if (!m || m->startFlg != 1)
            return false;
        g.runUntil([&] { return scene()->monologue()->statsFlg == 2; }, 30);
        g.host().tap(320, 300);
        return g.runUntil([&] { return m->startFlg == 0; }, 30);
    }

    /** A screenshot for a person to look at, when WELL_SHOTS_DIR names a folder. */
    void shot(const std::string& name)
    {
        const char* dir = std::getenv("WELL_SHOTS_DIR");
        if (!dir)
            return;
        std::filesystem::create_directories(dir);
        g.host().core().writeScreenshot(std::filesystem::path(dir) / (name + ".png"));
    }

    int plays(const char* sound) { return g.host().audio().playCount(sound); }
};
