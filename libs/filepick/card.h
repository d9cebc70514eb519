#pragma once
// The device's memory card: a folder in the root that exists while a card is inserted.

namespace olza::filepick {

// "\ﾒﾓﾘ ｶｰﾄﾞ", half-width katakana with a half-width blank.
inline constexpr const char16_t* kCardFolder = u"\\ﾒﾓﾘ ｶｰﾄﾞ";

} // namespace olza::filepick
