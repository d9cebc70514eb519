// libFuzzer harness for the data-collector receiver in any step order: a run of pieces, each a
// step number, a count and that many bytes that arrive before the step runs. The first byte
// chooses the job (rover, base, link only; RTK or DGPS; virtual point; phone mode).

#include "libs/gnsslink/engine/collector_receiver.h"
#include "libs/gnsslink/fuzz/fuzz_link.h"
#include "libs/gnsslink/tests/fake_events.h"

#include <cstddef>
#include <cstdint>

using namespace olza::gnss;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    gnsslink_fuzz::prepare_device();
    gnsslink_fuzz::Port port;
    gnsslink_fuzz::Host host;
    olza::gnss::test::RecordingFixEvents events;
    CollectorSettings settings;
    settings.requested_mode = data[0] % 3;
    settings.positioning_kind = (data[0] >> 2) % 3;
    settings.vrs_point_kind = (data[0] >> 4) % 3;
    settings.phone_mode = (data[0] >> 6) % 4;
    settings.modem_init = "AT";
    settings.modem_dial = "ATD1";
    settings.modem_hangup = "ATH";
    settings.modem_answer = "OK";
    CollectorReceiver receiver(port, host, port, events, settings);
    for (size_t at = 1; at + 2 <= size;) {
        const int step = data[at];
        const size_t count = std::min<size_t>(data[at + 1], size - at - 2);
        port.arrive(std::span(data + at + 2, count));
        at += 2 + count;
        receiver.DispatchStep(step);
        GpsPosRec rec{};
        receiver.GetPosRec(rec);
        double a = 0, b = 0, c = 0;
        receiver.GetBasePosition(a, b, c);
    }
    return 0;
}
