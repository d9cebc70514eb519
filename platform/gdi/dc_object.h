#pragma once
// Private to platform/gdi. A device context: what it draws into (a surface at an origin, or the
// bitmap selected into a memory DC), its selected objects, attributes and clipping, and the
// stack of SaveDC states.
//
// Coordinates: logical coordinates are device pixels relative to the DC's origin (no mapping
// modes or viewport offsets). The clip is the system clip (a surface DC's visible area,
// narrowed by the window layer to the update region; a memory DC's bitmap) intersected with
// the application's clip region, when one is selected.

#include "platform/gdi/bitmap_object.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/rect_set.h"
#include "platform/gdi/surface.h"

#include <memory>
#include <optional>
#include <vector>

namespace olza::gdi {

template <typename T>
struct Selected {
    std::shared_ptr<T> object;
    uintptr_t handle = 0;
};

struct DcState {
    Selected<Pen> pen;
    Selected<Brush> brush;
    Selected<Font> font;
    Selected<Bitmap> bitmap;     // memory DCs only
    std::optional<RectSet> clip; // logical coordinates
    COLORREF bk_color = RGB(255, 255, 255);
    COLORREF text_color = RGB(0, 0, 0);
    int bk_mode = OPAQUE;
    int rop2 = R2_COPYPEN;
    int stretch_mode = BLACKONWHITE;
    int poly_fill_mode = ALTERNATE;
    UINT text_align = TA_LEFT | TA_TOP;
    POINT pos{0, 0};
    int style_pos = 0; // where the current pen's dash pattern continues
};

class DeviceContext final : public GdiItem {
public:
    static constexpr Kind kKind = Kind::Dc;
    // A memory DC with the stock pen, brush, font and 1 x 1 monochrome bitmap.
    DeviceContext();
    // A DC on a surface: logical (0, 0) is surface pixel `origin`; drawing stays in `visible`
    // (surface coordinates).
    DeviceContext(std::shared_ptr<Surface> surface, POINT origin, RectSet visible);
    ~DeviceContext() override;

    Kind kind() const override { return Kind::Dc; }
    bool memory() const { return !m_surface; }
    DcState& state() { return m_state; }
    const DcState& state() const { return m_state; }

    // SelectObject: the previous object's handle, or 0 when the handle is not selectable here.
    // A region is copied as the clip region and its complexity returned in `region_result`.
    uintptr_t select(uintptr_t handle, int* region_result);
    // The same with the object already looked up under `handle`.
    uintptr_t select(std::shared_ptr<GdiItem> object, uintptr_t handle, int* region_result);
    uintptr_t current(UINT type) const;
    int save();
    bool restore(int level);

    Surface& surface();
    std::shared_ptr<Surface> shared_surface() { return m_surface; } // surface DCs
    Bitmap* bitmap() { return m_state.bitmap.object.get(); }
    bool mono() const { return memory() && m_state.bitmap.object && m_state.bitmap.object->mono(); }
    POINT origin() const { return m_origin; }
    // Size of what the DC draws on: the surface, or the selected bitmap.
    SIZE extent() const;

    // Clipping. The system clip in logical coordinates; the effective clip in device ones.
    RectSet system_clip_logical() const;
    const RectSet& device_clip();
    void set_app_clip(std::optional<RectSet> clip);
    // Narrows the system clip (logical coordinates); SelectClipRgn(NULL) never widens it again.
    void restrict_system_clip(const RectSet& logical);

private:
    void adopt(DcState next);
    void invalidate_clip() { m_clip_valid = false; }

    std::shared_ptr<Surface> m_surface; // surface DCs
    POINT m_origin{0, 0};
    RectSet m_visible; // surface DCs, surface coordinates
    DcState m_state;
    std::vector<DcState> m_saved;
    RectSet m_clip_cache;
    bool m_clip_valid = false;
};

} // namespace olza::gdi
