/*
 * Builds the lines of the ageing test's CSV log and appends them to a file. LogPath names the file
 * from the test kind, instrument and time; a header, a start mark, results and an end mark are
 * formatted to the same columns as Shift-JIS bytes. LogFile owns the handle and writes finished
 * lines as they are, so the formatting functions supply the line ends.
 */
#include "programs/Ageing/ageing_log.h"

#include "libs/formkit/local_time.h"
#include "libs/tslink/tslink.h"

#include "platform/core/codepage.h"
#include "platform/core/format.h"
#include "platform/core/handles.h"
#include "platform/files/file_api.h"

#include <cstdio>

namespace olza::ageing {
namespace {

// The fixed Shift-JIS texts, converted once.
struct Texts {
    std::string header =
        utf16_to_cp932(u"区分,ｾｯﾄ数,ＮＯ,測距ｶｳﾝﾄ,日付      ,時刻    ,水平角  ,鉛直角  ,斜距離  ,"
                       u"備考                ,\r\n");
    std::string started = utf16_to_cp932(u"検査開始            ");
    std::string ended = utf16_to_cp932(u"検査終了            ");
    // Indexed by the error code, so the order must match the codes. Each text fills 20 bytes, a
    // full-width character counting as two: six of them plus eight spaces, for instance. That
    // keeps the column aligned.
    std::string remarks[4] = {std::string(20, ' '), utf16_to_cp932(u"プリズムなし        "),
                              utf16_to_cp932(u"測距開始タイムアウト"),
                              utf16_to_cp932(u"測距中タイムアウト  ")};
};

const Texts& texts() {
    static const Texts t;
    return t;
}

bool bad_in_name(char16_t c) {
    return c < 0x20 || c == 0x7F || std::u16string_view(u"\\/:*?\"<>|").find(c) != std::u16string_view::npos;
}

// The mark letter follows from the text: the start remark gives S and any other gives E. The
// measuring columns are left blank at their usual widths.
std::string mark_line(const LocalTime& t, const std::string& remark) {
    char line[160];
    std::snprintf(line, sizeof line,
                  "%s   ,     ,    ,        ,%4d/%02d/%02d,%02d:%02d:%02d,        ,        ,        ,%s,\r\n",
                  remark == texts().started ? "S" : "E", t.year, t.month, t.day, t.hour, t.minute, t.second,
                  remark.c_str());
    return line;
}

} // namespace

LocalTime Now() {
    LocalTime t;
    formkit::SplitLocalTime(&t.year, &t.month, &t.day, &t.hour, &t.minute, &t.second);
    return t;
}

std::u16string StampText(const LocalTime& t) {
    return format(u"%4d/%02d/%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
}

// The serial goes into a file name, so characters that Windows forbids there become underscores:
// "A/1:2" turns into "A_1_2". The time uses dots for the same reason, as a colon is not allowed.
std::u16string LogPath(std::u16string_view kind, int typeCode, std::u16string_view serial,
                       const LocalTime& t) {
    std::u16string safe(serial);
    for (char16_t& c : safe)
        if (bad_in_name(c))
            c = u'_';
    std::u16string path =
        u"\\Windows\\Desktop\\" + std::u16string(kind) + format(u"%03d", typeCode) + safe +
        format(u"-%04d%02d%02d %02d.%02d.%02d.csv", t.year, t.month, t.day, t.hour, t.minute, t.second);
    return path;
}

std::string HeaderLine() {
    return texts().header;
}

std::string StartLine(const LocalTime& t) {
    return mark_line(t, texts().started);
}

std::string EndLine(const LocalTime& t) {
    return mark_line(t, texts().ended);
}

std::string ResultLine(const ResultFields& r) {
    // A code outside the known range is treated as no error, which keeps the remark index inside
    // the array. With a real error the distance is printed as 0.000, whatever the field holds.
    const int error = r.error >= kNoError && r.error <= kMeasureTimeout ? r.error : kNoError;
    char line[800]; // room for angles and distances of any size
    std::snprintf(line, sizeof line,
                  "%s   , %4d,  %2d,    %4d,%4d/%02d/%02d,%02d:%02d:%02d,%8.4f,%8.4f,%8.3f,%s,\r\n",
                  r.faceRight ? "l" : "r", r.set, r.point, r.count, r.time.year, r.time.month, r.time.day,
                  r.time.hour, r.time.minute, r.time.second, r.ha, r.va, error == kNoError ? r.distance : 0.0,
                  texts().remarks[error].c_str());
    return line;
}

// An existing file is kept and extended: OPEN_ALWAYS does not truncate it, and the seek moves
// writing to its end. Closing first releases the handle of a log that is still open.
bool LogFile::Open(const std::u16string& path) {
    Close();
    m_file = CreateFile(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                        FILE_ATTRIBUTE_NORMAL, nullptr);
    if (m_file == INVALID_HANDLE_VALUE)
        return false;
    SetFilePointer(m_file, 0, nullptr, FILE_END);
    return true;
}

void LogFile::Close() {
    if (m_file != INVALID_HANDLE_VALUE)
        CloseHandle(m_file);
    // Resetting the handle makes a second Close harmless and lets Write see that nothing is open.
    m_file = INVALID_HANDLE_VALUE;
}

void LogFile::Write(std::string_view line) {
    if (!IsOpen())
        return;
    // Link processing is switched off around the write and must be switched on again on every path
    // that gets here, so no return may be added between the two calls.
    TSLINKProcessEnable(0);
    DWORD written = 0;
    WriteFile(m_file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    TSLINKProcessEnable(1);
}

} // namespace olza::ageing
