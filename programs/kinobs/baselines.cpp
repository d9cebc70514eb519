/*
 * Pairs single observations into baselines and answers questions about them by outbound baseline.
 * A start-flagged observation is held as the one pending start until a fitting end closes it into
 * the list of its kind. Lookups begin from an outbound baseline and search the other lists by its
 * two point numbers, so no links between lists need to be kept when entries are added or undone.
 */
#include "programs/kinobs/baselines.h"

#include <utility>

namespace olza::kinobs {

// Remeasures share kind 2 and follow the three other lists, so remeasure 1 goes to list 3,
// remeasure 4 to list 6 and remeasure 5 to list 7.
int Baselines::ListOf(int kind, int remeasure) {
    switch (kind) {
    case 0:
        return 0;
    case 1:
        return 1;
    case 3:
        return 2;
    case 2:
        return remeasure >= 1 && remeasure <= 5 ? 2 + remeasure : -1;
    default:
        return -1;
    }
}

const std::vector<Baseline>* Baselines::List(int kind, int remeasure) const {
    const int i = ListOf(kind, remeasure);
    return i < 0 ? nullptr : &lists_[static_cast<size_t>(i)];
}

BaselineHalf Baselines::HalfOf(const records::RtkObsRec& r) {
    BaselineHalf h;
    h.id = r.id;
    h.point = r.point;
    h.latitude = r.latitude;
    h.longitude = r.longitude;
    h.height = r.height;
    h.geoid = r.geoid;
    h.pdop = r.pdop;
    h.averaged1 = r.averaged1;
    h.start = r.start;
    h.attribute = r.attribute;
    h.solution = r.solution;
    return h;
}

void Baselines::Free() {
    for (auto& l : lists_)
        l.clear();
    pending_ = false;
}

void Baselines::Pair(const records::RtkObsRec& r) {
    if (r.kind > 3)
        return;
    // A new start replaces one that is still waiting; the earlier one is dropped without forming a
    // baseline.
    if (r.baselineStart == 1) {
        pendingHalf_ = HalfOf(r);
        pendingKind_ = r.kind;
        pendingRemeasure_ = r.remeasure;
        pending_ = true;
        return;
    }
    // An observation that does not fit leaves the pending start in place, so a later one can still
    // close the baseline.
    if (!pending_ || r.kind != pendingKind_ || r.remeasure != pendingRemeasure_ ||
        r.point == pendingHalf_.point)
        return;
    Baseline b{pendingHalf_, HalfOf(r)};
    b.end.id = 0;
    pending_ = false;
    const int list = ListOf(r.kind, r.remeasure);
    if (list >= 0)
        lists_[static_cast<size_t>(list)].push_back(b);
}

// Changes nothing, so it can be asked before an observation is stored. The order of the tests
// decides which reason is reported: an end equal to the pending start gives 2 even when the kind
// differs as well.
int Baselines::Check(int kind, int remeasure, int32_t start, int32_t end) const {
    if (!pending_)
        return 1;
    if (end == pendingHalf_.point)
        return 2;
    if (kind != 0 && start != pendingHalf_.point)
        return 3;
    if (kind == 0)
        for (const Baseline& b : lists_[0])
            if (b.start.point == pendingHalf_.point && b.end.point == end)
                return 4;
    if (kind == pendingKind_ && remeasure == pendingRemeasure_)
        return 0;
    return 1;
}

int Baselines::Get(int kind, int remeasure, int outbound, Baseline* out, bool* found) const {
    *found = false;
    if (outbound < 0 || outbound >= OutboundCount())
        return -2;
    const Baseline& o = lists_[0][static_cast<size_t>(outbound)];
    if (kind == 0) {
        *out = o;
        *found = true;
        return 0;
    }
    // Only the reverse return runs against the outbound direction. For an outbound baseline from
    // 1000 to 1001 it is searched as 1001 to 1000, the other kinds as 1000 to 1001.
    const bool reverse = kind == 1;
    const int32_t from = reverse ? o.end.point : o.start.point;
    const int32_t to = reverse ? o.start.point : o.end.point;
    if (const auto* list = List(kind, remeasure))
        for (const Baseline& b : *list)
            if (b.start.point == from && b.end.point == to) {
                *out = b;
                *found = true;
                return 0;
            }
    *out = Baseline{};
    // A missing measurement is not an error: the result is still 0, with just the two expected
    // point numbers filled in, so callers must look at found as well.
    out->start.point = from;
    out->end.point = to;
    return 0;
}

bool Baselines::Last(int kind, int remeasure, Baseline* out) const {
    const auto* list = List(kind, remeasure);
    if (!list || list->empty())
        return false;
    *out = list->back();
    return true;
}

BaselineCoverage Baselines::Coverage(int outbound) const {
    BaselineCoverage c;
    Baseline b;
    bool found = false;
    if (Get(1, 0, outbound, &b, &found) == 0)
        c.reverseReturn = found;
    if (Get(3, 0, outbound, &b, &found) == 0)
        c.forwardReturn = found;
    for (int n = 1; n <= 5; ++n)
        if (Get(2, n, outbound, &b, &found) == 0)
            c.remeasure[static_cast<size_t>(n - 1)] = found;
    return c;
}

void Baselines::Undo(int kind, int remeasure, bool clearOnly) {
    if (clearOnly) {
        pending_ = false;
        return;
    }
    const int list = ListOf(kind, remeasure);
    if (list < 0 || lists_[static_cast<size_t>(list)].empty())
        return;
    // Reopens the last baseline of the list: its start becomes pending again, so the end can be
    // observed anew. The start must be copied before pop_back destroys the entry, and it replaces
    // any start that was waiting.
    pendingHalf_ = lists_[static_cast<size_t>(list)].back().start;
    pendingKind_ = kind;
    pendingRemeasure_ = remeasure;
    pending_ = true;
    lists_[static_cast<size_t>(list)].pop_back();
}

void Baselines::Swap(Baseline& b) {
    // The observation ID belongs to the baseline, not to its start point.
    const int16_t id = b.start.id;
    std::swap(b.start, b.end);
    b.start.id = id;
    // The exchange carried the old start's ID into the end half; clearing it keeps the rule that
    // only the start half holds one.
    b.end.id = 0;
}

} // namespace olza::kinobs
