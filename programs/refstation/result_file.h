#pragma once
// The result-coordinate file: Shift-JIS text, one point per line, the point lines tagged "A01"
// with at least ten comma-ended fields. Its lines are read one at a time and each point line
// becomes one 96-byte row.

#include "platform/core/types.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace olza::refstation {

#pragma pack(push, 1)
struct ResultRow {
    int32_t number = 0;
    char16_t name[18]{};  // at most 16 characters
    double latitude = 0;  // packed ddd.mmss as in the file
    double longitude = 0; // packed ddd.mmss
    double field5 = 0;
    double field6 = 0;
    int32_t field7 = 0;
    uint8_t pad1[4]{};
    double height = 0; // ellipsoidal
    double field9 = 0;
};
#pragma pack(pop)

static_assert(sizeof(ResultRow) == 96);
static_assert(offsetof(ResultRow, name) == 4);
static_assert(offsetof(ResultRow, latitude) == 40);
static_assert(offsetof(ResultRow, longitude) == 48);
static_assert(offsetof(ResultRow, field5) == 56);
static_assert(offsetof(ResultRow, field6) == 64);
static_assert(offsetof(ResultRow, field7) == 72);
static_assert(offsetof(ResultRow, pad1) == 76);
static_assert(offsetof(ResultRow, height) == 80);
static_assert(offsetof(ResultRow, field9) == 88);

// Lines of more bytes than this (line feed included) are skipped.
inline constexpr size_t kResultLineMax = 512;

// The lines of a file, as UTF-16 text with their line end. A line longer than kResultLineMax
// bytes is skipped to its line feed; a last line without a line feed is read all the same.
class ResultLineReader {
public:
    ResultLineReader() = default;
    ~ResultLineReader();
    ResultLineReader(const ResultLineReader&) = delete;
    ResultLineReader& operator=(const ResultLineReader&) = delete;

    // false when the file cannot be opened.
    bool Open(const std::u16string& path);
    // false at the end of the file, or when a read fails (Failed()).
    bool NextLine(std::u16string* line);
    // The same for the bytes of a line (Shift-JIS, line end included).
    bool NextBytes(std::string* bytes);
    // A read failed part way: the lines after it are not known, and the one it cut is not given.
    bool Failed() const { return m_failed; }

private:
    int Byte();
    HANDLE m_file = nullptr;
    char m_buffer[4096];
    size_t m_at = 0;
    size_t m_size = 0;
    bool m_eof = false;
    bool m_failed = false;
};

// Shift-JIS bytes of one line as UTF-16 (at most kResultLineMax characters).
std::u16string ResultLineText(const std::string& bytes);
// true with the row when the line is a point line.
bool ParseResultLine(const std::u16string& line, ResultRow* row);
// The rows of every point line of the file, in file order; false, and no rows, when it cannot be
// opened (*opened false) or a read fails part way (*opened true): a list of the points before
// the failure would pass for the whole file.
bool ReadResultFile(const std::u16string& path, std::vector<ResultRow>* rows, bool* opened = nullptr);

} // namespace olza::refstation
