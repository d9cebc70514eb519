/*
 * Draws and measures text with the font selected in a device context. TextOutW and ExtTextOutW
 * check their arguments and share ext_text_out, which places one Run by the alignment, opens a
 * Canvas over the area it can touch, fills backgrounds and then blends the glyphs on top.
 * DrawTextW has plan_draw_text split the text into lines and pieces first, then passes each piece
 * as a Run to the same helpers. Widths and character edges come from the one TextEngine for
 * drawing and measuring alike. Positions stay logical until a helper adds the canvas origin.
 */
#include "platform/gdi/text.h"

#include "platform/gdi/canvas.h"
#include "platform/gdi/dc_lookup.h"
#include "platform/gdi/fast_paths.h"
#include "platform/gdi/font_engine.h"
#include "platform/gdi/gdi_settings.h"
#include "platform/gdi/text_layout.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>

using namespace olza::gdi;

namespace {

// A null pointer gives an empty view whatever the count, and a negative count reads up to the NUL.
// The view does not own the characters, so the caller's buffer must last as long as it is used.
std::u16string_view text_of(LPCWSTR text, int count) {
    if (!text)
        return {};
    if (count < 0)
        return std::u16string_view(text, std::char_traits<char16_t>::length(text));
    return std::u16string_view(text, static_cast<size_t>(count));
}

// The reference belongs to the object of the selected font, so it must not be kept beyond the call
// that looked it up.
const FontFace& face_of(const DeviceContext& dc) {
    return dc.state().font.object->face();
}

// The four corners of a box turned by `degrees` (counter-clockwise on screen) about `pivot`.
void turned_corners(const RECT& box, POINT pivot, double degrees, double xs[4], double ys[4]) {
    const double a = degrees * 3.14159265358979323846 / 180.0;
    const double c = std::cos(a), s = std::sin(a);
    const double px[4] = {double(box.left), double(box.right), double(box.right), double(box.left)};
    const double py[4] = {double(box.top), double(box.top), double(box.bottom), double(box.bottom)};
    for (int i = 0; i < 4; ++i) {
        const double dx = px[i] - pivot.x, dy = py[i] - pivot.y;
        // The signs allow for y growing downward: at 90 degrees a corner 10 to the right of the
        // pivot lands 10 above it, since ys = pivot.y - 10.
        xs[i] = pivot.x + dx * c + dy * s;
        ys[i] = pivot.y - dx * s + dy * c;
    }
}

RECT bounds_of(const double xs[4], const double ys[4]) {
    const double l = *std::min_element(xs, xs + 4), r = *std::max_element(xs, xs + 4);
    const double t = *std::min_element(ys, ys + 4), b = *std::max_element(ys, ys + 4);
    // Rounded outward so that partly covered pixels count: 2.3 to 7.1 becomes 2 to 8.
    return RECT{static_cast<LONG>(std::floor(l)), static_cast<LONG>(std::floor(t)),
                static_cast<LONG>(std::ceil(r)), static_cast<LONG>(std::ceil(b))};
}

// One run of text whose cell box has its top-left corner at (left, top), logical coordinates,
// turned by the face's escapement about `pivot`.
struct Run {
    // Only a view: the caller's buffer or the plan's text has to outlive the run.
    std::u16string_view text;
    int left = 0;
    int top = 0;
    int width = 0;
    POINT pivot{0, 0};
};

RECT cell_box(const Run& run, const FontFace& face) {
    return RECT{run.left, run.top, run.left + run.width, run.top + face.height()};
}

// Logical bounds a run can touch: its turned cell box, widened for glyphs that reach past it
// (italics, accents).
RECT run_bounds(const Run& run, const FontFace& face) {
    // With a 16-pixel em the margin is 10 pixels on each side. It is added before turning, so it
    // turns with the box.
    const int pad = face.em / 2 + 2;
    RECT box = cell_box(run, face);
    box = RECT{box.left - pad, box.top - pad, box.right + pad, box.bottom + pad};
    // Escapement is in tenths of a degree, so multiples of 3600 are whole turns and need no
    // trigonometry.
    if (face.escapement % 3600 == 0)
        return box;
    double xs[4], ys[4];
    turned_corners(box, run.pivot, face.escapement / 10.0, xs, ys);
    return bounds_of(xs, ys);
}

void fill_background(Canvas& canvas, const Run& run, const FontFace& face, COLORREF colour) {
    const POINT o = canvas.origin();
    const RECT box = cell_box(run, face);
    const uint32_t ink = canvas.ink(colour);
    if (face.escapement % 3600 == 0) {
        canvas.fill(to_device(box, o), ink, R2_COPYPEN);
        return;
    }
    double xs[4], ys[4];
    turned_corners(box, run.pivot, face.escapement / 10.0, xs, ys);
    Mask mask(canvas.clip_box());
    {
        // The painter lives in a scope of its own and is gone before the mask is applied below.
        MaskPainter painter(mask);
        cairo_t* cr = painter.cr();
        cairo_move_to(cr, xs[0] + o.x, ys[0] + o.y);
        for (int i = 1; i < 4; ++i)
            cairo_line_to(cr, xs[i] + o.x, ys[i] + o.y);
        cairo_close_path(cr);
        cairo_fill(cr);
    }
    canvas.apply(mask, ink, R2_COPYPEN);
}

void draw_glyphs(Canvas& canvas, const Run& run, const FontFace& face, COLORREF colour) {
    if (run.text.empty() || canvas.empty())
        return;
    const POINT o = canvas.origin();
    // Only the part of the run inside the clip box is rendered; when nothing of it is left, the
    // engine is not asked at all.
    const RECT reach = rect_intersect(to_device(run_bounds(run, face), o), canvas.clip_box());
    if (rect_empty(reach))
        return;
    // Kept glyph pictures serve upright text only. A turned run is rendered afresh, with its pivot
    // passed along.
    if (fast_paths() && face.escapement % 3600 == 0) {
        // The run's reach when drawn at (0, 0): the box the cache keeps.
        Run at_origin = run;
        // Taking the position out makes the box depend on the text and face alone, so one kept
        // picture serves the same string anywhere. The pivot can stay, as bounds of upright text
        // do not use it.
        at_origin.left = at_origin.top = 0;
        const TextEngine::Kept kept = TextEngine::instance().render_cached(
            face, run.text, run_bounds(at_origin, face), reach, run.left + o.x, run.top + o.y);
        canvas.blend(kept.coverage, canvas.ink(colour));
        return;
    }
    Mask mask(reach);
    TextEngine::instance().render(face, run.text, mask, run.left + o.x, run.top + o.y,
                                  POINT{run.pivot.x + o.x, run.pivot.y + o.y});
    canvas.blend(mask, canvas.ink(colour));
}

// The text's cell box position for a reference point and alignment.
Run place(std::u16string_view text, int x, int y, UINT align, const FontFace& face) {
    Run run;
    run.text = text;
    run.width = TextEngine::instance().width(face, text);
    run.pivot = POINT{x, y};
    // In Windows' values TA_CENTER contains the bit of TA_RIGHT, and TA_BASELINE that of
    // TA_BOTTOM. The whole field is therefore masked out and compared, since testing a single bit
    // would take centred text for right-aligned.
    const UINT horizontal = align & TA_CENTER;
    run.left = horizontal == TA_CENTER ? x - run.width / 2 : horizontal == TA_RIGHT ? x - run.width : x;
    const UINT vertical = align & TA_BASELINE;
    // The reference point may be the baseline, the bottom or the top of the cell: with y = 30 and
    // an ascent of 14, baseline alignment puts the top at 16.
    run.top = vertical == TA_BASELINE ? y - face.ascent : vertical == TA_BOTTOM ? y - face.height() : y;
    return run;
}

BOOL ext_text_out(DeviceContext& dc, int x, int y, UINT options, const RECT* rect, std::u16string_view text) {
    DcState& state = dc.state();
    const FontFace& face = face_of(dc);
    const bool update_cp = state.text_align & TA_UPDATECP;
    // With TA_UPDATECP the position passed in is ignored and the current one is used.
    if (update_cp) {
        x = state.pos.x;
        y = state.pos.y;
    }
    const Run run = place(text, x, y, state.text_align, face);
    // These bounds decide how much of the surface the canvas covers. Clipping narrows them to the
    // rectangle first; an opaque rectangle then widens them again, as it is filled even where the
    // text does not reach.
    RECT bounds = run_bounds(run, face);
    if (rect && (options & ETO_CLIPPED))
        bounds = rect_intersect(bounds, rect_normalised(*rect));
    if (rect && (options & ETO_OPAQUE)) {
        const RECT r = rect_normalised(*rect);
        bounds = RECT{std::min(bounds.left, r.left), std::min(bounds.top, r.top),
                      std::max(bounds.right, r.right), std::max(bounds.bottom, r.bottom)};
    }
    {
        Canvas canvas(dc, bounds);
        // The order matters: the rectangle goes first, then the text's own cell box, and the
        // glyphs last, so that neither fill covers them.
        if (rect && (options & ETO_OPAQUE))
            canvas.fill(to_device(rect_normalised(*rect), canvas.origin()), canvas.ink(state.bk_color),
                        R2_COPYPEN);
        if (rect && (options & ETO_CLIPPED))
            canvas.restrict(*rect);
        if (!text.empty() && state.bk_mode == OPAQUE)
            fill_background(canvas, run, face, state.bk_color);
        draw_glyphs(canvas, run, face, state.text_color);
    }
    if (update_cp) {
        // Left-aligned text moves the position to its right end and right-aligned text to its left
        // end: from x = 50, a width of 30 leads to 80 or 20. Centred text leaves it alone, and y
        // does not change.
        const UINT horizontal = state.text_align & TA_CENTER;
        if (horizontal == TA_LEFT)
            state.pos.x = x + run.width;
        else if (horizontal == TA_RIGHT)
            state.pos.x = x - run.width;
    }
    return TRUE;
}

// The function holds the face by reference, so it is only for use while that face exists, as in
// the planning calls below.
EdgesFn edges_for(const FontFace& face) {
    return [&face](std::u16string_view t) { return TextEngine::instance().edges(face, t); };
}

} // namespace

BOOL TextOutW(HDC dc, int x, int y, LPCWSTR text, int count) {
    auto p = dc_from(dc);
    if (!p)
        return FALSE;
    // A null text is accepted as long as the count is zero.
    if (count < 0 || (!text && count > 0)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return ext_text_out(*p, x, y, 0, nullptr, text_of(text, count));
}

BOOL ExtTextOutW(HDC dc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count,
                 const INT* dx) {
    auto p = dc_from(dc);
    if (!p)
        return FALSE;
    // Spacing values given with no characters have nothing to act on and do not make the call
    // fail.
    if (dx && count > 0) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return FALSE;
    }
    if (!text && count > 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The count is capped before the cast. A larger one would turn negative, and text_of would
    // then read up to a NUL.
    return ext_text_out(*p, x, y, options, rect,
                        text_of(text, static_cast<int>(std::min<UINT>(count, 0x7FFFFFFF))));
}

int DrawTextW(HDC dc, LPCWSTR text, int count, LPRECT rect, UINT format) {
    auto p = dc_from(dc);
    if (!p)
        return 0;
    // A null text passes with a count of 0 only; with -1 there would be no string to search for
    // its end.
    if (!rect || (!text && count != 0)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    DcState& state = p->state();
    const FontFace& face = face_of(*p);
    const std::u16string_view source = text_of(text, count);
    const int line_height = face.height();
    const RECT r = *rect;
    // Tab stops lie eight average characters apart: 48 pixels for a face with an average width of
    // 6.
    const DrawTextPlan plan =
        plan_draw_text(source, format, r.right - r.left, 8 * face.ave_width, edges_for(face));
    const int lines = static_cast<int>(plan.lines.size());
    const int total = lines * line_height;

    // Measuring ends here, before any canvas is opened, and returns the plain height even when
    // vertical alignment flags are set.
    if (format & DT_CALCRECT) {
        rect->right = rect->left + plan.max_width;
        rect->bottom = rect->top + total;
        return total;
    }

    int y = r.top;
    const bool single = format & DT_SINGLELINE;
    if (single && (format & DT_VCENTER))
        y = r.top + (r.bottom - r.top - total) / 2;
    else if (single && (format & DT_BOTTOM))
        y = r.bottom - total;

    // Where each line starts.
    std::vector<int> xs(static_cast<size_t>(lines));
    // Starts as the rectangle's width and grows for lines that stick out: a centred line of 80 in
    // a width of 60 starts 10 to the left of it.
    RECT reach{r.left, y, r.right, y + total};
    for (int i = 0; i < lines; ++i) {
        const int w = plan.lines[static_cast<size_t>(i)].width;
        int x = r.left;
        if (format & DT_CENTER)
            x = r.left + (r.right - r.left - w) / 2;
        else if (format & DT_RIGHT)
            x = r.right - w;
        xs[static_cast<size_t>(i)] = x;
        reach.left = std::min(reach.left, static_cast<LONG>(x));
        reach.right = std::max(reach.right, static_cast<LONG>(x + w));
    }
    // One em more on each side leaves room for glyphs that reach past their cells.
    reach = RECT{reach.left - face.em, reach.top - face.em, reach.right + face.em, reach.bottom + face.em};
    {
        Canvas canvas(*p, (format & DT_NOCLIP) ? reach : rect_intersect(reach, rect_normalised(r)));
        FontFace upright = face; // DrawText lays its lines out horizontally
        // With no turn, the helpers take their upright branches, and the pivot set for each run
        // has no effect.
        upright.escapement = 0;
        const std::u16string_view t = plan.text;
        for (int i = 0; i < lines; ++i) {
            const PlannedLine& line = plan.lines[static_cast<size_t>(i)];
            const int top = y + i * line_height;
            for (const TextPiece& piece : line.pieces) {
                Run run;
                // Piece offsets count in plan.text, where the prefix marks are already removed,
                // and not in the caller's text.
                run.text =
                    t.substr(static_cast<size_t>(piece.begin), static_cast<size_t>(piece.end - piece.begin));
                run.left = xs[static_cast<size_t>(i)] + piece.x;
                run.top = top;
                run.width = piece.width;
                run.pivot = POINT{run.left, run.top};
                if (state.bk_mode == OPAQUE)
                    fill_background(canvas, run, upright, state.bk_color);
                draw_glyphs(canvas, run, upright, state.text_color);
                // Mnemonic underlines under the '&'-marked characters of this piece.
                std::optional<std::vector<int>> edges;
                for (int u : plan.underlined) {
                    if (u < piece.begin || u >= piece.end)
                        continue;
                    if (!edges)
                        edges = TextEngine::instance().edges(upright, run.text);
                    const int k = u - piece.begin;
                    // The edges count from the start of the piece, so the piece's begin is taken
                    // off the index first. Entry k + 1 always exists, because the edges end with
                    // the total width.
                    const int ux = run.left + (*edges)[static_cast<size_t>(k)];
                    const int uw =
                        std::max((*edges)[static_cast<size_t>(k) + 1] - (*edges)[static_cast<size_t>(k)], 1);
                    const int uy = top + face.ascent + 1;
                    canvas.fill(to_device(RECT{ux, uy, ux + uw, uy + 1}, canvas.origin()),
                                canvas.ink(state.text_color), R2_COPYPEN);
                }
            }
        }
    }
    // The offset includes the space above the text: a 20-pixel text at the bottom of a 50-pixel
    // rectangle gives 30 + 20 = 50.
    if (single && (format & (DT_VCENTER | DT_BOTTOM)))
        return y - r.top + total;
    return total;
}

std::vector<std::u16string> olza::drawn_text_lines(HDC dc, std::u16string_view text, int width, UINT format) {
    auto p = dc_from(dc);
    if (!p)
        return {};
    const FontFace& face = face_of(*p);
    // DT_CALCRECT is taken out because the lines wanted are those of a drawing call; nothing is
    // drawn here either way.
    const DrawTextPlan plan =
        plan_draw_text(text, format & ~DT_CALCRECT, width, 8 * face.ave_width, edges_for(face));
    std::vector<std::u16string> lines;
    for (const PlannedLine& line : plan.lines) {
        std::u16string shown;
        for (const TextPiece& piece : line.pieces)
            shown.append(plan.text, static_cast<size_t>(piece.begin),
                         static_cast<size_t>(piece.end - piece.begin));
        lines.push_back(std::move(shown));
    }
    return lines;
}

BOOL GetTextExtentPoint32W(HDC dc, LPCWSTR text, int count, LPSIZE size) {
    auto p = dc_from(dc);
    if (!p)
        return FALSE;
    if (!size || count < 0 || (!text && count > 0)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const FontFace& face = face_of(*p);
    size->cx = TextEngine::instance().width(face, text_of(text, count));
    // The height is that of the cell, whatever the text holds, so even an empty text reports a
    // full line.
    size->cy = face.height();
    return TRUE;
}

BOOL GetTextMetricsW(HDC dc, LPTEXTMETRICW tm) {
    auto p = dc_from(dc);
    if (!p)
        return FALSE;
    if (!tm) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const FontFace& f = face_of(*p);
    const int dpi = olza::screen_caps().dpi;
    *tm = TEXTMETRICW{};
    tm->tmHeight = f.height();
    tm->tmAscent = f.ascent;
    tm->tmDescent = f.descent;
    tm->tmInternalLeading = f.internal_leading();
    tm->tmExternalLeading = 0;
    tm->tmAveCharWidth = f.ave_width;
    tm->tmMaxCharWidth = f.max_width;
    tm->tmWeight = f.weight;
    tm->tmOverhang = 0;
    tm->tmDigitizedAspectX = dpi;
    tm->tmDigitizedAspectY = dpi;
    tm->tmFirstChar = 0x0020;
    tm->tmLastChar = 0xFFFC;
    tm->tmDefaultChar = 0x30FB;
    tm->tmBreakChar = 0x0020;
    tm->tmItalic = f.italic ? 1 : 0;
    tm->tmUnderlined = f.underline ? 1 : 0;
    tm->tmStruckOut = f.strike_out ? 1 : 0;
    // The pitch bit means "proportional".
    tm->tmPitchAndFamily = static_cast<BYTE>((f.fixed_pitch ? FF_MODERN : (FF_SWISS | TMPF_FIXED_PITCH)) |
                                             TMPF_VECTOR | TMPF_TRUETYPE);
    tm->tmCharSet = SHIFTJIS_CHARSET;
    return TRUE;
}

namespace olza {
std::string font_family_in_use(HFONT font) {
    // A handle that does not lead to a font gives null here, and the caller an empty name.
    auto f = gdi::get_as<gdi::Font>(gdi::handle_value(font));
    if (!f)
        return {};
    return gdi::TextEngine::instance().loaded_family(f->face());
}

// The text engine reads fontconfig's configuration as it is made.
void start_font_setup() {
    // The call is made for its effect alone: the first use of the engine creates it, and later
    // text calls share that instance.
    gdi::TextEngine::instance();
}
} // namespace olza
