#pragma once
// The command line of olza-gnsssim: the protocol and the scenario settings a surveyor's run needs.

#include "sim/gnss/gnss_sim.h"

#include <string>
#include <vector>

namespace gnsssim {

// Reads the arguments (without the program name) into `scenario` (the default scenario first);
// an empty string when they are good, else what is wrong with them.
std::string parse_options(const std::vector<std::string>& args, Scenario& scenario);

extern const char* const kUsage;

} // namespace gnsssim
