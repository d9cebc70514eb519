#pragma once
// The moving marker of a figure (the rover's position), its rubber line to a fixed position and
// its trail: a polyline of the latest positions, drawn while it is open and gone once closed.

#include "outside/resultwin/element_shapes.h"

#include "platform/core/types.h"

#include <optional>
#include <vector>

namespace olza::resultwin {

class FigureModel;

struct MovingMarker {
    int kind = 0;
    bool started = false;             // KakWin_MvPntStt was called
    std::optional<ModelPoint> at;     // where it stands, once moved
    std::optional<ModelPoint> rubber; // the fixed end of the rubber line
    bool trailOpen = false;
    std::vector<ModelPoint> trail; // oldest first

    void Start(int markerKind) {
        kind = markerKind;
        started = true;
    }
    // Index 0 is the newest vertex of the open trail; false outside it.
    bool TrailVertex(int index, ModelPoint* out) const;
};

// Draws the trail and the rubber line in the marker kind's colour (the marker's symbol is the
// window's).
void PaintTrailAndRubber(const FigureModel& model, const MovingMarker& marker, HDC dc);

} // namespace olza::resultwin
