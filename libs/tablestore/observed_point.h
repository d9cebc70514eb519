#pragma once
// The map point of an observation with its radial line, connecting line or figure, and the
// automatic point numbers (shared by the total-station and GNSS halves).

#include "libs/tablestore/reduction.h"

#include "libs/geopane/geopane.h"

#include <cstdint>
#include <string>

namespace olza::tablestore {

struct PointNumber {
    int32_t number = 0;
    std::u16string name;
    bool automatic = false;
};

// A requested number is taken as it is (a point with that number is rewritten). Number 0 takes
// the next automatic number of the current source (total station or GNSS), stepping past numbers
// already on the map so that an automatic number never rewrites a point; false when no number
// within 1..99999 is left.
bool resolve_number(int requested, PointNumber* out);

struct ObservedPoint {
    bool hasDistance = true;
    PointNumber number;
    Xyz xyz;
    bool zKnown = false;
    int32_t attribute = 0;
    int8_t connect = -1; // 0 no, -1 the setting, else yes
    int8_t radial = -1;
};

// 0, or -1 when a map store write failed.
int create_observed_point(const ObservedPoint& p);

// The map point written for an observation, with the library's fixed attributes.
MapPntRec observed_record(int32_t number, const std::u16string& name, const Xyz& xyz, bool zKnown);

} // namespace olza::tablestore
