// Requests through the library's own transaction (command gate, reply wait serving sent
// messages, reply matching) to the simulated instrument in this process behind the link
// server stand-in: a round trip as the library's callers make it, and the figure for the link's
// round-trip goal (outside/linkhost's own benchmark times the server alone).

#include "libs/tslinkT/driver/controller_hooks.h"
#include "libs/tslinkT/driver/link_server.h"
#include "libs/tslinkT/driver/module_start.h"
#include "libs/tslinkT/driver/request_transaction.h"
#include "libs/tslinkT/driver/ts_link.h"

#include "protocols/tswire/link_status.h"

#include "outside/linkhost/linkhost.h"
#include "outside/linkhost/local_instrument.h"

#include "platform/kernel/thread.h"

#include "bench/support/ratios.h"

#include <benchmark/benchmark.h>

#include <ctime>

namespace {

// CPU time of every thread of the process (the requester, the server's callback thread).
double process_cpu_ns() {
    return static_cast<double>(std::clock()) * (1e9 / CLOCKS_PER_SEC);
}

void LibraryRoundTrip(benchmark::State& state) {
    linkhost::register_class();
    linkhost::set_local_instrument(std::make_shared<tssim::Instrument>(tssim::DefaultWorld()));
    TsModuleStart();
    ImSetLinkLayers(kLinkLocal, kLinkNone, kLinkNone);
    LinkCreateServer();
    LinkLookForInstrument();
    if (!LinkConnection().connected || LinkHandshake() != kImSuccess) {
        state.SkipWithError("not connected");
    } else {
        const uint64_t replies_before = ImRepliesReceived(GetCurrentThreadId());
        const double cpu_before = process_cpu_ns();
        uint8_t compensator = 0;
        for (auto _ : state) {
            if (LinkGetCompensator(&compensator) != kImSuccess) {
                state.SkipWithError("request failed");
                break;
            }
        }
        const double cpu = process_cpu_ns() - cpu_before;
        // Every trip must have been answered by the instrument (the built-in world has its
        // compensator on), each reply matched to its request.
        if (compensator != 1 || ImRepliesReceived(GetCurrentThreadId()) - replies_before !=
                                    static_cast<uint64_t>(state.iterations()))
            state.SkipWithError("replies not matched to every request");
        state.SetItemsProcessed(state.iterations());
        state.counters["process_cpu_ns_per_trip"] =
            cpu / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
        olza::bench::pingpong_ratio(state, olza::bench::Clock::wall);
    }
    LinkReleaseServer();
    TsModuleStop();
    ImSetLinkLayers(kLinkLocal, kLinkTcpIp, kLinkRadio);
    linkhost::set_local_instrument(nullptr);
    linkhost::unregister_class();
}
// Round trips swing with the machine's load (thread wakes): the goal is on the median of many
// short runs, and their spread is reported with it.
BENCHMARK(LibraryRoundTrip)->UseRealTime()->MinTime(0.2)->Repetitions(15)->ReportAggregatesOnly(true);

} // namespace
