#pragma once
// Private to platform/gdi. One drawing operation on a device context: the pixels it may touch
// (the DC's clip within the operation's bounds), kept in step with a DIB section's bits for
// that area, and the ways of putting colour on them.

#include "platform/gdi/dc_object.h"
#include "platform/gdi/mask.h"

#include <algorithm>
#include <cstdint>

namespace olza::gdi {

class Canvas {
public:
    // Before a fill of `logical` that sets every pixel it reaches without reading any: a fresh
    // bitmap wholly inside it need not be zeroed first.
    static void before_fill(DeviceContext& dc, const RECT& logical);

    // `bounds` in logical coordinates: nothing outside it is read or written.
    Canvas(DeviceContext& dc, const RECT& bounds);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    bool empty() const { return m_clip.empty(); }
    DeviceContext& dc() { return m_dc; }
    Surface& surface() { return m_surface; }
    bool mono() const { return m_mono; }
    // Device coordinates = logical + origin.
    POINT origin() const { return m_origin; }
    const RectSet& clip() const { return m_clip; }
    RECT clip_box() const { return m_clip.bounds(); }
    // Narrows the clip further (logical coordinates).
    void restrict(const RECT& logical);

    // A colour as this target stores it (black or white on a monochrome bitmap).
    uint32_t ink(COLORREF c) const;

    // Device-coordinate rectangle with a mix mode.
    void fill(const RECT& device, uint32_t pixel, int rop2);
    // Every pixel the mask covers, with a mix mode.
    void apply(const Mask& mask, uint32_t pixel, int rop2);
    // Coverage-weighted colour (text); hard threshold on a monochrome bitmap.
    void blend(const Mask& mask, uint32_t pixel) { blend(mask.view(), pixel); }
    void blend(const MaskView& mask, uint32_t pixel);

private:
    DeviceContext& m_dc;
    Surface& m_surface;
    Bitmap* m_bitmap;
    bool m_mono;
    POINT m_origin;
    RectSet m_clip;
    RECT m_synced{};
};

// Logical rectangle to device coordinates, clamped so that huge coordinates cannot overflow.
// Inline: every stroke takes it.
inline RECT to_device(const RECT& logical, POINT origin) {
    auto add = [](LONG v, LONG d) {
        constexpr int64_t limit = 1 << 29;
        return static_cast<LONG>(std::clamp<int64_t>(static_cast<int64_t>(v) + d, -limit, limit));
    };
    return RECT{add(logical.left, origin.x), add(logical.top, origin.y), add(logical.right, origin.x),
                add(logical.bottom, origin.y)};
}

} // namespace olza::gdi
