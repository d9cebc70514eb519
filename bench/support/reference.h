#pragma once
// A benchmark's figure as a ratio to a reference timed in the same program run: work whose time
// only the machine decides (a memcpy, a read from the page cache, a process start, a commit to
// SQLite). A goal stated as such a ratio holds or fails alike on a quiet machine and a busy or
// slower one, where a figure in microseconds says as much about the machine as about the code.
//
// Two counters per reference: "x_<name>", the benchmark's time an iteration over the reference's
// (what the goal is checked against), and "<name>_s", the reference's own seconds a run.

#include <benchmark/benchmark.h>

#include <string>

namespace olza::bench {

// The time a benchmark's figure is in, which its reference must be timed in too: the thread's
// CPU (Google Benchmark's default), the process's (MeasureProcessCPUTime) or the wall
// (UseRealTime, UseManualTime).
enum class Clock { thread_cpu, process_cpu, wall };

// Seconds on `clock` from an arbitrary start.
double now(Clock clock);

// Seconds that `work` took on `clock`.
template <typename Work>
double time_of(Clock clock, Work&& work) {
    const double start = now(clock);
    work();
    return now(clock) - start;
}

// Work of a fixed size, run again and again.
class Reference {
public:
    virtual ~Reference() = default;
    // The counters' stem: "memcpy", "read", "spawn", "sqlite"...
    virtual const char* name() const = 0;
    // Why it cannot run here; empty when it can.
    virtual std::string missing() const { return {}; }
    // One run: its seconds on `clock`, or a negative number when it failed.
    virtual double run(Clock clock) = 0;
    // Runs enough for a steady median: at least this many, and as many as fit in 20 ms.
    virtual int min_runs() const { return 3; }
};

// Sets "x_<name>" and "<name>_s" from the reference's seconds for one iteration's worth.
// Google Benchmark divides by the benchmark's own time (CPU, or wall where it is asked for),
// so the ratio is taken in the benchmark's own clock.
void set_ratio(benchmark::State& state, const char* name, double reference_s);

// After a benchmark's loop: one run to warm it, then the median of a few runs of `reference`,
// `runs_per_iteration` of which make one iteration's work. A reference that cannot run fails the
// benchmark (its goal is the ratio); one that was skipped already is left alone.
void report_ratio(benchmark::State& state, Reference& reference, Clock clock = Clock::thread_cpu,
                  double runs_per_iteration = 1.0);

// A reference run between the benchmark's iterations with its timing paused, so that both
// meet the same moments of a machine whose speed drifts: for iterations of a millisecond or
// more, beside which pausing the timer costs nothing.
class Interleaved {
public:
    Interleaved(benchmark::State& state, Clock clock) : m_state(state), m_clock(clock) {}

    // Inside the loop: times `reference` (which returns false when it failed) with the
    // benchmark's timer paused.
    template <typename Work>
    bool run(Work&& reference) {
        m_state.PauseTiming();
        bool ok = true;
        m_seconds += time_of(m_clock, [&] { ok = reference(); });
        m_state.ResumeTiming();
        return ok;
    }
    // After the loop: the ratio to the reference's total over as many iterations.
    void report(const char* name);

private:
    benchmark::State& m_state;
    Clock m_clock;
    double m_seconds = 0;
};

} // namespace olza::bench
