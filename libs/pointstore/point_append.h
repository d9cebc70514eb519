#pragma once
// A new point with its coordinates in one store call, for runs that store many points (an
// import, a receive). The files end as JZaAppendNoName followed by JZaPutXY (and JZaPutZ when a
// height is given) leave them, at a third of the writes: the ZXYZ record, then the point's
// record once. A write that fails leaves no point behind.

#include <optional>

namespace olza::pointstore {

struct NewCoordinates {
    double x = 0;
    double y = 0;
    std::optional<double> z;
};

// The point's record, or -1: a full list or a number out of range (with the store's box, as
// JZaAppendNoName shows), a damaged list, or a write that failed (the last error set).
int append_point_with_coordinates(int number, const char16_t* name, const NewCoordinates& xyz);

} // namespace olza::pointstore
