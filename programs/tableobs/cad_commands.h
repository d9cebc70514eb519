#pragma once
// The fixed table of map commands: which plug-in library serves each command id, in which slot
// and with which sub-command.

#include <cstdint>
#include <span>

namespace olza::tableobs {

struct CadCmdEntry {
    int32_t id;
    const char16_t* name; // passed to the plug-in and named in "%sを終了してください。"
    uint16_t slot;        // 0 exclusive, 1 drawing or check
    const char16_t* file; // in the "CadCmd" folder
    uint16_t subCommand;
};

std::span<const CadCmdEntry> cad_commands();

// The row of a command id, or null.
const CadCmdEntry* find_cad_command(int id);

} // namespace olza::tableobs
