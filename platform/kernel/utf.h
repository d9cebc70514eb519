#pragma once
// Private to platform/kernel: the ASCII case folding used to compare module and program names
// (UTF-8 conversion comes from platform/core).

#include "platform/core/utf.h"

#include <string>
#include <string_view>

namespace olza::kernel_detail {

using olza::from_utf8;
using olza::to_utf8;

constexpr char16_t fold_ascii(char16_t c) {
    return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + (u'a' - u'A')) : c;
}
bool equal_nocase(std::u16string_view a, std::u16string_view b);
std::u16string folded(std::u16string_view text);

} // namespace olza::kernel_detail
