#pragma once
// The program's command line: the picture to annotate and the file to write, each quoted, as the
// link library starts it; one path is both.

#include <string>
#include <string_view>

namespace memotool {

struct CommandLine {
    bool accepted = false;
    int message = 0; // the string id to show when refused, 0 for none
    std::u16string background;
    std::u16string save;
};

// Checks the paths on the device's file system; changes nothing.
CommandLine check_command_line(std::u16string_view line);

} // namespace memotool
