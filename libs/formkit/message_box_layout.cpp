// The message box's line breaking and fitting.

#include "libs/formkit/message_box_layout.h"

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

} // namespace

std::u16string break_message_lines(std::u16string_view text) {
    std::u16string out;
    out.reserve(text.size() + text.size() / 16 + 1);
    int column = 0;
    bool wide_line = false; // the current line holds a full-width character
    for (size_t i = 0; i < text.size();) {
        const char16_t c = text[i];
        size_t units = 1;
        if (is_high_surrogate(c) && i + 1 < text.size() && is_low_surrogate(text[i + 1]))
            units = 2;
        if (c == u'\n') {
            column = 0;
            wide_line = false;
            out.push_back(c);
            ++i;
            continue;
        }
        int width = 1;
        if (!is_half_width(c)) {
            width = 2;
            wide_line = true;
            if ((c == u'、' || c == u'。') && column + 2 > k_full_line)
                width = 1;
        }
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
