#pragma once
// Where the main window puts the map, the nine-button column and the two edge buttons.

#include "platform/core/types.h"

#include <array>

namespace olza::tableobs {

struct TableLayout {
    RECT map{};                    // the map window
    std::array<RECT, 9> buttons{}; // ids 2000-2008, top to bottom
    RECT leftEdge{};               // id 2009
    RECT rightEdge{};              // id 2010
};

// From the client rectangle: 15-pixel bands left and right of the map for the edge buttons, the
// column of nine buttons 2h wide and h high inside the map's left edge.
TableLayout table_layout(const RECT& client);

} // namespace olza::tableobs
