// Goal (release): the field book and the results of 2 runs × 100 TPs × 200 observations within
// 50 ms.

#include "outside/profserv/profserv.h"

#include "bench/support/proj_conversion.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

namespace {

// Builds an entry by byte offset: type at 1, name from 2, distance at 32 and staff reading at 40.
// The name is cut to 14 UTF-16 units, 28 bytes, so it ends before byte 30 and cannot reach the
// distance.
JdnSokDat Entry(uint8_t type, const std::u16string& name, double dist, double staff) {
    JdnSokDat e;
    Jdn_NulSokDat(0, &e);
    e.bytes[1] = type;
    std::memcpy(e.bytes + 2, name.data(), std::min<size_t>(name.size(), 14) * 2);
    std::memcpy(e.bytes + 32, &dist, sizeof dist);
    std::memcpy(e.bytes + 40, &staff, sizeof staff);
    return e;
}

std::u16string Name(int n) {
    std::u16string s = u"No.";
    for (char c : std::to_string(n))
        s.push_back(static_cast<char16_t>(c));
    return s;
}

// Each TP: a backsight on the last point of the TP before, 200 stations 1 m apart.
void FeedRun(int run) {
    Jdn_OpnSokDat(run);
    // Runs on across the TPs: tp 0 ends at No.200 with 200 m, and the backsight of tp 1 repeats
    // exactly that name and distance. Steps of 1.0 stay exact in a double, so the two match.
    double added = 0.0;
    for (int tp = 0; tp < 100; ++tp) {
        if (tp == 0)
            Jdn_AddSokDat(Entry(1, u"BM1", 10.0, 1.5));
        else
            Jdn_AddSokDat(Entry(2, Name(static_cast<int>(added)), added, 1.4));
        for (int i = 0; i < 200; ++i) {
            added += 1.0;
            Jdn_AddSokDat(Entry(11, Name(static_cast<int>(added)), added, 1.0 + 0.001 * i));
        }
    }
    // Closes the run on the arrival BM, making 100 * 201 + 1 = 20101 entries.
    Jdn_AddSokDat(Entry(15, u"BM2", 10.0, 1.2));
    Jdn_ClsSokDat();
}

void BM_FieldBookAndResults(benchmark::State& state) {
    Jdn_OpnLib(0, u"BM1", 10.0, u"BM2", 12.0);
    // Both runs are fed before the timing starts, so the loop measures only the calculation on
    // stored entries.
    FeedRun(1);
    FeedRun(0);
    for (auto _ : state) {
        Jdn_CalcSyubo(1, 1);
        Jdn_CalcSeika();
        // Reading the count back gives the loop a result that DoNotOptimize can keep alive.
        int n = 0, unused = 0;
        Jdn_GetSeikaCnt(&n, &unused);
        benchmark::DoNotOptimize(n);
    }
    olza::bench::proj_ratio(state);
    Jdn_ClsLib();
}
BENCHMARK(BM_FieldBookAndResults)->Unit(benchmark::kMillisecond);

} // namespace
