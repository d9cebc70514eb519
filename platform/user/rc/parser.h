#pragma once
// Reads a resource script: DIALOG and DIALOGEX with their controls, MENU, STRINGTABLE, and
// BITMAP, ICON, WAVE and RCDATA resources (files beside the script or in the include folders,
// or inline RCDATA). LANGUAGE and VERSIONINFO are skipped. The first fault stops the compiler
// with an Error naming the file and line.

#include "script.h"

#include <filesystem>
#include <vector>

namespace olza::rc {

Script parse_script(const std::filesystem::path& script,
                    const std::vector<std::filesystem::path>& include_dirs);

} // namespace olza::rc
