#pragma once
// The editing model: a background picture, the memos on it as vector strokes with an undo
// history, and two pictures drawn from them: the committed one (background and memos, what Save
// writes) and the view (the committed one with the stroke in progress on top).

#include "platform/gdi/gdi_raii.h"
#include "platform/gdi/gdi_types.h"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace olza::photonote {

struct Stroke {
    int tool = 0;              // Tool: pencil, line, curve, stamp, eraser, closed curve
    COLORREF colour = 0;       // pen tools and stamps
    int width = 1;             // pen width, or the eraser size
    std::vector<POINT> points; // picture pixels; a stamp's centre is points[0]
    int stamp = 0;
    int stamp_size = 0;
    std::u16string date; // the date stamp's text as it was when stamped
};

// A 24-bit top-down DIB section selected into a memory DC of its own.
class Picture {
public:
    static std::optional<Picture> make(int width, int height);
    int width() const { return m_width; }
    int height() const { return m_height; }
    HDC dc() const { return m_dc; }
    const uint8_t* row(int y) const { return m_bits + static_cast<size_t>(y) * m_stride; }
    size_t stride() const { return m_stride; }
    // Copies all of other (same size) into this picture.
    void copy_from(const Picture& other);

    Picture(Picture&&) noexcept = default;
    Picture& operator=(Picture&&) = delete;
    ~Picture();

private:
    Picture() = default;
    GdiObject<HBITMAP> m_bitmap;
    UniqueDc m_dc;
    HGDIOBJ m_old = nullptr;
    uint8_t* m_bits = nullptr;
    size_t m_stride = 0;
    int m_width = 0;
    int m_height = 0;
};

class Document {
public:
    // The background is copied; nullopt when it is no bitmap or the pictures cannot be made.
    static std::optional<Document> make(HBITMAP background);

    int width() const { return m_committed.width(); }
    int height() const { return m_committed.height(); }
    const Picture& committed() const { return m_committed; }
    const Picture& view() const { return m_view; }

    // A finished stroke becomes a step (the redo steps are dropped).
    void add(Stroke stroke);
    // Erases all memos as one step; nothing when no memo is shown.
    void clear();
    int undo_count() const;
    int redo_count() const;
    // One step back or forward, replaying the strokes onto the background.
    void undo();
    void redo();

    // The view shows the committed picture with `pending` drawn on top (nullptr: none).
    void show_pending(const Stroke* pending);
    // Draws one more segment of a pencil or eraser stroke in progress onto the view only.
    void extend_pending(const Stroke& pending, POINT from, POINT to);

    bool changed() const { return m_serial != m_saved_serial; }
    void mark_saved() { m_saved_serial = m_serial; }

    // Draws the stroke onto a picture; eraser strokes copy the background back.
    void draw(const Picture& target, const Stroke& stroke) const;

private:
    Document(Picture background, Picture base, Picture committed, Picture view);
    void replay();
    // Draws the steps that can no longer be undone into the base picture.
    void bake();
    void draw_segment(const Picture& target, const Stroke& stroke, POINT from, POINT to) const;

    struct ClearStep {};
    using Step = std::variant<Stroke, ClearStep>;

    Picture m_background;
    // The background with every step below the undo floor: replays start here, so an undo
    // draws at most the 50 steps above it.
    Picture m_base;
    size_t m_baked = 0; // steps [0, m_baked) are in m_base
    Picture m_committed;
    Picture m_view;
    std::vector<Step> m_steps;
    size_t m_shown = 0; // steps [0, m_shown) are in effect
    size_t m_floor = 0; // steps below it can no longer be undone
    uint64_t m_serial = 0;
    uint64_t m_saved_serial = 0;
};

// Rounds a polyline into a curve (two passes of corner cutting); a closed one is joined back
// to its start.
std::vector<POINT> smooth_curve(const std::vector<POINT>& points, bool closed);

} // namespace olza::photonote
