#pragma once
// Where a Japanese line may not break: the closing marks a line never starts with and the
// opening marks it never ends with. DrawText's word wrap and the suite's message box keep both,
// so that no line of a box or a label starts with a lone "。".

#include <string_view>

namespace olza {

// Closing brackets and quotes, commas, full stops, the middle dot, colons, the exclamation and
// question marks, the prolonged-sound and iteration marks and the small kana, full-width and
// half-width, and the ASCII closers that may follow a wide character.
inline bool never_starts_line(char16_t c) {
    constexpr std::u16string_view marks = u"、。，．・：；？！）〕］｝〉》」』】〙〗〟’”"
                                          u"ヽヾゝゞ々〻ーぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶ"
                                          u"｡｣､･ｰﾞﾟｧｨｩｪｫｯｬｭｮ),.:;!?]}";
    return marks.find(c) != std::u16string_view::npos;
}

// Opening brackets and quotes.
inline bool never_ends_line(char16_t c) {
    constexpr std::u16string_view marks = u"（〔［｛〈《「『【〘〖〝‘“｢([{";
    return marks.find(c) != std::u16string_view::npos;
}

} // namespace olza
