#pragma once
// Lines, fields and markers of the standard observation files ("*.35") as the recovery reads
// them: lines of at most 127 bytes (a longer line is read to its line feed and cut), a carriage
// return ends the text, fields split at commas and cut to 31 bytes, numbers by their leading
// digits (empty or non-numeric reads 0), names in Shift-JIS cut to 30 characters.

#include "platform/core/types.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace olza::restorer {

inline constexpr size_t kStdLineBytes = 127;
inline constexpr size_t kStdFieldBytes = 31;
inline constexpr int kStdNameChars = 30;

// A file opened for reading, read line by line through a small buffer.
class StdFile {
public:
    // The file lists read lines of up to 255 bytes.
    explicit StdFile(size_t lineBytes = kStdLineBytes) : m_lineBytes(lineBytes) {}
    StdFile(const StdFile&) = delete;
    StdFile& operator=(const StdFile&) = delete;
    ~StdFile() { Close(); }

    bool Open(const std::u16string& path);
    void Close();
    bool IsOpen() const { return m_file != INVALID_HANDLE_VALUE; }
    // The next line without its terminator; false at the end of the file (and once closed).
    bool ReadLine(std::string* line);

private:
    int next_byte(); // -1 at the end

    size_t m_lineBytes;
    HANDLE m_file = INVALID_HANDLE_VALUE;
    char m_buffer[4096];
    DWORD m_length = 0;
    DWORD m_pos = 0;
};

// The fields of one line, taken from the left.
class StdFields {
public:
    explicit StdFields(std::string line) : m_line(std::move(line)) {}
    // The next field, cut to 31 bytes; empty once the line is exhausted.
    std::string Take();
    void Skip(int count = 1);
    int Int();
    double Real();
    // Converted to UTF-16, at most 30 characters, trailing blanks removed.
    std::u16string Name();

private:
    std::string m_line; // its own copy: a field never points into a line that is gone
    size_t m_pos = 0;
    bool m_exhausted = false;
};

int LeadingInt(std::string_view text);
double LeadingReal(std::string_view text);
std::u16string StdName(const std::string& sjis);

enum class StandardMarkerKind {
    headRoute,
    headStation,
    route,
    station,
    sight,
    stationEnd,
    workEnd,
    fileEnd,
    none
};
StandardMarkerKind MarkerOf(std::string_view line);

} // namespace olza::restorer
