// The UTF-16 formatter against glibc's snprintf on the same cases: every case formats the same
// value both ways and compares the texts and the lengths.

#include "platform/core/format.h"
#include "platform/core/types.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// Runs one format string and one argument list through glibc's snprintf and through the UTF-16
// functions, and expects the same text and the same returned length. Tables of cases feed
// expect_same, directly or through SAME_AS_GLIBC. Where the two sides differ on purpose, as with
// truncation results, UTF-16 arguments and the 1023-unit limit, the tests state literal results
// instead. widen turns both the format and glibc's output into UTF-16 by mapping one byte to one
// unit, so it suits ASCII and is no decoder for other text.
std::u16string widen(const std::string& s) {
    std::u16string w;
    // Going through unsigned char stops a byte of 0x80 or more from being sign-extended where char
    // is signed: 0xE9 becomes U+00E9, not U+FFE9.
    for (char c : s)
        w += static_cast<char16_t>(static_cast<unsigned char>(c));
    return w;
}

// Formats with glibc into narrow text and with ours into wide text, then compares.
template <typename Glibc, typename Ours>
void expect_same(const char* fmt, Glibc glibc, Ours ours) {
    SCOPED_TRACE(fmt);
    // The buffers must hold the longest case, just over 5000 characters. On a cut, snprintf
    // returns the full length but the wide functions return -1, so a short buffer would fail the
    // comparison. The '#' fill below leaves no zero that could pass for a missing terminator.
    std::vector<char> narrow(16384);
    int n = glibc(narrow.data(), narrow.size(), fmt);
    std::vector<char16_t> wide(16384, u'#');
    std::u16string wfmt = widen(fmt);
    int m = ours(wide.data(), wide.size(), wfmt.c_str());
    EXPECT_EQ(m, n);
    EXPECT_EQ(std::u16string(wide.data()), widen(narrow.data()));
}

// Each formatter evaluates the arguments once, so an argument with a side effect would reach the
// second one changed. The trailing underscores keep the lambda parameters from hiding names used
// in the arguments.
#define SAME_AS_GLIBC(fmt, ...)                                                                              \
    expect_same(                                                                                             \
        fmt,                                                                                                 \
        [&](char* out_, size_t size_, const char* f_) {                                                      \
            return std::snprintf(out_, size_, f_, __VA_ARGS__);                                              \
        },                                                                                                   \
        [&](char16_t* out_, size_t size_, const char16_t* f_) {                                              \
            return swprintf(out_, size_, f_, __VA_ARGS__);                                                   \
        })

TEST(Format, IntegersLikeGlibc) {
    struct Case {
        const char* fmt;
        int value;
    };
    // The length modifiers narrow the value: "%hd" of 70000 prints 4464 (70000 - 65536) and "%hhd"
    // of 300 prints 44. A precision switches off '0' padding, so "%08.3d" of -5 gives four blanks
    // and "-005". Zero with precision 0 has no digits, yet "%+.0d" still prints the sign and
    // "%#.0o" a 0.
    static const Case cases[] = {
        {"%d", 0},       {"%d", -1},    {"%d", INT_MIN},  {"%d", INT_MAX},   {"%i", -73},
        {"%5d", 42},     {"%-5d|", 42}, {"%05d", -42},    {"%05d", 123456},  {"%+04d", 7},
        {"%+04d", -7},   {"% d", 5},    {"%+ d", 5},      {"% 05d", 5},      {"%.0d", 0},
        {"%+.0d", 0},    {"%5.0d|", 0}, {"%.3d", 7},      {"%08.3d", -5},    {"%-08d|", -5},
        {"%u", -1},      {"%u", 0},     {"%x", 255},      {"%X", 0xABCDEF},  {"%02X", 10},
        {"%02X", 0x1F3}, {"%#x", 255},  {"%#X", 0},       {"%#10.3x|", 255}, {"%#010x", 255},
        {"%o", 8},       {"%#o", 8},    {"%#o", 0},       {"%#.0o", 0},      {"%#-10o|", 8},
        {"%c", 'A'},     {"%5c|", 'x'}, {"%-3c|", 'x'},   {"%05c", 'x'},     {"%hd", 70000},
        {"%hhd", 300},   {"%hu", -1},   {"%hhx", 0x1234}, {"%5%|%d", 9},     {"%y|%d", 3},
        {"100%% %d", 3}, {"%+u", 5},    {"% x", 5},
    };
    for (const auto& c : cases)
        SAME_AS_GLIBC(c.fmt, c.value);
}

TEST(Format, LongIsTheDevices32BitLong) {
    struct Case {
        const char* fmt;
        LONG value;
    };
    static const Case cases[] = {
        {"%ld", -5}, {"%5ld", 1460},      {"%ld", LONG{INT_MIN}},
        {"%lu", -1}, {"%lx", 0x7fffffff}, {"%-8lX|", 0xbeef},
    };
    // The two sides need arguments of different widths, which SAME_AS_GLIBC cannot pass. For "%lu"
    // of -1 the value goes through ULONG first and reaches glibc as 4294967295; plain sign
    // extension would give 18446744073709551615.
    for (const auto& c : cases) {
        // glibc's long is 64 bits: give it the value the 32-bit argument stands for.
        long glibc_value = std::strchr(c.fmt, 'd') ? static_cast<long>(c.value)
                                                   : static_cast<long>(static_cast<ULONG>(c.value));
        expect_same(
            c.fmt, [&](char* b, size_t n, const char* f) { return std::snprintf(b, n, f, glibc_value); },
            [&](char16_t* b, size_t n, const char16_t* f) { return swprintf(b, n, f, c.value); });
    }
    // Error codes are DWORDs and callers print them with %ld.
    DWORD code = 183;
    EXPECT_EQ(olza::format(u"プログラム起動 (%ld)", code), u"プログラム起動 (183)");
    // Both values need 64 bits, so reading "%lld" or "%llu" as the 32-bit long would lose their
    // upper half.
    EXPECT_EQ(olza::format(u"%lld|%llu", -5000000000LL, 18446744073709551615ULL),
              u"-5000000000|18446744073709551615");
}

TEST(Format, FloatingLikeGlibc) {
    const double inf = INFINITY;
    const double nan = NAN;
    struct Case {
        const char* fmt;
        double value;
    };
    // 2.675 is stored slightly below its decimal value and prints as 2.67 under "%.2f", while
    // 0.125 is an exact tie and goes to the even 0.12. "%g" turns to exponent form below 1e-4 or
    // from 1e6 at its default precision: 123456 stays as it is, 1234567 becomes 1.23457e+06. The
    // value 5e-324 is 2 to the power -1074 and has 1074 decimals, so "%.1100f" must add 26 zeros.
    const Case cases[] = {
        // Correct rounding of binary values and of exact ties (to even).
        {"%.2f", 2.675},
        {"%.0f", 0.5},
        {"%.0f", 1.5},
        {"%.0f", 2.5},
        {"%.0f", 3.5},
        {"%.0f", -0.5},
        {"%.2f", 0.125},
        {"%.2f", 0.375},
        {"%.3f", 1234.5675},
        {"%.1f", 0.05},
        {"%.17g", 0.1},
        {"%.20f", 0.1},
        {"%.60f", 1e-10},
        {"%f", 1e21},
        {"%.3f", 1e21},
        {"%f", 1e23},
        {"%e", 1e21},
        {"%g", 1e21},
        {"%f", DBL_MAX},
        {"%.20e", 5e-324},
        {"%g", DBL_MIN},
        {"%.400f", 1e-300},
        // Zero and negative zero.
        {"%f", 0.0},
        {"%f", -0.0},
        {"%.0f", -0.0},
        {"%e", -0.0},
        {"%g", -0.0},
        {"%.2f", -0.001},
        // Widths, flags and the forms the callers write.
        {"%12.3f", -12345.6785},
        {"%10.3f", 1.0005},
        {"%07.0f", -2.5},
        {"%09.3f", -3.14159},
        {"%+.3f", 2.0},
        {"% .3f", 2.0},
        {"%-10.2f|", 3.14159},
        {"%010.2e", -1234.5},
        {"%+08.2f", 0.0},
        {"%lf", 1.5},
        {"%f", 123456789.123456789},
        {"%.9f", 0.1 + 0.2},
        // Exponent and general forms.
        {"%e", 1.0},
        {"%E", 123.456},
        {"%.0e", 12345.0},
        {"%.3e", 9.9995},
        {"%e", 1e-100},
        {"%e", 1e100},
        {"%g", 1e-5},
        {"%g", 1e-4},
        {"%g", 123456.0},
        {"%g", 1234567.0},
        {"%G", 1e-10},
        {"%g", 100000.0},
        {"%g", 0.0001},
        {"%.0g", 0.5},
        {"%.1g", 0.05},
        {"%.3g", 2.675},
        {"%10.4g|", 3.14159},
        {"%-12g|", 1e300},
        // '#' keeps the point and the zeros.
        {"%#.0f", 3.0},
        {"%#.0e", 3.0},
        {"%#g", 1.0},
        {"%#.3g", 100.0},
        {"%#g", 0.0},
        {"%#g", 1e-5},
        {"%#g", 123456789.0},
        {"%#.1g", 0.5},
        {"%#G", 1e-10},
        {"%#.0g", 7.0},
        // Infinity and NaN: glibc's texts, blanks even with '0'.
        {"%f", inf},
        {"%f", -inf},
        {"%f", nan},
        {"%f", std::copysign(nan, -1.0)},
        {"%5f|", inf},
        {"%05f", inf},
        {"%-6f|", nan},
        {"%+f", inf},
        {"% f", nan},
        {"%E", inf},
        {"%G", nan},
        {"%e", -inf},
        {"%g", nan},
        {"%#f", inf},
        {"%010.3f", -inf},
        // Precisions past every digit a double has.
        {"%.1100f", 5e-324},
        {"%.1500f", 0.1},
        {"%.1200e", 1.0 / 3},
        {"%1200.1150e|", -2.5},
        {"%.2000g", 0.1},
        {"%#.1300g", 1e-5},
        {"%#.1500g", 1e300},
        {"%#.1500g", 1e-300},
    };
    for (const auto& c : cases)
        SAME_AS_GLIBC(c.fmt, c.value);
}

// The fixed seed makes a failure repeatable, as the standard defines the sequence of mt19937_64.
TEST(Format, RandomValuesLikeGlibc) {
    // Random bit patterns cover every exponent; values near decimal ties (k / 8000 and
    // coordinates with three decimals) are where rounding goes wrong first.
    std::mt19937_64 random(20240611);
    std::vector<double> values;
    for (int i = 0; i < 1500; ++i) {
        uint64_t bits = random();
        double v;
        std::memcpy(&v, &bits, sizeof v);
        // Patterns with all exponent bits set are infinities or NaNs; the table in the test above
        // covers those.
        if (std::isfinite(v))
            values.push_back(v);
        // The cast to a signed type must come before the subtraction, or small remainders would
        // wrap to huge unsigned numbers. The quotients run from -12500 to just under 12500 in
        // steps of 0.000125; k = 500 gives 0.0625, an exact tie that "%.3f" rounds to 0.062.
        values.push_back(static_cast<double>(static_cast<int64_t>(random() % 200000000) - 100000000) / 8000);
        values.push_back(static_cast<double>(static_cast<int64_t>(random() % 2000000000) - 1000000000) /
                         1000);
    }
    static const char* const formats[] = {"%.3f", "%12.3f", "%.0f",  "%.2f", "%e",
                                          "%.3e", "%g",     "%.10g", "%#.5g"};
    for (const char* fmt : formats) {
        std::u16string wide_fmt = widen(fmt);
        int mismatches = 0;
        for (double v : values) {
            // The longest text comes from "%.3f" near DBL_MAX: a sign, 309 digits, the point and
            // three decimals, 314 characters.
            char narrow[2048];
            char16_t wide[2048];
            std::snprintf(narrow, sizeof narrow, fmt, v);
            swprintf(wide, 2048, wide_fmt.c_str(), v);
            // The count goes up only after a comparison has failed and keeps rising past three, so
            // the output stays short while the check below still reports the total.
            if (std::u16string(wide) != widen(narrow) && ++mismatches <= 3)
                ADD_FAILURE() << fmt << " of " << narrow;
        }
        EXPECT_EQ(mismatches, 0) << fmt;
    }
}

TEST(Format, StarWidthAndPrecision) {
    struct IntCase {
        const char* fmt;
        int star;
        int value;
    };
    // A negative star width means left alignment in its absolute value, so -5 with 42 gives "42"
    // and three blanks. A negative star precision counts as none: "%.*d" with -1 and 7 prints "7".
    static const IntCase ints[] = {
        {"%*d", 5, 42},  {"%*d", -5, 42}, {"%-*d|", 5, 42}, {"%.*d", 3, 7},
        {"%.*d", -1, 7}, {"%0*d", 6, -3}, {"%*x", 8, 255},
    };
    for (const auto& c : ints)
        SAME_AS_GLIBC(c.fmt, c.star, c.value);

    // Variadic arguments travel with their own type, so doubles need a table apart from the ints.
    struct DoubleCase {
        const char* fmt;
        int star;
        double value;
    };
    static const DoubleCase doubles[] = {
        {"%*.3f", 10, 3.14159}, {"%.*f", 2, 2.675},         {"%.*f", 0, 2.5},
        {"%.*f", -3, 1.0},      {"%0*.0f", 8, 123.5},       {"%13.*f", 4, -98765.43215},
        {"%*.3f", -10, 1.5},    {"%.*e", 3, 6.02214076e23}, {"%.*g", 10, 1.0 / 3},
    };
    for (const auto& c : doubles)
        SAME_AS_GLIBC(c.fmt, c.star, c.value);

    SAME_AS_GLIBC("%*.*f|", 12, 4, 2.0 / 3);
    SAME_AS_GLIBC("%-*.*f|", 12, 4, 2.0 / 3);
    // The stars take their arguments in order, width before precision: 8 and 5 turn -42 into two
    // blanks and "-00042".
    SAME_AS_GLIBC("%*.*d|", 8, 5, -42);
}

TEST(Format, WideStringsLikeGlibcNarrowOnes) {
    struct Case {
        const char* fmt;
        const char* value;
    };
    static const Case cases[] = {
        {"%s", "abc"},     {"%s", ""},     {"%-16s|", "PT-12"}, {"%16s|", "PT-12"}, {"%.3s", "abcdef"},
        {"%5.1s|", "abc"}, {"%05s", "ab"}, {"[%s,%s]", "x"},    {"%.0s|", "abc"},   {"%-3s|", "abcdef"},
    };
    for (const auto& c : cases) {
        std::u16string wide = widen(c.value);
        // The value is passed twice for the "[%s,%s]" case; the formats with one conversion ignore
        // the second argument.
        expect_same(
            c.fmt, [&](char* b, size_t n, const char* f) { return std::snprintf(b, n, f, c.value, c.value); },
            [&](char16_t* b, size_t n, const char16_t* f) {
                return swprintf(b, n, f, wide.c_str(), wide.c_str());
            });
    }
    // Star width with a string, as "%-*s" callers write it.
    expect_same(
        "%-*s|", [](char* b, size_t n, const char* f) { return std::snprintf(b, n, f, 10, "name"); },
        [](char16_t* b, size_t n, const char16_t* f) { return swprintf(b, n, f, 10, u"name"); });
    // Null strings print as glibc prints them. The null is hidden from the compiler, which
    // would rightly warn about passing it to snprintf.
    static const char* volatile hidden_null = nullptr;
    const char* null = hidden_null;
    // glibc prints "(null)" for a plain "%s" but nothing when the precision is too small for all
    // six characters, so the middle field is empty.
    expect_same(
        "%s|%.3s|%8s",
        [&](char* b, size_t n, const char* f) { return std::snprintf(b, n, f, null, null, null); },
        [](char16_t* b, size_t n, const char16_t* f) {
            const char16_t* wide_null = nullptr;
            return swprintf(b, n, f, wide_null, wide_null, wide_null);
        });
}

// Widths and precisions count UTF-16 units, not characters: 𝄞 is a surrogate pair, so "%3s" puts
// just one blank before it.
TEST(Format, WideArgumentsAreUtf16) {
    // %s and %ls take UTF-16 text in a wide format; %c a UTF-16 unit; %hs code page 932 bytes.
    EXPECT_EQ(olza::format(u"%s|%ls|%-6s|%3s", u"測点", u"器械高", u"ｶｰﾄﾞ", u"𝄞"), u"測点|器械高|ｶｰﾄﾞ  | 𝄞");
    EXPECT_EQ(olza::format(u"%c%c%3c", u'測', u'A', u'点'), u"測A  点");
    // The second byte of 点 here is 0x5F, an underscore in ASCII, so the bytes have to be decoded
    // in pairs. The backslash and the tilde come out unchanged.
    EXPECT_EQ(olza::format(u"%hs|%hs|%.2hs", "\x91\xaa\x93\x5f", "C:\\~", "abc"), u"測点|C:\\~|ab");
    EXPECT_EQ(olza::format(u"%.1s", u"測点"), u"測");
}

TEST(Format, PointersLikeGlibc) {
    // The address is only printed, never read through, so nothing has to exist there.
    void* p = reinterpret_cast<void*>(0x1234);
    void* null = nullptr;
    for (const char* fmt : {"%p", "%20p|", "%-20p|", "%+p", "%020p"}) {
        SAME_AS_GLIBC(fmt, p);
        SAME_AS_GLIBC(fmt, null);
    }
}

TEST(Format, HugeWidths) {
    SAME_AS_GLIBC("%1000d|", 5);
    expect_same(
        "%-2000s|", [](char* b, size_t n, const char* f) { return std::snprintf(b, n, f, "x"); },
        [](char16_t* b, size_t n, const char16_t* f) { return swprintf(b, n, f, u"x"); });
    SAME_AS_GLIBC("%5000.3f|", 1.25);
    // The zeros go between sign and digit: a minus, 2998 zeros and the 7 make 3000 characters.
    SAME_AS_GLIBC("%0*d|", 3000, -7);
    SAME_AS_GLIBC("%.3000d", 1);
    // A width far beyond any buffer is cut without writing past it.
    char16_t buf[8];
    // Seven units and the terminator fill the buffer. The digit would come after 1999999999
    // blanks, so only blanks are left.
    EXPECT_EQ(swprintf(buf, 8, u"%2000000000d", 1), -1);
    EXPECT_EQ(std::u16string(buf), u"       ");
    // So is a precision far beyond any buffer.
    EXPECT_EQ(swprintf(buf, 8, u"%.*f", 2000000000, 1.5), -1);
    EXPECT_EQ(std::u16string(buf), u"1.50000");
    // The cut falls among the zeros of the fraction, so the exponent does not show and the text
    // equals that of "%.*f".
    EXPECT_EQ(swprintf(buf, 8, u"%.*e", 2000000000, 1.5), -1);
    EXPECT_EQ(std::u16string(buf), u"1.50000");
}

// The count includes the terminator. Six digits need a count of 7; with 6, five digits and the
// terminator are stored and the result is -1, not the needed length that snprintf would return.
TEST(Format, TruncationAlwaysTerminatesWithinCount) {
    struct Case {
        size_t count;
        int result;
        const char16_t* text;
    };
    // "%d" of 123456: six units.
    static const Case cases[] = {
        {1, -1, u""},      {2, -1, u"1"},     {5, -1, u"1234"},
        {6, -1, u"12345"}, {7, 6, u"123456"}, {20, 6, u"123456"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        using Fn = int (*)(char16_t*, size_t, const char16_t*, ...);
        // The cast names the full signature and so picks the char16_t form if the name is
        // overloaded. _snwprintf is held to the same results as swprintf, including the terminator
        // on a cut.
        for (Fn fn : {static_cast<Fn>(&swprintf), static_cast<Fn>(&_snwprintf)}) {
            // With 24 units, buf[c.count] exists even for the largest count, 20.
            char16_t buf[24];
            std::fill(std::begin(buf), std::end(buf), u'#');
            EXPECT_EQ(fn(buf, c.count, u"%d", 123456), c.result);
            EXPECT_EQ(std::u16string(buf), c.text);
            EXPECT_EQ(buf[c.count], u'#') << "wrote past count";
        }
    }
    char16_t untouched[2] = {u'#', u'#'};
    // A count of 0 leaves no room even for the terminator, so the buffer must stay as it was.
    EXPECT_EQ(swprintf(untouched, 0, u"%d", 1), -1);
    EXPECT_EQ(untouched[0], u'#');
}

// Turns a variadic call into the va_list that vswprintf takes. The result is kept in r because
// va_end has to run before the return.
int call_vswprintf(char16_t* buf, size_t count, const char16_t* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    int r = vswprintf(buf, count, fmt, ap);
    va_end(ap);
    return r;
}

int call_vsnwprintf(char16_t* buf, size_t count, const char16_t* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    int r = _vsnwprintf(buf, count, fmt, ap);
    va_end(ap);
    return r;
}

TEST(Format, VaListForms) {
    char16_t buf[32];
    EXPECT_EQ(call_vswprintf(buf, 32, u"%s=%5.2f", u"dx", 0.125), 8);
    EXPECT_EQ(std::u16string(buf), u"dx= 0.12");
    // A count of 4 leaves three units and the terminator, which replace the longer text of the
    // call before.
    EXPECT_EQ(call_vsnwprintf(buf, 4, u"%s=%5.2f", u"dx", 0.125), -1);
    EXPECT_EQ(std::u16string(buf), u"dx=");
}

TEST(Format, WsprintfKeepsTheDeviceLimit) {
    // wsprintf takes no count, so the caller must provide 1024 units for its longest result. The
    // extra units here show whether it writes beyond them.
    std::vector<char16_t> buf(1100, u'#');
    EXPECT_EQ(wsprintf(buf.data(), u"%s-%d", u"ok", 7), 4);
    EXPECT_EQ(std::u16string(buf.data()), u"ok-7");
    std::fill(buf.begin(), buf.end(), u'#');
    // A text over the limit is cut and reports 1023, unlike the -1 of swprintf. The full text is
    // 1999 blanks and a 1, so index 1022 holds a blank.
    EXPECT_EQ(wsprintf(buf.data(), u"%2000d", 1), 1023);
    EXPECT_EQ(buf[1023], 0);
    EXPECT_EQ(buf[1024], u'#');
    EXPECT_EQ(buf[1022], u' ');
}

TEST(Format, StringResultGrowsBeyondItsFirstBuffer) {
    std::string long_text(300, 'x');
    std::u16string wide = widen(long_text);
    char narrow[400];
    int n = std::snprintf(narrow, sizeof narrow, "%-310s|%d|%.3f", long_text.c_str(), 42, 2.675);
    std::u16string got = olza::format(u"%-310s|%d|%.3f", wide.c_str(), 42, 2.675);
    EXPECT_EQ(static_cast<int>(got.size()), n);
    EXPECT_EQ(got, widen(narrow));
    EXPECT_EQ(olza::format(u""), u"");
    EXPECT_EQ(olza::format(u"%", 1), u"%");
}

TEST(Format, NumbersIgnoreTheProcessLocale) {
    // No locale with a decimal comma is installed everywhere; the formatter never asks the
    // locale, and a program that switched LC_NUMERIC must still get points.
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    // A later setlocale call may overwrite the string that old points to, so it is copied first.
    std::string saved = old ? old : "C";
    for (const char* name : {"de_DE.UTF-8", "de_DE", "fr_FR.UTF-8"}) {
        // setlocale returns null for a locale that is not installed; that name is skipped rather
        // than failed.
        if (!std::setlocale(LC_NUMERIC, name))
            continue;
        EXPECT_EQ(olza::format(u"%.2f|%g", 1.5, 0.25), u"1.50|0.25") << name;
    }
    // The locale belongs to the whole process. Left switched, it would put decimal commas into the
    // snprintf texts that other tests compare with.
    std::setlocale(LC_NUMERIC, saved.c_str());
}

} // namespace
