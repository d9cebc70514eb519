/*
 * Puts a reference's time beside a benchmark's as counters. report_ratio() times the reference
 * itself and takes the median, while Interleaved::report() takes the mean of what was gathered
 * during the loop. Both end in set_ratio(), which leaves the division to Google Benchmark.
 */
#include "bench/support/reference.h"

#include <time.h>

#include <algorithm>
#include <vector>

namespace olza::bench {

double now(Clock clock) {
    timespec t{};
    const clockid_t id = clock == Clock::thread_cpu    ? CLOCK_THREAD_CPUTIME_ID
                         : clock == Clock::process_cpu ? CLOCK_PROCESS_CPUTIME_ID
                                                       : CLOCK_MONOTONIC;
    clock_gettime(id, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// With a reference of 2 ms and 10 iterations in 50 ms, the rate is 0.002 × 10 / 0.05 = 0.4, which
// inverted gives 2.5.
void set_ratio(benchmark::State& state, const char* name, double reference_s) {
    // Written as a negation so that NaN is turned away along with zero and negative times.
    if (state.error_occurred() || state.iterations() == 0 || !(reference_s > 0))
        return;
    // value / time × iterations, inverted: the time an iteration over the reference's.
    state.counters[std::string("x_") + name] = benchmark::Counter(
        reference_s, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters[std::string(name) + "_s"] = reference_s;
}

void report_ratio(benchmark::State& state, Reference& reference, Clock clock, double runs_per_iteration) {
    if (state.error_occurred())
        return;
    if (const std::string why = reference.missing(); !why.empty()) {
        state.SkipWithError(("the reference cannot run: " + why).c_str());
        return;
    }
    constexpr double kBudget_s = 0.02;
    std::vector<double> runs;
    // The budget includes the warming run. With min_runs() at 3 a slow reference runs four times
    // and three count; min_runs() must be at least 1, or a warming run over 20 ms would leave no
    // median to take.
    const double start = now(Clock::wall);
    // The first run only warms the reference (its pages, the page cache).
    for (int i = -1; i < reference.min_runs() || now(Clock::wall) - start < kBudget_s; ++i) {
        const double seconds = reference.run(clock);
        if (seconds < 0) {
            state.SkipWithError((std::string("the reference ") + reference.name() + " failed").c_str());
            return;
        }
        if (i >= 0)
            runs.push_back(seconds);
    }
    // Only the middle element has to be in place: index 1 of 3 runs, and the upper middle, index
    // 2, of 4.
    std::nth_element(runs.begin(), runs.begin() + static_cast<long>(runs.size() / 2), runs.end());
    set_ratio(state, reference.name(), runs[runs.size() / 2] * runs_per_iteration);
}

void Interleaved::report(const char* name) {
    if (m_state.iterations() > 0)
        set_ratio(m_state, name, m_seconds / static_cast<double>(m_state.iterations()));
}

} // namespace olza::bench
