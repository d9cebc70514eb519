#pragma once
// The names a script may use without defining them: window, dialog and control styles, menu
// flags, the dialog result ids, IDC_STATIC, WM_USER and WM_APP, and RC_INVOKED as the resource
// compiler defines it.

#include <cstdint>

namespace olza::rc {

struct BuiltinSymbol {
    const char* name;
    int64_t value;
};

extern const BuiltinSymbol k_builtin_symbols[];
extern const int k_builtin_symbol_count;

} // namespace olza::rc
