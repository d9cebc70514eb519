#pragma once
// Small UTF-16 text helpers of the settings libraries: bounded copies into caller buffers and
// the decimal conversions the settings use, always in the "C" manner whatever the locale.

#include "platform/core/types.h"

#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

namespace olza::jkn {

// Every text result of the settings store goes to a buffer of this many characters.
inline constexpr size_t kTextBuffer = 260;
// A readable text value holds at most this many characters (plus its terminator in 260 bytes).
inline constexpr size_t kMaxValueChars = 129;

inline std::u16string_view view(const WCHAR* text) {
    return text ? std::u16string_view(text) : std::u16string_view();
}

// Copies at most capacity - 1 characters and always terminates.
inline void copy_out(WCHAR* out, std::u16string_view text, size_t capacity = kTextBuffer) {
    if (!out || capacity == 0)
        return;
    size_t n = text.size() < capacity - 1 ? text.size() : capacity - 1;
    text.copy(out, n);
    out[n] = u'\0';
}

inline std::u16string widen_ascii(std::string_view ascii) {
    return std::u16string(ascii.begin(), ascii.end());
}

inline std::u16string decimal(int64_t value) {
    char buf[24];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    return widen_ascii(std::string_view(buf, static_cast<size_t>(res.ptr - buf)));
}

// "%0*d": zero-padded to width digits, a minus sign counting towards the width.
inline std::u16string decimal_padded(int value, size_t width) {
    std::u16string digits = decimal(value < 0 ? -static_cast<int64_t>(value) : value);
    size_t used = digits.size() + (value < 0 ? 1 : 0);
    std::u16string out = value < 0 ? u"-" : u"";
    if (used < width)
        out.append(width - used, u'0');
    return out + digits;
}

// "%.*f" with correct rounding of the binary value, as the device's formatter does.
inline std::u16string fixed(double value, int decimals) {
    char buf[400];
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    if (res.ec != std::errc())
        return u"0";
    return widen_ascii(std::string_view(buf, static_cast<size_t>(res.ptr - buf)));
}

inline bool is_blank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f';
}

// The leading decimal integer as the device's wcstol reads it: blanks skipped, optional sign,
// digits up to the first other character; 0 when there is none; saturated to 32 bits.
inline int32_t parse_int(std::u16string_view text) {
    size_t i = 0;
    while (i < text.size() && is_blank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    int64_t value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        value = value * 10 + (text[i] - u'0');
        if (value > 2147483648LL)
            value = 2147483648LL;
    }
    if (negative)
        value = -value;
    if (value > INT32_MAX)
        value = INT32_MAX;
    return static_cast<int32_t>(value);
}

// A whole decimal integer (optional minus sign, digits, nothing else) within 32 bits, signed or
// unsigned; false for anything else.
inline bool parse_exact_int(std::u16string_view text, int64_t& out) {
    if (text.empty() || text.size() > 11)
        return false;
    std::string ascii;
    for (char16_t c : text) {
        if (c > 0x7F)
            return false;
        ascii.push_back(static_cast<char>(c));
    }
    int64_t value = 0;
    auto res = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    if (res.ec != std::errc() || res.ptr != ascii.data() + ascii.size())
        return false;
    if (value < INT32_MIN || value > static_cast<int64_t>(UINT32_MAX))
        return false;
    out = value;
    return true;
}

// The leading decimal floating-point number as wcstod reads it; 0.0 when there is none.
inline double parse_double(std::u16string_view text) {
    size_t i = 0;
    while (i < text.size() && is_blank(text[i]))
        ++i;
    std::string ascii;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        if (text[i] == u'-')
            ascii.push_back('-');
        ++i;
    }
    for (; i < text.size() && text[i] < 0x80 && text[i] > u' '; ++i)
        ascii.push_back(static_cast<char>(text[i]));
    // from_chars stops at the first character that is not part of the number, as wcstod does.
    double value = 0.0;
    auto res = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    return res.ec == std::errc() ? value : 0.0;
}

} // namespace olza::jkn
