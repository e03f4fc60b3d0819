// Frame cost of a 640 x 960 scene of about 200 display objects (bitmaps,
// rotated and scaled bitmaps, shapes, five alpha groups, one colour transform,
// six wrapped Japanese text fields), measured beside one plain full-stage fill
// in the same run; the cost of a frame in which nothing changed; and a frame
// of the negative-capture phenomenon: that scene frozen into an 840 x 1160
// capture shown under the photographic negative, over a dimmed backdrop.
// The ratios are printed at the end.
#include "game/phenomena/Except_pop.h"
#include "platform/core/Error.h"
#include "platform/display/Graphics.h"
#include "platform/display/Stage.h"
#include "platform/render/Bitmap.h"
#include "platform/render/BitmapData.h"
#include "platform/render/Renderer.h"
#include "platform/render/RenderTarget.h"
#include "platform/text/TextField.h"

#include "BenchTimings.h"

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

using namespace plat;

namespace {

// Nanoseconds per iteration of each benchmark, for the ratios.

// A sprite image with soft (half-transparent) edges, as art has.
Ref<BitmapData> spriteImage(int size, uint32_t rgb)
{
    auto b = BitmapData::create(size, size, true, 0);
    auto shape = Shape::create();
    shape->graphics().beginFill(rgb, 0.5);
    shape->graphics().drawCircle(size / 2.0, size / 2.0, size / 2.0);
    shape->graphics().beginFill(rgb, 1.0);
    shape->graphics().drawRoundRect(size * 0.15, size * 0.15, size * 0.7, size * 0.7, size * 0.2);
    b->draw(*shape);
    return b;
}

struct Scene {
    Ref<Stage> stage = Stage::create(640, 960);
    std::vector<Ref<DisplayObject>> movers;   // moved every frame
    std::vector<Ref<DisplayObject>> spinners; // rotated and scaled every frame
    std::vector<Ref<Container>> groups;       // alpha groups
    Ref<Container> pressed;                   // the colour-transformed layer
    int objects = 0;
    int textFields = 0;
    int frame = 0;

    template <class T> T* add(Container& parent, Ref<T> o)
    {
        ++objects;
        parent.addChild(o);
        return o.get();
    }

    Scene()
    {
        auto ground = BitmapData::create(640, 960, false, 0xff202830);
        for (int i = 0; i < 24; ++i)
            ground->fillRect({0, i * 40.0, 640, 20}, 0xff283038);
        add(*stage, Bitmap::create(ground));

        Ref<BitmapData> images[] = {spriteImage(96, 0xcc4444), spriteImage(128, 0x44cc44), spriteImage(160, 0x4444cc),
                                    spriteImage(208, 0xcccc44)};

        // 40 untransformed sprites.
        for (int i = 0; i < 40; ++i) {
            auto b = Bitmap::create(images[i % 4]);
            b->setPosition((i * 97) % 560, (i * 61) % 880);
            movers.push_back(b);
            add(*stage, b);
        }
        // 20 rotated and scaled, smoothed.
        for (int i = 0; i < 20; ++i) {
            auto holder = Container::create();
            holder->setPosition(40 + (i * 131) % 560, 40 + (i * 173) % 880);
            auto b = Bitmap::create(images[i % 3], true);
            b->setPosition(-48, -48);
            add(*holder, b);
            spinners.push_back(holder);
            add(*stage, holder);
        }
        // 5 alpha groups of 4 sprites and a frame each.
        for (int g = 0; g < 5; ++g) {
            auto group = Container::create();
            group->setPosition(20 + g * 120, 100 + g * 150);
            group->setAlpha(0.6);
            auto frame = Shape::create();
            frame->graphics().lineStyle(3, 0xffffff);
            frame->graphics().drawRoundRect(0, 0, 240, 240, 20);
            add(*group, frame);
            for (int i = 0; i < 4; ++i) {
                auto b = Bitmap::create(images[i]);
                b->setPosition((i % 2) * 110, (i / 2) * 110);
                b->setScale(0.6);
                add(*group, b);
            }
            groups.push_back(group);
            add(*stage, group);
        }
        // One pressed (darkened) button layer: a panel, an icon and a label.
        pressed = Container::create();
        pressed->setPosition(200, 760);
        auto panel = Shape::create();
        panel->graphics().beginFill(0x806040);
        panel->graphics().drawRoundRect(0, 0, 240, 120, 24);
        add(*pressed, panel);
        add(*pressed, Bitmap::create(images[0]));
        pressed->setColorTransform(ColorTransform::brightness(-0.3));
        add(*stage, pressed);

        // Small shapes (icons, badges) to make up the count.
        while (objects < 180) {
            auto s = Shape::create();
            s->graphics().beginFill(0x80a0c0 + objects, 0.8);
            s->graphics().drawCircle(0, 0, 8 + objects % 12);
            s->setPosition((objects * 37) % 640, (objects * 53) % 960);
            add(*stage, s);
        }

        // Six wrapped two-line Japanese text fields.
        try {
            const char* lines[] = {"井戸の底から何かが呼んでいる。今夜は近づかないこと。", "集めた品はまだ足りない。もう一度、裏の蔵を探してみよう。",
                                   "古い手紙には、見覚えのない名前が書かれていた。", "ろうそくの火が揺れた。誰かがすぐそばにいる。",
                                   "扉の向こうで足音がする。開けるか、待つか。", "最後のかけらを見つけた。これで全部そろうはずだ。"};
            for (int i = 0; i < 6; ++i) {
                auto t = TextField::create();
                TextFormat f;
                f.size = 20;
                f.color = 0xffffff;
                t->setDefaultTextFormat(f);
                t->setWordWrap(true);
                t->setWidth(300);
                t->setHeight(64);
                t->setText(lines[i]);
                t->setPosition(20 + (i % 2) * 310, 40 + i * 140);
                add(*stage, t);
                ++textFields;
            }
        } catch (const DeveloperError& e) {
            std::fprintf(stderr, "frame_bench: text left out of the scene: %s\n", e.what());
        }
        // Children of the pressed layer and groups are counted in objects too.
        while (objects < 200) {
            auto s = Shape::create();
            s->graphics().beginFill(0xffffff, 0.5);
            s->graphics().drawRect(0, 0, 12, 12);
            s->setPosition((objects * 71) % 620, (objects * 29) % 940);
            add(*stage, s);
        }
    }

    /** What a frame of the game does to the scene: things move, turn and fade. */
    void update()
    {
        ++frame;
        for (size_t i = 0; i < movers.size(); ++i)
            movers[i]->setX(movers[i]->x() + ((frame + int(i)) % 2 ? 1.5 : -1.5));
        for (size_t i = 0; i < spinners.size(); ++i) {
            spinners[i]->setRotation(frame * 3.0 + double(i) * 17);
            spinners[i]->setScale(0.8 + 0.3 * std::sin(frame * 0.1 + double(i)));
        }
        groups[frame % groups.size()]->setAlpha(0.4 + 0.1 * (frame % 5));
        stage->advanceTimelines();
    }
};

Scene& scene()
{
    static Scene s;
    return s;
}

RenderTarget& target()
{
    static RenderTarget t(640, 960);
    return t;
}


void BM_FullFrame(benchmark::State& state)
{
    Scene& s = scene();
    Renderer renderer;
    timed(state, "full", [&] {
        s.update();
        renderer.render(*s.stage, target());
        benchmark::DoNotOptimize(target().data());
    });
    state.counters["objects"] = s.objects;
    state.counters["textFields"] = s.textFields;
    state.counters["groups"] = renderer.stats().groups;
    state.counters["colorPasses"] = renderer.stats().colorPasses;
}

void BM_PlainStageFill(benchmark::State& state)
{
    cairo_t* cr = cairo_create(target().surface());
    timed(state, "fill", [&] {
        cairo_set_source_rgb(cr, 0.2, 0.3, 0.4);
        cairo_paint(cr);
        cairo_surface_flush(target().surface());
        benchmark::DoNotOptimize(target().data());
    });
    cairo_destroy(cr);
}

void BM_UnchangedFrame(benchmark::State& state)
{
    Scene& s = scene();
    Renderer renderer;
    renderer.render(*s.stage, target());
    int rendered = 0;
    timed(state, "unchanged", [&] {
        s.stage->advanceTimelines(); // the frame step still runs; it changes nothing here
        rendered += renderer.renderIfChanged(*s.stage, target());
    });
    state.counters["rendered"] = rendered;
}

// What the phenomenon player adds over the scene: its backdrop and the capture.
struct NegativeCapture {
    Ref<Container> player = Container::create();
    Ref<Shape> backdrop = Shape::create();
    Ref<Bitmap> bmp;
    NegativeCapture()
    {
        Scene& s = scene();
        auto bd = BitmapData::create(840, 1160, false, 0xffffffff);
        bd->draw(*s.stage, Matrix::translation(100, 100), {}, Rect{0, 0, 840, 1160});
        bmp = Bitmap::create(bd);
        bmp->setPosition(-100, -100);
        bmp->setColorTransform(Except_pop::negativeCT);
        backdrop->graphics().beginFill(0x000000);
        backdrop->graphics().drawRect(-100, -100, 840, 1160);
        backdrop->setAlpha(0.75);
        player->addChild(backdrop);
        player->addChild(bmp);
    }
};

void BM_NegativeCaptureFrame(benchmark::State& state)
{
    Scene& s = scene();
    NegativeCapture n;
    s.stage->addChild(n.player);
    Renderer renderer;
    int frame = 0;
    timed(state, "negative", [&] {
        // The scene under the player is still; the frame is drawn anew each time (the backdrop's fade).
        n.backdrop->setAlpha(0.7 + 0.01 * (++frame % 5));
        s.stage->advanceTimelines();
        renderer.render(*s.stage, target());
        benchmark::DoNotOptimize(target().data());
    });
    state.counters["colorPasses"] = renderer.stats().colorPasses;
    s.stage->removeChild(n.player.get());
}

void BM_CaptureOfTheScene(benchmark::State& state)
{
    Scene& s = scene();
    timed(state, "capture", [&] {
        auto bd = BitmapData::create(840, 1160, false, 0xffffffff);
        bd->draw(*s.stage, Matrix::translation(100, 100), {}, Rect{0, 0, 840, 1160});
        benchmark::DoNotOptimize(bd->surface());
    });
}

BENCHMARK(BM_FullFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NegativeCaptureFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CaptureOfTheScene)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainStageFill)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnchangedFrame)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    auto& t = timings();
    if (t.count("full") && t.count("fill"))
        std::printf("full frame / plain full-stage fill: %.1f (%.3f ms vs %.3f ms)\n", t["full"] / t["fill"], t["full"] / 1e6,
                    t["fill"] / 1e6);
    if (t.count("negative") && t.count("fill"))
        std::printf("negative-capture phenomenon frame / plain full-stage fill: %.1f (%.3f ms vs %.3f ms)\n",
                    t["negative"] / t["fill"], t["negative"] / 1e6, t["fill"] / 1e6);
    if (t.count("capture") && t.count("fill"))
        std::printf("capture at its start / plain full-stage fill: %.1f (%.3f ms)\n", t["capture"] / t["fill"], t["capture"] / 1e6);
    if (t.count("full") && t.count("unchanged"))
        std::printf("unchanged frame / full frame: %.5f (%.2f us vs %.3f ms)\n", t["unchanged"] / t["full"],
                    t["unchanged"] / 1e3, t["full"] / 1e6);
    return 0;
}
