#pragma once
// The plane-table program's state: one per loaded library.

#include <string>

namespace olza::tableobs {

struct PlaneTableState {
    int programNo = 0;
    std::u16string title;    // at most 19 characters
    int workNo = 0;          // 0: the map belongs to no work record yet
    std::u16string workName; // at most 13 characters
    double pickX = 0, pickY = 0;

    static PlaneTableState& Get();
};

} // namespace olza::tableobs
