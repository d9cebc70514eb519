#pragma once
// The 32 pen colours (index = pen colour number - 1) and the text colour readable on each.

#include "platform/core/types.h"

namespace olza::tableobs {

inline constexpr int kPenColours = 32;
COLORREF pen_colour(int index);
COLORREF pen_text_colour(int index);

} // namespace olza::tableobs
