#pragma once
// The shared settings of Data\Joken\Common with their defaults, in the order they are written.

#include "platform/core/types.h"

#include <span>

namespace olza::jkn {

struct DefaultValue {
    const char16_t* name;
    bool is_text;
    DWORD number;         // REG_DWORD default when !is_text
    const char16_t* text; // REG_SZ default when is_text
};

std::span<const DefaultValue> common_defaults();

} // namespace olza::jkn
