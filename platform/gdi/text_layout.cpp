/*
 * Turns a string and its DrawText flags into lines of positioned pieces; nothing is drawn here.
 * The constructor first rewrites the text by the prefix, tab and single-line rules, and later
 * indices refer to that rewritten text. run() then cuts it into paragraphs, and each is measured
 * through the caller's callback, wrapped if asked, and emitted as lines. Measuring has to come
 * first, since wrapping and emitting both read the advances it stores.
 */
#include "platform/gdi/text_layout.h"

#include "platform/core/line_marks.h"
#include "platform/gdi/gdi_types.h"

#include <algorithm>

namespace olza::gdi {
namespace {

bool is_space(char16_t c) {
    return c == u' ' || c == u'\t';
}

// Japanese and other wide characters allow a break on either side.
bool is_wide(char16_t c) {
    // Surrogates (0xD800 to 0xDFFF) fall in this range, so text outside the BMP may break too;
    // break_before() keeps the two halves of a pair together.
    return c >= 0x2E80 && !(c >= 0xFB00 && c <= 0xFEFF);
}

bool is_low_surrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// One object serves one run(), which moves the plan out.
class Planner {
public:
    Planner(std::u16string_view text, UINT format, int width_limit, int tab_width, const EdgesFn& edges)
        : m_format(format), m_limit(width_limit), m_tab(tab_width > 0 ? tab_width : 8), m_edges(edges) {
        prefix(text);
    }

    DrawTextPlan run() {
        const std::u16string& t = m_plan.text;
        const int n = static_cast<int>(t.size());
        if (m_format & DT_SINGLELINE) {
            paragraph(0, n);
        } else {
            int start = 0;
            // i goes up to n itself, so that a last paragraph without a line end is still laid
            // out; empty text gives one empty line.
            for (int i = 0; i <= n; ++i) {
                if (i < n && t[i] != u'\r' && t[i] != u'\n')
                    continue;
                paragraph(start, i);
                if (i < n && t[i] == u'\r' && i + 1 < n && t[i + 1] == u'\n')
                    ++i;
                start = i + 1;
                if (start >= n)
                    break; // a line end at the very end adds no line
            }
        }
        for (const PlannedLine& l : m_plan.lines)
            m_plan.max_width = std::max(m_plan.max_width, l.width);
        return std::move(m_plan);
    }

private:
    // Example: "a&&b&c" becomes "a&bc" with unit 3 underlined. The index is taken before the
    // marked character is appended, so it equals the output size then. A lone '&' at the very end
    // is dropped.
    void prefix(std::u16string_view text) {
        std::u16string& out = m_plan.text;
        for (size_t i = 0; i < text.size(); ++i) {
            char16_t c = text[i];
            if (!(m_format & DT_EXPANDTABS) && c == u'\t')
                c = u' ';
            if ((m_format & DT_SINGLELINE) && (c == u'\r' || c == u'\n'))
                continue;
            if (c == u'&' && !(m_format & DT_NOPREFIX)) {
                if (i + 1 < text.size() && text[i + 1] == u'&') {
                    out += u'&';
                    ++i;
                } else if (i + 1 < text.size()) {
                    m_plan.underlined.push_back(static_cast<int>(out.size()));
                }
                continue;
            }
            out += c;
        }
    }

    // Advances of the units of [begin, end); tabs are 0 here and sized while walking.
    void measure(int begin, int end) {
        const std::u16string& t = m_plan.text;
        if (m_adv.size() != t.size())
            m_adv.assign(t.size(), 0);
        int s = begin;
        for (int i = begin; i <= end; ++i) {
            if (i < end && t[i] != u'\t')
                continue;
            if (i > s) {
                std::vector<int> e = m_edges(std::u16string_view(t).substr(s, i - s));
                // The callback returns one edge more than the run has units: edges 0, 7, 15 give
                // advances 7 and 8.
                for (int k = s; k < i; ++k)
                    m_adv[k] = e[k - s + 1] - e[k - s];
            }
            s = i + 1;
        }
    }

    int advance(int i, int x) const {
        // The next stop is strictly right of x: with stops every 48, a tab at 20 advances 28 and
        // one at 48 a full 48.
        if (m_plan.text[i] == u'\t')
            return (x / m_tab + 1) * m_tab - x;
        return m_adv[i];
    }

    bool break_before(int i, int line_start) const {
        const std::u16string& t = m_plan.text;
        if (i <= line_start || i >= static_cast<int>(t.size()) || is_low_surrogate(t[i]))
            return false;
        if (is_space(t[i]))
            return false;
        if (!is_space(t[i - 1]) && (never_starts_line(t[i]) || never_ends_line(t[i - 1])))
            return false;
        return is_space(t[i - 1]) || is_wide(t[i]) || is_wide(t[i - 1]);
    }

    // A tab ends the current piece and leaves only a gap. x starts at 0 as in paragraph(), so tabs
    // get the widths the wrapping counted on.
    void emit(int begin, int end) {
        PlannedLine line;
        int x = 0;
        int piece = begin;
        int piece_x = 0;
        for (int i = begin; i < end; ++i) {
            if (m_plan.text[i] == u'\t') {
                if (i > piece)
                    line.pieces.push_back(TextPiece{piece, i, piece_x, x - piece_x});
                x += advance(i, x);
                piece = i + 1;
                piece_x = x;
                continue;
            }
            x += m_adv[i];
        }
        if (end > piece)
            line.pieces.push_back(TextPiece{piece, end, piece_x, x - piece_x});
        line.width = x;
        m_plan.lines.push_back(std::move(line));
    }

    void paragraph(int begin, int end) {
        measure(begin, end);
        if (!(m_format & DT_WORDBREAK) || (m_format & DT_SINGLELINE) || begin == end) {
            emit(begin, end);
            return;
        }
        const std::u16string& t = m_plan.text;
        int s = begin;
        while (s < end) {
            int x = 0;
            int last_break = -1;
            int brk = end;
            for (int i = s; i < end; ++i) {
                // Noted before the width test, so the break may fall right before the unit that
                // overflows.
                if (break_before(i, s))
                    last_break = i;
                const int w = advance(i, x);
                // Spaces may overhang. With units 8 wide and a limit of 20, "ab cd" passes the
                // space at 24, overflows at 'c', and breaks there; the first line is "ab", width
                // 16.
                if (x + w > m_limit && i > s && !is_space(t[i])) {
                    if (last_break > s) {
                        brk = last_break;
                    } else {
                        // No break so far: the word stays whole up to its next break.
                        brk = i + 1;
                        while (brk < end && !break_before(brk, s) && !is_space(t[brk]))
                            ++brk;
                    }
                    break;
                }
                x += w;
            }
            int line_end = brk;
            // Only a line that was broken is trimmed; the paragraph's last line keeps its trailing
            // spaces, and they count in its width.
            if (brk < end)
                while (line_end > s && is_space(t[line_end - 1]))
                    --line_end;
            emit(s, line_end);
            s = brk;
            while (s < end && is_space(t[s]))
                ++s;
        }
    }

    UINT m_format;
    int m_limit;
    int m_tab;
    const EdgesFn& m_edges;
    DrawTextPlan m_plan;
    std::vector<int> m_adv;
};

} // namespace

DrawTextPlan plan_draw_text(std::u16string_view text, UINT format, int width_limit, int tab_width,
                            const EdgesFn& edges) {
    return Planner(text, format, width_limit, tab_width, edges).run();
}

} // namespace olza::gdi
