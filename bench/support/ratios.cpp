/*
 * Each function builds its reference for this one call and hands it to report_ratio(), which
 * warms, times and records it.
 */
#include "bench/support/ratios.h"

#include "bench/support/memcpy_reference.h"
#include "bench/support/page_cache_read.h"
#include "bench/support/thread_round_trip.h"

namespace olza::bench {

void memcpy_ratio(benchmark::State& state, Clock clock) {
    MemcpyReference reference;
    report_ratio(state, reference, clock);
}

void read_ratio(benchmark::State& state, const std::filesystem::path& files, Clock clock) {
    PageCacheRead reference(files);
    report_ratio(state, reference, clock);
}

void pingpong_ratio(benchmark::State& state, Clock clock, double trips) {
    ThreadRoundTrip reference;
    // A run holds 100 trips, so 2 trips an iteration are 0.02 of a run.
    report_ratio(state, reference, clock, trips / ThreadRoundTrip::kTripsPerRun);
}

} // namespace olza::bench
