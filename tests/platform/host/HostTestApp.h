/*
 * Lets a host test write its application as a lambda: the factory wraps the function, the host
 * calls the factory to make the app, and start() passes the app and the host's context to the
 * function. There the test adds children and listeners, often with a named, filled box as a target
 * for touches or a probe that logs its painting.
 */
#pragma once
// A small application object for host tests: a Sprite that runs a function at start.
#include "platform/display/Container.h"
#include "platform/display/Graphics.h"
#include "platform/host/Application.h"

#include <functional>
#include <string>
#include <vector>

class HostTestApp : public plat::Sprite, public plat::Application {
public:
    using Start = std::function<void(HostTestApp&, plat::HostContext&)>;
    static plat::AppFactory factory(Start start)
    {
        return [start] { return plat::Ref<plat::DisplayObject>(plat::adopt(new HostTestApp(start))); };
    }
    void start(plat::HostContext& host) override
    {
        // Tests that need no content pass an empty function, and calling one would throw
        // std::bad_function_call.
        if (m_start) m_start(*this, host);
    }

private:
    explicit HostTestApp(Start s) : m_start(std::move(s)) {}
    Start m_start;
};

/** A filled rectangle child (a touchable target). */
inline plat::Ref<plat::Sprite> addBox(plat::Container& parent, const std::string& name, double x, double y, double w, double h,
                                      uint32_t color = 0xff0000)
{
    auto s = plat::Sprite::create();
    s->setName(name);
    // Drawn from the box's own origin; the position is set apart, so x and y are relative to the
    // parent.
    s->graphics().beginFill(color);
    s->graphics().drawRect(0, 0, w, h);
    s->graphics().endFill();
    s->setPosition(x, y);
    parent.addChild(s);
    return s;
}

/** Logs each time the renderer paints it. */
class PaintProbe : public plat::DisplayObject {
public:
    static plat::Ref<PaintProbe> create(std::vector<std::string>* log) { return plat::adopt(new PaintProbe(log)); }
    plat::Rect contentBounds() const override { return {0, 0, 10, 10}; }
    void paintContent(cairo_t*) const override { m_log->push_back("render"); }

private:
    explicit PaintProbe(std::vector<std::string>* log) : m_log(log) {}
    // Not owned: the log must outlive the probe.
    std::vector<std::string>* m_log;
};
