#pragma once
// Reading coordinate files back: lines taken byte by byte from a file, split into fields, and
// the point a line of each format describes. No store here, so the fuzz harness can run it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace olza::filexfer {

// Takes the next field off the front of rest: a quoted field up to its closing quote, untrimmed
// (the rest then loses everything up to the next comma); else up to the next comma, blanks
// trimmed on both sides.
std::u16string SplitField(std::u16string& rest);

// What a line of a coordinate file gives: number (standard and SIMA), name, X, Y and the Z
// when its field holds something.
struct ImportedPoint {
    int number = 0;
    std::u16string name;
    double x = 0, y = 0;
    std::optional<double> z;
};

// The coordinates a point may carry: those the coordinate input screen takes. Larger values would
// read back as the store's marks of an empty value.
inline constexpr double kLowestCoordinate = -9999999.9999;
inline constexpr double kHighestCoordinate = 99999999.9999;

// The point of one converted line, or nothing for a line of another kind (skipped silently) and
// for a point line that cannot be read: X or Y missing, not a decimal number or out of range, or
// a Z given that is not one. *unreadable (when given) tells the last case apart.
std::optional<ImportedPoint> ParseImportLine(int format, std::u16string_view line,
                                             bool* unreadable = nullptr);

// Splits a byte stream into lines as the import reads them: up to a line feed, the carriage
// return kept. A line longer than the buffer keeps its first 255 bytes and the rest up to the
// line feed is dropped (cut() says so); a last line without a line feed is a line too.
class LineSplitter {
public:
    static constexpr size_t kBuffer = 256;
    // Feeds one byte; true when a line is complete (read it with line()).
    bool Feed(uint8_t byte);
    // At the end of the input: true when bytes after the last line feed make a last line.
    bool Finish();
    // The line, zero-terminated in a buffer of kBuffer bytes.
    const char* line() const { return m_line; }
    size_t length() const { return m_out; }
    bool cut() const { return m_outCut; }

private:
    char m_buffer[kBuffer] = {};
    char m_line[kBuffer] = {};
    size_t m_used = 0;
    size_t m_out = 0;
    bool m_pending = false; // bytes since the last line feed
    bool m_cut = false;     // bytes of the line being read were dropped
    bool m_outCut = false;
    void Take();
};

} // namespace olza::filexfer
