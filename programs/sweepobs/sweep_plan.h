#pragma once
// The plain rules of the automatic measurement, apart from the screen: where a grid point sits
// in the figure, the numbering step and its limits, the restart lists and the remaining-time text.

#include "common/records/face_records.h"

#include <cstdint>
#include <string>
#include <vector>

namespace olza::sweepobs {

struct FigurePos {
    double x = 0, y = 0; // figure X upwards, Y to the right
};
// Grid index i of the face's grid; a face of one row or one column is drawn at unit spacing.
FigurePos GridFigurePos(bool slope, const records::FaceGridRecord& grid, int i);

// The numbering step: "NoMov" (0 counts as 1, else every point would get the same number),
// negative when "NoCount" counts down.
int NumberStep();
// Whether `points` numbers from start by step stay within 1 .. 99999.
bool NumbersFit(int start, int step, int points);

// Restart modes of the restart dialog.
enum RestartMode { kRestartNone = 0, kRestartCurrent, kRestartFirst, kRestartCurrentFailed, kRestartAllFailed, kRestartContinue };
// The sequence list of modes 1 to 4 from the points' statuses and the last-turned grid index.
std::vector<int> RestartList(int mode, const std::vector<int16_t>& statuses, int lastTurned);

// "推定残り …" from the time the measured points took and the points left.
std::u16string EstimateText(uint32_t elapsedMs, int measured, int left);

} // namespace olza::sweepobs
