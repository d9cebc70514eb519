// The work record as the profile service sees it, and the accuracy check read back from it.

#include "programs/profobs/service_feed.h"

#include "programs/profobs/settings.h"
#include "programs/profobs/work_record.h"

#include "outside/profserv/profserv.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace olza::profobs {

using records::ProfHasValue;
using records::ProfObsRecord;

// Has to come before runs are fed; ProfComputeAccuracy ends the session with Jdn_ClsLib.
void ProfOpenService(const ProfObsContext& c) {
    const records::ProfHeaderRecord& h = c.header;
    Jdn_OpnLib(h.method, ProfText(h.startName).c_str(), h.startHeight, ProfText(h.arrivalName).c_str(),
               h.arrivalHeight);
}

void ProfAddToService(const ProfObsRecord& record) {
    if (record.kind != records::kProfKindTp && record.kind != records::kProfKindObs)
        return;
    JdnSokDat entry;
    ProfToServiceRecord(record, entry.bytes);
    Jdn_AddSokDat(entry);
}

void ProfFeedRun(ProfObsContext& c, int run) {
    Jdn_OpnSokDat(run);
    // Set before the TP count is taken, so that Run() gives this run's TPs.
    c.run = run;
    const int tps = static_cast<int>(c.Run().tps.size());
    for (int t = 0; t < tps; ++t) {
        ProfSetTpIndex(c, t);
        // Replaces c.records with those of the TP just made current, so the index must be set
        // first and the count read afterwards.
        ProfLoadTpRecords(c);
        const int count = static_cast<int>(c.records.size());
        for (int p = 0; p < count; ++p) {
            ProfObsRecord r;
            // A record that cannot be read is left out and the walk goes on with the next.
            if (ProfGetRecord(c, p, &r) == 0)
                ProfAddToService(r);
        }
    }
    Jdn_ClsSokDat();
}

namespace {

std::u16string Metres(double v) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.3lf", v);
    return std::u16string(buffer, buffer + std::strlen(buffer));
}

} // namespace

ProfAccuracyRow ProfAccuracyFields(int count, const void* summary152, int limitLoop, int limitKnown) {
    ProfAccuracyRow row;
    if (count < 1)
        return row;
    JdnSyuboInf s;
    std::memcpy(&s, summary152, sizeof s);
    if (ProfHasValue(s.knownArrival))
        row[0] = Metres(s.knownArrival);
    // Needs no known arrival: the observed elevation is the start elevation plus the observed
    // difference. The misclosure below needs both values.
    if (ProfHasValue(s.observedDiff))
        row[1] = Metres(s.startElevation + s.observedDiff);
    if (ProfHasValue(s.observedDiff) && ProfHasValue(s.knownArrival))
        row[2] = Metres(s.misclosure);
    if (s.distanceM > 0.0001) {
        // Equal start and end names make the run a loop, which picks the limit.
        const bool loop = ProfText(s.startName) == ProfText(s.endName);
        const int limit = loop ? limitLoop : limitKnown;
        // The inner 0.001 turns metres into kilometres, the outer one millimetres into metres.
        // With 2250 m and a limit of 40: √2.25 = 1.5, 40 × 1.5 = 60 mm, shown as 0.060.
        row[3] = Metres(limit * std::sqrt(s.distanceM * 0.001) * 0.001);
    }
    return row;
}

ProfAccuracy ProfComputeAccuracy(ProfObsContext& c, int limitLoop, int limitKnown) {
    // The limits are stored before anything is computed, so they are kept even when both rows come
    // out empty.
    ProfWriteLimits(limitLoop, limitKnown);
    ProfOpenService(c);
    ProfFeedRun(c, kOutbound);
    ProfFeedRun(c, kReturn);
    // Computed once, after both runs are fed; the summaries must be fetched before Jdn_InitSyubo
    // and Jdn_ClsLib end the session. The context is left on the return run.
    Jdn_CalcSyubo(0, 0);
    ProfAccuracy a;
    for (int run : {kOutbound, kReturn}) {
        int count = 0;
        JdnSyuboInf s{};
        Jdn_GetSyuboCnt(run, &count);
        if (count >= 1)
            Jdn_GetSyuboInf(run, &s);
        (run == kOutbound ? a.outbound : a.back) = ProfAccuracyFields(count, &s, limitLoop, limitKnown);
    }
    Jdn_InitSyubo();
    Jdn_ClsLib();
    return a;
}

} // namespace olza::profobs
