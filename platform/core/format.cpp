// The UTF-16 printf engine. Integers are converted by hand; floating values go through
// std::to_chars with a precision, which is specified to print as printf does in the "C" locale
// and is much faster than snprintf.

#include "platform/core/format.h"

#include "platform/core/codepage.h"
#include "platform/core/types.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

namespace olza {

namespace {

// Writes into a fixed buffer and counts the whole length, so that callers learn how much was cut.
class Out {
public:
    // Borrows the buffer and never writes a terminator; the callers reserve a place for one and
    // write it themselves.
    Out(char16_t* buf, size_t capacity) : m_buf(buf), m_capacity(capacity) {}

    void put(char16_t c) {
        if (m_length < m_capacity)
            m_buf[m_length] = c;
        ++m_length;
    }
    void fill(char16_t c, size_t n) {
        // The copy is skipped once the buffer is full, so no pointer past its end is formed.
        // m_length still grows by the full n, which makes a huge width cheap to count.
        if (size_t k = std::min(n, room()))
            std::fill_n(m_buf + m_length, k, c);
        m_length += n;
    }
    void ascii(const char* s, size_t n) {
        size_t k = std::min(n, room());
        // Going through unsigned char keeps a byte of 0x80 or more from being sign-extended into a
        // unit of 0xFF80 or more.
        for (size_t i = 0; i < k; ++i)
            m_buf[m_length + i] = static_cast<char16_t>(static_cast<unsigned char>(s[i]));
        m_length += n;
    }
    void wide(const char16_t* s, size_t n) {
        if (size_t k = std::min(n, room()))
            std::copy_n(s, k, m_buf + m_length);
        m_length += n;
    }
    size_t length() const { return m_length; }

private:
    // m_length may pass m_capacity, and subtracting without the test would wrap to a huge value.
    size_t room() const { return m_length < m_capacity ? m_capacity - m_length : 0; }

    char16_t* m_buf;
    size_t m_capacity;
    size_t m_length{0};
};

enum class Length { none, hh, h, l, ll, z, L };

// The parsed form of one % conversion. format_to makes a fresh one each time, so no flag carries
// over to the next conversion.
struct Conversion {
    bool left = false;
    bool plus = false;
    bool space = false;
    bool alt = false;
    bool zero = false;
    size_t width = 0;
    int precision = -1; // -1: none given
    Length length = Length::none;
    char16_t conv = 0;
};

// A va_list inside a struct can be passed by reference whatever va_list is on the platform.
struct Args {
    va_list ap;
};

// Text longer than the width gives 0 instead of an unsigned wrap: a width never cuts.
size_t padding(const Conversion& s, size_t used) {
    return s.width > used ? s.width - used : 0;
}

// Sign or blank prefix, zeros, then the body, padded to the width.
void emit_padded(Out& out, const Conversion& s, const char* prefix, size_t prefix_len, size_t zeros,
                 const char* body, size_t body_len) {
    size_t pad = padding(s, prefix_len + zeros + body_len);
    if (!s.left)
        out.fill(u' ', pad);
    out.ascii(prefix, prefix_len);
    out.fill(u'0', zeros);
    out.ascii(body, body_len);
    if (s.left)
        out.fill(u' ', pad);
}

void emit_wide_padded(Out& out, const Conversion& s, const char16_t* text, size_t n) {
    size_t pad = padding(s, n);
    if (!s.left)
        out.fill(u' ', pad);
    out.wide(text, n);
    if (s.left)
        out.fill(u' ', pad);
}

// Returns 0 for no sign at all. Minus comes first, and '+' beats the blank when both flags are
// given.
char sign_char(const Conversion& s, bool negative) {
    if (negative)
        return '-';
    if (s.plus)
        return '+';
    if (s.space)
        return ' ';
    return 0;
}

// is_signed: the conversion shows '+' or blank for non-negative values (d, i, and p as glibc).
void format_integer(Out& out, Conversion s, uint64_t magnitude, bool negative, bool is_signed, unsigned base,
                    bool hex_prefix) {
    // Base 8 needs the most digits, 22 for a 64-bit value, so 24 are enough. Digits come out
    // lowest first and are therefore written backwards from the end.
    char digits[24];
    char* end = digits + sizeof digits;
    char* p = end;
    const char* table = s.conv == u'X' ? "0123456789ABCDEF" : "0123456789abcdef";
    if (base == 10) {
        while (magnitude >= 10) {
            *--p = static_cast<char>('0' + magnitude % 10);
            magnitude /= 10;
        }
        *--p = static_cast<char>('0' + magnitude);
    } else {
        // The test comes after the digit so that 0 still yields one '0'.
        do {
            *--p = table[magnitude % base];
            magnitude /= base;
        } while (magnitude);
    }
    size_t n = static_cast<size_t>(end - p);
    bool zero_value = n == 1 && *p == '0';
    if (s.precision == 0 && zero_value)
        n = 0; // "%.0d" of 0 prints no digits
    // No precision means at least one digit.
    size_t precision = s.precision < 0 ? 1 : static_cast<size_t>(s.precision);
    // For 8 the digits are "10", so the precision becomes 3 and gives "010". A plain 0 already
    // starts with 0 and gains nothing, but "%#.0o" of 0 has lost its digit and gets it back here.
    if (base == 8 && s.alt && (n == 0 || *p != '0'))
        precision = std::max(precision, n + 1); // "%#o" starts with a 0
    // Three places hold the longest prefix, a sign and "0x".
    char prefix[3];
    size_t prefix_len = 0;
    if (char c = is_signed ? sign_char(s, negative) : 0; c)
        prefix[prefix_len++] = c;
    // Zero takes no prefix: "%#x" of 0 prints "0".
    if (hex_prefix && !zero_value) {
        prefix[prefix_len++] = '0';
        prefix[prefix_len++] = s.conv == u'X' ? 'X' : 'x';
    }
    size_t zeros = precision > n ? precision - n : 0;
    // The '0' flag works only without '-' and without a precision. "%05d" of -42 has a prefix of 1
    // and 2 digits, so 2 zeros go after the sign: "-0042". "%05.3d" of 7 ignores the flag and pads
    // with blanks: "  007".
    if (s.zero && !s.left && s.precision < 0)
        zeros = std::max(zeros, padding(s, prefix_len + n));
    emit_padded(out, s, prefix, prefix_len, zeros, p, n);
}

void format_signed(Out& out, const Conversion& s, int64_t v) {
    // Negates in unsigned arithmetic, because the lowest int64_t has no positive counterpart and
    // negating it as signed would overflow.
    uint64_t m = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    format_integer(out, s, m, v < 0, true, 10, false);
}

// Types narrower than int arrive promoted to int and are cut back here, so "%hhd" of 300 prints
// 44. The type read must match what the caller passed, or every later argument is read wrongly.
int64_t signed_arg(Args& a, Length len) {
    switch (len) {
    case Length::hh:
        return static_cast<signed char>(va_arg(a.ap, int));
    case Length::h:
        return static_cast<short>(va_arg(a.ap, int));
    case Length::ll:
        return va_arg(a.ap, long long);
    case Length::z:
        return va_arg(a.ap, ptrdiff_t);
    default: // none, and 'l': the device's long is 32 bits
        return va_arg(a.ap, int);
    }
}

uint64_t unsigned_arg(Args& a, Length len) {
    switch (len) {
    case Length::hh:
        return static_cast<unsigned char>(va_arg(a.ap, unsigned));
    case Length::h:
        return static_cast<unsigned short>(va_arg(a.ap, unsigned));
    case Length::ll:
        return va_arg(a.ap, unsigned long long);
    case Length::z:
        return va_arg(a.ap, size_t);
    // 'l' lands here as well and reads 32 bits, so a 64-bit value needs ll or z.
    default:
        return va_arg(a.ap, unsigned);
    }
}

void upper_ascii(char* p, char* end) {
    for (; p < end; ++p)
        if (*p >= 'a' && *p <= 'z')
            *p = static_cast<char>(*p - 0x20);
}

// Exponent of v as %e with the given precision writes it.
int decimal_exponent(double v, int precision, char* buf, char* buf_end) {
    // Printing first and reading the exponent back takes rounding into account: 9.99 with
    // precision 1 becomes "1.0e+01", so the result is 1 and not 0.
    auto r = std::to_chars(buf, buf_end, v, std::chars_format::scientific, precision);
    const char* e = static_cast<const char*>(std::memchr(buf, 'e', static_cast<size_t>(r.ptr - buf)));
    int x = 0;
    // from_chars accepts a minus but no plus, so a plus is stepped over.
    std::from_chars(e + (e[1] == '+' ? 2 : 1), r.ptr, x);
    return x;
}

// Lets std::to_chars print the absolute value into buf, then adds what it lacks: the sign, the '#'
// point, upper case, zeros for a very large precision, and padding.
void format_double(Out& out, const Conversion& s, double v) {
    bool upper = s.conv == u'E' || s.conv == u'G' || s.conv == u'F';
    // signbit also sees the sign of -0.0, which a comparison with 0 would miss.
    char sign = sign_char(s, std::signbit(v));
    char prefix[1] = {sign};
    size_t prefix_len = sign ? 1 : 0;
    double a = std::fabs(v);
    if (!std::isfinite(a)) {
        // glibc pads "inf" and "nan" with blanks even with the '0' flag.
        Conversion plain = s;
        plain.zero = false;
        emit_padded(out, plain, prefix, prefix_len, 0,
                    upper ? (std::isnan(a) ? "NAN" : "INF") : (std::isnan(a) ? "nan" : "inf"), 3);
        return;
    }
    int precision = s.precision < 0 ? 6 : s.precision;
    // A double has at most 1074 fraction digits and 767 significant ones, so every digit past
    // this precision is a zero: those are written as a run, not through a buffer, whatever
    // precision the caller asked for.
    constexpr int exact_precision = 1100;
    size_t extra_zeros = 0;
    // "%.2000f" asks to_chars for 1100 digits and leaves 900 zeros to be written as a run.
    if (precision > exact_precision) {
        extra_zeros = static_cast<size_t>(precision - exact_precision);
        precision = exact_precision;
    }
    // Room for 309 integer digits, the point, the fraction and an exponent.
    char buf[exact_precision + 340];
    // The longest fixed text is 309 + 1 + 1100 = 1410 characters, which leaves space in the 1440
    // for the point inserted below.
    char* end = buf + sizeof buf;
    char* text_end = nullptr;
    switch (s.conv) {
    case u'f':
    case u'F':
        text_end = std::to_chars(buf, end, a, std::chars_format::fixed, precision).ptr;
        break;
    case u'e':
    case u'E':
        text_end = std::to_chars(buf, end, a, std::chars_format::scientific, precision).ptr;
        break;
    default: { // g, G
        // %g counts significant digits, so a precision of 0 is taken as 1.
        int p = precision == 0 ? 1 : precision;
        if (!s.alt) {
            text_end = std::to_chars(buf, end, a, std::chars_format::general, p).ptr;
            extra_zeros = 0; // %g drops trailing zeros
            break;
        }
        // '#' keeps the trailing zeros that %g removes: choose the style by %g's own rule.
        int x = decimal_exponent(a, p - 1, buf, end);
        // x is the exponent after rounding to p digits. With p = 6, 1.5 has x = 0 and prints fixed
        // with 5 decimals, "1.50000"; 1e6 has x = 6, so p > x fails and it prints "1.00000e+06".
        if (p > x && x >= -4)
            text_end = std::to_chars(buf, end, a, std::chars_format::fixed, p - 1 - x).ptr;
        else
            text_end = std::to_chars(buf, end, a, std::chars_format::scientific, p - 1).ptr;
        break;
    }
    }
    size_t n = static_cast<size_t>(text_end - buf);
    bool fixed = s.conv == u'f' || s.conv == u'F';
    // Must run before upper_ascii, which turns the 'e' into 'E'. The pointer remains usable
    // afterwards because the letters change in place.
    char* e = fixed ? nullptr : static_cast<char*>(std::memchr(buf, 'e', n));
    if (s.alt && !std::memchr(buf, '.', n)) {
        // '#' always shows the decimal point, before the exponent if there is one.
        char* at = e ? e : text_end;
        // Shifts the exponent up by one to make room: "5e+00" becomes "5.e+00". e, n and text_end
        // have to follow the shift.
        std::memmove(at + 1, at, static_cast<size_t>(text_end - at));
        *at = '.';
        ++text_end;
        ++n;
        e = e ? e + 1 : nullptr;
    }
    if (upper)
        upper_ascii(buf, text_end);
    // Splits the text at the exponent so that extra_zeros extend the fraction and not the
    // exponent.
    size_t digits_len = e ? static_cast<size_t>(e - buf) : n;
    // Zeros go between the sign and the digits: "%08.2f" of -1.5 has 1 + 4 characters, so 3 zeros
    // give "-0001.50". pad is then 0.
    size_t zeros = s.zero && !s.left ? padding(s, prefix_len + n + extra_zeros) : 0;
    size_t pad = padding(s, prefix_len + zeros + n + extra_zeros);
    if (!s.left)
        out.fill(u' ', pad);
    out.ascii(prefix, prefix_len);
    out.fill(u'0', zeros);
    out.ascii(buf, digits_len);
    out.fill(u'0', extra_zeros);
    out.ascii(buf + digits_len, n - digits_len);
    if (s.left)
        out.fill(u' ', pad);
}

size_t bounded_length(const char16_t* s, int precision) {
    size_t max = precision < 0 ? SIZE_MAX : static_cast<size_t>(precision);
    size_t n = 0;
    // The limit is tested before the unit is read, so with a precision the text need not be
    // terminated as long as it has that many units.
    while (n < max && s[n])
        ++n;
    return n;
}

// %s takes UTF-16 text and %hs takes code page 932 bytes.
void format_string(Out& out, const Conversion& s, Args& a) {
    static const char16_t null_text[] = u"(null)";
    if (s.length == Length::h) {
        const char* narrow = va_arg(a.ap, const char*);
        if (!narrow) {
            emit_wide_padded(out, s, null_text, s.precision < 0 || s.precision >= 6 ? 6 : 0);
            return;
        }
        // The bytes are read up to their terminator whatever the precision, so narrow text must
        // always be terminated. The precision then counts UTF-16 units of the converted text, not
        // bytes.
        std::u16string wide = cp932_to_utf16(narrow);
        emit_wide_padded(out, s, wide.data(), bounded_length(wide.c_str(), s.precision));
        return;
    }
    const char16_t* text = va_arg(a.ap, const char16_t*);
    if (!text) {
        // glibc prints "(null)" only where it fits the precision.
        emit_wide_padded(out, s, null_text, s.precision < 0 || s.precision >= 6 ? 6 : 0);
        return;
    }
    emit_wide_padded(out, s, text, bounded_length(text, s.precision));
}

// Prints as "%#x" would with a 64-bit value, so setting conv to 'x' selects lower-case digits and
// "0x". Null becomes "(nil)", which takes the width but ignores precision and sign flags.
void format_pointer(Out& out, Conversion s, Args& a) {
    auto v = reinterpret_cast<uintptr_t>(va_arg(a.ap, void*));
    if (v == 0) {
        emit_wide_padded(out, s, u"(nil)", 5);
        return;
    }
    s.conv = u'x';
    format_integer(out, s, v, false, true, 16, true);
}

// Reads a decimal number of the format, saturating far below what could overflow.
size_t read_count(const char16_t*& f) {
    size_t n = 0;
    while (*f >= u'0' && *f <= u'9') {
        // Capping at INT_MAX keeps the later cast of a precision to int in range. Further digits
        // are still consumed, so they do not turn up as text.
        n = std::min<size_t>(n * 10 + static_cast<size_t>(*f - u'0'), INT_MAX);
        ++f;
    }
    return n;
}

} // namespace

namespace detail {

// Writes at most capacity units, adds no terminator and returns the length the full text would
// have. Works on its own copy of ap, so the caller's list is not advanced. Arguments are taken
// strictly in the order width, precision, value.
size_t format_to(char16_t* buf, size_t capacity, const char16_t* fmt, va_list ap) {
    Out out(buf, capacity);
    Args a;
    va_copy(a.ap, ap);
    const char16_t* f = fmt;
    while (*f) {
        if (*f != u'%') {
            // Plain text is copied as a whole run up to the next % or the end.
            const char16_t* run = f;
            while (*f && *f != u'%')
                ++f;
            out.wide(run, static_cast<size_t>(f - run));
            continue;
        }
        // Remembers the % so that an unfinished or unknown conversion can be printed as written.
        const char16_t* start = f++;
        Conversion s;
        // Flags may come in any order and repeat. A leading 0 is taken here as a flag, so "%08d"
        // leaves 8 as the width.
        for (;; ++f) {
            if (*f == u'-')
                s.left = true;
            else if (*f == u'+')
                s.plus = true;
            else if (*f == u' ')
                s.space = true;
            else if (*f == u'#')
                s.alt = true;
            else if (*f == u'0')
                s.zero = true;
            else
                break;
        }
        if (*f == u'*') {
            int w = va_arg(a.ap, int);
            // A negative width from an argument means left-justified with its absolute value.
            // INT_MIN cannot be negated as an int, so it becomes INT_MAX.
            if (w < 0) {
                s.left = true;
                s.width = w == INT_MIN ? static_cast<size_t>(INT_MAX) : static_cast<size_t>(-w);
            } else {
                s.width = static_cast<size_t>(w);
            }
            ++f;
        } else {
            s.width = read_count(f);
        }
        if (*f == u'.') {
            ++f;
            if (*f == u'*') {
                int p = va_arg(a.ap, int);
                // A negative precision argument counts as none given.
                s.precision = p < 0 ? -1 : p;
                ++f;
            } else {
                // A point with no digits after it reads as precision 0, not as none.
                s.precision = static_cast<int>(read_count(f));
            }
        }
        switch (*f) {
        case u'h':
            // Looking one unit ahead stays inside the format, since at worst it reads the
            // terminator.
            s.length = f[1] == u'h' ? Length::hh : Length::h;
            f += s.length == Length::hh ? 2 : 1;
            break;
        case u'l':
            s.length = f[1] == u'l' ? Length::ll : Length::l;
            f += s.length == Length::ll ? 2 : 1;
            break;
        case u'z':
            s.length = Length::z;
            ++f;
            break;
        case u'L':
            s.length = Length::L;
            ++f;
            break;
        default:
            break;
        }
        s.conv = *f;
        // The format ended inside a conversion, as in "100%". The started part is printed and this
        // break leaves the outer loop, so f never moves past the terminator.
        if (s.conv == 0) {
            out.wide(start, static_cast<size_t>(f - start));
            break;
        }
        ++f;
        switch (s.conv) {
        case u'd':
        case u'i':
            format_signed(out, s, signed_arg(a, s.length));
            break;
        case u'u':
            format_integer(out, s, unsigned_arg(a, s.length), false, false, 10, false);
            break;
        case u'x':
        case u'X':
            format_integer(out, s, unsigned_arg(a, s.length), false, false, 16, s.alt);
            break;
        case u'o':
            format_integer(out, s, unsigned_arg(a, s.length), false, false, 8, false);
            break;
        case u'c': {
            // A char16_t is promoted to int when passed through the ellipsis, so it must be read
            // as int.
            char16_t c = static_cast<char16_t>(va_arg(a.ap, int));
            emit_wide_padded(out, s, &c, 1);
            break;
        }
        case u's':
            format_string(out, s, a);
            break;
        case u'p':
            format_pointer(out, s, a);
            break;
        case u'f':
        case u'F':
        case u'e':
        case u'E':
        case u'g':
        case u'G':
            // A long double has to be fetched with its own type to keep the argument list in step,
            // and is then narrowed to double.
            format_double(out, s,
                          s.length == Length::L ? static_cast<double>(va_arg(a.ap, long double))
                                                : va_arg(a.ap, double));
            break;
        // Flags and width are ignored: "%5%" prints a single '%'.
        case u'%':
            out.put(u'%');
            break;
        // No value argument is consumed here, so the next conversion reads the one that was meant
        // for this.
        default:
            // Unknown conversions (and %n, which would write through an argument) print as written.
            out.wide(start, static_cast<size_t>(f - start));
            break;
        }
    }
    va_end(a.ap);
    return out.length();
}

} // namespace detail

// Formats into a stack buffer first and, only if the text is longer, a second time into a string
// of the exact length. A null format or a length above INT_MAX gives an empty string.
std::u16string vformat(const char16_t* fmt, va_list ap) {
    if (!fmt)
        return {};
    char16_t stack[256];
    va_list copy;
    // The arguments may have to be walked twice, so each pass gets its own copy of ap.
    va_copy(copy, ap);
    size_t n = detail::format_to(stack, std::size(stack), fmt, copy);
    va_end(copy);
    // Exactly 256 units still fit, because the string is built from the length and needs no
    // terminator in the buffer.
    if (n <= std::size(stack))
        return std::u16string(stack, n);
    if (n > static_cast<size_t>(INT_MAX))
        return {};
    std::u16string text(n, u'\0');
    va_copy(copy, ap);
    detail::format_to(text.data(), n, fmt, copy);
    va_end(copy);
    return text;
}

std::u16string format(const char16_t* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    std::u16string text = vformat(fmt, ap);
    va_end(ap);
    return text;
}

} // namespace olza

// Returns the length without the terminator, or -1 when the text did not fit. Even then the buffer
// holds the terminated beginning of the text.
int vswprintf(char16_t* buf, size_t count, const char16_t* fmt, va_list ap) {
    if (count == 0 || !buf)
        return -1;
    if (!fmt) {
        buf[0] = 0;
        return -1;
    }
    // One unit is held back for the terminator. With count 4, "abcd" gives n = 4: the buffer gets
    // "abc" and the result is -1, while "abc" gives n = 3 and returns 3.
    size_t n = olza::detail::format_to(buf, count - 1, fmt, ap);
    buf[std::min(n, count - 1)] = 0;
    return n < count && n <= static_cast<size_t>(INT_MAX) ? static_cast<int>(n) : -1;
}

int swprintf(char16_t* buf, size_t count, const char16_t* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    int r = vswprintf(buf, count, fmt, ap);
    va_end(ap);
    return r;
}

// Behaves exactly as vswprintf here, so a text that fills the whole count is cut, terminated and
// reported as -1.
int _vsnwprintf(char16_t* buf, size_t count, const char16_t* fmt, va_list ap) {
    return vswprintf(buf, count, fmt, ap);
}

int _snwprintf(char16_t* buf, size_t count, const char16_t* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    int r = vswprintf(buf, count, fmt, ap);
    va_end(ap);
    return r;
}

// Takes no buffer size: up to 1023 units and a terminator may be written, so the caller must
// provide room for what the format can produce.
int wsprintf(char16_t* buf, const char16_t* fmt, ...) {
    constexpr size_t device_limit = 1024;
    if (!buf)
        return 0;
    if (!fmt) {
        buf[0] = 0;
        return 0;
    }
    va_list ap;
    va_start(ap, fmt);
    size_t n = olza::detail::format_to(buf, device_limit - 1, fmt, ap);
    va_end(ap);
    // format_to returns the uncut length, so it is limited to what was written. Unlike vswprintf,
    // a cut text returns 1023 and not -1.
    n = std::min(n, device_limit - 1);
    buf[n] = 0;
    return static_cast<int>(n);
}
