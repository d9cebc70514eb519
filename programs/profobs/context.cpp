/*
 * Keeps the single shared state, built on the first call of Context, and the rules for moving its
 * TP index and resetting it.
 */
#include "programs/profobs/context.h"

#include "platform/kernel/time.h"

#include <algorithm>

namespace olza::profobs {

ProfObsContext& Context() {
    static ProfObsContext context;
    return context;
}

int ProfTpIndex(const ProfObsContext& c) {
    return c.Run().tpIndex;
}

void ProfSetTpIndex(ProfObsContext& c, int index) {
    // The index is clamped, not refused: -1 becomes 0, and advancing from the last TP stays there.
    c.Run().tpIndex = std::clamp(index, 0, records::kProfMaxTps - 1);
}

void ProfAdvanceTp(ProfObsContext& c) {
    ProfSetTpIndex(c, c.Run().tpIndex + 1);
}

// The window, title, work number, profile name, pitches, target height and callbacks are left as
// they are.
void ProfResetContext(ProfObsContext& c) {
    c.run = kOutbound;
    c.method = records::kProfTotalStation;
    c.pileMode = 0;
    c.lastType = records::kProfStation;
    c.stationInput = 1;
    for (ProfRunLists& r : c.runs)
        r = ProfRunLists{};
    c.records.clear();
    c.results.clear();
    c.defs.clear();
    c.returnList.clear();
    c.collected.clear();
    c.outboundBmDistance = c.outboundArrivalDistance = records::kProfNoValue;
    c.root = c.resultNode = c.defNode = JDbNodeLoc{};
    c.header = records::ProfHeaderRecord{};
    SYSTEMTIME t{};
    GetLocalTime(&t);
    // Weekday and milliseconds are left out, so the order is year, month, day, hour, minute,
    // second.
    const WORD parts[6] = {t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond};
    std::copy(std::begin(parts), std::end(parts), c.header.created);
}

} // namespace olza::profobs
