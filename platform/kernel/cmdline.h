#pragma once
// The command line. On the device a program's command line holds its arguments only, and paths
// in it are device paths; a program started here by CreateProcess receives host paths (the
// device paths mapped), so GetCommandLine maps them back.

#include "platform/core/types.h"

#include <string>
#include <string_view>
#include <vector>

// The arguments (without the program), joined with spaces and quoted where needed; arguments
// that are host paths inside the device root or a mount read as device paths. Without
// set_command_line the process's own arguments are used.
LPWSTR GetCommandLineW();
inline LPWSTR GetCommandLine() {
    return GetCommandLineW();
}

namespace olza {

// Called first thing in main().
void set_command_line(int argc, char** argv);
// Whether one of the arguments is word, compared without regard to case ("logconventional").
bool command_line_has_word(std::u16string_view word);

// Splits arguments by the device's rules: white space separates outside quotes; 2n backslashes
// before a quote give n backslashes and the quote toggles quoting, 2n+1 give n and a literal
// quote; other backslashes are literal; "" inside quotes is a literal quote.
std::vector<std::u16string> split_command_line(std::u16string_view text);
// The inverse: arguments that are empty or hold white space or quotes are quoted.
std::u16string join_command_line(const std::vector<std::u16string>& arguments);

} // namespace olza
