#pragma once
// The three coordinate file formats line by line (standard "*.ZHY", APA, SIMA), as Shift-JIS
// bytes ending in CR LF, and the paths of a standard export and its companion index file.

#include "platform/core/types.h"

#include <optional>
#include <string>
#include <string_view>

namespace olza::filexfer {

// One point as the store gives it: the name padded to 16 characters.
struct StoredPoint {
    int number = 0;
    std::u16string name;
    bool hasXY = false;
    double x = 0, y = 0;
    bool hasZ = false;
    double z = 0;
};

// Reads a used record; false for a free one.
bool ReadStoredPoint(int record, StoredPoint* out);

// (sum of the bytes & 0x3F) + 0x20: the checksum character of an APA line.
char LineChecksum(std::string_view text);

// The line of one point (it must have XY); the Z is written only with threeD and a stored Z.
std::string PointLine(int format, const StoredPoint& p, bool threeD);
// The lines before the first and after the last point (empty for the standard format).
std::string FormatHeader(int format, const std::u16string& siteName);
std::string FormatTrailer(int format);

// A standard export's path: cut after ".ZHY" when the upper-cased path holds it after its first
// character; unchanged otherwise.
std::u16string ExportPath(const std::u16string& path);
// The companion "IDX" path of a standard export, or nothing when the path holds no ".ZHY".
std::optional<std::u16string> CompanionPath(const std::u16string& path);
// The four bytes of the companion index file.
inline constexpr std::string_view kCompanionBytes = "Z,\r\n";

} // namespace olza::filexfer
