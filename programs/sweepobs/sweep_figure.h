#pragma once
// The figure of the automatic measurement: its point symbols (styles read from and written back
// to the program's settings, the figure's former styles given back), the grid lines, and the
// grid points entered with the symbol of their status.

#include "common/records/face_records.h"

#include <array>
#include <cstdint>
#include <string>

namespace olza::sweepobs {

enum SweepSymbol { kSymbolMeasured, kSymbolUnmeasurable, kSymbolTarget, kSymbolExcluded };

class SweepSymbols {
public:
    // Restyles the four fixed symbols from the settings and adds the not-yet-measured one.
    void Setup();
    // Writes the four styles to the settings and gives the figure its former styles back.
    void Save();
    // The figure symbol of a point status, or of the turn target.
    int Handle(SweepSymbol s) const;
    int ForStatus(int status) const;

private:
    std::array<std::array<int32_t, 6>, 4> m_former{};
    int16_t m_new = 1;
    bool m_setUp = false;
};

// Lines through the grid points' figure positions (ticks for a single row, column or point).
void DrawGridLines(bool slope, const records::FaceGridRecord& grid);

} // namespace olza::sweepobs
