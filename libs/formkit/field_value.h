#pragma once
// The typed values of the edit and combo fields: a value with its initial value and limits, and
// the rules for taking a typed text or a value set by the program. A TEdit and a TCombo of the
// same kind hold the same value; the classes add only the window side.

#include "libs/formkit/field_text.h"

#include <string>
#include <string_view>

namespace olza::formkit {

// NULL reads as an empty text.
inline std::u16string_view text_view(LPCTSTR text) {
    return text != nullptr ? std::u16string_view(text) : std::u16string_view();
}

// The editing text of a double or angle value: empty from 999999999.0, else with the decimals.
FORMKIT_API std::u16string double_value_text(double value, int decimals);

// Text fields: the value is the text without its trailing white space.
struct FORMKIT_API TextValue {
    CString value;
    CString initial;
    UINT max_length = 0;

    // The initial text is taken unchanged (NULL: empty).
    void link(LPCTSTR init, UINT max);
    // Typed or set by the program: trailing white space removed.
    void take(std::u16string_view text);
    void revert() { value = initial; }
};

// Integer fields: k_no_int is no value; the limits are inclusive.
struct FORMKIT_API IntValue {
    int value = k_no_int;
    int initial = k_no_int;
    int minimum = 0;
    int maximum = 0;
    short width = 1;

    // The initial value is taken without a range test; width from the limits and the digits.
    void link(int init, int min, int max, short digits);
    // No value, or a value within the limits; any other leaves the value.
    void set(int given);
    // Empty or white text: no value; else the text's leading integer when within the limits.
    void take(std::u16string_view text);
    void revert() { value = initial; }
    // "%d" of n within the limits, else empty.
    std::u16string text_within(int n) const;
    // The editing text: empty for no value, else "%d".
    std::u16string text() const;
};

// Double fields: 1.0e9 after an empty input, shown empty from 999999999.0; inclusive limits.
struct FORMKIT_API DoubleValue {
    double value = k_no_double;
    double initial = k_no_double;
    double minimum = 0.0;
    double maximum = 0.0;
    short width = 1; // characters of the integer part
    short decimals = 0;

    // An initial value above 999999998.0 is no value; width from the limits and the digits.
    void link(double init, double min, double max, short decimal_count, short digits);
    // Above 999999998.0: no value; otherwise only within the limits.
    void set(double given);
    // Empty or white text: no value, as in integer fields; else the text's leading number when
    // within the limits. Blanks never become 0: a cleared field must not store a zero that
    // reads like a measured value.
    void take(std::u16string_view text);
    void revert() { value = initial; }
    // The display text of v within the limits, else empty.
    std::u16string text_within(double v) const;
    // The editing text.
    std::u16string text() const { return double_value_text(value, decimals); }
};

} // namespace olza::formkit
