#pragma once
// The two CSV logs of the test (prism targets and non-prism targets): their names, the lines
// they hold (Shift-JIS, CR LF) and the file a test appends them to.

#include "platform/core/types.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace olza::ageing {

struct LocalTime {
    uint16_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};
LocalTime Now();
// "%4d/%02d/%02d %02d:%02d:%02d", as the run screen shows a start or an end.
std::u16string StampText(const LocalTime& t);

// "\Windows\Desktop\" + kind ("PR" or "NP") + "%03d" of the type code + the serial number text
// + "-%04d%02d%02d %02d.%02d.%02d.csv". Characters a file name cannot hold become '_', so the
// log always lands in that folder.
std::u16string LogPath(std::u16string_view kind, int typeCode, std::u16string_view serial,
                       const LocalTime& t);

// The remark of a result line by error code: 0 none, 1 no prism, 2 distance start time-out,
// 3 time-out while measuring.
enum ResultError { kNoError = 0, kNoPrism = 1, kStartTimeout = 2, kMeasureTimeout = 3 };

std::string HeaderLine();
std::string StartLine(const LocalTime& t);
std::string EndLine(const LocalTime& t);

struct ResultFields {
    bool faceRight = false;
    int set = 1; // 1-based
    int point = 1;
    int count = 1;
    LocalTime time;
    double ha = 0; // ddd.mmss
    double va = 0; // ddd.mmss
    double distance = 0;
    int error = kNoError;
};
std::string ResultLine(const ResultFields& r);

// A log opened for appending (created when missing, kept, written at its end). Each line is one
// write, so a line is either in the file whole or not at all.
class LogFile {
public:
    LogFile() = default;
    ~LogFile() { Close(); }
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    bool Open(const std::u16string& path);
    void Close();
    bool IsOpen() const { return m_file != INVALID_HANDLE_VALUE; }
    // Written with the instrument's report handling held; nothing when closed.
    void Write(std::string_view line);

private:
    HANDLE m_file = INVALID_HANDLE_VALUE;
};

} // namespace olza::ageing
