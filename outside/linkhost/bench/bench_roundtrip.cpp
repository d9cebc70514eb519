// Request and reply through the link server to the simulated instrument in this process: the
// server's share of every command the instrument library sends. The library's request
// transaction is stood in for by the test client, which watches for its reply and then sleeps
// as the library does; the whole trip through the library is tslinkT_request_bench.

#include "outside/linkhost/linkhost.h"
#include "outside/linkhost/local_instrument.h"
#include "outside/linkhost/tests/link_client.h"

#include "protocols/tswire/im_auth.h"

#include "platform/com/com_api.h"

#include "bench/support/ratios.h"

#include <benchmark/benchmark.h>

namespace {

void RoundTrip(benchmark::State& state) {
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    linkhost::register_class();
    linkhost::set_local_instrument(std::make_shared<tssim::Instrument>(tssim::DefaultWorld()));
    ILinkServer* server = nullptr;
    if (CoCreateInstance(CLSID_LinkServer, nullptr, 23, IID_ILinkServer, reinterpret_cast<void**>(&server)) !=
        S_OK) {
        state.SkipWithError("no link server");
        return;
    }
    {
        link_test::LinkClient client(server);
        const auto& raw = client.raw;
        raw.RegisterApplication(IID_ILinkAppCallback, client.app(), link_test::LinkClient::kSerial);
        raw.EnableLinkLayer(kLinkLocal);
        client.wait_event(kEventNodeFound);
        raw.OpenNode(kLinkLocal, "TS1234567");
        raw.SetActiveNetwork(kLinkLocal, "TS1234567");
        raw.RegisterFI(IID_ILinkMessageSink, client.sink(2), 2, link_test::LinkClient::kSerial);
        if (ImAuthenticate(client, kDefaultAuthKey) != kImSuccess) {
            state.SkipWithError("not authenticated");
        } else {
            bool compensator = false;
            for (auto _ : state) {
                if (ImGetOption159(client, &compensator) != kImSuccess) {
                    state.SkipWithError("request failed");
                    break;
                }
            }
            olza::bench::pingpong_ratio(state, olza::bench::Clock::wall);
            state.SetItemsProcessed(state.iterations());
        }
        raw.UnregisterFI(2, link_test::LinkClient::kSerial);
        raw.DisableLinkLayer(kLinkLocal);
        server->Release();
    }
    linkhost::set_local_instrument(nullptr);
    linkhost::unregister_class();
    CoUninitialize();
}
// Round trips are bimodal on a busy machine: the goal is on the median of many runs.
BENCHMARK(RoundTrip)->UseRealTime()->Repetitions(9)->ReportAggregatesOnly(true);

} // namespace
