/*
 * Walks the stations marked for calculation, reduces their face-0 points and writes an entry for
 * those that can be reduced. FieldBookWalk loads a station's readings into the shared observation
 * table, then handles one table entry per call, passing points through ReduceFaces and on to the
 * store's function pointers. The table holds one station at a time, so no other station may be
 * loaded while a walk is inside one.
 */
#include "programs/setobs-common/field_book.h"

#include "programs/setobs-common/observation_table.h"
#include "programs/setobs-common/station_table.h"

#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "outside/mathkit/mathkit.h"

namespace olza::setobs {

namespace {

// Searching first makes a second run overwrite the entry under the same station, backsight and
// point instead of adding another.
int WriteEntry(const FieldBookStore& store, const FieldBookRow& row, double vertical) {
    int record = store.search(row.station, row.backsight, row.point);
    const bool added = record < 0;
    if (added)
        record = store.append(row.station, row.backsight, row.point);
    if (record < 0)
        return kBookNotWritten;
    if (store.put(record, row.angle, vertical, row.distance) != 0) {
        // An entry added for this write leaves nothing behind.
        if (added)
            store.remove(record);
        return kBookNotWritten;
    }
    return kBookStored;
}

} // namespace

const char16_t* FieldBookText(int code) {
    switch (code) {
    case kBookBacksightFaces:
        return u"後視点の観測対回が足りません";
    case kBookUnfinished:
        return u"観測が途中で終了されています。";
    case kBookBacksightMissing:
        return u"後視点が正常に観測されていません";
    case kBookPointMissing:
        return u"視準点が正常に観測されていません";
    case kBookNotWritten:
        return u"野帳データに書き込めませんでした";
    default:
        return u"";
    }
}

FieldBookStore SurveyFieldBook() {
    return {JYaSearchNo, JYaAppendNo, JYaPutAVD, JYaDelete};
}

bool IsFieldBookPoint(int k) {
    const ObservationTable& t = Table();
    if (k < 0 || k >= t.count)
        return false;
    const ObservationEntry& e = t.entries[static_cast<size_t>(k)];
    // The other faces' entries are skipped here because ReduceFaces finds them itself from the
    // face-0 entry, so a point is computed once.
    return e.setIndex == 0 && e.kind == (Ctx().control() ? records::kCtrlForesight : records::kSpurPoint);
}

FieldBookRow ComputeFieldBookPoint(const StationRecord& station, int k, int verticalZeroMode,
                                   const FieldBookStore& store) {
    const int angles = GetIntJkn(u"AngHoho");
    const FaceReduction r =
        ReduceFaces(k, station, verticalZeroMode, ReductionMethods{angles, angles, GetIntJkn(u"DisHoho")});
    FieldBookRow row;
    row.code = r.code;
    row.station = station.stationPoint;
    row.backsight = r.backsight;
    row.point = Table().entries[static_cast<size_t>(k)].point;
    if (row.code != kBookStored)
        return row;
    double angle = r.angle;
    Calc_raddms(&angle);
    row.angle = angle;
    row.distance = r.distance;
    // The distance is already horizontal, so the vertical angle written is that of a level sight.
    // In mode 1 faces reading 0 and 180 degrees reduce to 0; otherwise 90 and 270 give ((360 -
    // 270) + 90) / 2 = 90.
    row.code = WriteEntry(store, row, verticalZeroMode == 1 ? 0.0 : 90.0);
    if (row.code != kBookStored)
        row.angle = row.distance = 0;
    return row;
}

FieldBookWalk::Step FieldBookWalk::AdvanceStation(Step step) {
    m_phase = 0;
    ++m_slot;
    return step;
}

bool FieldBookWalk::done() const {
    return m_slot >= Ctx().stationCount;
}

FieldBookWalk::Step FieldBookWalk::Next() {
    const Context& c = Ctx();
    if (m_slot >= c.stationCount)
        return Step::Finished;
    if (m_phase == 0) {
        m_entry = 0;
        const StationSlot& s = c.stations[static_cast<size_t>(m_slot)];
        // The tests run in this order so that an unmarked or unreadable station never replaces the
        // loaded table. A table of one entry has at most a backsight and nothing to compute.
        if (s.calcFlag != 0 && ReadStationRecordAt(m_slot, &m_station) == 1 &&
            LoadStationObservations(m_slot) > 1) {
            m_phase = 1;
            return Step::StationLoaded;
        }
        return AdvanceStation(Step::StationPassed);
    }
    Step step = Step::Passed;
    if (IsFieldBookPoint(m_entry)) {
        m_pointNo = Table().entries[static_cast<size_t>(m_entry)].point;
        m_row = ComputeFieldBookPoint(m_station, m_entry, m_mode, m_store);
        m_notWritten = m_notWritten || m_row.code == kBookNotWritten;
        step = Step::Point;
    }
    // The last entry's call already moves to the next slot, so loaded() is false and done() may be
    // true while row() still holds that point. A station with three entries takes four calls, one
    // of them the load.
    if (++m_entry >= Table().count)
        return AdvanceStation(step);
    return step;
}

} // namespace olza::setobs
