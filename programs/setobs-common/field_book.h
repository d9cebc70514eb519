#pragma once
// The traverse field book of a work record: every observed point of every marked station reduced
// to one horizontal angle from the backsight (the mean over its faces) and one horizontal
// distance, and written under (station, backsight, point). The walk goes one station load or one
// point per step, so that a screen can run it on a timer.

#include "programs/setobs-common/context.h"
#include "programs/setobs-common/face_reduction.h"

#include <string>

namespace olza::setobs {

// Result codes of a point: stored, the reduction's refusals, or refused by the field book.
inline constexpr int kBookStored = kReduced;
inline constexpr int kBookBacksightFaces = kFewerBacksightFaces;
inline constexpr int kBookUnfinished = kOddFaces;
inline constexpr int kBookBacksightMissing = kBacksightFaceMissing;
inline constexpr int kBookPointMissing = kPointFaceMissing;
inline constexpr int kBookNotWritten = 5;

// The code's text (empty for a stored point).
const char16_t* FieldBookText(int code);

struct FieldBookRow {
    int code = kBookStored;
    int station = 0, backsight = 0, point = 0;
    double angle = 0;    // ddd.mmss; 0 on an error
    double distance = 0; // metres; 0 on an error
};

// The field book's calls; tests put failing ones in.
struct FieldBookStore {
    int (*search)(int station, int backsight, int sighted);
    int (*append)(int station, int backsight, int sighted);
    int (*put)(int record, double horizontal, double vertical, double distance);
    int (*remove)(int record);
};
FieldBookStore SurveyFieldBook();

// Whether table entry k is a point the calculation computes: face 0, kind 4 in 350, 2 in 351/352.
bool IsFieldBookPoint(int k);

// The point at table index k of the loaded station, computed and written.
FieldBookRow ComputeFieldBookPoint(const StationRecord& station, int k, int verticalZeroMode,
                                   const FieldBookStore& store);

// The walk over the stations marked for calculation.
class FieldBookWalk {
public:
    enum class Step {
        StationLoaded, // station() is the loaded station
        StationPassed, // not marked, not stored, or only its backsight
        Point,         // a point computed: row()
        Passed,        // a table entry that is not a point of the loop
        Finished,
    };
    FieldBookWalk(int verticalZeroMode, FieldBookStore store) : m_mode(verticalZeroMode), m_store(store) {}
    Step Next();
    // After StationLoaded: the station in hand; loaded() until the walk moves to the next.
    const StationRecord& station() const { return m_station; }
    bool loaded() const { return m_phase == 1; }
    // Every station walked.
    bool done() const;
    const FieldBookRow& row() const { return m_row; }
    int pointNo() const { return m_pointNo; }
    // Whether the field book refused a point's entry (code 5).
    bool notWritten() const { return m_notWritten; }

private:
    Step AdvanceStation(Step step);

    int m_mode;
    FieldBookStore m_store;
    int m_slot = 0, m_entry = 0, m_phase = 0;
    bool m_notWritten = false;
    StationRecord m_station;
    FieldBookRow m_row;
    int m_pointNo = 0;
};

} // namespace olza::setobs
