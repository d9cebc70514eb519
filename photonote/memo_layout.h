#pragma once
// Where the window's parts go, from the client rectangle, the tool box's size and the save
// button's place in the template, at the screen's DPI.

#include "photonote/dpi_scale.h"

#include "platform/core/types.h"

namespace memotool {

struct MemoLayout {
    int frame = 2; // the thickness of the sunken frames: 2 × s(1)
    RECT column{}; // the tool column, its frame included
    RECT toolbox{};
    RECT colour{}, erase{};     // row 1, the bottom one
    RECT line{}, clear{};       // row 2
    RECT stamp{}, stamp_size{}; // row 3
    RECT save{};
    RECT area{};        // the editing area, its frame included
    RECT area_inside{}; // where the library's window goes
};

MemoLayout lay_out(const RECT& client, SIZE toolbox, const RECT& save_button, const Dpi& dpi);

} // namespace memotool
