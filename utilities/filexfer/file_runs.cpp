/*
 * Moves points between the store and text files in small steps; a caller repeats Step while it
 * returns kMore. On the way out PointCursor picks the next record, SendLines turns it into bytes,
 * and ExportRun gathers those in memory until the last step writes them. On the way in NextByte
 * feeds the line splitter, a full line is parsed, and StoreReceivedPoint puts the point into the
 * store. Open has to succeed before the first Step. After a failed import, m_writeFailed and
 * m_unreadableLine tell the causes apart.
 */
#include "utilities/filexfer/file_runs.h"

#include "utilities/filexfer/coord_lines.h"
#include "utilities/filexfer/edit_runs.h"
#include "utilities/filexfer/xfer_settings.h"

#include "libs/pointstore/point_put.h"
#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "outside/beeper/beeper.h"
#include "outside/charmap/charmap.h"
#include "platform/core/format.h"
#include "platform/core/handles.h"
#include "platform/files/file_api.h"
#include "platform/files/file_ops.h"
#include "platform/files/file_system.h"
#include "platform/files/find.h"

#include <array>

namespace olza::filexfer {
namespace {

constexpr int kStartExportSound = 48;
constexpr int kStartImportSound = 41;
constexpr size_t kChunk = 4096;

// CreateFile reports failure as INVALID_HANDLE_VALUE, not as null, so a null test alone would let
// a failed open through.
bool Usable(HANDLE h) {
    return h != nullptr && h != INVALID_HANDLE_VALUE;
}

// A file can be made at the device path: its folder is there and the name is not a folder's.
bool CanTakeFile(const std::u16string& path) {
    WIN32_FIND_DATA data{};
    HANDLE found = FindFirstFile(path.c_str(), &data);
    // Only "file not found" means that the folder exists and the name is free; a missing folder
    // gives a different error and is refused here.
    if (found == INVALID_HANDLE_VALUE)
        return GetLastError() == ERROR_FILE_NOT_FOUND;
    FindClose(found);
    return (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// The number is padded to five places so that names line up: 12 and "A" give "   12:A".
std::u16string PointWithName(int number, const std::u16string& name) {
    return format(u"%5d:%-s", number, name.c_str());
}

} // namespace

std::u16string UnreadableLineText(int line) {
    return format(u"%d行目の座標を読めません。\n座標受信を中断しました。", line);
}

std::u16string UnreadablePointText(int point) {
    return format(u"%d点目の座標を読めません。\n座標受信を中断しました。", point);
}

std::u16string WriteFailedText(const char16_t* run) {
    return format(u"座標を書き込めませんでした。\nディスクの空きを確認してください。\n%sを中断しました。",
                  run);
}

Stored StoreReceivedPoint(int format, bool threeD, const ImportedPoint& p) {
    // The parsed number is ignored for APA. A new one is asked for at each point, so the points
    // stored just before are taken into account.
    const int number = format == kApa ? JZaNewNo() : p.number;
    const int record =
        pointstore::put_point(number, p.name.c_str(), {std::array{p.x, p.y}, threeD ? p.z : std::nullopt});
    // A refused overwrite (the store's question answered No) leaves the point whole and goes on.
    if (record >= 0 || record == JZA_REFUSED_OVERWRITE)
        return Stored::kYes;
    // -1 is the store turning the point down by its rules; the other negative results that get
    // this far count as failed writes.
    return record == -1 ? Stored::kRefused : Stored::kWriteFailed;
}

PointCursor::PointCursor(Ranges ranges) : m_ranges(std::move(ranges)) {
    if (m_ranges.empty()) {
        m_total = JZaGetCnt();
    } else {
        // Both ends count, so 10 to 19 adds 10. The cast comes first so that the subtraction is
        // done in double and cannot overflow an int.
        for (auto [first, last] : m_ranges)
            m_total += static_cast<double>(last) - first + 1;
        // Next loads a first number only when it moves on to a later range, so the first range is
        // primed here.
        m_nextNo = m_ranges.front().first;
    }
}

bool PointCursor::Next(int* record, int* number) {
    if (m_ranges.empty()) {
        // In this mode *number is left untouched; the caller takes the number from the record it
        // reads.
        m_record = !m_started ? JZaFindFirst(1) : JZaFindNext(m_record, 1);
        m_started = true;
        if (m_record < 0)
            return false;
        *record = m_record;
        return true;
    }
    // Ranges 1-2 and 5-5 give 1, 2, 5: after 2 the next number is 3, which is past the end, so the
    // cursor jumps to 5. A loop rather than a single test also passes over a range whose last
    // number is below its first.
    while (m_range < m_ranges.size() && m_nextNo > m_ranges[m_range].second) {
        if (++m_range < m_ranges.size())
            m_nextNo = m_ranges[m_range].first;
    }
    if (m_range >= m_ranges.size())
        return false;
    *number = m_nextNo++;
    *record = JZaSearchNo(*number);
    return true;
}

SendLines::SendLines(int format, bool threeD, Ranges ranges)
    : m_format(format), m_threeD(threeD), m_cursor(std::move(ranges)) {}

int SendLines::percent() const {
    return PercentOf(m_done, m_cursor.total());
}

// Each call does one stage's work: stage 0 gives the header, stage 1 one point or number per call,
// and stage 2 nothing more. *shown is written only for points and passed numbers, so the caller's
// text stays as it was at the header and trailer.
SendLines::Kind SendLines::Next(std::string* bytes, ShownLines* shown) {
    bytes->clear();
    if (m_stage == 0) {
        m_stage = 1;
        WCHAR site[101] = {};
        GetGenbaName(site);
        *bytes = FormatHeader(m_format, site);
        return Kind::kHeader;
    }
    if (m_stage == 2)
        return Kind::kNone;
    int record = -1;
    int number = 0;
    if (!m_cursor.Next(&record, &number)) {
        m_stage = 2;
        *bytes = FormatTrailer(m_format);
        return Kind::kTrailer;
    }
    // Counted before the record is looked at: the cursor's total includes passed numbers too, so
    // the bar would stop short without them.
    m_done += 1;
    StoredPoint p;
    if (record < 0 || !ReadStoredPoint(record, &p)) {
        // Only a number of a range has no record.
        *shown = {format(u"%5d:", number), u"を検索しました....."};
        return Kind::kPassed;
    }
    if (!p.hasXY) {
        *shown = {PointWithName(p.number, p.name), u"の座標を検索しました....."};
        return Kind::kPassed;
    }
    *shown = {PointWithName(p.number, p.name), u"を送信中です....."};
    *bytes = PointLine(m_format, p, m_threeD);
    return Kind::kPoint;
}

ExportRun::ExportRun(int format, bool threeD, Ranges ranges)
    : m_format(format), m_lines(format, threeD, std::move(ranges)) {}

ExportRun::~ExportRun() {
    Abort();
}

// Tests the path before any point is gathered, so a hopeless target fails at once. m_lines is not
// rewound here, so one object serves one export.
bool ExportRun::Open(const std::u16string& path) {
    m_path = ExportPath(path);
    m_pending.clear();
    m_open = CanTakeFile(m_path);
    return m_open;
}

void ExportRun::Abort() {
    m_open = false;
    m_pending.clear();
}

int ExportRun::percent() const {
    return m_lines.percent();
}

// Dropping the open flag makes a later Step return kFailed instead of carrying on with a
// half-gathered file.
StepResult ExportRun::Fail() {
    Abort();
    return StepResult::kFailed;
}

StepResult ExportRun::Step(ShownLines* shown) {
    if (!m_open)
        return StepResult::kFailed;
    std::string bytes;
    switch (m_lines.Next(&bytes, shown)) {
    case SendLines::Kind::kHeader:
        m_pending += bytes;
        SoundBeep(kStartExportSound, 0);
        return StepResult::kMore;
    case SendLines::Kind::kPoint:
        m_pending += bytes;
        return StepResult::kMore;
    case SendLines::Kind::kPassed:
        return StepResult::kMore;
    // The trailer lands here. kNone is not expected, because m_open is already false once the
    // trailer step has ended.
    default:
        break;
    }
    m_pending += bytes;
    // Replaced whole at the end: a power cut, a failure or a cancel leaves the old file or the
    // new, never one cut short.
    if (!write_device_file_atomically(m_path, m_pending))
        return Fail();
    m_open = false;
    m_pending.clear();
    // The companion comes after the main file, so a failed main write returns above without
    // touching it.
    if (const auto companion = CompanionPath(m_path); m_format == kStandard && companion)
        write_device_file_atomically(*companion, kCompanionBytes);
    return StepResult::kDone;
}

ImportRun::ImportRun(int format, bool threeD) : m_format(format), m_threeD(threeD) {}

// The handle is closed only here, so the source file stays open after kDone until the run object
// is destroyed.
ImportRun::~ImportRun() {
    if (m_file != nullptr)
        CloseHandle(m_file);
}

bool ImportRun::Open(const std::u16string& path) {
    m_file = CreateFile(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                        FILE_ATTRIBUTE_NORMAL, nullptr);
    if (!Usable(m_file)) {
        // Reset to null because the destructor and NextByte test for null only.
        m_file = nullptr;
        return false;
    }
    SoundBeep(kStartImportSound, 0);
    m_length = GetFileSize(m_file, nullptr);
    return true;
}

int ImportRun::percent() const {
    return PercentOf(m_position, m_length);
}

// Bytes come one at a time as the format is read; the file is read in chunks underneath.
bool ImportRun::NextByte(uint8_t* byte) {
    if (m_chunkAt >= m_chunk.size()) {
        m_chunk.resize(kChunk);
        DWORD got = 0;
        if (m_file == nullptr || ReadFile(m_file, m_chunk.data(), kChunk, &got, nullptr) == FALSE ||
            got == 0) {
            m_chunk.clear();
            m_chunkAt = 0;
            return false;
        }
        // Shrunk to what was really read, so the index test above stops at the right byte: a
        // 5000-byte file gives chunks of 4096 and 904.
        m_chunk.resize(got);
        m_chunkAt = 0;
    }
    *byte = m_chunk[m_chunkAt++];
    // Counts bytes handed out, not bytes read from the file, so the percentage does not jump by a
    // chunk at a time.
    m_position += 1;
    return true;
}

// A refusal and a failed write both return false; m_writeFailed is what lets the caller tell them
// apart.
bool ImportRun::Store(const ImportedPoint& p) {
    const Stored s = StoreReceivedPoint(m_format, m_threeD, p);
    m_writeFailed = s == Stored::kWriteFailed;
    return s == Stored::kYes;
}

StepResult ImportRun::Done() {
    // Reaching the end is not enough: if the flush fails, the import ends as kFailed even though
    // each point was accepted.
    if (m_bulk.finish())
        return StepResult::kDone;
    m_writeFailed = true;
    return StepResult::kFailed;
}

StepResult ImportRun::Step(ShownLines* shown) {
    // A last line without a line feed was handled by the step before and returned kMore, so the
    // run is closed here on the following one.
    if (m_atEnd)
        return Done();
    bool line = false;
    uint8_t byte = 0;
    while (!line) {
        if (!NextByte(&byte)) {
            m_atEnd = true;
            // A last line without a line feed is read like the others.
            if (!m_lines.Finish())
                return Done();
            break;
        }
        line = m_lines.Feed(byte);
    }
    WCHAR text[LineSplitter::kBuffer] = {};
    CharmapCharToTChar(m_lines.line(), text, static_cast<int>(LineSplitter::kBuffer));
    bool unreadable = false;
    const auto point = ParseImportLine(m_format, text, &unreadable);
    // Lines of other kinds are counted too, so the number matches the line in the file: a header,
    // one good point and then a bad one gives 3.
    ++m_lineNumber;
    // A point line cut by the buffer or without readable coordinates ends the run and is named:
    // nothing is stored for it, and nothing after it is taken as if the file were whole.
    if (unreadable || (point && m_lines.cut())) {
        m_unreadableLine = m_lineNumber;
        return StepResult::kFailed;
    }
    if (!point)
        return StepResult::kMore;
    *shown = {m_format == kApa ? point->name : PointWithName(point->number, point->name),
              u"を受信中です....."};
    // *shown already names the point when the store turns it away.
    return Store(*point) ? StepResult::kMore : StepResult::kFailed;
}

} // namespace olza::filexfer
