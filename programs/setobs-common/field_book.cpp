#include "programs/setobs-common/field_book.h"

#include "programs/setobs-common/observation_table.h"
#include "programs/setobs-common/reductions.h"
#include "programs/setobs-common/station_table.h"

#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "outside/mathkit/mathkit.h"

#include <array>
#include <numbers>
#include <optional>

namespace olza::setobs {

namespace {

constexpr double kPi = std::numbers::pi;

// A face's record with its angles in radians rounded to the second and, for a point, its
// distances to the millimetre.
std::optional<ObservationRecord> FaceRecord(int k, bool point) {
    ObservationRecord r;
    if (k < 0 || ReadObservationRecordAt(k, &r) != 1)
        return std::nullopt;
    Calc_dmsrad(&r.ha);
    Calc_dmsrad(&r.va);
    Calc_angmar(0, 1, &r.ha);
    Calc_angmar(0, 1, &r.va);
    if (point) {
        Calc_marrtn(3, 1, &r.sd1);
        Calc_marrtn(3, 1, &r.sd2);
    }
    return r;
}

int BacksightOf(int face) {
    return Ctx().control() ? CtrlBacksightOf(face) : SpurBacksightOf(face);
}

int PointOf(int point, int face) {
    return Ctx().control() ? CtrlForesightOf(point, face) : SpurPointOf(point, face);
}

// The mean of the positive distances of the flagged records.
double MeanSlope(const std::optional<ObservationRecord>& f0, const std::optional<ObservationRecord>& f1) {
    double sum = 0;
    int count = 0;
    for (const auto* r : {&f0, &f1}) {
        if (!*r || (*r)->distanceFlag == 0)
            continue;
        for (double d : {(*r)->sd1, (*r)->sd2})
            if (d > 0) {
                sum += d;
                ++count;
            }
    }
    double mean = count > 0 ? sum / count : 0;
    Calc_marrtn(3, GetIntJkn(u"DisHoho"), &mean);
    return mean;
}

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
    return e.setIndex == 0 && e.kind == (Ctx().control() ? records::kCtrlForesight : records::kSpurPoint);
}

FieldBookRow ComputeFieldBookPoint(const StationRecord& station, int k, int verticalZeroMode,
                                   const FieldBookStore& store) {
    const int faces = Ctx().control() ? 4 : 2;
    const int point = Table().entries[static_cast<size_t>(k)].point;
    std::array<std::optional<ObservationRecord>, 4> back, obs;
    int nB = 0, nP = 0;
    for (int f = 0; f < faces; ++f) {
        back[static_cast<size_t>(f)] = FaceRecord(BacksightOf(f), false);
        obs[static_cast<size_t>(f)] = FaceRecord(f == 0 ? k : PointOf(point, f), true);
        nB += back[static_cast<size_t>(f)] ? 1 : 0;
        nP += obs[static_cast<size_t>(f)] ? 1 : 0;
    }
    FieldBookRow row;
    row.station = station.stationPoint;
    row.backsight = back[0] ? back[0]->pointNo : 0;
    row.point = point;
    if (nB < nP)
        row.code = kBookBacksightFaces;
    else if (nP % 2 == 1 && nP > 1)
        row.code = kBookUnfinished;
    for (int f = 0; row.code == kBookStored && f < nB; ++f)
        if (!back[static_cast<size_t>(f)])
            row.code = kBookBacksightMissing;
    for (int f = 0; row.code == kBookStored && f < nP; ++f)
        if (!obs[static_cast<size_t>(f)])
            row.code = kBookPointMissing;
    if (row.code != kBookStored)
        return row;

    const int angleMethod = GetIntJkn(u"AngHoho");
    // The faces' directions are brought next to the first and averaged as they lie; only the
    // mean is brought into the circle, so directions on both sides of zero do not average to
    // half a turn.
    double sum = 0, first = 0;
    for (int l = 0; l < nP; ++l) {
        double d = obs[static_cast<size_t>(l)]->ha - back[static_cast<size_t>(l)]->ha;
        Calc_angmar(0, angleMethod, &d);
        if (l == 0)
            first = d;
        else
            WrapNear(first, &d);
        sum += d;
    }
    double angle = sum / nP;
    Calc_angmar(0, angleMethod, &angle);
    Calc_radnorm(&angle);

    const ObservationRecord& p0 = *obs[0];
    double vertical = p0.va;
    if (nP >= 2) {
        const double z1 = obs[1]->va;
        double z0 = p0.va;
        if (verticalZeroMode == 1) {
            if (z0 > kPi)
                z0 -= 2 * kPi;
            vertical = ((kPi - z1) + z0) * 0.5;
        } else {
            vertical = ((2 * kPi - z1) + z0) * 0.5;
        }
        Calc_angmar(0, angleMethod, &vertical);
    }
    const double slope = MeanSlope(obs[0], obs[1]);
    const double distance =
        HorizontalFromSlopeIn(verticalZeroMode, station.scale, station.elevation, vertical, slope);

    Calc_raddms(&angle);
    row.backsight = back[0]->pointNo;
    row.point = p0.pointNo;
    row.angle = angle;
    row.distance = distance;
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
    if (++m_entry >= Table().count)
        return AdvanceStation(step);
    return step;
}

} // namespace olza::setobs
