#pragma once
// Every message of the program: the text of a string id, captioned "イメージメモ", owned by the
// main window (or none).

#include "platform/core/types.h"

#include <string>

namespace memotool {

int ShowMemoBox(UINT text_id, UINT flags);

// A string of the program's resources.
std::u16string memo_string(UINT id);

} // namespace memotool
