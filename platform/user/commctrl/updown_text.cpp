// Up-down buddy texts.

#include "platform/user/commctrl/updown_text.h"

#include <cstdint>
#include <cstdio>

namespace olza::commctrl {

// Writes a position as the buddy's text and reads such text back. Base 16 carries the raw 32-bit
// pattern, so -1 becomes "0xFFFFFFFF" and parse_position turns that into -1 again; base 10 carries
// a sign and, if asked, commas, which the reader skips.
std::u16string position_text(int pos, int base, bool thousands) {
    char buffer[32];
    if (base == 16) {
        std::snprintf(buffer, sizeof buffer, "0x%04X", static_cast<unsigned>(pos));
        return std::u16string(buffer, buffer + std::char_traits<char>::length(buffer));
    }
    // Widening before the negation lets INT_MIN give 2147483648, which an int cannot hold.
    std::snprintf(buffer, sizeof buffer, "%u",
                  static_cast<unsigned>(pos < 0 ? -static_cast<int64_t>(pos) : static_cast<int64_t>(pos)));
    std::string digits(buffer);
    std::u16string out;
    if (pos < 0)
        out += u'-';
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where a multiple of three digits is left: in 1234 that is at i = 1,
        // giving "1,234". The i > 0 test keeps 123 from becoming ",123".
        if (thousands && i > 0 && (digits.size() - i) % 3 == 0)
            out += u',';
        out += static_cast<char16_t>(digits[i]);
    }
    return out;
}

std::optional<int> parse_position(const std::u16string& text, int base) {
    size_t i = 0, end = text.size();
    while (i < end && text[i] == u' ')
        ++i;
    while (end > i && text[end - 1] == u' ')
        --end;
    bool negative = false;
    if (base == 10 && i < end && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';
    if (base == 16 && end - i >= 2 && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X'))
        i += 2;
    if (i == end)
        return std::nullopt;
    int64_t value = 0;
    for (; i < end; ++i) {
        char16_t c = text[i];
        int digit;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (base == 16 && c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (base == 16 && c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        else if (base == 10 && c == u',')
            continue;
        else
            return std::nullopt;
        value = value * base + digit;
        // Testing after each digit keeps value small enough that a long text cannot overflow the
        // 64 bits.
        if (value > 0xFFFFFFFFLL)
            return std::nullopt;
    }
    if (base == 16)
        return static_cast<int>(static_cast<uint32_t>(value));
    if (negative)
        value = -value;
    if (value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return static_cast<int>(value);
}

} // namespace olza::commctrl
