#pragma once
// Writes a parsed script as C++: constant data in the shapes of platform/user/dlgtemplate.h,
// menutemplate.h and resource_table.h, and the object that registers it when the library loads.

#include "script.h"

#include <string>

namespace olza::rc {

// script_name is the script's file name, kept for diagnostics.
std::string generate_source(const Script& script, const std::string& script_name);

} // namespace olza::rc
