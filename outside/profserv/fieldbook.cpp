// The field book: every entry of a run in order, with the height it gives. A total station
// carries the height through its axis (backsight point + target height − SD·cos z), a level
// through its instrument height (backsight point + staff reading); a pole adds its height
// difference to the ground of the point before it. The summary closes the run on its arrival BM.

#include "outside/profserv/state.h"

#include <cmath>
#include <cstring>

namespace profserv {

namespace {

constexpr double kSame = 1e-7;

using levelling::Minus;
using levelling::Plus;

double ValueOrZero(double v) {
    return HasValue(v) ? v : 0.0;
}

// Known elevation of a BM by name: the start BM first, then the arrival BM.
double Known(const State& s, const std::u16string& name) {
    if (!s.startName.empty() && name == s.startName)
        return s.startHeight;
    if (!s.arrivalName.empty() && name == s.arrivalName)
        return s.arrivalHeight;
    return kNoValue;
}

// The observed point a TP-point backsight stands on: the last one of that name and added
// distance in this run, else in the outbound run (a return run may start on one of its points).
const JdnSyubo* FindTransfer(const State& s, int run, const Entry& e) {
    for (int r : {run, 1}) {
        const std::vector<JdnSyubo>& rows = s.book[r];
        for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
            if (it->kind != 1 || it->type < 11 || it->type > 14 || !HasValue(it->added))
                continue;
            if (GetName(it->name) == e.name && HasValue(e.distance) &&
                std::fabs(it->added - e.distance) <= kSame)
                return &*it;
        }
        if (r == 1)
            break;
    }
    return nullptr;
}

// Horizontal length and vertical component of a sight.
void Sight(const Entry& e, double* horizontal, double* rise) {
    if (e.ts) {
        const levelling::Sight sight = levelling::TsSight(e.vertical, e.slope);
        *horizontal = sight.horizontal;
        *rise = sight.rise;
    } else {
        *horizontal = kNoValue;
        *rise = e.reading;
    }
}

struct RunWalk {
    int tp = -1;
    int position = 0;
    bool ts = false;
    double instrument = kNoValue;
    double chainAdded = kNoValue, chainGround = kNoValue;
    double firstAdded = kNoValue, lastAdded = kNoValue; // route span of a level TP
    double lengthM = 0.0;
};

void TpRow(const State& s, int run, const Entry& e, RunWalk& w, JdnSyubo& row, JdnSyuboInf& sum) {
    ++w.tp;
    w.position = 0;
    w.ts = e.ts;
    double back = kNoValue;
    double backAdded = kNoValue;
    if (e.type == 2) {
        if (const JdnSyubo* p = FindTransfer(s, run, e)) {
            back = p->pileHeight;
            backAdded = p->added;
            w.chainAdded = p->added;
            w.chainGround = p->ground;
            // The foresight that carried the height here belongs to the run's length.
            if (p->run == run)
                w.lengthM += p->method == 1
                                 ? ValueOrZero(p->horizontal)
                                 : (HasValue(w.firstAdded) ? std::fabs(p->added - w.firstAdded) : 0.0);
        } else {
            w.chainAdded = w.chainGround = kNoValue;
        }
    } else {
        back = Known(s, e.name);
        // The first outbound set-up stands on the start BM whatever its name (a TP looked at
        // alone is opened with a start BM of its own name).
        if (!HasValue(back) && w.tp == 0 && run == 1)
            back = s.startHeight;
        w.chainAdded = w.chainGround = kNoValue;
    }
    double horizontal, rise;
    Sight(e, &horizontal, &rise);
    if (e.ts) {
        w.instrument = levelling::TsAxis(back, e.reading, rise);
        w.lengthM += ValueOrZero(horizontal);
    } else {
        w.instrument = levelling::LevelInstrument(back, e.reading);
        if (e.type == 1)
            w.lengthM += ValueOrZero(e.distance);
    }
    w.firstAdded = backAdded;
    w.lastAdded = backAdded;
    if (w.tp == 0) {
        PutName(sum.startName, e.name);
        sum.startElevation = back;
    }
    row.added = kNoValue;
    row.horizontal = horizontal;
    row.rise = rise;
    row.instrument = w.instrument;
    row.backsight = back;
    row.pileHeight = back;
    row.ground = back;
    row.pileLength = kNoValue;
}

void ObservationRow(const Entry& e, int run, RunWalk& w, JdnSyubo& row, JdnSyuboInf& sum) {
    ++w.position;
    double horizontal = kNoValue, rise = kNoValue;
    row.backsight = kNoValue;
    if (e.type == 14) {
        const double sign = run == 1 ? 1.0 : -1.0;
        row.added =
            HasValue(w.chainAdded) && HasValue(e.distance) ? w.chainAdded + sign * e.distance : kNoValue;
        row.ground = Plus(w.chainGround, e.reading);
        row.pileHeight = row.ground;
        row.pileLength = 0.0;
        w.chainAdded = row.added;
        w.chainGround = row.ground;
    } else {
        Sight(e, &horizontal, &rise);
        const double top = e.ts ? levelling::TsPointTop(w.instrument, rise, e.reading)
                                : levelling::LevelPointTop(w.instrument, e.reading);
        double pileLength = 0.0;
        double ground = top;
        if (e.type != 15 && HasValue(e.pile)) {
            if (!e.ts && e.pileMode == 0) { // foot reading
                pileLength = e.pile - e.reading;
                ground = Minus(w.instrument, e.pile);
            } else {
                pileLength = e.pile;
                ground = Minus(top, e.pile);
            }
        }
        row.pileHeight = top;
        row.ground = ground;
        row.pileLength = pileLength;
        row.added = (e.type == 11 || e.type == 12) ? e.distance : kNoValue;
        if (!HasValue(row.added))
            row.added = kNoValue;
        if (e.type == 11 || e.type == 12) {
            w.chainAdded = row.added;
            w.chainGround = ground;
        } else {
            w.chainAdded = w.chainGround = kNoValue;
        }
        if (e.type == 15) {
            PutName(sum.endName, e.name);
            sum.observedArrival = top;
            w.lengthM += e.ts ? ValueOrZero(horizontal) : ValueOrZero(e.distance);
            if (!e.ts && HasValue(w.firstAdded) && HasValue(w.lastAdded))
                w.lengthM += std::fabs(w.lastAdded - w.firstAdded);
        }
    }
    if (HasValue(row.added)) {
        if (!HasValue(w.firstAdded))
            w.firstAdded = row.added;
        w.lastAdded = row.added;
    }
    row.horizontal = horizontal;
    row.rise = rise;
    row.instrument = w.instrument;
}

void ComputeRun(State& s, int run) {
    std::vector<JdnSyubo>& rows = s.book[run];
    rows.clear();
    rows.reserve(s.runs[run].size());
    JdnSyuboInf sum{};
    for (double* v : {&sum.distanceKm, &sum.observedArrival, &sum.knownDifference, &sum.startElevation,
                      &sum.reserved96, &sum.knownArrival, &sum.observedDiff, &sum.reserved120,
                      &sum.reserved128, &sum.misclosure, &sum.distanceM})
        *v = kNoValue;
    RunWalk w;
    for (const Entry& e : s.runs[run]) {
        const bool tpRow = e.type == 1 || e.type == 2;
        if (!tpRow && w.tp < 0)
            continue; // an observation before any set-up has no height to hang on
        JdnSyubo row{};
        row.run = static_cast<uint8_t>(run);
        row.method = e.ts ? 1 : 0;
        row.kind = tpRow ? 0 : 1;
        PutName(row.name, e.name);
        row.distance = e.distance;
        row.reading = e.reading;
        row.reserved104 = kNoValue;
        PutName(row.memo, e.memo);
        row.type = e.type;
        if (tpRow)
            TpRow(s, run, e, w, row, sum);
        else
            ObservationRow(e, run, w, row, sum);
        row.tp = static_cast<int16_t>(w.tp);
        row.position = static_cast<int16_t>(w.position);
        rows.push_back(row);
    }
    sum.tps = w.tp + 1;
    sum.entries = static_cast<int32_t>(rows.size());
    sum.distanceM = w.lengthM;
    sum.distanceKm = w.lengthM * 0.001;
    sum.observedDiff = Minus(sum.observedArrival, sum.startElevation);
    if (sum.endName[0] != u'\0')
        sum.knownArrival = Known(s, GetName(sum.endName));
    if (!HasValue(sum.knownArrival))
        sum.knownArrival = kNoValue;
    sum.knownDifference = Minus(sum.knownArrival, sum.startElevation);
    sum.misclosure = Minus(sum.observedArrival, sum.knownArrival);
    for (double* v : {&sum.observedArrival, &sum.startElevation, &sum.observedDiff, &sum.knownDifference,
                      &sum.misclosure})
        if (!HasValue(*v))
            *v = kNoValue;
    s.summary[run] = sum;
}

} // namespace

void ComputeBook(State& s) {
    ComputeRun(s, 1); // the return run may stand on outbound points
    ComputeRun(s, 0);
    s.bookDone = true;
}

} // namespace profserv
