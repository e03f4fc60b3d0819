#pragma once
// A frame of the stage as it stands, timed against one plain full-stage fill
// in pairs (fill, frame, fill, frame, ...), so that the ratio holds on a noisy
// machine: the median of the pairs' ratios is the figure.
#include "platform/display/Stage.h"
#include "platform/render/Renderer.h"
#include "platform/render/RenderTarget.h"

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

struct FillRatio {
    double ratio = 0;   // median of frame / fill
    double frameNs = 0; // median frame
    double fillNs = 0;  // median fill
    plat::Renderer::Stats stats;
};

inline plat::RenderTarget& fillRatioTarget()
{
    static plat::RenderTarget t(640, 960);
    return t;
}

inline FillRatio pairedFillRatio(plat::Stage& stage, plat::Point viewOffset, int pairs)
{
    using Clock = std::chrono::steady_clock;
    auto ns = [](Clock::duration d) { return std::chrono::duration<double, std::nano>(d).count(); };
    plat::RenderTarget& target = fillRatioTarget();
    plat::Renderer renderer;
    renderer.setViewOffset(viewOffset);
    cairo_t* cr = cairo_create(target.surface());
    std::vector<double> ratios, frames, fills;
    for (int i = 0; i < pairs; ++i) {
        auto t0 = Clock::now();
        cairo_set_source_rgb(cr, 0.2, 0.3, 0.4);
        cairo_paint(cr);
        cairo_surface_flush(target.surface());
        auto t1 = Clock::now();
        renderer.render(stage, target);
        benchmark::DoNotOptimize(target.data());
        auto t2 = Clock::now();
        ratios.push_back(ns(t2 - t1) / ns(t1 - t0));
        frames.push_back(ns(t2 - t1));
        fills.push_back(ns(t1 - t0));
    }
    cairo_destroy(cr);
    auto median = [](std::vector<double>& v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[v.size() / 2];
    };
    return {median(ratios), median(frames), median(fills), renderer.stats()};
}

/** The stage as measured, for a person to look at, when WELL_SHOTS_DIR names a folder. */
inline void shotOfMeasuredFrame(plat::Stage& stage, plat::Point viewOffset, const std::string& name)
{
    const char* dir = std::getenv("WELL_SHOTS_DIR");
    if (!dir)
        return;
    std::filesystem::create_directories(dir);
    plat::RenderTarget target(640, 960);
    plat::Renderer renderer;
    renderer.setViewOffset(viewOffset);
    renderer.render(stage, target);
    target.writePNG((std::filesystem::path(dir) / (name + ".png")).string());
}

/** One line of the summary a benchmark program prints after its run. */
struct Figure {
    std::string name;
    double ratio;
    double frameMs;
    std::string note;
};
inline std::vector<Figure>& figures()
{
    static std::vector<Figure> f;
    return f;
}
