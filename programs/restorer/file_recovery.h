#pragma once
// One recovery from an observation file: each step reads a line and, when it begins a block,
// the block's own lines, and hands what they hold to the kind's write-back.
// Work records written stay whatever ends the run.

#include "programs/restorer/file_points.h"
#include "programs/restorer/safety_recovery.h"
#include "programs/restorer/std_file_lines.h"

#include <memory>
#include <string>

namespace olza::restorer {

struct StationLines;

class FileView : public RecoveryView {
public:
    // A box of the reader's own, titled "エラー" with the stop icon.
    virtual void ShowError(const std::u16string& text) = 0;
    // Whether points the coordinate list already holds take the file's names and coordinates
    // (asked once per run, at the first point that would change). Without a screen they are kept.
    virtual bool AskRewritePoints() { return false; }
};

// The question a run asks before it changes a point the coordinate list holds.
inline constexpr char16_t kRewritePointsText[] =
    u"座標リストに同じ点番号で点名または座標の異なる点があります。\n書き換えますか？\n"
    u"（いいえ：座標リストの点をそのまま残します）";

// What every observation-file reader shares: the file read line by line (see std_file_lines.h)
// and the labels of the work record.
class FileRecovery {
public:
    explicit FileRecovery(FileView& view) : m_view(view) {}
    virtual ~FileRecovery() = default;

    bool Open(const std::u16string& path) { return m_file.Open(path); }
    bool IsOpen() const { return m_file.IsOpen(); }
    void Close() { m_file.Close(); }
    // One line and its block: running, finished at the end of the file, stopped after a refused
    // write (a point of the coordinate list's too) or a rejected file.
    virtual RecoveryState Step() = 0;
    // The points whose stored coordinates the surveyor kept at the list's overwrite question.
    int PointsKept() const { return m_points.Kept(); }

protected:
    // The next line; false (and the file closed) once the file has ended.
    bool NextLine(std::string* line);
    // The block's next line; empty once the file has ended.
    std::string Line();
    void Skip(int lines);
    // The number ("%d", empty when 0) and the name of the work record.
    void ShowPart(int number, const std::u16string& name);
    // What a step that read `line` ends in: stopped when the block stopped or a point could not
    // be put into the coordinate list.
    RecoveryState After(bool more) const {
        return more && !m_points.Failed() ? RecoveryState::running : RecoveryState::stopped;
    }

    FileView& m_view;
    PointNames m_points{m_view};

private:
    StdFile m_file;
};

// The readers whose lines each say what they are (profile, cross-section, boundary distance):
// a step reads one line and hands it to the kind.
class LineFileRecovery : public FileRecovery {
public:
    using FileRecovery::FileRecovery;
    RecoveryState Step() override;

protected:
    // False after a refused write: the run ends as stopped.
    virtual bool Read(const std::string& line) = 0;
};

// The readers of the standard observation files ("*.35"): blocks begin at their markers.
class StdFileRecovery : public FileRecovery {
public:
    using FileRecovery::FileRecovery;
    RecoveryState Step() override;

    // A sight block's five lines as fields: the marker's sequence number, line 1's three numbers
    // and its text, line 2's point and name, line 3's seven reals, line 4's three numbers.
    struct SightLines {
        int sequence = 0;
        int head[3] = {};
        std::string text;
        int point = 0;
        std::u16string name;
        double values[7] = {};
        int tail[3] = {};
    };

protected:
    enum class Result { more, stopped };
    // The blocks of the kind: heads, route, station and sight blocks (the ends of a station and
    // of a work record clear their labels here, other lines are passed over).
    virtual Result Block(StandardMarkerKind kind, const std::string& marker) = 0;

    SightLines ReadSightLines(const std::string& marker);

    // Lines 1 to 6 of a station block, the station point put into the coordinate list.
    StationLines ReadStationLines();
    // A route block's first line: the work record named there created by the writer and shown;
    // false when the writer refused it.
    template <typename Writer>
    bool CreateRoutePart(Writer& writer) {
        const std::string first = Line();
        StdFields fields(first);
        fields.Skip();
        const std::u16string name = fields.Name();
        int part = 0;
        if (writer.Create(&part, name) != 0)
            return false;
        ShowPart(part, name);
        return true;
    }
    // The station number, empty below 1.
    void ShowStation(int number);
};

// Kinds 0 (plane), 1 (boundary distance), 2 (coordinate collector), 3 (cross-section),
// 4 (profile), 5 (VRS), 6 (RTK), 7 (control point), 8 (spur point), 9 (boundary point); nullptr
// for the others.
std::unique_ptr<FileRecovery> MakeFileRecovery(int kind, FileView& view);

// A station's date (yymmdd) or time (hhmmss) as read, split into its three bytes.
void SplitSix(int value, uint8_t* out);

} // namespace olza::restorer
