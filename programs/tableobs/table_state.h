#pragma once
// The plane-table program's state: one per loaded library.

#include <string>

namespace olza::tableobs {

// What the recalculation's setting screens chose, for their progress windows.
struct RecalcChoices {
    int bookMode = 1; // 1 X, Y and Z; 0 Z only
    bool allStations = true;
    int station = 0, backsight = 0; // the set-up chosen otherwise
    int gpsMode = 0;                // 0 X, Y and Z; 1 X and Y; 2 Z only
};

struct PlaneTableState {
    int programNo = 0;
    std::u16string title;    // at most 19 characters
    int workNo = 0;          // 0: the map belongs to no work record yet
    std::u16string workName; // at most 13 characters
    double pickX = 0, pickY = 0;
    RecalcChoices recalc;

    static PlaneTableState& Get();
};

} // namespace olza::tableobs
