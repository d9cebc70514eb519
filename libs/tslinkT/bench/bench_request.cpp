// Requests through the library's own transaction (command gate, reply wait serving sent
// messages, reply matching) to the simulated instrument in this process behind the link
// server stand-in.

#include "libs/tslinkT/driver/controller_hooks.h"
#include "libs/tslinkT/driver/link_server.h"
#include "libs/tslinkT/driver/module_start.h"
#include "libs/tslinkT/driver/ts_link.h"

#include "protocols/tswire/link_status.h"

#include "outside/linkhost/linkhost.h"
#include "outside/linkhost/local_instrument.h"

#include <benchmark/benchmark.h>

namespace {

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
        uint8_t compensator = 0;
        for (auto _ : state) {
            if (LinkGetCompensator(&compensator) != kImSuccess) {
                state.SkipWithError("request failed");
                break;
            }
        }
        state.SetItemsProcessed(state.iterations());
    }
    LinkReleaseServer();
    TsModuleStop();
    ImSetLinkLayers(kLinkLocal, kLinkTcpIp, kLinkRadio);
    linkhost::set_local_instrument(nullptr);
    linkhost::unregister_class();
}
BENCHMARK(LibraryRoundTrip)->UseRealTime();

} // namespace
