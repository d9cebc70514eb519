#pragma once
// olza --open-programs: opens the library of every program the menu lists, as the plug-in host
// would, and closes it again, to prove that a program folder holds what the menu needs.

#include <cstdio>

namespace olza::shell {

// Prints one line per library ("opened", "absent" or "failed: why") to out; 0 when none failed
// (an absent library is not a failure here: the program is not built yet), else 1.
int open_listed_programs(std::FILE* out);

} // namespace olza::shell
