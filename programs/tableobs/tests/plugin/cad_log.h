#pragma once
// What the test plug-ins were called with, in calling order, shared by the plug-ins and the tests
// of one process (one copy of this library per process).

#include <string>
#include <vector>

#define CADLOG_API __attribute__((visibility("default")))

// "<plug-in> <call> <values>" lines.
CADLOG_API std::vector<std::string>& cad_log();
// The command name JCadMain was last given.
CADLOG_API std::u16string& cad_log_last_name();
// What JCadMain returns.
CADLOG_API int& cad_log_main_result();
