#include "bench/support/ratio_reporter.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace olza::bench {
namespace {

// Passes each run on to the reporter the command line chose, with the ratios' rate flags
// dropped once Google Benchmark has applied them.
class RatioReporter : public benchmark::BenchmarkReporter {
public:
    explicit RatioReporter(benchmark::BenchmarkReporter* shown) : m_shown(shown) {}
    bool ReportContext(const Context& context) override { return m_shown->ReportContext(context); }
    void ReportRuns(const std::vector<Run>& runs) override {
        std::vector<Run> plain = runs;
        for (Run& run : plain)
            for (auto& [name, counter] : run.counters)
                if (name.starts_with("x_"))
                    counter.flags = benchmark::Counter::kDefaults;
        m_shown->ReportRuns(plain);
    }
    void Finalize() override { m_shown->Finalize(); }

private:
    std::unique_ptr<benchmark::BenchmarkReporter> m_shown;
};

} // namespace

int run_benchmarks(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter shown(benchmark::CreateDefaultDisplayReporter());
    benchmark::RunSpecifiedBenchmarks(&shown);
    benchmark::Shutdown();
    return 0;
}

} // namespace olza::bench
