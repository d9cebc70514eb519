#pragma once
// Private to platform/gdi. How DrawText breaks and places lines. Measuring (DT_CALCRECT) and
// drawing both use this one plan, so a measured rectangle always holds the drawn text.
//
// Rules: '&' underlines the next character and "&&" is one '&' (unless DT_NOPREFIX);
// DT_SINGLELINE ignores line ends; otherwise CR LF, LF and CR end a line, and a line end at the
// very end of the text adds no empty line. With DT_WORDBREAK a line breaks after spaces (which
// then vanish at the break) and before or after any wide (Japanese) character, except before a
// closing mark ("。", "、", "」", "ー", small kana ...) and after an opening one ("「", "（"), so
// that no line starts with a full stop; a word longer than the width stays whole and overhangs. DT_EXPANDTABS
// puts tab stops every eight average character widths; without it a tab counts as a space.

#include "platform/core/types.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace olza::gdi {

struct TextPiece {
    int begin = 0; // units of DrawTextPlan::text
    int end = 0;
    int x = 0; // from the line's start
    int width = 0;
};

struct PlannedLine {
    std::vector<TextPiece> pieces;
    int width = 0;
};

struct DrawTextPlan {
    std::u16string text;         // after prefix processing
    std::vector<int> underlined; // units of `text` to underline
    std::vector<PlannedLine> lines;
    int max_width = 0;
};

// Positions before each unit of a tab-free, line-end-free text, total width last.
using EdgesFn = std::function<std::vector<int>(std::u16string_view)>;

DrawTextPlan plan_draw_text(std::u16string_view text, UINT format, int width_limit, int tab_width,
                            const EdgesFn& edges);

} // namespace olza::gdi
