// Frame cost of what covers the map scene, built by the real game from the
// real art in the headless host and reached as a player reaches it: the bag
// opened from the map's bag button, phenomenon 1 (the scene's capture shown
// as a negative) and phenomenon 7 (its clip, worst frame). Each is reported
// as its ratio to one plain full-stage fill, timed in pairs (fill, frame,
// fill, frame, ...) so that the ratio holds on a noisy machine; each fails
// when the game is not showing what it names.
#include "FillRatio.h"
#include "HeadlessGame.h"
#include "SetUpCheck.h"

#include "game/data/Savedata.h"
#include "game/phenomena/Except_pop.h"
#include "game/phenomena/KaikiLogState.h"
#include "game/popups/Bag_pop.h"
#include "game/scenes/IchiranItemMC.h"
#include "game/scenes/MapScene.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Stage.h"
#include "platform/render/Bitmap.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int kPairs = 40;
constexpr int kPairsPerClipFrame = 12;

struct AtTheMap : HeadlessGame {
    MapScene* map = nullptr;

    AtTheMap() : HeadlessGame("well-overlay-bench")
    {
        finishChange();
        // Every phenomenon seen before: no result card follows a performance.
        for (int n = 1; n <= 20; ++n)
            main->savedata->setKaikiLog(n, KaikiLogState::KAIKI_LOG_SEEN);
        scenes().toScene("MapScene");
        finishChange();
        map = dynamic_cast<MapScene*>(scenes().currentScene());
        if (!map)
            throw std::runtime_error("the map scene did not start");
    }
    bool onTheMap() { return scenes().currentScene() == map && map->stage(); }

    Bag_pop& bag() { return *dynamic_cast<Bag_pop*>(main->_bag_btn()); }
    Except_pop& player() { return Except_pop::shared(); }
    bool playerShows() { return player().startFlg == 1 && player().stage() && player().visible(); }

    FillRatio ratio(int pairs) { return pairedFillRatio(host->stage(), host->core().viewOffset(), pairs); }
    void shot(const char* name) { shotOfMeasuredFrame(host->stage(), host->core().viewOffset(), name); }
};

AtTheMap& game()
{
    static AtTheMap g;
    return g;
}

void report(benchmark::State& state, const std::string& name, const FillRatio& r, const std::string& note = "")
{
    state.counters["ratio_to_fill"] = r.ratio;
    state.counters["frame_ms"] = r.frameNs / 1e6;
    state.counters["fill_ms"] = r.fillNs / 1e6;
    figures().push_back({name, r.ratio, r.frameNs / 1e6, note});
}

void BM_BagOverTheMap(benchmark::State& state)
{
    AtTheMap& g = game();
    g.host->tap("root.MapScene.bag_btn");
    g.host->runFrames(1);
    Bag_pop& bag = g.bag();
    auto* closeIn = bag.child<plat::MovieClip>("close_animation");
    g.run([&] { return bag.pop_statsFlg == 2 && closeIn->currentFrame() == closeIn->totalFrames(); }, 120);
    auto* bagMC = bag.child<plat::MovieClip>("bagMC");
    bool open = bag.startFlg == 1 && bag.stage() && bag.pop_statsFlg == 2 && bagMC->currentFrame() == bagMC->totalFrames();
    bool cells = bag.kaikiHasseiFlg == 0 && bag.sp_startFlg == 0 && bag.cell(1)->visible();
    if (!reached(state, g.onTheMap() && open && cells, "the bag open with its cells over the map"))
        return;
    g.shot("bag-over-the-map");
    FillRatio r;
    for (auto _ : state)
        r = g.ratio(kPairs);
    report(state, "bag over the map", r);
    // Closed again, for the phenomena that follow on the map.
    g.tapAt(bag.child("close_animation._in.close_btn"));
    g.run([&] { return bag.startFlg == 0; }, 30);
}

void BM_NegativeCaptureOverTheMap(benchmark::State& state)
{
    AtTheMap& g = game();
    g.map->callExcept(1);
    g.host->runFrames(2);
    Except_pop& p = g.player();
    plat::Bitmap* capture = p.myBmp();
    bool negative = capture && capture->visible() && capture->stage() && capture->colorTransform() == Except_pop::negativeCT;
    if (!reached(state, g.onTheMap() && g.playerShows() && p.playNo == 1 && p.statsFlg == 21 && negative,
                 "phenomenon 1's capture shown as a negative over the map"))
        return;
    g.shot("phenomenon-1-over-the-map");
    FillRatio r;
    for (auto _ : state)
        r = g.ratio(kPairs);
    report(state, "phenomenon 1 (negative capture)", r);
    // It ignores taps and ends after its 15 seconds.
    g.run([&] { return p.startFlg == 0; }, Except_pop::PLAY_FRAME + 30);
}

// Every frame of the clip up to the one it holds on for the tap; the worst is the figure.
void BM_Phenomenon7OverTheMap(benchmark::State& state)
{
    AtTheMap& g = game();
    Except_pop& p = g.player();
    if (!reached(state, p.startFlg == 0, "the player free before phenomenon 7"))
        return;
    g.map->callExcept(7);
    FillRatio worst;
    int worstFrame = 0, measured = 0;
    bool shown = true;
    for (auto _ : state) {
        for (int f = 0; f < 600 && p.startFlg == 1 && p.statsFlg != 62; ++f) {
            g.host->runFrames(1);
            plat::MovieClip* clip = p.kaikiMC();
            if (!clip || !clip->stage() || p.playNo != 7 || (p.statsFlg != 61 && p.statsFlg != 62)) {
                shown = false;
                break;
            }
            FillRatio r = g.ratio(kPairsPerClipFrame);
            ++measured;
            if (r.ratio > worst.ratio) {
                worst = r;
                worstFrame = clip->currentFrame();
            }
        }
    }
    if (!reached(state, shown && measured > 0 && p.statsFlg == 62 && g.onTheMap(),
                 "phenomenon 7's clip played over the map to the frame it holds on"))
        return;
    g.shot("phenomenon-7-over-the-map");
    state.counters["clip_frame"] = worstFrame;
    state.counters["frames"] = measured;
    report(state, "phenomenon 7 (worst frame)", worst, "clip frame " + std::to_string(worstFrame));
}

BENCHMARK(BM_BagOverTheMap)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NegativeCaptureOverTheMap)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Phenomenon7OverTheMap)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("frames over the map / one plain full-stage fill:\n");
    for (const Figure& f : figures())
        std::printf("  %-34s %8.3f  (%.3f ms)%s%s\n", f.name.c_str(), f.ratio, f.frameMs, f.note.empty() ? "" : ", ",
                    f.note.c_str());
    return exitCodeAfterChecks();
}
