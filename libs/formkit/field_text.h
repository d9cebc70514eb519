#pragma once
// Text rules shared by the typed edit and combo fields: which typed characters a field takes,
// how its text becomes a value, and how a value becomes its text.

#include "libs/formkit/formkit_export.h"

#include "platform/core/types.h"
#include "platform/mfc/cstring.h"

#include <string>
#include <string_view>

namespace olza::formkit {

// The value an integer field holds when it has none.
inline constexpr int k_no_int = 999999999;
// The value a double or angle field stores after an empty input, and the threshold from which
// a value counts as none.
inline constexpr double k_no_double = 1.0e9;
inline constexpr double k_no_double_shown = 999999999.0;
inline constexpr double k_no_double_given = 999999998.0;

// Decimal digits of n, one more for a minus sign; 1 for 0.
FORMKIT_API int digit_count(long long n);
// digit_count of a double limit truncated toward zero (limits beyond the 64-bit range count as
// the largest such value, so that a huge limit cannot overflow the conversion).
FORMKIT_API int digit_count_of_limit(double limit);
// The width of a numeric field: the widest of its two limits and the digits asked for (below 2
// counts as 1).
FORMKIT_API int field_width(long long minimum, long long maximum, int digits);

// Control characters (Backspace, Tab, Enter, Esc, ...) always reach the edit control.
FORMKIT_API bool is_control_char(UINT ch);
// Integer fields: not a character whose low byte leads a double-byte character of the device's
// code page; blank, "+", "-" and the digits.
FORMKIT_API bool is_integer_char(UINT ch);
// Double and angle fields: the integer characters and ".".
FORMKIT_API bool is_number_char(UINT ch);

FORMKIT_API bool is_white(char16_t ch);
// The text without its trailing white space.
FORMKIT_API std::u16string trim_right(std::u16string_view text);
FORMKIT_API bool is_blank(std::u16string_view text);
// The leading integer of a text: leading blanks skipped, optional sign, decimal digits; 0 when
// there are no digits. Saturates at the 64-bit range instead of wrapping.
FORMKIT_API long long leading_integer(std::u16string_view text);
// The leading floating-point number of a text; 0 when there is none.
FORMKIT_API double leading_double(std::u16string_view text);

// "%d".
FORMKIT_API std::u16string int_text(long long n);
// "%0*d" with the width.
FORMKIT_API std::u16string zero_padded_int_text(long long n, int width);
// The display text of a number with the given decimals (mathkit's Calc_fmpr, rounded half up).
FORMKIT_API std::u16string fixed_text(double value, int decimals);
// Zeros put in front of the part before the decimal point until it is width characters long
// (after the sign of a negative number, so the text still reads as the same value).
FORMKIT_API std::u16string zero_padded_number(std::u16string text, int width);

inline std::u16string to_u16(const CString& s) {
    return std::u16string(static_cast<LPCTSTR>(s), static_cast<size_t>(s.GetLength()));
}
inline CString to_cstring(std::u16string_view s) {
    return CString(s.data(), static_cast<int>(s.size()));
}

} // namespace olza::formkit
