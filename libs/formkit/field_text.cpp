/*
 * Converts between field text and numbers, and works out how many characters a field needs. The
 * parsers skip leading white space, read as far as the text still forms a number and return 0 for
 * text without digits, so a caller can't tell bad input from a zero. field_width builds on
 * digit_count, which counts a minus sign as a character. The formatters build UTF-16 text from a
 * char buffer or from Calc_fmpr. The functions share no state.
 */
#include "libs/formkit/field_text.h"

#include "outside/mathkit/mathkit.h"
#include "platform/core/codepage.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <string>

namespace olza::formkit {

int digit_count(long long n) {
    if (n == 0)
        return 1;
    int count = n < 0 ? 1 : 0;
    // Negating as unsigned keeps LLONG_MIN valid, whose magnitude does not fit a long long. For
    // -120 the count starts at 1 for the sign and ends at 4.
    unsigned long long magnitude =
        n < 0 ? 0ULL - static_cast<unsigned long long>(n) : static_cast<unsigned long long>(n);
    while (magnitude != 0) {
        ++count;
        magnitude /= 10;
    }
    return count;
}

int digit_count_of_limit(double limit) {
    if (std::isnan(limit))
        return 1;
    double truncated = std::trunc(limit);
    // Casting a double outside the long long range is undefined, so values from 9.2e18 on, just
    // below LLONG_MAX, count as the limit itself.
    if (truncated >= 9.2e18)
        return digit_count(LLONG_MAX);
    if (truncated <= -9.2e18)
        return digit_count(LLONG_MIN);
    return digit_count(static_cast<long long>(truncated));
}

int field_width(long long minimum, long long maximum, int digits) {
    // A range of -50 to 999 with digits 0 gives 3, as "-50" and "999" both need three characters.
    int width = digits < 2 ? 1 : digits;
    width = std::max(width, digit_count(minimum));
    return std::max(width, digit_count(maximum));
}

bool is_control_char(UINT ch) {
    return ch < 0x20 || ch == 0x7F;
}

bool is_integer_char(UINT ch) {
    if (IsDBCSLeadByte(static_cast<BYTE>(ch & 0xFF)))
        return false;
    if (ch == u' ' || ch == u'+' || ch == u'-')
        return true;
    return ch >= u'0' && ch <= u'9';
}

bool is_number_char(UINT ch) {
    return is_integer_char(ch) || ch == u'.';
}

bool is_white(char16_t ch) {
    return ch == u' ' || (ch >= 0x09 && ch <= 0x0D);
}

std::u16string trim_right(std::u16string_view text) {
    size_t end = text.size();
    while (end > 0 && is_white(text[end - 1]))
        --end;
    return std::u16string(text.substr(0, end));
}

bool is_blank(std::u16string_view text) {
    for (char16_t ch : text)
        if (!is_white(ch))
            return false;
    return true;
}

long long leading_integer(std::u16string_view text) {
    size_t i = 0;
    while (i < text.size() && is_white(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    unsigned long long magnitude = 0;
    constexpr unsigned long long limit = static_cast<unsigned long long>(LLONG_MAX);
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        unsigned digit = static_cast<unsigned>(text[i] - u'0');
        // Stops at LLONG_MAX instead of wrapping: the division checks beforehand whether another
        // digit fits. Once at the limit, further digits leave it there, and negating it can't
        // overflow.
        magnitude = magnitude > (limit - digit) / 10 ? limit : magnitude * 10 + digit;
    }
    long long value = static_cast<long long>(magnitude);
    return negative ? -value : value;
}

double leading_double(std::u16string_view text) {
    // Only the characters of a plain decimal number take part, so "inf", "nan" and hexadecimal
    // forms never parse, whatever reached the window text.
    size_t i = 0;
    while (i < text.size() && is_white(text[i]))
        ++i;
    std::string ascii;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        ascii.push_back(static_cast<char>(text[i++]));
    bool point = false;
    bool digits = false;
    for (; i < text.size(); ++i) {
        char16_t ch = text[i];
        if (ch >= u'0' && ch <= u'9') {
            digits = true;
            ascii.push_back(static_cast<char>(ch));
        } else if (ch == u'.' && !point) {
            // A second point ends the number, so "1.2.3" reads as 1.2.
            point = true;
            ascii.push_back('.');
        } else {
            break;
        }
    }
    if (!digits)
        return 0.0;
    size_t exponent = i;
    // The exponent joins only if it has digits: "5e-2" gives 0.05, while "5e" gives 5.
    if (exponent < text.size() && (text[exponent] == u'e' || text[exponent] == u'E')) {
        std::string tail = "e";
        size_t j = exponent + 1;
        if (j < text.size() && (text[j] == u'+' || text[j] == u'-'))
            tail.push_back(static_cast<char>(text[j++]));
        bool exponent_digits = false;
        for (; j < text.size() && text[j] >= u'0' && text[j] <= u'9'; ++j) {
            exponent_digits = true;
            tail.push_back(static_cast<char>(text[j]));
        }
        if (exponent_digits)
            ascii += tail;
    }
    return std::strtod(ascii.c_str(), nullptr);
}

namespace {

std::u16string widen(const char* s) {
    std::u16string out;
    for (; *s != 0; ++s)
        out.push_back(static_cast<char16_t>(static_cast<unsigned char>(*s)));
    return out;
}

} // namespace

std::u16string int_text(long long n) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%lld", n);
    return widen(buffer);
}

std::u16string zero_padded_int_text(long long n, int width) {
    char buffer[64];
    // The clamp to 40 keeps the result within the 64-byte buffer. The width includes the sign: -5
    // at width 4 gives "-005".
    std::snprintf(buffer, sizeof buffer, "%0*lld", std::clamp(width, 0, 40), n);
    return widen(buffer);
}

std::u16string fixed_text(double value, int decimals) {
    WCHAR buffer[128] = {};
    Calc_fmpr(value, 0, decimals, 1, buffer);
    // The forced zero in the last slot makes the string constructor stop inside the buffer.
    buffer[127] = 0;
    return std::u16string(buffer);
}

std::u16string zero_padded_number(std::u16string text, int width) {
    size_t sign = !text.empty() && (text[0] == u'-' || text[0] == u'+') ? 1 : 0;
    size_t point = text.find(u'.');
    size_t integer_length = point == std::u16string::npos ? text.size() : point;
    // Zeros go in after the sign, and the fraction is not counted: "-3.5" at width 4 has two
    // characters before the point and becomes "-003.5".
    if (width > 0 && integer_length < static_cast<size_t>(width))
        text.insert(sign, static_cast<size_t>(width) - integer_length, u'0');
    return text;
}

} // namespace olza::formkit
