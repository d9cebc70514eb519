#pragma once
// The APA and SIMA formats as they travel over RS-232C: the APA receiver's reply line, the
// 80-byte line buffer of both receivers, the APA line check and the points of the two formats'
// lines. No store here, so the fuzz harness can run it.

#include "utilities/filexfer/serial_port.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace olza::filexfer {

// The reply byte (ACK or NAK), a comma, the checksum of those two, a comma, CR, LF.
std::array<uint8_t, 6> ApaReply(uint8_t byte);

// A received point line: the name as Shift-JIS bytes (at most 16, never half a character);
// coordinates rounded to four decimals; number only in SIMA lines.
struct LinePoint {
    int number = 0;
    std::string name;
    double x = 0, y = 0;
    std::optional<double> z;
};

// One received line: bytes from the port up to and including the first line feed, so it never
// holds more than one line. A line longer than the buffer keeps its first bytes; the rest up to
// its line feed is read and dropped, and the line counts as cut.
class LineBuffer {
public:
    static constexpr size_t kSize = 80;
    // Reads what waits at the port until a line is complete; true once it is.
    bool Drain(SerialPort& port);
    bool complete() const { return m_complete; }
    bool cut() const { return m_cut; }
    std::string_view line() const { return {reinterpret_cast<const char*>(m_bytes.data()), m_count}; }
    void Clear();

private:
    std::array<uint8_t, kSize> m_bytes{};
    size_t m_count = 0;
    bool m_complete = false;
    bool m_cut = false;
};

// At least two bytes ending in CR LF.
bool ApaLineComplete(std::string_view line);

// Checks a complete APA line: 0 with its type (and for a 'G' line its point); 11 for a type the
// protocol does not know, a 'G' line with fewer than five commas or without readable X and Y;
// 12 for a line that cannot be as it was sent (cut, not ending in CR LF, too short for a
// checksum, or a wrong checksum).
int CheckApaLine(std::string_view line, bool cut, int* type, LinePoint* point);

// The point of a 'G' line: name, X, Y and Z (present when its field is not empty); nothing when
// the line has fewer than five commas or X, Y or a given Z is not a decimal number within the
// coordinates a point may carry (as a file import takes them).
std::optional<LinePoint> ParseApaPoint(std::string_view line);
// The point of an "A01," line: number (leading blanks allowed), name, X, Y, Z; nothing when the
// line has fewer than five commas, no number, or X, Y or a given Z is not such a number.
std::optional<LinePoint> ParseSimaPoint(std::string_view line);

} // namespace olza::filexfer
