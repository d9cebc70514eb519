#pragma once
// The readers of the standard observation files, one per kind, and what they share.

#include "programs/restorer/file_recovery.h"

#include "common/records/setobs_records.h"

#include <array>
#include <cstddef>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace olza::restorer {

std::unique_ptr<FileRecovery> MakePlaneFileReader(FileView& view);
std::unique_ptr<FileRecovery> MakeSpurFileReader(FileView& view, int program);
std::unique_ptr<FileRecovery> MakeGrabFileReader(FileView& view);
std::unique_ptr<FileRecovery> MakeCtrlFileReader(FileView& view);
std::unique_ptr<FileRecovery> MakeProfFileReader(FileView& view);
std::unique_ptr<FileRecovery> MakeBoundFileReader(FileView& view);
// program 330 (VRS) or 320 (RTK).
std::unique_ptr<FileRecovery> MakeKinFileReader(FileView& view, int program);

// A line of an RTK file as tokens: converted from Shift-JIS (at most 256 characters), split at
// commas, each trimmed of blanks at both ends; a token past the end is empty.
inline constexpr int kRtkLineChars = 256;
class RtkTokens {
public:
    explicit RtkTokens(const std::string& sjis);
    // Token n, counted from 1.
    std::u16string Text(size_t n) const;
    std::string Narrow(size_t n) const;
    int Int(size_t n) const;
    double Real(size_t n) const;
    // "C" or empty gives 255, else the low byte of the leading integer.
    uint8_t Code(size_t n) const;

private:
    std::vector<std::u16string> m_tokens;
};

// The RTK file's fields. The antenna model code of a short code text, -1 when no row has it.
int FindAntennaCode(const std::u16string& code);
// Before 09:00 the day before (true); a date that is no calendar date stays.
bool AdjustObservationDate(int32_t* date, int32_t time);
// "139-45-12.345" as decimal degrees through the packed form 139.4512345, a leading "-" the
// sign; none without a "-" after the first digit.
std::optional<double> RtkDegreeText(const std::string& token);
// The suffix number of "GA" token 4 ("0420-B" 2, "0420-3" 30); `previous` without a suffix.
int RtkSuffix(const std::u16string& token, int previous);
std::unique_ptr<FileRecovery> MakeXsecFileReader(FileView& view);

// A name of the profile and section files: cut to `chars` characters, trailing blanks removed.
std::u16string CutName(std::u16string name, size_t chars);
// Into a zero-terminated text field, never past its last unit.
template <size_t N>
void PutName(char16_t (&out)[N], const std::u16string& name) {
    for (size_t i = 0; i < name.size() && i + 1 < N; ++i)
        out[i] = name[i];
}

// What the spur-point and control-point sights share: sequence, face code, the int at 68, the
// text (at most 13 characters at 76), point, angles, distances, target height, source and the
// sign and material classes (line 4 field 2, four digits); the distance-present flag.
void FillSetObsSight(const StdFileRecovery::SightLines& l, PointNames& points, records::ObservationRecord* r);

// Bytes 4 to 12 of a control-point route's class record, by the route class code of the file;
// none for codes 7 to 10 and above 16.
std::optional<std::array<uint8_t, 9>> RouteClassParams(int code);

// A stored record starts from zeros: a field the file does not carry stays 0.
template <class T>
T Zeroed() {
    T t;
    std::memset(static_cast<void*>(&t), 0, sizeof t);
    return t;
}

// The values of a station block's lines 1 to 6 that the plane, spur-point and control-point
// readers share (line 3 field 6 is the spur points' accuracy class).
struct StationLines {
    int point = 0;
    std::u16string name;
    int backsight = 0;
    double elevation = 0, instrumentHeight = 0, scale = 0;
    int accuracy = 0;
    int date = 0, start = 0, end = 0;
    int weatherCode = 0;
    double temperature = 0, pressure = 0, ppm = 0;
    int carried = 0;
};

// The station record's fields of both layouts (the plane one and the control/spur one share
// their offsets up to byte 88).
template <class Station>
void FillStation(const StationLines& s, Station* r) {
    static_assert(offsetof(Station, stationPoint) == 16 && offsetof(Station, instrumentHeight) == 80);
    r->stationPoint = s.point;
    r->elevation = s.elevation;
    r->instrumentHeight = s.instrumentHeight;
    r->scale = s.scale;
    auto* bytes = reinterpret_cast<uint8_t*>(r);
    SplitSix(s.date, bytes + 4);
    SplitSix(s.start, bytes + 7);
    SplitSix(s.end, bytes + 10);
    r->weather = static_cast<uint8_t>(s.weatherCode % 10 - 1);
    r->wind = static_cast<uint8_t>(s.weatherCode / 10 - 1);
    r->temperature = s.temperature;
    r->pressure = s.pressure;
    r->carried = s.carried;
    r->ppm = s.ppm;
}

// Hectopascal per millimetre of mercury, as the files' pressure field is converted.
inline constexpr double kHpaPerMmHg = 1.3328947368421051;

} // namespace olza::restorer
