#pragma once
// The root of the display: 640 units wide, 960 or taller (the host adapts the
// height to the window's aspect ratio). Holds the frame rate and the pointer.
#include "platform/display/Container.h"

#include <memory>

namespace plat {

class InputRouter;

class Stage : public Container {
public:
    static Ref<Stage> create(double width = 640, double height = 960) { return adopt(new Stage(width, height)); }
    ~Stage() override;

    double stageWidth() const { return m_width; }
    double stageHeight() const { return m_height; }
    void setStageSize(double w, double h) { m_width = w; m_height = h; markChanged(); }

    /** Frames per second; 0 halts frame events until set again. */
    double frameRate() const { return m_frameRate; }
    void setFrameRate(double fps) { m_frameRate = fps; }
    const std::string& quality() const { return m_quality; }
    void setQuality(std::string q) { m_quality = std::move(q); }
    const std::string& scaleMode() const { return m_scaleMode; }
    void setScaleMode(std::string m) { m_scaleMode = std::move(m); }
    bool keepAwake() const { return m_keepAwake; }
    void setKeepAwake(bool v) { m_keepAwake = v; }

    /** Pointer position in stage units; it moves only while the pointer is pressed (a finger). */
    double mouseX() const { return m_mouseX; }
    double mouseY() const { return m_mouseY; }
    void setPointerPosition(double x, double y) { m_mouseX = x; m_mouseY = y; }

    InputRouter& input() { return *m_input; }

    /** One timeline step for every clip on the display, over a snapshot taken first (pre-order). */
    void advanceTimelines();

protected:
    Stage(double w, double h);

private:
    double m_width, m_height;
    double m_frameRate = 24;
    std::string m_quality = "low";
    std::string m_scaleMode = "showAll";
    bool m_keepAwake = false;
    double m_mouseX = 0, m_mouseY = 0;
    std::unique_ptr<InputRouter> m_input;
};

} // namespace plat
