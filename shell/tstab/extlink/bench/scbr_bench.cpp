/*
 * Times two channel ends in one process, where the host decrypts what the local end produces. One
 * benchmark negotiates once and then times messages; the other times the negotiation itself,
 * repeated on the same pair.
 */
#include "shell/tstab/extlink/scbr_channel.h"

#include "bench/support/proj_conversion.h"

#include <benchmark/benchmark.h>

namespace {

constexpr std::string_view kScramble = "00000000000000012345061314";

void BM_ReportRoundTrip(benchmark::State& state) {
    hm::ScbrChannel local(0);
    hm::ScbrChannel host(1);
    // Keying happens before the loop, so its cost stays out of the message timing.
    if (host.Decrypt(local.Negotiate(kScramble)).empty()) {
        state.SkipWithError("the channel did not key");
        return;
    }
    for (auto _ : state) {
        const std::string text = host.Decrypt(local.Encrypt("@_SRM12345670900000"));
        benchmark::DoNotOptimize(text.data());
    }
    olza::bench::proj_ratio(state);
}
BENCHMARK(BM_ReportRoundTrip);

void BM_Negotiation(benchmark::State& state) {
    hm::ScbrChannel local(0);
    hm::ScbrChannel host(1);
    for (auto _ : state) {
        const std::string text = host.Decrypt(local.Negotiate(kScramble));
        benchmark::DoNotOptimize(text.data());
    }
    olza::bench::proj_ratio(state);
    // Checked after the loop so that the test is not timed.
    if (!host.IsKeyed())
        state.SkipWithError("the channel did not key");
}
BENCHMARK(BM_Negotiation)->Unit(benchmark::kMicrosecond);

} // namespace
