#pragma once
// The output items of the timed output tool, its form text and the building of one output line.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace olza::handover {

inline constexpr int kItemCount = 24;
// A form holds at most this many items.
inline constexpr std::size_t kFormLimit = 30;
// An output line holds at most this many bytes, before CR LF.
inline constexpr std::size_t kLineLimit = 511;

// The list text of an item, "00:日付(YY/MM/DD)" …; null outside 0 to 23.
const char16_t* ItemLabel(int code);
// True when the form holds one of the computed coordinates 7, 8, 9, 18, 19, 20.
bool HasComputedCoordinate(const std::vector<int>& form);
bool HasItem(const std::vector<int>& form, int code);

struct FormReading {
    std::vector<int> codes;
    // More than kFormLimit valid codes: the reading stopped at the limit.
    bool overLimit = false;
};
// Pieces up to each ","; the last piece without "," ends at the first line feed; empty pieces
// are skipped; a piece reads as its leading decimal number (none reads as 0); codes outside 0
// to 23 add nothing.
FormReading ReadForm(std::u16string_view text);
// Each code in decimal followed by ",".
std::u16string FormText(const std::vector<int>& form);

// The six distances of the last distance event: rounded and unrounded slope, horizontal and
// vertical distance.
struct Distances {
    double sd = 0, hd = 0, vd = 0;
    double sdRaw = 0, hdRaw = 0, vdRaw = 0;
};

struct Coordinates {
    double x = 0, y = 0, z = 0;
};

// Everything one line is built from, read once for the line.
struct LineValues {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    double hAngleSeconds = 0, vAngleSeconds = 0; // instrument angles in arc-seconds
    double hAngleRadians = 0, vAngleRadians = 0; // unrounded angles in radians
    Distances distances;
    Coordinates local, localRaw; // the instrument's own coordinates
    double tiltX = 0, tiltY = 0; // arc-seconds
    Coordinates computed, computedRaw;
};

// The line of the form's fields, then a waiting received text and ",", cut to kLineLimit bytes
// without splitting a double-byte character. No CR LF.
std::string BuildLine(const std::vector<int>& form, const LineValues& values, std::string_view received);

// The bytes of a line as the port gets them: SOH (01h) first when asked, then the line and CR LF.
std::string PortBytes(std::string_view line, bool addSoh);
// The bytes of a line as the file gets them: the line and CR LF.
std::string FileBytes(std::string_view line);

// The longest prefix of at most `limit` bytes of a code page 932 text that ends on a whole
// character.
std::size_t WholeCharacterPrefix(std::string_view text, std::size_t limit);

} // namespace olza::handover
