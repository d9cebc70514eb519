// The text rules of the fields and the branch-number arithmetic, without windows.

#include "libs/formkit/branch_number.h"
#include "libs/formkit/field_text.h"
#include "libs/formkit/field_value.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace formkit_test {
namespace {

using namespace olza::formkit;

// Runs the rules for numbers and names as plain functions, with no window behind them. Tables of
// input and expected result cover how wide a number is, how typed text becomes a value and how
// values are shown again. DoubleValue is the one object here with state: it is linked to its
// limits first and then takes text. The last test splits a name into prefix and numeric tail and
// counts the tail up.
TEST(FieldRulesTest, DigitCountsAndWidths) {
    struct Case {
        long long n;
        int digits;
    };
    // The minus sign counts as a digit, so -100 gives 4. LLONG_MIN has 19 digits plus the sign,
    // which makes 20, and its magnitude does not fit a long long.
    const Case cases[] = {{0, 1}, {7, 1}, {-7, 2}, {99999, 5}, {-100, 4}, {LLONG_MIN, 20}, {LLONG_MAX, 19}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(digit_count(c.n), c.digits);
    }
    // The fraction is cut, not rounded: rounding 9999.999 would give 10000 and five digits.
    EXPECT_EQ(digit_count_of_limit(9999.999), 4);
    EXPECT_EQ(digit_count_of_limit(-9999999.9999), 8);
    // Cutting -0.5 leaves 0, which has no sign, so the answer is 1 and not 2.
    EXPECT_EQ(digit_count_of_limit(-0.5), 1);
    EXPECT_EQ(digit_count_of_limit(1.0e30), 19) << "a huge limit must not overflow the conversion";
    EXPECT_EQ(field_width(0, 100, 0), 3);
    EXPECT_EQ(field_width(0, 100, 5), 5);
    // The wider limit decides: -30 needs 3 places and 60 needs 2. The last argument is a minimum,
    // which wins in the line above, where 5 beats the 3 places of 100.
    EXPECT_EQ(field_width(-30, 60, 1), 3);
}

TEST(FieldRulesTest, LeadingNumbers) {
    struct IntCase {
        const char16_t* text;
        long long value;
    };
    // Reading stops at the first character that cannot continue the number, so "12 34" gives 12.
    // Text without a leading number gives 0, and a number too large is held at LLONG_MAX.
    const IntCase ints[] = {
        {u"42", 42},
        {u"  -7x", -7},
        {u"+3", 3},
        {u"abc", 0},
        {u"-", 0},
        {u"12 34", 12},
        {u"99999999999999999999999", LLONG_MAX},
    };
    for (const IntCase& c : ints) {
        SCOPED_TRACE(std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)));
        EXPECT_EQ(leading_integer(c.text), c.value);
    }
    struct DoubleCase {
        const char16_t* text;
        double value;
    };
    // An exponent is read, but the words and hexadecimal forms that strtod accepts are not: "0x10"
    // stops at the x and leaves 0.
    const DoubleCase doubles[] = {
        {u"1.5", 1.5},    {u" -0.25", -0.25}, {u".5", 0.5},  {u"3.", 3.0},   {u"1.2.3", 1.2},
        {u"2e3", 2000.0}, {u"inf", 0.0},      {u"nan", 0.0}, {u"0x10", 0.0}, {u"", 0.0},
    };
    for (const DoubleCase& c : doubles) {
        SCOPED_TRACE(std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)));
        EXPECT_EQ(leading_double(c.text), c.value);
    }
}

TEST(FieldRulesTest, BlankTextIsNoValueNotZero) {
    DoubleValue field;
    field.link(5.0, -100.0, 100.0, 3, 0);
    for (const char16_t* text : {u"", u"   ", u"\t "}) {
        // Set again for each text, so that a result left over from the previous round cannot pass
        // for a new one.
        field.value = 5.0;
        field.take(text);
        EXPECT_EQ(field.value, k_no_double);
    }
    field.take(u" 0 ");
    EXPECT_EQ(field.value, 0.0);
}

TEST(FieldRulesTest, TypedCharacters) {
    EXPECT_TRUE(is_integer_char(u'5'));
    EXPECT_TRUE(is_integer_char(u'-'));
    EXPECT_TRUE(is_integer_char(u' '));
    EXPECT_FALSE(is_integer_char(u'.'));
    EXPECT_TRUE(is_number_char(u'.'));
    EXPECT_FALSE(is_number_char(u'e'));
    EXPECT_FALSE(is_integer_char(0x3081)) << "low byte 0x81 leads a double-byte character";
    EXPECT_FALSE(is_integer_char(0xFF10)) << "full-width digits are not typed into numbers";
    EXPECT_TRUE(is_control_char(8));
    EXPECT_TRUE(is_control_char(27));
    EXPECT_FALSE(is_control_char(u'a'));
}

TEST(FieldRulesTest, DisplayTexts) {
    EXPECT_EQ(fixed_text(12.5, 3), u"12.500");
    // The double nearest to 2.675 lies slightly below it, so rounding its exact binary value would
    // give 2.67. The half is expected to go up as it reads in decimal.
    EXPECT_EQ(fixed_text(2.675, 2), u"2.68");
    EXPECT_EQ(fixed_text(-3.0, 0), u"-3");
    EXPECT_EQ(zero_padded_number(u"5.000", 4), u"0005.000");
    // The width covers the sign and the whole part but not the decimals: "-5" becomes "-005", four
    // places.
    EXPECT_EQ(zero_padded_number(u"-5.000", 4), u"-005.000");
    EXPECT_EQ(zero_padded_number(u"12345.6", 3), u"12345.6");
    EXPECT_EQ(zero_padded_number(u"7", 3), u"007");
    EXPECT_EQ(zero_padded_int_text(-5, 3), u"-05");
    EXPECT_EQ(trim_right(u" a b \t "), u" a b");
}

TEST(BranchNumberTest, SplitAndIncrement) {
    struct Case {
        const char16_t* name;
        const char16_t* prefix;
        const char16_t* tail;
        bool number;
        const char16_t* next;
    };
    // The tail keeps its width when counted up, and blanks in it become zeros: " 5" gives "06".
    // Blanks alone are no number and are dropped from the next name. In the last case 14 letters
    // and "100" would make 17 characters, and the result is cut to 16.
    const Case cases[] = {
        {u"A-12", u"A-", u"12", true, u"A-13"},
        {u"A-099", u"A-", u"099", true, u"A-100"},
        {u"P9", u"P", u"9", true, u"P10"},
        {u"P 5", u"P", u" 5", true, u"P06"},
        {u"123", u"", u"123", true, u"124"},
        {u"ABC", u"ABC", u"", false, u"ABC"},
        {u"AB  ", u"AB", u"  ", false, u"AB"},
        {u"", u"", u"", false, u""},
        {u"ABCDEFGHIJKLMN99", u"ABCDEFGHIJKLMN", u"99", true, u"ABCDEFGHIJKLMN10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name)));
        NameSplit split = split_name(c.name);
        EXPECT_EQ(split.prefix, c.prefix);
        EXPECT_EQ(split.tail, c.tail);
        EXPECT_EQ(split.has_number, c.number);
        EXPECT_EQ(increment_name(c.name), c.next);
    }
}

} // namespace
} // namespace formkit_test
