// libFuzzer harness for the face and grid records of a program-34 work record as the store hands
// them out: the input is five doubles of station values (ih, X, Y, Z, backsight azimuth), then an
// 80-byte face record and a 40-byte grid record. The extents and the grid targets are computed
// as the corner screen and the measurement screen do. Nothing may crash, a grid is planned only
// within 1 to 900 points, and corners within the ranges the screens accept give finite extents.

#include "programs/sweepobs/face_grid.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

using namespace olza::sweepobs;

namespace {

bool Within(double v, double low, double high) {
    return std::isfinite(v) && v >= low && v <= high;
}

bool Accepted(const FaceDefRecord& def, int corners) {
    for (int i = 0; i < corners; ++i)
        if (!Within(def.horizontalAngle[i], 0, 359.5959) || !Within(def.verticalAngle[i], 0, 359.5959) ||
            !Within(def.slopeDistance[i], 0, 9999.999))
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr size_t kStation = 5 * sizeof(double);
    if (size < kStation + sizeof(FaceDefRecord) + sizeof(FaceGridRecord))
        return 0;
    Instrument() = {[](int) { return 0; }, [](int) { return 0.0; },
                    [](double sd, double s1, double) { return std::fabs(sd * s1); },
                    [](double sd, double, double c) { return sd * c; }};
    static FaceStation work;
    double station[5];
    std::memcpy(station, data, kStation);
    work.station = {station[0], station[1], station[2], station[3], station[4]};
    FaceDefRecord def;
    FaceGridRecord grid;
    std::memcpy(static_cast<void*>(&def), data + kStation, sizeof def);
    std::memcpy(static_cast<void*>(&grid), data + kStation + sizeof def, sizeof grid);

    const bool slope = def.method == olza::records::kFaceSlope;
    const FaceExtent e = slope ? SlopeExtent(work, def) : VerticalExtent(work, def);
    const bool stationSound = Within(station[0], 0, 10) && Within(station[1], -1e7, 1e7) &&
                              Within(station[2], -1e7, 1e7) && Within(station[3], -1e4, 1e4) &&
                              Within(station[4], 0, 7);
    if (stationSound && Accepted(def, slope ? 3 : 2) && e.result == 0 &&
        (!std::isfinite(e.width) || !std::isfinite(e.height)))
        __builtin_trap();

    const std::vector<FaceObs> targets =
        slope ? BuildSlopeGrid(work, def, grid) : BuildVerticalGrid(work, def, grid);
    if (targets.size() > static_cast<size_t>(kMaxGridPoints))
        __builtin_trap();
    if (!targets.empty() &&
        targets.size() != static_cast<size_t>(grid.rows) * static_cast<size_t>(grid.columns))
        __builtin_trap();
    for (int i = 0; i < 3; ++i)
        (void)GridCount(def.slopeDistance[i], grid.verticalPitch);
    return 0;
}
