#pragma once
// Private to platform/gdi. A bitmap: a device bitmap (monochrome or 32-bit colour) or a DIB
// section. GDI always draws into a 32-bit surface. A 32-bit DIB section's surface is its bits
// themselves; any other DIB section keeps a 32-bit shadow that is brought up to date from the
// bits before GDI touches an area and written back right after, so the bits and the drawing
// stay shared as on the device.

#include "platform/gdi/dib_format.h"
#include "platform/gdi/gdi_object.h"
#include "platform/gdi/surface.h"

#include <memory>
#include <vector>

namespace olza::gdi {

class Bitmap final : public GdiItem {
public:
    static constexpr Kind kKind = Kind::Bitmap;
    Bitmap() = default;
    Kind kind() const override { return Kind::Bitmap; }

    // A device bitmap: monochrome (pixels 0 or 0xFFFFFF) or colour; all pixels 0. The zeros are
    // written when the pixels are first reached, unless a fill of every pixel comes first.
    static std::shared_ptr<Bitmap> make_device(int width, int height, bool mono);
    // A DIB section with zeroed bits.
    static std::shared_ptr<Bitmap> make_dib(const DibDesc& desc);

    int width() const { return m_width; }
    int height() const { return m_height; }
    // Monochrome device bitmap: blits convert colours to and from it by the background and
    // text colours.
    bool mono() const { return m_mono; }
    bool is_dib() const { return m_dib; }
    int bits_pixel() const;
    uint8_t* dib_bits() { return m_dib ? m_bits.data() : nullptr; }
    const DibDesc& dib() const { return m_desc; }

    Surface& surface() {
        settle();
        return *m_surface;
    }
    std::shared_ptr<Surface> shared_surface() {
        settle();
        return m_surface;
    }
    // Called right before an operation that sets every pixel without reading any: the zeros
    // still owed are not written.
    void will_overwrite() { m_zeros_owed = false; }

    // Shadow upkeep for an area (surface coordinates); no-ops when the surface is the bits.
    void sync_in(const RECT& area);
    void sync_out(const RECT& area);

    BITMAP info();

private:
    void settle();

    int m_width = 0;
    int m_height = 0;
    bool m_mono = false;
    bool m_dib = false;
    bool m_shadow = false;
    bool m_zeros_owed = false;
    DibDesc m_desc;
    std::vector<uint8_t> m_bits;
    std::shared_ptr<Surface> m_surface;
};

} // namespace olza::gdi
