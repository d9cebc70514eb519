// Number scanning for the wcsto* calls and swscanf.

#include "platform/core/number_scan.h"

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <string>

namespace olza::detail {

namespace {

// Letters count on past 9, so 'a' is 10 and 'z' is 35. The 99 for other units exceeds each legal
// base and ends a digit run.
int digit_value(char16_t c) {
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'z')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'Z')
        return c - u'A' + 10;
    return 99;
}

char16_t ascii_lower(char16_t c) {
    return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 0x20) : c;
}

// Length of word at s (case-blind), or 0 when s does not start with it within max units.
size_t match_word(const char16_t* s, size_t max, const char* word) {
    size_t i = 0;
    // The bound is tested before s[i] is read, so nothing past max is touched. What follows the
    // word is not checked. Only s is lowered, so word must be given in lower case.
    for (; word[i]; ++i)
        if (i >= max || ascii_lower(s[i]) != static_cast<char16_t>(word[i]))
            return 0;
    return i;
}

// Created once on first use and kept for the whole run, so that strtod_l takes '.' as the decimal
// point whatever setlocale chose.
locale_t c_locale() {
    static const locale_t loc = newlocale(LC_ALL_MASK, "C", nullptr);
    return loc;
}

} // namespace

IntScan scan_integer(const char16_t* s, size_t max, int base) {
    IntScan r;
    if (base < 0 || base == 1 || base > 36)
        return r;
    size_t i = 0;
    if (i < max && (s[i] == u'+' || s[i] == u'-')) {
        r.negative = s[i] == u'-';
        ++i;
    }
    // "0x" counts as a prefix only when a hex digit follows; otherwise the 0 alone is the number.
    bool hex_prefix =
        i + 2 < max && s[i] == u'0' && (s[i + 1] == u'x' || s[i + 1] == u'X') && digit_value(s[i + 2]) < 16;
    if ((base == 0 || base == 16) && hex_prefix) {
        base = 16;
        i += 2;
    } else if (base == 0) {
        // The leading 0 is not skipped, so that "0" alone still counts as a digit; "08" gives 0
        // with one unit used.
        base = (i < max && s[i] == u'0') ? 8 : 10;
    }
    size_t first = i;
    for (; i < max; ++i) {
        int d = digit_value(s[i]);
        if (d >= base)
            break;
        uint64_t b = static_cast<uint64_t>(base);
        // Tests before multiplying, so the product cannot wrap: in base 10, 1844674407370955161
        // may take a final 5 but not a 6. Scanning goes on after an overflow so that used covers
        // the whole digit run; magnitude is then meaningless.
        if (r.magnitude > (UINT64_MAX - static_cast<uint64_t>(d)) / b)
            r.overflow = true;
        else
            r.magnitude = r.magnitude * b + static_cast<uint64_t>(d);
    }
    // A fresh result also drops the sign seen in a lone "-".
    if (i == first)
        return IntScan{};
    r.used = i;
    return r;
}

DoubleScan scan_double(const char16_t* s, size_t max) {
    DoubleScan r;
    size_t i = 0;
    if (i < max && (s[i] == u'+' || s[i] == u'-'))
        ++i;
    size_t sign_len = i;
    // The longer word goes first; otherwise "infinity" would stop after "inf".
    if (size_t n = match_word(s + i, max - i, "infinity"); n) {
        i += n;
    } else if (size_t n3 = match_word(s + i, max - i, "inf"); n3) {
        i += n3;
    } else if (size_t nn = match_word(s + i, max - i, "nan"); nn) {
        i += nn;
    } else {
        size_t digits = 0;
        while (i < max && s[i] >= u'0' && s[i] <= u'9')
            ++i, ++digits;
        if (i < max && s[i] == u'.') {
            ++i;
            while (i < max && s[i] >= u'0' && s[i] <= u'9')
                ++i, ++digits;
        }
        // One digit on either side of the point is enough: "5." and ".5" pass, "." does not.
        if (digits == 0)
            return r;
        // The exponent belongs to the number only when at least one digit follows it.
        if (i < max && (s[i] == u'e' || s[i] == u'E')) {
            size_t j = i + 1;
            if (j < max && (s[j] == u'+' || s[j] == u'-'))
                ++j;
            if (j < max && s[j] >= u'0' && s[j] <= u'9') {
                while (j < max && s[j] >= u'0' && s[j] <= u'9')
                    ++j;
                i = j;
            }
        }
    }
    if (i == sign_len)
        return r;
    // Only ASCII units were accepted, so the narrowing loses nothing, and strtod_l sees just the
    // scanned text.
    std::string narrow(i, '\0');
    for (size_t k = 0; k < i; ++k)
        narrow[k] = static_cast<char>(s[k]);
    // strtod_l reports range errors only through errno, so it is cleared first and the caller's
    // value put back afterwards.
    int saved = errno;
    errno = 0;
    r.value = strtod_l(narrow.c_str(), nullptr, c_locale());
    r.range_error = errno == ERANGE;
    errno = saved;
    r.used = i;
    return r;
}

} // namespace olza::detail
