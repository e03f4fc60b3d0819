// The heaviest frame of a location visit, built by the real game from the
// real art in the headless host: the darkness still fading, the fog at its
// last step, five items lying, the count balloon up and the background
// cross-fading. Reported as its ratio to one plain full-stage fill, timed in
// pairs (fill, frame, fill, frame, ...) so that the ratio holds on a noisy
// machine; plus the cost of one logic step of such a busy visit (the scene's
// frame handler with the stage, without drawing).
#include "game/data/Savedata.h"
#include "game/field/ItemObject.h"
#include "game/field/stages/CycleStage.h"
#include "game/frame/BitmapDataMaster.h"
#include "game/frame/Main.h"
#include "game/frame/SceneController.h"
#include "game/scenes/LocationScene.h"
#include "platform/display/Stage.h"
#include "platform/render/Bitmap.h"
#include "platform/host/HeadlessHost.h"
#include "platform/host/HostAssets.h"
#include "platform/render/Renderer.h"
#include "platform/render/RenderTarget.h"
#include "platform/symbols/SymbolLibrary.h"

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::map<std::string, double>& ratios()
{
    static std::map<std::string, double> r;
    return r;
}

struct Visit {
    fs::path storeDir = fs::temp_directory_path() / "well-location-bench";
    std::unique_ptr<plat::HeadlessHost> host;
    Main* main = nullptr;
    LocationScene* scene = nullptr;

    Visit()
    {
        fs::remove_all(storeDir);
        plat::HeadlessOptions o;
        o.assets = plat::loadHostAssets(fs::path(WELL_SOURCE_DIR) / "assets", &Main::registerSymbols, false);
        o.device = plat::DeviceProfile::preset("Linux-640x960");
        o.storeDir = storeDir.string();
        host = std::make_unique<plat::HeadlessHost>(std::move(o));
        host->start([this] {
            plat::Ref<Main> m = Main::create();
            main = m.get();
            return plat::Ref<plat::DisplayObject>(m);
        });
        run([this] { return main->sceneController->isStarted(); });
        main->savedata->setOrderNo(1);
        main->selectLocateNo = 1;
        main->sceneController->toScene("LocationScene");
        run([this] { return main->sceneController->isStarted() && !main->sceneController->curtain()->parent(); });
        scene = dynamic_cast<LocationScene*>(main->sceneController->currentScene());
        if (!scene)
            throw std::runtime_error("the location scene did not start");
        busy();
    }
    ~Visit()
    {
        host.reset();
        fs::remove_all(storeDir);
    }
    template <class F> void run(F done, int max = 600)
    {
        for (int i = 0; i < max && !done(); ++i)
            host->runFrames(1);
    }
    /** A tap at a stage point, then frames until done() (or max). */
    template <class F> void tapAndRun(plat::Point p, F done, int max = 120)
    {
        host->tap(p.x, p.y);
        host->runFrames(1);
        run(done, max);
    }
    plat::Point pointOf(plat::DisplayObject* o)
    {
        plat::Rect b = o->getBounds(nullptr);
        return {b.x + b.width / 2, b.y + b.height / 2};
    }
    /** Darkness fading, fog at 8, five items lying, the balloon up, a cross-fade running. */
    void busy()
    {
        CycleStage* st = scene->cycleStage();
        scene->lightFlg = 1;
        run([this] { return scene->lightReady(); });
        host->runFrames(30);
        for (int slot : {1, 1, 2, 2, 3, 3}) {
            tapAndRun(pointOf(st->fieldObject(slot)), [&] { return st->tapState(slot) == 0; });
            host->runFrames(12); // landed
        }
        if (!st->lyingItems().empty())
            tapAndRun(pointOf(st->lyingItems().front().get()), [] { return true; }, 1);
        host->runFrames(2);
        scene->collecting_cnt = 8;
        BitmapDataMaster& pics = *main->bitmapDataMaster;
        st->setMerge(pics.getHaikei(1, 1), pics.getHaikei(1, 2));
        scene->lightFlg = 0;
        host->runFrames(1);
        scene->lightFlg = 1;
        host->runFrames(3);
    }
};

Visit& visit()
{
    static Visit v;
    return v;
}

plat::RenderTarget& target()
{
    static plat::RenderTarget t(640, 960);
    return t;
}

void BM_HeaviestLocationFrame(benchmark::State& state)
{
    Visit& v = visit();
    plat::Stage& stage = v.host->stage();
    plat::Renderer renderer;
    cairo_t* cr = cairo_create(target().surface());
    double frameNs = 0, fillNs = 0;
    int64_t n = 0;
    for (auto _ : state) {
        auto a = Clock::now();
        cairo_set_source_rgb(cr, 0.2, 0.3, 0.4);
        cairo_paint(cr);
        cairo_surface_flush(target().surface());
        auto b = Clock::now();
        renderer.render(stage, target());
        benchmark::DoNotOptimize(target().data());
        auto c = Clock::now();
        fillNs += std::chrono::duration<double, std::nano>(b - a).count();
        frameNs += std::chrono::duration<double, std::nano>(c - b).count();
        ++n;
    }
    cairo_destroy(cr);
    if (n > 0) {
        ratios()["frame"] = frameNs / fillNs;
        state.counters["fill_ms"] = fillNs / double(n) / 1e6;
        state.counters["frame_ms"] = frameNs / double(n) / 1e6;
        state.counters["lying"] = static_cast<double>(v.scene->cycleStage()->lyingItems().size());
        state.counters["fading"] = v.scene->dark_statsFlg;
        state.counters["merging"] = v.scene->cycleStage()->mergeFlg == 1;
        state.counters["balloon"] = v.scene->fukidashi_statsFlg;
    }
}

void BM_BusyVisitLogicStep(benchmark::State& state)
{
    Visit& v = visit();
    for (auto _ : state)
        v.scene->play_loop();
}

BENCHMARK(BM_HeaviestLocationFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BusyVisitLogicStep)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (ratios().count("frame"))
        std::printf("heaviest location frame / plain full-stage fill: %.1f\n", ratios()["frame"]);
    return 0;
}
