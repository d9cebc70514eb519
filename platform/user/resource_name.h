#pragma once
// A resource or class named by a number or by a string, as resource scripts name them.

#include "platform/core/types.h"

#include <string_view>

namespace olza {

// Strings are views of terminated literals, so data() can be passed on as an LPCWSTR.
struct ResourceName {
    std::u16string_view name; // empty when named by number
    WORD id = 0;              // the number when name is empty; 0 with an empty name is "none"
    bool by_id() const { return name.empty(); }
    bool empty() const { return name.empty() && id == 0; }
};

} // namespace olza
