// swscanf on UTF-16 text: the conversions the suite reads with, in the "C" locale.

#include "platform/core/number_scan.h"
#include "platform/core/text.h"

#include <cstdarg>
#include <cstdint>

using olza::detail::is_c_space;

namespace {

// Reads text under the control of a format string and stores the results through the caller's
// variable arguments. The scanner walks format and input side by side: white space and literal
// units are matched directly, and each other '%' directive goes to one conversion step, which
// moves both positions on. Argument pointers are fetched only for directives that store, in format
// order, so the pointers passed must match the directives in number and type. Scanning stops at
// the first mismatch or at the end of the input, and what was stored before that stays stored.
enum class Length { none, hh, h, l, ll, L };

// The length picks the pointer type taken from the list, and so how many bytes are written. The
// list comes by reference, so each fetch moves it on for the next directive.
void store_integer(va_list& ap, Length len, bool is_signed, uint64_t v) {
    // Modular conversion to the destination type, as scanf does for values that do not fit.
    if (is_signed) {
        switch (len) {
        case Length::hh:
            *va_arg(ap, signed char*) = static_cast<signed char>(v);
            return;
        case Length::h:
            *va_arg(ap, short*) = static_cast<short>(v);
            return;
        case Length::l: // the device's long is 32 bits
            *va_arg(ap, LONG*) = static_cast<LONG>(v);
            return;
        case Length::ll:
            *va_arg(ap, long long*) = static_cast<long long>(v);
            return;
        default:
            *va_arg(ap, int*) = static_cast<int>(v);
            return;
        }
    }
    switch (len) {
    case Length::hh:
        *va_arg(ap, unsigned char*) = static_cast<unsigned char>(v);
        return;
    case Length::h:
        *va_arg(ap, unsigned short*) = static_cast<unsigned short>(v);
        return;
    case Length::l:
        *va_arg(ap, ULONG*) = static_cast<ULONG>(v);
        return;
    case Length::ll:
        *va_arg(ap, unsigned long long*) = static_cast<unsigned long long>(v);
        return;
    default:
        *va_arg(ap, unsigned*) = static_cast<unsigned>(v);
        return;
    }
}

void store_double(va_list& ap, Length len, double v) {
    // A plain %f writes a float and %lf a double; the caller's variable must have exactly that
    // type.
    if (len == Length::l)
        *va_arg(ap, double*) = v;
    else if (len == Length::L)
        *va_arg(ap, long double*) = v;
    else
        *va_arg(ap, float*) = static_cast<float>(v);
}

// The scanning state; stored counts values assigned, converted counts every finished
// conversion (suppressed ones too), which decides between 0 and EOF at an early end of input.
class Scanner {
public:
    Scanner(const char16_t* input, va_list& ap) : m_in(input), m_ap(ap) {}

    int run(const char16_t* f) {
        while (*f) {
            if (is_c_space(*f)) {
                while (is_c_space(*f))
                    ++f;
                // White space in the format also matches none at all, so this step cannot fail,
                // even at the end of the input.
                skip_space();
                continue;
            }
            if (*f != u'%') {
                // Running out of input and meeting a wrong unit differ: for the format "a", empty
                // input gives -1 and "b" gives 0.
                if (*m_in == 0)
                    return input_failure();
                if (*m_in != *f)
                    return m_stored;
                ++m_in;
                ++f;
                continue;
            }
            ++f;
            if (*f == u'%') {
                // Unlike other literal units, "%%" skips white space in the input before it looks
                // for the sign.
                skip_space();
                if (*m_in == 0)
                    return input_failure();
                if (*m_in != u'%')
                    return m_stored;
                ++m_in;
                ++f;
                continue;
            }
            int r = conversion(f);
            if (r != 0)
                return r < 0 ? input_failure() : m_stored;
        }
        return m_stored;
    }

private:
    void skip_space() {
        while (is_c_space(*m_in))
            ++m_in;
    }

    // For input "5" and format "%*d %d", the suppressed conversion has finished, so the result is
    // 0 and not -1.
    int input_failure() const { return m_converted == 0 ? -1 : m_stored; }

    // One directive after its '%'. Returns 0 when it matched, -1 at the end of input,
    // 1 on a mismatch or an unknown conversion.
    int conversion(const char16_t*& f) {
        bool suppress = false;
        if (*f == u'*') {
            suppress = true;
            ++f;
        }
        size_t width = 0;
        while (*f >= u'0' && *f <= u'9') {
            // Stops growing before the number can overflow; further digits are still read so that
            // the conversion letter is found.
            if (width < 100000000)
                width = width * 10 + static_cast<size_t>(*f - u'0');
            ++f;
        }
        Length len = Length::none;
        if (*f == u'h') {
            len = f[1] == u'h' ? Length::hh : Length::h;
            f += len == Length::hh ? 2 : 1;
        } else if (*f == u'l') {
            len = f[1] == u'l' ? Length::ll : Length::l;
            f += len == Length::ll ? 2 : 1;
        } else if (*f == u'L') {
            len = Length::L;
            ++f;
        }
        char16_t conv = *f;
        // The format ends inside a directive. Returning before the increment keeps f from stepping
        // over the terminator.
        if (conv == 0)
            return 1;
        ++f;
        // %c takes white space as data; the other conversions skip it.
        if (conv != u'c')
            skip_space();
        // Past this test %s is sure of at least one unit, as white space has been skipped, so it
        // needs no check for an empty match.
        if (*m_in == 0)
            return -1;
        // A width of 0 counts as no width.
        size_t max = width ? width : SIZE_MAX;
        switch (conv) {
        case u'd':
        case u'i':
        case u'u':
        case u'x':
        case u'X':
        case u'o': {
            int base = conv == u'd' || conv == u'u' ? 10 : conv == u'i' ? 0 : conv == u'o' ? 8 : 16;
            auto r = olza::detail::scan_integer(m_in, max, base);
            if (r.used == 0)
                return 1;
            m_in += r.used;
            // A number too large for 64 bits becomes all ones, and the store then cuts it to the
            // target: "%d" gets -1.
            uint64_t v = r.overflow ? UINT64_MAX : r.magnitude;
            // Negation wraps in 64 bits before the cut, so "-5" read by "%u" stores 4294967291.
            if (!suppress)
                store_integer(m_ap, len, conv == u'd' || conv == u'i', r.negative ? 0 - v : v);
            break;
        }
        case u'f':
        case u'F':
        case u'e':
        case u'E':
        case u'g':
        case u'G': {
            auto r = olza::detail::scan_double(m_in, max);
            if (r.used == 0)
                return 1;
            m_in += r.used;
            if (!suppress)
                store_double(m_ap, len, r.value);
            break;
        }
        case u's': {
            // The target needs room for the width plus a terminator; without a width, the input
            // word alone sets the length.
            char16_t* out = suppress ? nullptr : va_arg(m_ap, char16_t*);
            for (size_t n = 0; n < max && *m_in && !is_c_space(*m_in); ++n, ++m_in)
                if (out)
                    *out++ = *m_in;
            if (out)
                *out = 0;
            break;
        }
        case u'c': {
            size_t n = width ? width : 1;
            char16_t* out = suppress ? nullptr : va_arg(m_ap, char16_t*);
            for (size_t i = 0; i < n; ++i, ++m_in) {
                // When the input ends early, the units already written stay in the buffer, but the
                // conversion is not counted.
                if (*m_in == 0)
                    return -1;
                if (out)
                    out[i] = *m_in;
            }
            break;
        }
        default:
            return 1;
        }
        ++m_converted;
        if (!suppress)
            ++m_stored;
        return 0;
    }

    const char16_t* m_in;
    // A reference to the caller's list, so the scanner must be finished before va_end.
    va_list& m_ap;
    int m_stored{0};
    int m_converted{0};
};

} // namespace

int swscanf(const char16_t* input, const char16_t* fmt, ...) {
    if (!input || !fmt)
        return -1;
    va_list ap;
    va_start(ap, fmt);
    int r = Scanner(input, ap).run(fmt);
    va_end(ap);
    return r;
}
