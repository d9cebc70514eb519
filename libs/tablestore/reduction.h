#pragma once
// The total-station geometry: setting the station and its orientation, and the coordinates of a
// sighted point.

namespace olza::tablestore {

// Station and backsight by point number, the reading at the backsight in ddd.mmss. With
// highlight both points are selected on the map and the whole saved chain is put back, else only
// its figure mode and figure. A station or backsight that is not on the map, or the two at one
// place, leave the station not set: no orientation can be taken from them.
void set_orientation(int station, int backsight, double reading, bool highlight);

struct Xyz {
    double x = 0, y = 0, z = 0;
};

// From the current orientation; angles ddd.mmss, lengths in metres, results to the millimetre.
Xyz compute_xyz(double instrumentHeight, double targetHeight, double horizontal, double vertical,
                double slopeDistance);

// A sighting without distance lies 50 m away horizontally: the vertical angle and distance that
// say so in the current vertical mode.
void level_fifty_metres(double* vertical, double* slopeDistance);

} // namespace olza::tablestore
