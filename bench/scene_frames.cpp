// Frame cost of the game's real scenes, built from the real art by the real
// game in the headless host: the start scene, the title, every frame of the
// loading curtain over the title, and every other registered scene whose art
// has landed. Each is reported as its ratio to one plain full-stage fill,
// timed in pairs (fill, frame, fill, frame, ...) so that the ratio holds on a
// noisy machine; plus a frame of the running game left idle (its whole frame
// step, then the render only if something changed), against a full one.
#include "FillRatio.h"
#include "HeadlessGame.h"
#include "SetUpCheck.h"

#include "platform/display/Stage.h"
#include "platform/render/Renderer.h"
#include "platform/render/RenderTarget.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kGoal = 10;       // a real scene frame, in plain fills
constexpr double kIdleGoal = 0.05; // an idle frame, in full frames
constexpr int kIdleFrames = 240;   // ten seconds of the game

HeadlessGame& game()
{
    static HeadlessGame g("well-scene-bench");
    return g;
}

double nsOf(Clock::duration d) { return std::chrono::duration<double, std::nano>(d).count(); }

plat::Renderer::Stats& lastStats()
{
    static plat::Renderer::Stats s;
    return s;
}

/** Median of `pairs` ratios of one full render of the stage to one plain fill, timed back to back. */
double pairedRatio(int pairs, double* frameNs = nullptr)
{
    FillRatio r = pairedFillRatio(game().host->core().stage(), game().host->core().viewOffset(), pairs);
    lastStats() = r.stats;
    if (frameNs)
        *frameNs = r.frameNs;
    return r.ratio;
}

void measureScene(benchmark::State& state, const std::string& name)
{
    double ratio = 0, ns = 0;
    for (auto _ : state)
        ratio = pairedRatio(40, &ns);
    if (std::getenv("WELL_BENCH_VERBOSE")) {
        // What each child of the scene costs: the frame without it.
        if (auto* scene = dynamic_cast<plat::Container*>(game().scenes().currentScene())) {
            for (auto& child : scene->children()) {
                bool was = child->visible();
                child->setVisible(false);
                std::fprintf(stderr, "%s without %s: %.2f (of %.2f)\n", name.c_str(), child->name().c_str(),
                             pairedRatio(40), ratio);
                child->setVisible(was);
            }
        }
    }
    state.counters["x_fill"] = ratio;
    figures().push_back({name, ratio, ns / 1e6, ""});
}

void BM_StartScene(benchmark::State& state)
{
    HeadlessGame& g = game();
    g.finishChange();
    measureScene(state, "StartScene");
}

// Every frame of a change to the title, with the curtain over the scenes; the worst is the figure.
void BM_CurtainOverTitle(benchmark::State& state)
{
    HeadlessGame& g = game();
    double worst = 0, worstNs = 0;
    int worstFrame = 0;
    for (auto _ : state) {
        g.scenes().toScene("TitleScene", false);
        for (int f = 1; f < 600 && g.changing(); ++f) {
            g.host->runFrames(1);
            plat::MovieClip* curtain = g.scenes().curtain();
            if (!curtain->parent())
                continue;
            double ns = 0, r = pairedRatio(12, &ns);
            if (std::getenv("WELL_BENCH_VERBOSE"))
                std::fprintf(stderr, "curtain frame %d: %.2f (objects %d, groups %d, colour passes %d, hidden %d)\n",
                             curtain->currentFrame(), r, lastStats().objects, lastStats().groups, lastStats().colorPasses,
                             lastStats().hidden);
            if (r > worst) {
                worst = r;
                worstNs = ns;
                worstFrame = curtain->currentFrame();
            }
        }
    }
    state.counters["x_fill"] = worst;
    state.counters["curtain_frame"] = worstFrame;
    figures().push_back({"curtain (worst frame)", worst, worstNs / 1e6, "curtain frame " + std::to_string(worstFrame)});
}

void BM_TitleScene(benchmark::State& state)
{
    HeadlessGame& g = game();
    g.finishChange();
    measureScene(state, "TitleScene");
}

void BM_OtherScene(benchmark::State& state, std::string name)
{
    HeadlessGame& g = game();
    bool ok = true;
    std::string why;
    try {
        g.scenes().toScene(name, false);
        ok = g.finishChange();
        if (!ok)
            why = "the change did not finish";
    } catch (const std::exception& e) {
        ok = false;
        why = e.what();
    }
    if (!reached(state, ok, name + " shown (" + why + ")")) {
        figures().push_back({name, 0, 0, "not measured: " + why});
        return;
    }
    measureScene(state, name);
}

// An idle running game: the scene stands, nobody touches it, and each frame is
// the host's whole frame (services, input, timelines, enterFrame, tweens) and
// then its render only if something changed. A fixed count, so that the
// game's clock does not run on into what a long wait brings; `drawn` counts
// the frames that were rendered after all.
void BM_IdleFrame(benchmark::State& state)
{
    HeadlessGame& g = game();
    plat::DisplayObject* scene = g.scenes().currentScene();
    if (!reached(state, scene && g.finishChange(), "an idle scene: the last change did not finish"))
        return;
    const std::string name = scene->name();
    g.host->runFrames(24); // what the scene's start set going has come to rest
    double full = 0;
    pairedRatio(5, &full);
    int drawn = 0;
    g.host->core().setPresenter([&drawn](bool rendered) { drawn += rendered; });
    auto t0 = Clock::now();
    int64_t n = 0;
    for (auto _ : state) {
        g.host->runFrames(1);
        ++n;
    }
    double each = nsOf(Clock::now() - t0) / double(std::max<int64_t>(n, 1));
    g.host->core().setPresenter({});
    if (!reached(state, g.scenes().currentScene() == scene && !g.changing(), "an idle scene: " + name + " did not stay"))
        return;
    state.counters["drawn"] = drawn;
    state.counters["frames"] = static_cast<double>(n);
    state.counters["x_full"] = each / full;
    figures().push_back({"idle frame (in full frames)", each / full, each / 1e6,
                         name + ", drawn in " + std::to_string(drawn) + " of " + std::to_string(n)});
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // Scenes are visited in this order, each reached as a player reaches it (through a change).
    benchmark::RegisterBenchmark("BM_StartScene", BM_StartScene)->Iterations(1)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_CurtainOverTitle", BM_CurtainOverTitle)->Iterations(1)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_TitleScene", BM_TitleScene)->Iterations(1)->Unit(benchmark::kMillisecond);
    for (const std::string& name : game().scenes().sceneClasses()) {
        if (name == "StartScene" || name == "TitleScene")
            continue;
        if (!game().symbols->has(name)) {
            figures().push_back({name, 0, 0, "no art yet"});
            continue;
        }
        benchmark::RegisterBenchmark(("BM_Scene/" + name).c_str(), BM_OtherScene, name)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("BM_IdleFrame", BM_IdleFrame)->Iterations(kIdleFrames)->Unit(benchmark::kMicrosecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::printf("real scene frames / one plain full-stage fill (goal <= %.0f), idle / full (goal <= %.2f):\n", kGoal,
                kIdleGoal);
    for (const Figure& f : figures()) {
        if (f.ratio == 0) {
            std::printf("  %-34s %s\n", f.name.c_str(), f.note.c_str());
            continue;
        }
        bool idle = f.name.rfind("idle", 0) == 0;
        bool met = f.ratio <= (idle ? kIdleGoal : kGoal);
        std::printf("  %-34s %8.3f  (%.3f ms) %s%s%s\n", f.name.c_str(), f.ratio, f.frameMs, met ? "meets" : "MISSES",
                    f.note.empty() ? "" : ", ", f.note.c_str());
    }
    return exitCodeAfterChecks();
}
