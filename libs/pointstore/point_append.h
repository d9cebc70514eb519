#pragma once
// A new point with its coordinates in one store call, for runs that store many points (an
// import, a receive). The files end as JZaAppendNoName followed by JZaPutXY (and JZaPutZ when a
// height is given) leave them, at a third of the writes: the ZXYZ record, then the point's
// record once. A write that fails leaves no point behind.

#include <array>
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

// What a whole point carries: X and Y, and Z, each when it has them.
struct PointValues {
    std::optional<std::array<double, 2>> xy; // X, Y
    std::optional<double> z;
};

// A whole point under a number in one store call, for runs that copy points: appended as above
// when no record holds the number; else, with `replace`, put in place of the point that holds it
// (the files end as JZaDelete of every record of the number, then JZaAppendNoName, JZaPutXY and
// JZaPutZ would leave them), and without it refused with the store's box. In place means: its
// values go to a ZXYZ record no record on the disk names and reach the disk first, then the
// point's record is rewritten in one write, so that a power cut leaves the old point or the new
// one, whole. Such a record is spare while fewer than 10,000 points are in use: where every ZXYZ
// record is named, a free point record's is taken, that record written without it first. Within
// a bulk run the points of a block of 256 go in together: their values under one flush, their
// records under one more. With all 10,000 in use the point's own ZXYZ record takes the values once
// its record, under the new name, names none: a cut between leaves the new point without
// coordinates, never new values under the old name. The point's record, or -1 (the last error set
// when a write failed).
int put_whole_point(int number, const char16_t* name, const PointValues& values, bool replace);

// A listed point's values and name in one store call, rewritten in place as above: X and Y, and Z,
// where given; what is not given stays (its other values, its angle and distance triple, and its
// name when `name` is null). X and Y over its own ask first as JZaPutXY does (ZhyChk): declined,
// nothing is written and JZA_REFUSED_OVERWRITE comes back. The point's record, or -1 (the last
// error set when a write failed).
int put_listed_point(int record, const char16_t* name, const PointValues& values);

} // namespace olza::pointstore
