#pragma once
// A display object showing a BitmapData. Any number of Bitmaps may share
// one BitmapData; a change to the pixels shows in all of them.
#include "platform/display/DisplayObject.h"
#include "platform/render/BitmapData.h"

namespace plat {

class Bitmap : public DisplayObject {
public:
    static Ref<Bitmap> create(Ref<BitmapData> data = nullptr, bool smoothing = false)
    {
        return adopt(new Bitmap(std::move(data), smoothing));
    }
    ~Bitmap() override;

    BitmapData* bitmapData() const { return m_data.get(); }
    const Ref<BitmapData>& bitmapDataRef() const { return m_data; }
    void setBitmapData(Ref<BitmapData> data);
    /** Filter used when the bitmap is scaled or rotated: smooth (bilinear, or Cairo GOOD when shrunk below half) or nearest pixel. */
    bool smoothing() const { return m_smoothing; }
    void setSmoothing(bool v);

    /** The bitmap's rectangle at (0, 0); empty without data or once disposed. */
    Rect contentBounds() const override;
    /** Inside the rectangle; with shapeFlag, only where the pixel is not fully transparent. */
    bool hitContent(Point local, bool shapeFlag) const override;
    void paintContent(cairo_t* cr) const override { paint(cr, 1.0, false); }
    /** Paints the pixels with alpha, without a group. */
    void paint(cairo_t* cr, double alpha, bool forceSmoothing) const;

protected:
    Bitmap(Ref<BitmapData> data, bool smoothing);

private:
    Ref<BitmapData> m_data;
    bool m_smoothing;
};

} // namespace plat
