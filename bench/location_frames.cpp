// The heaviest frames of a location visit, built by the real game from the
// real art in the headless host and reached as a player reaches them: the
// busy field (the darkness fading after the light went off and on, the fog at
// its last step, five items lying and the count balloon up over the order
// list) and the level rise (the background cross-fading under its notice,
// with the fog and the items). Each is reported as its ratio to one plain
// full-stage fill, timed in pairs (fill, frame, fill, frame, ...) so that the
// ratio holds on a noisy machine; plus the cost of one logic step of the
// cross-fading visit (the scene's frame handler with the stage, without
// drawing). Each fails when the visit is not in the state it names.
#include "FillRatio.h"
#include "HeadlessGame.h"
#include "SetUpCheck.h"

#include "game/data/LocationLvMasta.h"
#include "game/data/OrderData.h"
#include "game/data/Pro.h"
#include "game/data/Savedata.h"
#include "game/field/ItemObject.h"
#include "game/field/stages/CycleStage.h"
#include "game/scenes/LocationScene.h"
#include "platform/display/InputRouter.h"
#include "platform/display/Stage.h"
#include "platform/store/PersistentStore.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <utility>

namespace {

constexpr int kLocation = 1;
constexpr int kLying = 5;      // items lying in the frames measured, at least
constexpr int kBusySteps = 12; // logic steps timed: fewer than the cross-fade has left

struct Visit : HeadlessGame {
    LocationScene* scene = nullptr;

    Visit() : HeadlessGame("well-location-bench")
    {
        finishChange();
        enterOverTheMap();
    }
    CycleStage& field() { return *scene->cycleStage(); }

    /** An order naming a material of this location, so that its pick-up shows the balloon. */
    int orderWithAMaterialHere()
    {
        Pro& pro = *main->pro;
        for (int o = 1; o <= pro.ORDERS_NUM; ++o)
            if (const OrderData* d = pro.getOrder(o))
                for (int slot = 1; slot <= 3; ++slot)
                    if (d->checkContainOrderIndex((kLocation - 1) * 3 + slot) >= 1)
                        return o;
        throw std::runtime_error("no order names a material of location " + std::to_string(kLocation));
    }

    /** The map, then the location over it, as from the map's button; no card covers the field. */
    void enterOverTheMap()
    {
        scenes().toScene("MapScene");
        finishChange();
        Savedata& save = *main->savedata;
        save.setOrderNo(orderWithAMaterialHere());
        for (int m = 1; m <= main->pro->SOZAI_NUMS; ++m)
            save.setNewItemViewLogs(m, 1); // every material seen: no first-find card
        main->so->set("murabito_notifyFlg", 1); // the villager's notice read
        int toRise = main->pro->locationLvMasta.getMustExp(kLocation, 1) - save.getAreaHaveItemSUM(kLocation);
        int first = (kLocation - 1) * 3 + 1;
        save.setHaveItemLogs(first, save.getHaveItemLogs(first) + toRise - 2);
        main->selectLocateNo = kLocation;
        scenes().addScene("LocationScene");
        finishChange();
        scene = dynamic_cast<LocationScene*>(scenes().currentScene());
        if (!scene)
            throw std::runtime_error("the location scene did not start");
    }

    /** A tap on a point of field object `slot` that takes the touch, and frames until its tap cycle is idle. */
    bool tapObject(int slot)
    {
        plat::DisplayObject* o = field().fieldObject(slot);
        plat::Rect b = o->getBounds(nullptr);
        plat::Point c = o->localToGlobal({0, 0});
        auto& input = host->stage().input();
        for (double dy = 0; dy <= b.height / 2; dy += 4)
            for (double dx = 0; dx <= b.width / 2; dx += 4)
                for (plat::Point p : {plat::Point{c.x + dx, c.y - dy}, plat::Point{c.x - dx, c.y + dy}})
                    if (input.hitTarget(p.x, p.y) == o) {
                        host->tap(p.x, p.y);
                        host->runFrames(1);
                        return run([&] { return field().tapState(slot) == 0; }, 200);
                    }
        return false;
    }
    bool landed()
    {
        return run([this] {
            for (auto& it : field().lyingItems())
                if (it->myTween.isPlaying())
                    return false;
            return true;
        }, 100);
    }
    /** Picks up a lying item, of a material the open order names when there is one (the balloon comes up). */
    void pickUp()
    {
        const OrderData* order = main->pro->getOrder(main->savedata->orderNo());
        ItemObject* pick = nullptr;
        for (auto& it : field().lyingItems())
            if (!pick || (order && order->checkContainOrderIndex(it->material()) >= 1))
                pick = it.get();
        if (pick)
            tapAt(pick);
    }
    /** The light off (the darkness is back at once) and on again: it fades out over some steps. */
    void flickTheLight()
    {
        tapAt(scene->findChild("flashLight"));
        tapAt(scene->findChild("flashLight"));
    }

    /**
     * A long visit: the fog at its last step, six items lying, an ordered
     * item picked up (the balloon comes up) and the light flicked off and on
     * while the balloon shows (the darkness takes every touch while it fades,
     * so nothing is picked up in the fade). The location's pick-ups stand two
     * short of its next level, so that this pick-up does not raise it yet.
     */
    void toBusyField()
    {
        tapAt(scene->findChild("flashLight"));
        run([this] { return scene->lightReady(); }, 60);
        host->runFrames(30);
        for (int slot : {1, 2, 3, 1, 2, 3})
            tapObject(slot);
        landed();
        scene->collecting_cnt = LocationScene::FOG_STEPS; // the credits of a long visit
        pickUp();
        flickTheLight();
        host->runFrames(2);
    }
    /** The next pick-up raises the level: the background cross-fades under the notice. */
    void toLevelRise()
    {
        run([this] { return scene->lightReady(); }, 60);
        tapObject(1); // five lying again after the pick-up
        landed();
        pickUp();
        run([this] { return field().mergeFlg == 1 && scene->findChild("seeing_pop")->visible(); }, 6);
        host->runFrames(1);
    }

    bool darknessFading()
    {
        plat::DisplayObject* dark = scene->findChild("darknessMC");
        return scene->dark_statsFlg == 1 && dark && dark->visible() && dark->alpha() > 0 && dark->alpha() < 1;
    }
    bool fogAtLastStep() { return scene->memento_apply_fog == LocationScene::FOG_STEPS; }
    bool enoughLying() { return field().lyingItems().size() >= static_cast<size_t>(kLying); }
    bool balloonShown()
    {
        plat::DisplayObject* balloon = scene->findChild("item_fukidashiMC");
        return scene->fukidashi_statsFlg == 1 && balloon && balloon->visible();
    }
    bool crossFading() { return field().mergeFlg == 1 && scene->findChild("seeing_pop")->visible(); }

    void countersOf(benchmark::State& state)
    {
        state.counters["lying"] = static_cast<double>(field().lyingItems().size());
        state.counters["fading"] = darknessFading();
        state.counters["fog"] = scene->memento_apply_fog;
        state.counters["balloon"] = balloonShown();
        state.counters["merging"] = crossFading();
    }
};

/** What of a named state is missing, by name; empty when all of it is there. */
std::string missing(std::initializer_list<std::pair<bool, const char*>> parts)
{
    std::string m;
    for (auto& [ok, what] : parts)
        if (!ok)
            m += (m.empty() ? "" : ", ") + std::string(what);
    return m;
}

Visit& visit()
{
    static Visit v;
    return v;
}

void measure(benchmark::State& state, const char* name, Visit& v, const std::string& absent, double* ratio)
{
    v.countersOf(state);
    if (!reached(state, absent.empty(), "missing " + absent))
        return;
    shotOfMeasuredFrame(v.host->stage(), v.host->core().viewOffset(), name);
    FillRatio r;
    for (auto _ : state)
        r = pairedFillRatio(v.host->stage(), v.host->core().viewOffset(), 40);
    *ratio = r.ratio;
    state.counters["ratio_to_fill"] = r.ratio;
    state.counters["fill_ms"] = r.fillNs / 1e6;
    state.counters["frame_ms"] = r.frameNs / 1e6;
}

std::string busyFieldMissing(Visit& v)
{
    return missing({{v.darknessFading(), "the darkness fading"},
                    {v.fogAtLastStep(), "the fog at its last step"},
                    {v.enoughLying(), "five items lying"},
                    {v.balloonShown(), "the count balloon shown"}});
}

// The rise's notice hides the interface, the balloon with it, and keeps the light
// from being switched: neither shows with the cross-fade.
std::string levelRiseMissing(Visit& v)
{
    return missing({{v.fogAtLastStep(), "the fog at its last step"},
                    {v.enoughLying(), "five items lying"},
                    {v.crossFading(), "the background cross-fading under its notice"}});
}

double busyFieldRatio = 0, levelRiseRatio = 0;

void BM_HeaviestLocationFrame(benchmark::State& state)
{
    Visit& v = visit();
    static bool setUp = (v.toBusyField(), true);
    (void)setUp;
    measure(state, "location-busy-field", v, busyFieldMissing(v), &busyFieldRatio);
}

void BM_LevelRiseFrame(benchmark::State& state)
{
    Visit& v = visit();
    static bool setUp = (v.toLevelRise(), true);
    (void)setUp;
    measure(state, "location-level-rise", v, levelRiseMissing(v), &levelRiseRatio);
}

// Steps of the cross-fade: a few only, so that it is still running after them.
void BM_BusyVisitLogicStep(benchmark::State& state)
{
    Visit& v = visit();
    if (!reached(state, levelRiseMissing(v).empty(), "before the steps, missing " + levelRiseMissing(v)))
        return;
    for (auto _ : state)
        v.scene->play_loop();
    v.countersOf(state);
    reached(state, levelRiseMissing(v).empty(), "after the steps, missing " + levelRiseMissing(v));
}

BENCHMARK(BM_HeaviestLocationFrame)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelRiseFrame)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BusyVisitLogicStep)->Iterations(kBusySteps)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (busyFieldRatio > 0)
        std::printf("heaviest location frame / plain full-stage fill: %.1f\n", busyFieldRatio);
    if (levelRiseRatio > 0)
        std::printf("level-rise location frame / plain full-stage fill: %.1f\n", levelRiseRatio);
    return exitCodeAfterChecks();
}
