#pragma once
// Scanning of numbers in UTF-16 text, shared by the wcsto* calls and swscanf. Internal to
// platform/core.

#include <cstddef>
#include <cstdint>

namespace olza::detail {

// The "C" locale's white space: space, tab, line feed, vertical tab, form feed, return.
inline bool is_c_space(char16_t c) {
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

struct IntScan {
    size_t used = 0; // units consumed, 0 when there is no number
    bool negative = false;
    bool overflow = false; // magnitude did not fit 64 bits
    uint64_t magnitude = 0;
};

// An optional sign, for base 0 or 16 an optional "0x" prefix (base 0: a leading 0 means octal),
// then digits; at most max units, no leading white space. A base outside 0 and 2..36 gives no
// number.
IntScan scan_integer(const char16_t* s, size_t max, int base);

struct DoubleScan {
    size_t used = 0; // units consumed, 0 when there is no number
    double value = 0;
    bool range_error = false; // overflow or underflow
};

// An optional sign, then decimal digits with an optional point and exponent, or "inf",
// "infinity", "nan" in any case; at most max units, no leading white space. The value is
// correctly rounded whatever the process locale.
DoubleScan scan_double(const char16_t* s, size_t max);

} // namespace olza::detail
