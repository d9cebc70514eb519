/*
 * Formats points and observations as fixed-width text and wraps a text in control characters with
 * a checksum. StationFrameText and ObservationFrameText return the bare text, and
 * BuildDisplayFrame adds the envelope as a separate step. The receiver finds fields by column, so
 * names are padded in bytes and numbers are right-aligned to set widths. Lengths go out as whole
 * millimetres, rounded before printf sees them.
 */
#include "programs/planeobs/display_frame.h"

#include "outside/mathkit/mathkit.h"

#include <cmath>
#include <cstdio>

namespace olza::planeobs {

namespace {

constexpr char kSoh = 0x01, kStx = 0x02, kEtx = 0x03, kEot = 0x04;

bool IsSjisLeadByte(unsigned char c) {
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

double RoundedMm(double metres) {
    double mm = metres * 1000.0;
    Calc_marrtn(0, 1, &mm);
    return mm;
}

double Rounded(double v) {
    Calc_marrtn(0, 1, &v);
    return v;
}

// A point with a height but no XY gets status 0, the same as a point with nothing.
int CoordinateStatus(const FramePoint& p) {
    if (p.hasXY && p.hasZ)
        return 3;
    return p.hasXY ? 2 : 0;
}

std::string PointFields(const FramePoint& p) {
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, "%5d%s%1d%11.0f%11.0f%11.0f", p.number,
                  FitSjisName(p.sjisName, 10).c_str(), CoordinateStatus(p), p.hasXY ? RoundedMm(p.x) : 0.0,
                  p.hasXY ? RoundedMm(p.y) : 0.0, p.hasZ ? RoundedMm(p.z) : 0.0);
    return buffer;
}

} // namespace

std::string BuildDisplayFrame(std::string_view text) {
    std::string frame;
    frame.reserve(text.size() + 5);
    frame += kSoh;
    frame += kStx;
    frame += text;
    frame += kEtx;
    unsigned sum = 0;
    // Starting at index 1 leaves SOH out, while STX and ETX are counted. An empty text sums to 2 +
    // 3 = 5 and gives 0x25; the result stays within 0x20 to 0x5F, so it cannot look like a control
    // character.
    for (size_t i = 1; i < frame.size(); ++i)
        sum += static_cast<unsigned char>(frame[i]);
    frame += static_cast<char>(sum % 64 + 0x20);
    frame += kEot;
    return frame;
}

std::string FitSjisName(std::string_view sjis, size_t width) {
    std::string out;
    for (size_t i = 0; i < sjis.size() && sjis[i] != '\0';) {
        size_t n = IsSjisLeadByte(static_cast<unsigned char>(sjis[i])) ? 2 : 1;
        // Stops before a half character: with nine of ten bytes filled, a double-byte character is
        // dropped and one space fills the gap.
        if (i + n > sjis.size() || out.size() + n > width)
            break;
        out.append(sjis.substr(i, n));
        i += n;
    }
    out.resize(width, ' ');
    return out;
}

std::string StationFrameText(const FramePoint& station, const FramePoint& backsight) {
    return "M" + PointFields(station) + PointFields(backsight);
}

std::string ObservationFrameText(const ObservationFrameContext& c, const ObservationRecord& r) {
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, "S%1d%1d%5d%5d%5d%s%1d%7.0f%7.0f%7.0f%5.0f%5.0f%4d", c.frameKind,
                  c.verticalZeroMode == 0 ? 2 : c.verticalZeroMode, c.stationNo, c.backsightNo, r.pointNo,
                  FitSjisName(c.sjisName, 10).c_str(), r.pointType + 1, Rounded(r.ha * 10000.0),
                  Rounded(r.va * 10000.0), RoundedMm(r.sd1), Rounded(c.instrumentHeightMm),
                  RoundedMm(r.targetHeight), r.attribute);
    return buffer;
}

int EncodeStartAngle(double dms) {
    // The ddd.mmss digits to whole seconds first, so binary noise cannot drop a tens digit.
    long long seconds = std::llround(dms * 10000.0);
    return static_cast<int>(seconds / 10);
}

// The units of seconds are gone for good: 90301 comes back as 90.301, which is 90°30'10".
double DecodeStartAngle(int stored) {
    return stored * 0.001;
}

} // namespace olza::planeobs
