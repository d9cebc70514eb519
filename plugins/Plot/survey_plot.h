#pragma once
// Copying coordinate-list records onto the map as map points (source 0): every record with XY,
// or the numbers of a range, held from redrawing until the run is over.

namespace olza::plot {

// What a run did: the points written and the writes the map store refused.
struct PlotResult {
    int written = 0;
    int refused = 0;
};

// Every coordinate record with XY.
PlotResult plot_all_survey_points(bool overwrite);
// The numbers first..last (either order) that the list has with XY.
PlotResult plot_survey_range(int first, int last, bool overwrite);

} // namespace olza::plot
