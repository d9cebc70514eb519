#pragma once
// How the message box lays its text out, apart from any window so that it can be tested alone:
// the line breaking for Japanese text and the fitting of the box to the measured text.

#include "platform/core/types.h"

#include <functional>
#include <string>
#include <string_view>

namespace olza::formkit {

// A line holds at most this many columns; a half-width character is one column, every other
// character two.
inline constexpr int k_message_columns = 33;

// Breaks the text into lines of at most k_message_columns columns: a line feed goes in before
// the character that would overflow when the line holds a full-width character; lines of
// half-width characters only are left to the text control's own word wrap. "、" and "。" count
// one column at the end of a full line, so that they stay on it; every other character that
// would overflow goes to the next line, so no line is wider than k_message_columns. Line feeds
// in the text start a new line. A surrogate pair is one full-width character and is never
// split.
std::u16string break_message_lines(std::u16string_view text);

// The columns a line of the broken text takes, counted as break_message_lines counts them.
int message_line_columns(std::u16string_view line);

// Widths in pixels of text in the box's font.
using TextWidth = std::function<int(std::u16string_view)>;
struct TextMeasure {
    TextWidth width; // of a piece of a line, unwrapped
    // The widest line the text control's word wrap makes of a line at a width: wider than that
    // width when a word of the line is.
    std::function<int(std::u16string_view, int)> wrapped_width;
};

// The text control's word wrap leaves a word wider than the control whole, past the control's
// edge: a run of half-width characters without a blank (a number, a path, a file name). A line
// that holds such a word at `limit` pixels is wrapped here instead, between words where it can
// and by character inside the word, so that none of its lines is wider than `limit`; every
// other line is left to the control.
std::u16string break_long_runs(std::u16string_view text, int limit, const TextMeasure& measure);

// What the box does with the measured text. f grows the box's width (or, for an MB_OK box,
// shrinks it to the text plus a margin), g grows its height.
struct MessageFit {
    int grow_width = 0;  // f: added to the box's and the text's width
    int grow_height = 0; // g: added to the box's height
    RECT text{};         // the text control's new rectangle, in the box's client coordinates
    int button_dx = 0;   // every button moves right by f / 2 ...
    int button_dy = 0;   // ... and down by g
};

// Pixels the text keeps on its right when an MB_OK box shrinks.
inline constexpr int k_shrink_margin = 10;

// text: the text control's rectangle in the box's client coordinates (the control has no
// border, so its size is its client size); measured: the size of the broken text as DrawText
// measures it; may_shrink: the box is an MB_OK box; most_shrink: the pixels it may lose at most,
// so that its buttons stay whole inside it. A text shorter than the control is centred
// vertically in the control's old height.
MessageFit fit_message_box(const RECT& text, SIZE measured, bool may_shrink, int most_shrink);

} // namespace olza::formkit
