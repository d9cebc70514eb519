#pragma once
// The baselines of the indirect observation method, kept only in memory: a start-flagged
// observation waits as the pending start; the next observation of the same kind and remeasure
// number at another point closes a baseline. One list per kind: outbound (0), return (1),
// return forward (3) and the remeasures 1 to 5 (kind 2).

#include "common/records/rtk_records.h"

#include <array>
#include <cstdint>
#include <vector>

namespace olza::kinobs {

struct BaselineHalf {
    int16_t id = 0; // of the start record; set in the start half only
    int32_t point = 0;
    double latitude = 0, longitude = 0, height = 0, geoid = records::kNoGeoid;
    float pdop = 0;
    double averaged1 = 0;
    int32_t start = 0;
    int32_t attribute = 0;
    uint8_t solution = 0;
};

struct Baseline {
    BaselineHalf start;
    BaselineHalf end;
};

struct BaselineCoverage {
    bool reverseReturn = false;
    bool forwardReturn = false;
    std::array<bool, 5> remeasure{};
};

class Baselines {
public:
    void Free();
    // Hands over one stored observation (kinds 0 to 3).
    void Pair(const records::RtkObsRec& r);
    // 0 accepted; 1 no pending start (or another kind or remeasure number); 2 the end is the
    // pending start; 3 (kind other than 0) the start is not the pending start; 4 (kind 0) that
    // outbound baseline exists already.
    int Check(int kind, int remeasure, int32_t start, int32_t end) const;
    // Outbound baseline i seen as `kind`: 0 and *found; -2 without such an outbound baseline.
    int Get(int kind, int remeasure, int outbound, Baseline* out, bool* found) const;
    bool Last(int kind, int remeasure, Baseline* out) const;
    BaselineCoverage Coverage(int outbound) const;
    void Undo(int kind, int remeasure, bool clearOnly);
    static void Swap(Baseline& b);
    int OutboundCount() const { return static_cast<int>(lists_[0].size()); }
    bool Pending() const { return pending_; }
    int32_t PendingPoint() const { return pendingHalf_.point; }

private:
    static int ListOf(int kind, int remeasure); // -1 for none
    static BaselineHalf HalfOf(const records::RtkObsRec& r);
    const std::vector<Baseline>* List(int kind, int remeasure) const;

    std::array<std::vector<Baseline>, 8> lists_;
    bool pending_ = false;
    BaselineHalf pendingHalf_;
    int pendingKind_ = 0;
    int pendingRemeasure_ = 0;
};

} // namespace olza::kinobs
