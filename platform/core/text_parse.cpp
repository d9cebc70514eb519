// Number parsing and integer-to-text calls on UTF-16 text, in the "C" locale.

#include "platform/core/number_scan.h"
#include "platform/core/text.h"

#include <cerrno>
#include <cstdint>
#include <limits>

using olza::detail::is_c_space;

namespace {

// Turns UTF-16 text into numbers and integers back into text. The parsers skip leading white
// space, let the shared scanner report how many units it used, and then fit the result into the
// return type, setting errno when it is out of range. The short _wto calls are the same parsers
// without an end pointer.
const char16_t* skip_space(const char16_t* s) {
    while (is_c_space(*s))
        ++s;
    return s;
}

void set_end(char16_t** end, const char16_t* p) {
    if (end)
        *end = const_cast<char16_t*>(p);
}

} // namespace

double wcstod(const char16_t* s, char16_t** end) {
    const char16_t* p = skip_space(s);
    auto r = olza::detail::scan_double(p, SIZE_MAX);
    // With no number found, end goes back to s and not to p, so the skipped white space counts as
    // unread too.
    if (r.used == 0) {
        set_end(end, s);
        return 0;
    }
    set_end(end, p + r.used);
    if (r.range_error)
        errno = ERANGE;
    return r.value;
}

LONG wcstol(const char16_t* s, char16_t** end, int base) {
    const char16_t* p = skip_space(s);
    auto r = olza::detail::scan_integer(p, SIZE_MAX, base);
    if (r.used == 0) {
        set_end(end, s);
        return 0;
    }
    set_end(end, p + r.used);
    constexpr uint64_t max_pos = std::numeric_limits<LONG>::max();
    if (r.negative) {
        // The negative side reaches one further: "-2147483648" is accepted, while "-2147483649" is
        // clamped and sets ERANGE.
        if (r.overflow || r.magnitude > max_pos + 1) {
            errno = ERANGE;
            return std::numeric_limits<LONG>::min();
        }
        // Negated in 64 bits because the magnitude 2147483648 does not fit a positive LONG.
        return static_cast<LONG>(-static_cast<int64_t>(r.magnitude));
    }
    if (r.overflow || r.magnitude > max_pos) {
        errno = ERANGE;
        return std::numeric_limits<LONG>::max();
    }
    return static_cast<LONG>(r.magnitude);
}

ULONG wcstoul(const char16_t* s, char16_t** end, int base) {
    const char16_t* p = skip_space(s);
    auto r = olza::detail::scan_integer(p, SIZE_MAX, base);
    if (r.used == 0) {
        set_end(end, s);
        return 0;
    }
    set_end(end, p + r.used);
    if (r.overflow || r.magnitude > std::numeric_limits<ULONG>::max()) {
        errno = ERANGE;
        return std::numeric_limits<ULONG>::max();
    }
    // As in C, a minus sign negates in the unsigned type: "-1" gives the largest value.
    auto v = static_cast<ULONG>(r.magnitude);
    return r.negative ? static_cast<ULONG>(0u - v) : v;
}

int _wtoi(const char16_t* s) {
    return wcstol(s, nullptr, 10);
}
LONG _wtol(const char16_t* s) {
    return wcstol(s, nullptr, 10);
}
double _wtof(const char16_t* s) {
    return wcstod(s, nullptr);
}

namespace {

// Collects digits from the lowest up in tmp, then copies them out in reverse. The loop runs at
// least once, so zero gives "0"; radix 2 needs at most 32 digits. A radix outside 2..36 gives an
// empty text.
char16_t* unsigned_to_text(uint32_t v, bool minus, char16_t* buf, int radix) {
    if (radix < 2 || radix > 36) {
        buf[0] = 0;
        return buf;
    }
    char16_t tmp[33];
    int n = 0;
    do {
        uint32_t d = v % static_cast<uint32_t>(radix);
        tmp[n++] = static_cast<char16_t>(d < 10 ? u'0' + d : u'a' + d - 10);
        v /= static_cast<uint32_t>(radix);
    } while (v);
    char16_t* p = buf;
    if (minus)
        *p++ = u'-';
    while (n)
        *p++ = tmp[--n];
    *p = 0;
    return buf;
}

} // namespace

char16_t* _itow(int value, char16_t* buf, int radix) {
    bool minus = radix == 10 && value < 0;
    uint32_t v = static_cast<uint32_t>(value);
    // Unsigned negation gives the right magnitude even for the smallest int, whose positive value
    // an int cannot hold. In radix 16, -1 keeps its bits and prints "ffffffff".
    return unsigned_to_text(minus ? 0u - v : v, minus, buf, radix);
}

char16_t* _ltow(LONG value, char16_t* buf, int radix) {
    return _itow(value, buf, radix);
}
