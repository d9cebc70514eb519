/*
 * Turns check points into list cells and CSV lines and estimates the time a run still needs. The
 * functions keep no changing state and depend only on their arguments. The column number is the
 * link between titles, samples, alignment and cell texts, so a column that is added or moved has
 * to change in all of them and in kResultColumns.
 */
#include "programs/coordcheck/check_cells.h"

#include "platform/core/format.h"

#include <algorithm>

namespace olza::coordcheck {

namespace {

std::u16string Fixed(const char16_t* f, double v) {
    return format(f, v);
}

bool NeedsQuotes(const std::u16string& s) {
    return s.find_first_of(u",\"\r\n") != std::u16string::npos;
}

} // namespace

const std::array<const char16_t*, kResultColumns>& ResultColumnTitles() {
    // The array has a fixed size, so a title left out still compiles and leaves a null pointer in
    // the last place.
    static const std::array<const char16_t*, kResultColumns> titles = {
        u"状況",     u" 較差 ",       u" No  ",        u"  名称          ", u"目標高",
        u"  DX  ",   u"  DY  ",       u"  DZ  ",       u" 水平角 ",         u" 鉛直角 ",
        u" 斜距離 ", u"     X      ", u"     Y      ", u"     Z      "};
    return titles;
}

const char16_t* ResultColumnSample(int column) {
    static const std::array<const char16_t*, kResultColumns> samples = {
        u" 未 ",    u"00.000",   u"00000",    u"",         u"00.000",     u"-00.000",    u"-00.000",
        u"-00.000", u"000.0000", u"000.0000", u"0000.000", u"-00000.000", u"-00000.000", u"-0000.000"};
    return column >= 0 && column < kResultColumns ? samples[size_t(column)] : u"";
}

bool ResultColumnRight(int column) {
    return column != 0 && column != 3;
}

// The cells depend on two conditions. Columns 1 and 5 to 7 need stored coordinates to compare
// with, columns 8 to 13 only a measurement. A measured point whose stored coordinates could not be
// read therefore shows its angles and coordinates but no differences.
std::u16string ResultCellText(const CheckPointView& v, int column, const std::u16string& name) {
    const CheckPointRecord& r = v.record;
    const bool measured = r.state == records::kCheckMeasured;
    switch (column) {
    case 0:
        return r.state == records::kCheckMeasured ? u" 済 "
               : r.state == records::kCheckFailed ? u" × "
                                                  : u" 未 ";
    case 1:
        return v.reference ? Fixed(u"%6.3f", v.diff3D) : u"";
    case 2:
        return format(u"%5ld", long{r.pointNo});
    case 3:
        return name;
    case 4:
        return Fixed(u"%6.3f", r.targetHeight);
    case 5:
        return v.reference ? Fixed(u"%6.3f", v.dX) : u"";
    case 6:
        return v.reference ? Fixed(u"%6.3f", v.dY) : u"";
    case 7:
        return v.reference ? Fixed(u"%6.3f", v.dZ) : u"";
    case 8:
        // The angle is in ddd.mmss form, so 45.3015 stands for 45 degrees 30 minutes 15 seconds
        // and needs all four decimals.
        return measured ? Fixed(u"%.4f", r.horizontalAngle) : u"";
    case 9:
        return measured ? Fixed(u"%.4f", r.verticalAngle) : u"";
    case 10:
        return measured ? Fixed(u"%.3f", r.slopeDistance) : u"";
    case 11:
        return measured ? Fixed(u"%.3f", r.x) : u"";
    case 12:
        return measured ? Fixed(u"%.3f", r.y) : u"";
    case 13:
        return measured ? Fixed(u"%.3f", r.z) : u"";
    default:
        return u"";
    }
}

// A field reading 5" pin becomes "5"" pin" in the line. The last field has its comma too, so a
// line has 13 separators before CR LF, and an empty field adds nothing but its comma.
std::u16string CsvLine(const std::array<std::u16string, 13>& fields) {
    std::u16string line;
    for (const std::u16string& f : fields) {
        if (NeedsQuotes(f)) {
            line += u'"';
            for (char16_t c : f) {
                if (c == u'"')
                    line += u'"';
                line += c;
            }
            line += u'"';
        } else {
            line += f;
        }
        line += u',';
    }
    line += u"\r\n";
    return line;
}

// The extra byte leaves room for a terminator. A line of 129 units still gets 260 bytes, one of
// 130 gets 261.
size_t CsvLineBytes(const std::u16string& line) {
    // Shift-JIS takes at most two bytes a UTF-16 unit; a line of extreme values must not be cut
    // (and lose its line end) by the usual 260 bytes.
    return std::max<size_t>(260, line.size() * 2 + 1);
}

// The mean time per point so far is multiplied by the points left. With 60000 ms for 4 points
// turned to and 4 of 10 done, that is 15000 ms times 6, or 90 seconds. Before the first turn the
// mean is taken as 0, which avoids a division by zero.
std::u16string TimeEstimate(long elapsedMs, long turned, long toMeasure, long done) {
    const long perPoint = turned > 0 ? elapsedMs / turned : 0;
    const long remaining = perPoint * (toMeasure - done) / 1000;
    const long m = remaining / 60, s = remaining % 60;
    // Seconds fall into steps of 15 and the limits are exclusive: 90 seconds shows 1 minute 15,
    // 105 shows 1 minute 30, and 106 shows 2 minutes.
    if (m >= 1) {
        if (s > 45)
            return format(u"推定残り %2ld分    ", m + 1);
        if (s > 30)
            return format(u"推定残り %2ld分30秒", m);
        if (s > 15)
            return format(u"推定残り %2ld分15秒", m);
        return format(u"推定残り %2ld分    ", m);
    }
    // The tens digit is followed by a literal 0, so 47 seconds shows as 40.
    if (s > 10)
        return format(u"推定残り %ld0秒", s / 10);
    return format(u"推定残り %2ld秒", s);
}

} // namespace olza::coordcheck
