#pragma once
// Serial parameter codes shared by the RS-232C settings and the instrument list, and their
// spellings; a code outside the table spells as an empty text.

#include <string_view>

namespace olza::jkn {

inline std::u16string_view code_text(std::u16string_view const* table, int count, int code) {
    return code >= 0 && code < count ? table[code] : std::u16string_view();
}

inline std::u16string_view speed_text(int code) {
    static constexpr std::u16string_view t[] = {u"9600", u"4800", u"2400", u"1200"};
    return code_text(t, 4, code);
}

inline std::u16string_view parity_text(int code) {
    static constexpr std::u16string_view t[] = {u"E", u"O", u"N"};
    return code_text(t, 3, code);
}

inline std::u16string_view length_text(int code) {
    static constexpr std::u16string_view t[] = {u"7", u"8"};
    return code_text(t, 2, code);
}

inline std::u16string_view stop_text(int code) {
    static constexpr std::u16string_view t[] = {u"1", u"2"};
    return code_text(t, 2, code);
}

inline std::u16string_view flag_text(int code) {
    static constexpr std::u16string_view t[] = {u"0", u"1"};
    return code_text(t, 2, code);
}

// The reverse, as the instrument list is decoded: anything unknown gives the fallback code.
inline int speed_code(std::u16string_view text) {
    return text == u"1200" ? 3 : text == u"2400" ? 2 : text == u"4800" ? 1 : 0;
}
inline int parity_code(std::u16string_view text) {
    return text == u"E" ? 0 : text == u"O" ? 1 : 2;
}
inline int length_code(std::u16string_view text) {
    return text == u"7" ? 0 : 1;
}
inline int stop_code(std::u16string_view text) {
    return text == u"1" ? 0 : 1;
}
inline int flag_code(std::u16string_view text) {
    return text == u"0" ? 0 : 1;
}

} // namespace olza::jkn
