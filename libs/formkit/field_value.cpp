/*
 * Converts between the text of a field and its stored value for text, integer and double fields. A
 * link call comes first and sets the limits that every later take, set and text_within tests
 * against. Input outside the limits is dropped without a sign to the caller, so the value accepted
 * last stays in place.
 */
#include "libs/formkit/field_value.h"

#include <algorithm>

namespace olza::formkit {

std::u16string double_value_text(double value, int decimals) {
    // The stored 1.0e9 lies above this threshold of 999999999.0, so a field without a value gives
    // an empty text.
    if (value >= k_no_double_shown)
        return {};
    return fixed_text(value, decimals);
}

// TextValue

void TextValue::link(LPCTSTR init, UINT max) {
    value = init != nullptr ? init : u"";
    initial = value;
    max_length = max;
}

void TextValue::take(std::u16string_view text) {
    value = to_cstring(trim_right(text));
}

// IntValue

void IntValue::link(int init, int min, int max, short digits) {
    value = init;
    initial = init;
    minimum = min;
    maximum = max;
    // With limits -5 and 100 and digits 0 the candidates are 2 (the sign counts), 3 and 1, so the
    // width is 3.
    width = static_cast<short>(field_width(min, max, digits));
}

void IntValue::set(int given) {
    // The no-value mark is let through before the range test, because limits such as 0 to 100
    // would otherwise refuse it and the field could not be emptied.
    if (given == k_no_int || (given >= minimum && given <= maximum))
        value = given;
}

void IntValue::take(std::u16string_view text) {
    if (is_blank(text)) {
        value = k_no_int;
        return;
    }
    // Compared before narrowing, so a long text can never wrap into the range.
    long long n = leading_integer(text);
    if (n >= minimum && n <= maximum)
        value = static_cast<int>(n);
}

std::u16string IntValue::text_within(int n) const {
    if (n < minimum || n > maximum)
        return {};
    return int_text(n);
}

std::u16string IntValue::text() const {
    if (value == k_no_int)
        return {};
    return int_text(value);
}

// DoubleValue

void DoubleValue::link(double init, double min, double max, short decimal_count, short digits) {
    // Anything above 999999998.0 is stored as exactly 1.0e9, so revert brings back that same mark.
    value = init > k_no_double_given ? k_no_double : init;
    initial = value;
    minimum = min;
    maximum = max;
    width = static_cast<short>(std::max(
        {digits < 2 ? 1 : static_cast<int>(digits), digit_count_of_limit(min), digit_count_of_limit(max)}));
    decimals = decimal_count;
}

void DoubleValue::set(double given) {
    if (given > k_no_double_given)
        value = k_no_double;
    else if (given >= minimum && given <= maximum)
        value = given;
}

void DoubleValue::take(std::u16string_view text) {
    if (is_blank(text)) {
        value = k_no_double;
        return;
    }
    double v = leading_double(text);
    if (v >= minimum && v <= maximum)
        value = v;
}

std::u16string DoubleValue::text_within(double v) const {
    // Written as a negated range test so that a NaN, for which both comparisons are false, also
    // gives the empty text.
    if (!(v >= minimum && v <= maximum))
        return {};
    return fixed_text(v, decimals);
}

} // namespace olza::formkit
