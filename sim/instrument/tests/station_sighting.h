#pragma once
// For tests: what the instrument should see of a target from the world's station, to compare
// the readings a client gets with the world's geometry.

#include "sim/instrument/geometry.h"
#include "sim/instrument/world.h"

namespace tssim_test {

// Target `number` of the world sighted from its station, at the instrument's height.
inline tssim::Sighting station_sighting(const tssim::World& w, int number) {
    const tssim::Target* t = w.target(number);
    return tssim::sight({w.station_x, w.station_y, w.station_z + w.instrument_height}, {t->x, t->y, t->z});
}

struct Expected {
    double ha, va, slope, constant;
};

// Where a target of the built-in world is seen from its station (face 1).
inline Expected expected(int number) {
    const tssim::World w = tssim::DefaultWorld();
    const tssim::Sighting s = station_sighting(w, number);
    Expected e{};
    tssim::readings(s, tssim::deg(w.zero_azimuth_deg), false, e.ha, e.va);
    e.slope = s.slope;
    e.constant = w.target(number)->constant_mm / 1000.0;
    return e;
}

} // namespace tssim_test
