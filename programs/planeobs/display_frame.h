#pragma once
// The text frames sent through the instrument's pass-through port to an external display or
// logger: "M" (station and backsight) and "S" (one face-step-0 observation). Texts are
// Shift-JIS bytes; the frame adds SOH STX .. ETX, a checksum character and EOT.

#include "programs/planeobs/plane_obs_record.h"

#include <string>
#include <string_view>

namespace olza::planeobs {

// SOH STX text ETX checksum EOT; the checksum is (sum of STX..ETX modulo 64) + 0x20.
std::string BuildDisplayFrame(std::string_view text);

// A Shift-JIS name cut to at most `width` bytes without splitting a double-byte character, then
// padded with spaces to exactly `width` bytes.
std::string FitSjisName(std::string_view sjis, size_t width);

// A point as the frames show it: Shift-JIS name, coordinate status and coordinates in metres.
struct FramePoint {
    int number = 0;
    std::string sjisName; // empty when the point is not in the coordinate list
    bool hasXY = false;
    bool hasZ = false;
    double x = 0, y = 0, z = 0;
};

std::string StationFrameText(const FramePoint& station, const FramePoint& backsight);

// What the "S" frame carries beyond the record.
struct ObservationFrameContext {
    int frameKind = 1;        // 1 new, 2 rewritten, 3 inserted
    int verticalZeroMode = 0; // the instrument's; 0 is sent as 2
    int stationNo = 0;        // of the last "M" frame
    int backsightNo = 0;      // of the last "M" frame
    double instrumentHeightMm = 0;
    std::string sjisName; // the observed point's name
};

std::string ObservationFrameText(const ObservationFrameContext& context, const ObservationRecord& record);

// The set-end start angles are stored as ddd.mmss x 1000, i.e. to tens of seconds. The integer is
// taken from the exact decimal digits, so 1°00'10" is 1001 (not the 1000 a binary truncation
// gives) and 90°30'15" is 90301.
int EncodeStartAngle(double dms);
double DecodeStartAngle(int stored);

} // namespace olza::planeobs
