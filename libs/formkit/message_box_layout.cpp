// The message box's line breaking and fitting.

#include "libs/formkit/message_box_layout.h"

#include "platform/core/line_marks.h"

#include <algorithm>

namespace olza::formkit {
namespace {

// "、" and "。" may use the last column of a line that has only one left.
constexpr int k_full_line = 32;

bool is_high_surrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}

bool is_low_surrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

bool is_half_width(char16_t c) {
    return c <= 0x7F || (c >= 0xFF61 && c <= 0xFF9F);
}

// The columns the character takes at `column`: "、" and "。" take one where two would pass the
// full line.
int columns_of(char16_t c, int column) {
    if (is_half_width(c))
        return 1;
    if ((c == u'、' || c == u'。') && column + 2 > k_full_line)
        return 1;
    return 2;
}

// Units of the character at i: a surrogate pair is one character.
size_t units_at(std::u16string_view text, size_t i) {
    return is_high_surrogate(text[i]) && i + 1 < text.size() && is_low_surrogate(text[i + 1]) ? 2 : 1;
}

bool is_blank(char16_t c) {
    return c == u' ' || c == u'\t';
}

// Whether the line may break before position i: after a blank, or beside a full-width character
// where neither the next character is a closing mark nor the one before an opening mark.
bool may_break_before(std::u16string_view line, size_t i) {
    const char16_t before = line[i - 1];
    const char16_t at = line[i];
    if (is_low_surrogate(at) || is_blank(at))
        return false;
    if (is_blank(before))
        return true;
    if (is_half_width(before) && is_half_width(at))
        return false;
    return !never_starts_line(at) && !never_ends_line(before);
}

// Where the line's first `limit` pixels end: the most characters from the start that fit, at
// least one.
size_t fitting_end(std::u16string_view line, int limit, const TextWidth& width) {
    size_t end = units_at(line, 0);
    int sum = width(line.substr(0, end));
    while (end < line.size()) {
        const size_t units = units_at(line, end);
        const int next = width(line.substr(end, units));
        if (sum + next > limit)
            break;
        sum += next;
        end += units;
    }
    // The characters' widths summed may differ from the piece's by a pixel here and there.
    while (end > 1 && width(line.substr(0, end)) > limit)
        end -= is_low_surrogate(line[end - 1]) && end >= 2 ? 2 : 1;
    return end;
}

// Wraps a line at `limit` pixels: between words where it can, by character where a word is too
// long for a line of its own.
void wrap_line(std::u16string_view line, int limit, const TextWidth& width, std::u16string& out) {
    while (width(line) > limit) {
        const size_t end = fitting_end(line, limit, width);
        size_t cut = 0;
        for (size_t i = end; i > 0 && cut == 0; --i)
            if (may_break_before(line, i))
                cut = i;
        if (cut == 0) {
            // Inside the word, by character; a closing mark takes the character before it along.
            cut = end;
            while (cut > 1 && never_starts_line(line[cut]))
                cut -= is_low_surrogate(line[cut - 1]) && cut >= 2 ? 2 : 1;
        }
        out.append(line.substr(0, cut));
        out.push_back(u'\n');
        line.remove_prefix(cut);
    }
    out.append(line);
}

} // namespace

std::u16string break_message_lines(std::u16string_view text) {
    std::u16string out;
    out.reserve(text.size() + text.size() / 16 + 1);
    int column = 0;
    bool wide_line = false; // the current line holds a full-width character
    for (size_t i = 0; i < text.size();) {
        const char16_t c = text[i];
        const size_t units = units_at(text, i);
        if (c == u'\n') {
            column = 0;
            wide_line = false;
            out.push_back(c);
            ++i;
            continue;
        }
        const int width = columns_of(c, column);
        if (!is_half_width(c))
            wide_line = true;
        if (column + width > k_message_columns) {
            if (wide_line)
                out.push_back(u'\n');
            // The new line starts as if it held no full-width character yet, even when this
            // character is one.
            column = 0;
            wide_line = false;
        }
        column += width;
        out.append(text.substr(i, units));
        i += units;
    }
    return out;
}

int message_line_columns(std::u16string_view line) {
    int column = 0;
    for (size_t i = 0; i < line.size(); i += units_at(line, i))
        column += columns_of(line[i], column);
    return column;
}

std::u16string break_long_runs(std::u16string_view text, int limit, const TextMeasure& measure) {
    std::u16string out;
    out.reserve(text.size() + text.size() / 16 + 1);
    for (size_t start = 0;;) {
        const size_t end = std::min(text.find(u'\n', start), text.size());
        const std::u16string_view line = text.substr(start, end - start);
        if (measure.wrapped_width(line, limit) > limit)
            wrap_line(line, limit, measure.width, out);
        else
            out.append(line);
        if (end == text.size())
            return out;
        out.push_back(u'\n');
        start = end + 1;
    }
}

MessageFit fit_message_box(const RECT& text, SIZE measured, bool may_shrink, int most_shrink) {
    const int width = text.right - text.left;
    const int height = text.bottom - text.top;
    const int dw = measured.cx - width;
    const int dh = measured.cy - height;

    MessageFit fit;
    if (dw >= 0)
        fit.grow_width = dw;
    else if (dw < -k_shrink_margin && may_shrink)
        fit.grow_width = std::max(dw + k_shrink_margin, -std::max(most_shrink, 0));
    fit.grow_height = dh > 0 ? dh : 0;

    fit.text = text;
    fit.text.right = text.left + width + fit.grow_width;
    if (dh < 0) {
        fit.text.top = text.top + -dh / 2;
        fit.text.bottom = fit.text.top + height;
    } else {
        fit.text.bottom = text.top + height + fit.grow_height;
    }
    fit.button_dx = fit.grow_width / 2;
    fit.button_dy = fit.grow_height;
    return fit;
}

} // namespace olza::formkit
