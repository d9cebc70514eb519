#pragma once
// The export of the coordinate list to a file and the import of a file into it, one step at a
// time so that a run screen can do one step per timer tick. No windows here: the run screens
// show what a step reports and ask the questions.

#include "utilities/filexfer/import_lines.h"

#include "libs/pointstore/point_list_hold.h"
#include "libs/pointstore/store_file.h"
#include "platform/core/types.h"

#include <string>
#include <utility>
#include <vector>

namespace olza::filexfer {

// The two text lines a step shows above the progress bar.
struct ShownLines {
    std::u16string point;
    std::u16string what;
};

using Ranges = std::vector<std::pair<int, int>>; // first and last numbers, in list order

enum class StepResult { kMore, kDone, kFailed };

// What became of a point handed to the store. kRefused: the store's rules turned it away (a number
// outside 1 to 99999, a full list; its own box has been shown). kWriteFailed: the store's files
// could not be written (a full disk); a point appended for it has been taken out again, so no
// name is left listed without its coordinates.
enum class Stored { kYes, kRefused, kWriteFailed };

// The box's text for a run that ended on a point it could not read, naming the line (a file
// import, a SIMA receive) or the point (counted from 1: APA and block receives); the points
// before it stay.
std::u16string UnreadableLineText(int line);
std::u16string UnreadablePointText(int point);
// The box's text for a run that ended because the store's files could not take a point (a full
// disk), naming the run ("座標受信"); the points stored before it stay.
std::u16string WriteFailedText(const char16_t* run);

// Stores a point read from a file or received: APA points under the lowest free number, the others
// under their number (an existing point gets name and XY replaced, its Z kept unless this stores
// one, all in one write of its record: a cut leaves it old or new); Z only with threeD and a Z.
// A declined overwrite leaves the point as it was and counts as kYes: the run goes on.
Stored StoreReceivedPoint(int format, bool threeD, const ImportedPoint& p);

// The points a send or an export goes through: without ranges the store's used records in order,
// else the ranges' numbers one by one.
class PointCursor {
public:
    explicit PointCursor(Ranges ranges);
    // Records or numbers in all, for the progress bar.
    double total() const { return m_total; }
    // False when nothing is left; else the store record (-1 for a number without a point) and,
    // with ranges, the number.
    bool Next(int* record, int* number);

private:
    Ranges m_ranges;
    double m_total = 0;
    bool m_started = false;
    int m_record = -1; // last record of a whole-store run
    size_t m_range = 0;
    int m_nextNo = 0; // next number of the current range
};

// The lines of an export or of a line-format send, one step at a time: the opening lines, then
// one point or one number of the ranges, then the closing lines.
class SendLines {
public:
    enum class Kind { kHeader, kPoint, kPassed, kTrailer, kNone };
    SendLines(int format, bool threeD, Ranges ranges);
    // The bytes of the next step (none for a number without a point or a point without XY,
    // which are passed over) and what the step shows; kNone after the closing lines.
    Kind Next(std::string* bytes, ShownLines* shown);
    int percent() const;

private:
    int m_format;
    bool m_threeD;
    PointCursor m_cursor;
    int m_stage = 0; // opening lines, points, after the closing lines
    double m_done = 0;
};

class ExportRun {
public:
    // Without ranges every point of the store is written.
    ExportRun(int format, bool threeD, Ranges ranges = {});
    ~ExportRun();
    ExportRun(const ExportRun&) = delete;
    ExportRun& operator=(const ExportRun&) = delete;

    // Starts a run into the file (replacing one at its end); false when its folder is not there or
    // the name is a folder's.
    bool Open(const std::u16string& path);
    // The first step gathers the opening lines; each later one handles one point or number; the
    // step that finds nothing left adds the closing lines, replaces the file whole with them
    // (a temporary beside it, flushed, renamed over it) and, for the standard format, writes the
    // companion index file the same way (kDone). kFailed: the file could not be written; an
    // older file of the name is left as it was.
    StepResult Step(ShownLines* shown);
    // Cancelled: nothing is written; an older file of the name is left as it was.
    void Abort();
    int percent() const;
    const std::u16string& path() const { return m_path; }

private:
    StepResult Fail();

    // The list's files stay open for the run: a run reads or writes every point.
    pointstore::PointListHold m_hold;
    int m_format;
    SendLines m_lines;
    std::u16string m_path;
    bool m_open = false;
    // The whole file, gathered in memory until the run ends.
    std::string m_pending;
};

class ImportRun {
public:
    ImportRun(int format, bool threeD);
    ~ImportRun();
    ImportRun(const ImportRun&) = delete;
    ImportRun& operator=(const ImportRun&) = delete;

    // Opens an existing file; false when it cannot be opened.
    bool Open(const std::u16string& path);
    // One line: stored, or skipped when of another kind (kMore); kDone at the end of the file;
    // kFailed when the store refused the point (its own box has been shown), could not write it
    // (writeFailed()) or the line could not be read whole (unreadableLine()).
    StepResult Step(ShownLines* shown);
    int percent() const;
    bool writeFailed() const { return m_writeFailed; }
    // Ends the run's writes, whatever ended it: on the disk after, or writeFailed().
    void Finish() { m_writeFailed = !m_bulk.finish() || m_writeFailed; }
    // The number (from 1) of a point line that could not be read whole, which ended the run; 0
    // when none did.
    int unreadableLine() const { return m_unreadableLine; }

private:
    bool NextByte(uint8_t* byte);
    bool Store(const ImportedPoint& p);
    // The end of the file: kDone once what was stored is on the disk.
    StepResult Done();

    pointstore::PointListHold m_hold;
    // An import is flushed to the disk once, at its end.
    pointstore::BulkWrites m_bulk;
    int m_format;
    bool m_threeD;
    HANDLE m_file = nullptr;
    double m_length = 0;
    double m_position = 0;
    LineSplitter m_lines;
    bool m_atEnd = false;
    std::vector<uint8_t> m_chunk;
    size_t m_chunkAt = 0;
    bool m_writeFailed = false;
    int m_lineNumber = 0;
    int m_unreadableLine = 0;
};

} // namespace olza::filexfer
