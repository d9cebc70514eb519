// The edit control's layout, scrolling and painting.

#include "platform/user/controls/edit_view.h"

#include <algorithm>

namespace olza::controls {
namespace {

constexpr int kMargin = 2;

bool wraps(DWORD style) {
    return multi_line(style) && !(style & ES_AUTOHSCROLL);
}

// Widths are cached per UTF-16 unit and the measuring DC is created on first use. Both belong to
// the font in e.font at that time, so a change of font must drop them as well as the layout.
int char_width(Edit& e, char16_t c) {
    auto it = e.widths.find(c);
    if (it != e.widths.end())
        return it->second;
    if (!e.measure)
        e.measure = std::make_unique<MeasureDc>(e.font);
    int w = e.measure->extent(&c, 1).cx;
    e.widths.emplace(c, w);
    return w;
}

// The widths of the characters as shown; a surrogate pair counts once, at its first unit.
int width_of(Edit& e, DWORD style, std::u16string_view s) {
    // Counts units, not characters, so a surrogate pair is two masks wide. paint_edit masks unit
    // by unit as well, which keeps caret and text aligned.
    if (style & ES_PASSWORD)
        return static_cast<int>(s.size()) * char_width(e, e.password);
    int w = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        char16_t c = s[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size()) {
            if (!e.measure)
                e.measure = std::make_unique<MeasureDc>(e.font);
            // A pair is measured afresh each time because the cache is keyed by a single unit.
            w += e.measure->extent(s.data() + i, 2).cx;
            ++i;
        } else {
            w += char_width(e, c);
        }
    }
    return w;
}

// The view points into the edit text and is valid only until that text changes.
std::u16string_view line_text(const Edit& e, const Edit::Line& l) {
    return std::u16string_view(e.text.text()).substr(l.start, l.end - l.start);
}

// Breaks one paragraph [from, to) into lines no wider than `width`, after a blank where one is.
void wrap_paragraph(Edit& e, DWORD style, size_t from, size_t to, int width) {
    // With characters 10 wide and width 50, "abc defgh" stops at 'e' (i = 5), goes back to the
    // blank and gives {0, 4} and {4, 9}. The blank stays on the upper line, and the end of one
    // line is the start of the next.
    const std::u16string& t = e.text.text();
    size_t start = from;
    while (true) {
        int x = 0;
        size_t i = start;
        size_t blank = std::u16string::npos;
        for (; i < to; ++i) {
            int w = width_of(e, style, std::u16string_view(t).substr(i, 1));
            // The first character is taken even if it is too wide; otherwise the line would be
            // empty and the outer loop would never advance.
            if (x + w > width && i > start)
                break;
            x += w;
            if (t[i] == u' ')
                blank = i + 1;
        }
        // An empty paragraph also ends here and still gets its own line, with start equal to end.
        if (i >= to) {
            e.lines.push_back({start, to});
            return;
        }
        size_t cut = (blank != std::u16string::npos && blank > start) ? blank : i;
        e.lines.push_back({start, cut});
        start = cut;
    }
}

// Alignment applies only to a line that fits while nothing is scrolled. Otherwise the line starts
// at the left edge less scroll_x, the origin scroll_to_caret assumes.
int line_origin(HWND hwnd, Edit& e, DWORD style, const Edit::Line& l) {
    RECT f = format_rect(hwnd);
    int avail = f.right - f.left;
    int w = width_of(e, style, line_text(e, l));
    if (w <= avail && e.scroll_x == 0) {
        if (style & ES_RIGHT)
            return f.right - w;
        if (style & ES_CENTER)
            return f.left + (avail - w) / 2;
    }
    return f.left - e.scroll_x;
}

int line_top(HWND hwnd, Edit& e, DWORD style, size_t line) {
    RECT f = format_rect(hwnd);
    if (!multi_line(style))
        return f.top + std::max(0, static_cast<int>(f.bottom - f.top) - e.line_height) / 2;
    return f.top + (static_cast<int>(line) - static_cast<int>(e.first_line)) * e.line_height;
}

void draw_run(HDC dc, int x, int y, std::u16string_view s, const RECT& clip) {
    if (!s.empty())
        ExtTextOut(dc, x, y, ETO_CLIPPED, &clip, s.data(), static_cast<UINT>(s.size()), nullptr);
}

} // namespace

bool multi_line(DWORD style) {
    return (style & ES_MULTILINE) != 0;
}

RECT format_rect(HWND hwnd) {
    RECT c = client_rect(hwnd);
    RECT f{c.left + kMargin, c.top + 1, c.right - kMargin, c.bottom - 1};
    // In a window smaller than its margins the rectangle becomes empty, never inverted, so widths
    // and heights taken from it are not negative.
    f.right = std::max(f.right, f.left);
    f.bottom = std::max(f.bottom, f.top);
    return f;
}

// Lines hold offsets into the text, so a change of text, font, style or size has to come through
// here before the next layout(), which otherwise returns at once.
void invalidate_layout(Edit& e) {
    e.laid_out = false;
}

void layout(HWND hwnd, Edit& e) {
    if (e.laid_out)
        return;
    DWORD style = style_of(hwnd);
    if (!e.measure)
        e.measure = std::make_unique<MeasureDc>(e.font);
    // At least 1, since visible_lines and position_at divide by it.
    e.line_height = std::max(1, static_cast<int>(e.measure->metrics().tmHeight));
    e.lines.clear();
    const std::u16string& t = e.text.text();
    if (!multi_line(style)) {
        e.lines.push_back({0, t.size()});
    } else {
        RECT f = format_rect(hwnd);
        size_t from = 0;
        while (true) {
            // The two units of a line end belong to no line. "ab\r\n" gives {0, 2} and the empty
            // line {4, 4}, where the caret can stand after the last break.
            size_t br = t.find(u"\r\n", from);
            size_t to = br == std::u16string::npos ? t.size() : br;
            if (wraps(style))
                wrap_paragraph(e, style, from, to, std::max(1, static_cast<int>(f.right - f.left)));
            else
                e.lines.push_back({from, to});
            if (br == std::u16string::npos)
                break;
            from = br + 2;
        }
    }
    // Both branches add at least one line, so size() - 1 cannot wrap. The clamp matters when the
    // text got shorter while scrolled down.
    e.first_line = std::min(e.first_line, e.lines.size() - 1);
    e.laid_out = true;
}

size_t line_of(HWND hwnd, Edit& e, size_t pos) {
    layout(hwnd, e);
    for (size_t i = e.lines.size(); i-- > 0;)
        if (pos >= e.lines[i].start)
            return i;
    return 0;
}

int shown_width(HWND hwnd, Edit& e, std::u16string_view text) {
    return width_of(e, style_of(hwnd), text);
}

size_t visible_lines(HWND hwnd, Edit& e) {
    layout(hwnd, e);
    RECT f = format_rect(hwnd);
    // Counts whole lines only: height 50 with lines of 16 gives 3. A field lower than one line
    // still counts 1, which scroll_to_caret needs to land on the caret's line.
    return std::max<size_t>(1, static_cast<size_t>((f.bottom - f.top) / e.line_height));
}

POINT position_of(HWND hwnd, Edit& e, size_t pos) {
    DWORD style = style_of(hwnd);
    size_t line = line_of(hwnd, e, pos);
    const Edit::Line& l = e.lines[line];
    pos = std::min(pos, l.end);
    int x = line_origin(hwnd, e, style, l) +
            width_of(e, style, std::u16string_view(e.text.text()).substr(l.start, pos - l.start));
    return POINT{x, line_top(hwnd, e, style, line)};
}

size_t position_at(HWND hwnd, Edit& e, POINT pt) {
    DWORD style = style_of(hwnd);
    layout(hwnd, e);
    size_t line = 0;
    if (multi_line(style)) {
        int top = line_top(hwnd, e, style, 0);
        int index = pt.y < top ? 0 : (pt.y - top) / e.line_height;
        line = std::min(static_cast<size_t>(std::max(index, 0)), e.lines.size() - 1);
    }
    const Edit::Line& l = e.lines[line];
    int x = line_origin(hwnd, e, style, l);
    const std::u16string& t = e.text.text();
    size_t pos = l.start;
    while (pos < l.end) {
        size_t next = e.text.next(pos);
        int w = width_of(e, style, std::u16string_view(t).substr(pos, std::min(next, l.end) - pos));
        // The nearer edge wins: for a character 10 wide at x = 20, 24 gives the position before it
        // and 25 the one after.
        if (pt.x < x + w / 2)
            break;
        x += w;
        pos = std::min(next, l.end);
    }
    return pos;
}

void scroll_to_caret(HWND hwnd, Edit& e) {
    DWORD style = style_of(hwnd);
    layout(hwnd, e);
    size_t line = line_of(hwnd, e, e.text.caret());
    if (multi_line(style)) {
        size_t shown = visible_lines(hwnd, e);
        if (line < e.first_line)
            e.first_line = line;
        else if (line >= e.first_line + shown)
            e.first_line = line - shown + 1;
    }
    if (wraps(style)) {
        e.scroll_x = 0;
        return;
    }
    RECT f = format_rect(hwnd);
    // One pixel is kept free for the caret, which paint_edit draws 1 wide after the text.
    int avail = std::max(1, static_cast<int>(f.right - f.left) - 1);
    const Edit::Line& l = e.lines[line];
    const std::u16string& t = e.text.text();
    int full = width_of(e, style, line_text(e, l));
    int caret = width_of(e, style, std::u16string_view(t).substr(l.start, e.text.caret() - l.start));
    if (full <= avail) {
        // Zero also lets line_origin centre or right-align the line again.
        e.scroll_x = 0;
        return;
    }
    if (caret < e.scroll_x)
        e.scroll_x = caret;
    else if (caret > e.scroll_x + avail)
        e.scroll_x = caret - avail;
    // Takes back scroll left over after a deletion: with full 120 and avail 100, a scroll_x of 50
    // drops to 20, so no needless gap stays at the right.
    e.scroll_x = std::clamp(e.scroll_x, 0, std::max(0, full - avail));
}

void paint_edit(HWND hwnd, Edit& e) {
    DWORD style = style_of(hwnd);
    layout(hwnd, e);
    PaintDc dc(hwnd);
    RECT r = client_rect(hwnd);
    bool grey = !enabled(hwnd) || (style & ES_READONLY);
    HBRUSH brush = parent_brush(hwnd, dc, grey ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT);
    FillRect(dc, &r, brush);
    text_over_fill(dc, brush);
    // Comes after the parent was asked for its colours, so grey replaces the text colour set
    // before.
    if (!enabled(hwnd))
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    DcSelect font(dc, font_or_system(e.font));
    RECT f = format_rect(hwnd);
    bool show_selection = e.text.has_selection() && (e.focused || (style & ES_NOHIDESEL));
    size_t sel_from = show_selection ? e.text.start() : 0;
    size_t sel_to = show_selection ? e.text.end() : 0;
    // The masked copy keeps its length, so line and selection offsets fit both strings.
    std::u16string shown = e.text.text();
    if (style & ES_PASSWORD)
        std::fill(shown.begin(), shown.end(), e.password);
    // One line more than the whole ones, for a line cut off by the bottom edge.
    size_t last = multi_line(style) ? std::min(e.lines.size(), e.first_line + visible_lines(hwnd, e) + 1) : 1;
    for (size_t i = multi_line(style) ? e.first_line : 0; i < last; ++i) {
        const Edit::Line& l = e.lines[i];
        int y = line_top(hwnd, e, style, i);
        int x = line_origin(hwnd, e, style, l);
        RECT clip{f.left, std::max<LONG>(y, f.top), f.right, std::min<LONG>(y + e.line_height, f.bottom)};
        // Splits the line into runs before, inside and after the selection. For line {4, 9} and
        // selection 6 to 20 the cuts are 4, 6, 9, 9; a selection that misses the line leaves the
        // middle run empty.
        size_t cuts[4] = {l.start, std::clamp(sel_from, l.start, l.end), std::clamp(sel_to, l.start, l.end),
                          l.end};
        for (int part = 0; part < 3; ++part) {
            std::u16string_view run =
                std::u16string_view(shown).substr(cuts[part], cuts[part + 1] - cuts[part]);
            int w = width_of(e, style, std::u16string_view(e.text.text()).substr(cuts[part], run.size()));
            if (part == 1 && !run.empty()) {
                int mode = SetBkMode(dc, OPAQUE);
                COLORREF text = SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
                COLORREF back = SetBkColor(dc, GetSysColor(COLOR_HIGHLIGHT));
                RECT band{x, y, x + w, y + e.line_height};
                RECT cut{std::max(band.left, clip.left), clip.top, std::min(band.right, clip.right),
                         clip.bottom};
                if (cut.left < cut.right)
                    ExtTextOut(dc, x, y, ETO_OPAQUE | ETO_CLIPPED, &cut, run.data(),
                               static_cast<UINT>(run.size()), nullptr);
                // The DC is shared with the runs that follow, which must not inherit the highlight
                // colours.
                SetBkMode(dc, mode);
                SetTextColor(dc, text);
                SetBkColor(dc, back);
            } else {
                draw_run(dc, x, y, run, clip);
            }
            x += w;
        }
    }
    // Drawn last because it inverts the finished pixels; text painted later would cover it.
    if (e.focused) {
        POINT c = position_of(hwnd, e, e.text.caret());
        RECT caret{c.x, std::max<LONG>(c.y, f.top), c.x + 1, std::min<LONG>(c.y + e.line_height, f.bottom)};
        // Tested against the client area, not f: in a right-aligned field the caret after the text
        // stands at f.right, in the margin. A caret on a line scrolled out of view fails the top
        // and bottom test.
        if (caret.top < caret.bottom && c.x >= r.left && c.x < r.right)
            InvertRect(dc, &caret);
    }
}

} // namespace olza::controls
