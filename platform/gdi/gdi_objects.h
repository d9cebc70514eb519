/*
 * Gives each handle kind its payload: a class that wraps the record or rectangle set it was built
 * from and reports its kind. Code that looked an item up as a plain GdiItem can switch on kind()
 * and cast down, as GetObjectW does. The pen, brush and font records have no setter, so they stay
 * as given at creation, while a region's set can be replaced. Drawing accessors clean up values on
 * the way out, so log() still returns the raw record.
 */
#pragma once
// Private to platform/gdi. Pens, brushes, fonts and regions behind their handles.

#include "platform/gdi/gdi_object.h"
#include "platform/gdi/gdi_types.h"
#include "platform/gdi/rect_set.h"

#include <memory>
#include <mutex>

namespace olza::gdi {

struct FontFace;

class Pen final : public GdiItem {
public:
    static constexpr Kind kKind = Kind::Pen;
    explicit Pen(const LOGPEN& log) : m_log(log) {}
    Kind kind() const override { return Kind::Pen; }
    const LOGPEN& log() const { return m_log; }
    bool null() const { return (m_log.lopnStyle & PS_STYLE_MASK) == PS_NULL; }
    // A width of 0 or -3 gives 1, and 5 gives 5. style() relies on this, so a pen of width 0 keeps
    // its dashes.
    int width() const { return m_log.lopnWidth.x > 1 ? m_log.lopnWidth.x : 1; }
    // Dashes and dots only on one-pixel pens.
    int style() const { return width() > 1 ? PS_SOLID : static_cast<int>(m_log.lopnStyle & PS_STYLE_MASK); }
    // Drops the ignored top byte: 0xFF0000FF becomes 0x000000FF.
    COLORREF colour() const { return m_log.lopnColor & 0x00FFFFFFu; }

private:
    LOGPEN m_log;
};

class Brush final : public GdiItem {
public:
    static constexpr Kind kKind = Kind::Brush;
    explicit Brush(const LOGBRUSH& log) : m_log(log) {}
    Kind kind() const override { return Kind::Brush; }
    const LOGBRUSH& log() const { return m_log; }
    bool null() const { return m_log.lbStyle == BS_NULL; }
    COLORREF colour() const { return m_log.lbColor & 0x00FFFFFFu; }

private:
    LOGBRUSH m_log;
};

class Font final : public GdiItem {
public:
    static constexpr Kind kKind = Kind::Font;
    explicit Font(const LOGFONTW& log) : m_log(log) {}
    Kind kind() const override { return Kind::Font; }
    const LOGFONTW& log() const { return m_log; }
    // The installed face, size and metrics this font stands for, resolved on first use.
    const FontFace& face() const;

private:
    LOGFONTW m_log;
    // Mutable because face() is const yet has to fill the cache. A once_flag can be neither copied
    // nor moved, so the same holds for Font.
    mutable std::once_flag m_once;
    mutable std::shared_ptr<const FontFace> m_face;
};

class Region final : public GdiItem {
public:
    static constexpr Kind kKind = Kind::Region;
    explicit Region(RectSet set) : m_set(std::move(set)) {}
    Kind kind() const override { return Kind::Region; }
    const RectSet& set() const { return m_set; }
    // Replaces the whole set in place, so a reference taken earlier from set() shows the new
    // rectangles.
    void set(RectSet s) { m_set = std::move(s); }

private:
    RectSet m_set;
};

} // namespace olza::gdi
