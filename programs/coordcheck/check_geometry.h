#pragma once
// The computations of the coordinate check: the station from the set-up record, the turn to a
// check point, a check point's coordinates from a measurement, and the comparison of measured
// with stored coordinates. X is north, Y east, azimuths clockwise from X; the coordinate
// geometry library counts angles in 1/16 arc-second.

#include "common/records/check_records.h"

#include "libs/formkit/survey_rounding.h"

#include <cstdint>

namespace olza::coordcheck {

using records::CheckPointRecord;
using records::CheckSetupRecord;

inline constexpr int64_t kFullTurn16 = 20736000; // a full circle in 1/16 arc-second

struct CheckStation {
    double instrumentHeight = 0;
    double x0 = 0, y0 = 0, z0 = 0;
    int32_t backsightAzimuth = 0; // 1/16 arc-second; the circle reads zero here
};

// A check point as the lists show it.
struct CheckPointView {
    CheckPointRecord record;
    bool reference = false; // measured and its stored coordinates were read
    double refX = 0, refY = 0, refZ = 0;
    double dX = 0, dY = 0, dZ = 0;
    double diff3D = 0;
};

// The instrument calls the computations make; tests put their own.
struct InstrumentCalls {
    int (*xchgV0Dir)(int zenithSeconds);
    double (*calcHD)(double sd, double sinZ, double sin2Z);
    double (*calcVD)(double sd, double sinZ, double cosZ);
};
InstrumentCalls& Calls();
// The instrument's vertical-zero setting (1 horizon zero), told by how it turns a zenith angle.
int VerticalZeroSetting();

// a raised or reduced by whole turns into [0, kFullTurn16).
int32_t NormaliseSixteenth(int64_t a);
// ddd.mmss to whole arc-seconds (truncated).
int DmsToSeconds(double dms);

// -1 when the number is not listed or the point has no X and Y (or, for Z, no Z).
int PointXYMissing(int number);
int PointZMissing(int number);

class CheckGeometry {
public:
    // The instance of the loaded library; the settings are read when it is first used.
    static CheckGeometry& Get();

    // Reads the display and rounding settings again (tests change them).
    void ReadSettings() { m_k = formkit::RoundingSettings(); }
    const formkit::RoundingSettings& rounding() const { return m_k; }

    // Zeroes the outputs; -1 without X and Y. With Z all three are rounded, else X and Y stay as
    // stored and Z is 0.
    int ReadPointXYZ(int number, double* x, double* y, double* z) const;
    // X and Y rounded; -1 without X and Y.
    int ReadPointXY(int number, double* x, double* y) const;

    // -1 when a point is missing: the station then stands at the origin, backsight towards +X.
    int ComputeStation(const CheckSetupRecord& setup);
    // Whole arc-seconds as the instrument takes them, distance in metres.
    int ComputeTurnAngles(int number, double targetHeight, int* ha, int* zenith, double* distance) const;
    // From ddd.mmss angles (VA in the instrument's vertical-zero convention); zeros and -1 on failure.
    int ComputeCoords(double ha, double va, double sd, double targetHeight, double* x, double* y,
                      double* z) const;
    CheckPointView MakeView(const CheckPointRecord& record) const;

    const CheckStation& station() const { return m_station; }

private:
    CheckGeometry() = default;
    formkit::RoundingSettings m_k;
    CheckStation m_station;
};

} // namespace olza::coordcheck
