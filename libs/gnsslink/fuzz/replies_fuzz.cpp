// libFuzzer harness for the receiver's replies: STX frames (one answer, or a stream) and DLE
// frames read from bytes arriving in pieces, with every reader of an answer run on each whole
// frame. The first byte chooses the reader, the second the frame type (or DLE id and sub-id).

#include "libs/gnsslink/engine/collector_receiver.h"
#include "libs/gnsslink/engine/position_frame.h"
#include "libs/gnsslink/fuzz/fuzz_link.h"
#include "libs/gnsslink/protocol/receiver_protocol.h"
#include "libs/gnsslink/replies/receiver_texts.h"
#include "libs/gnsslink/replies/satellite_data.h"

#include <string>
#include <vector>

namespace {

using namespace olza::gnss;

struct Replies : ReceiverProtocol {
    using ReceiverProtocol::ReceiverProtocol;
    SatelliteMap map;
    std::u16string modem;
    void OnPacket(int) override { read_all(); }
    void OnDlePacket(int) override { read_all(); }
    void read_all() {
        std::span<const uint8_t> f = frame();
        if (f.size() > 264)
            __builtin_trap(); // longer than the frame buffer
        ReadIdentityAnswer(f);
        ReadSatelliteAnswer(f, map);
        std::vector<TrackedSatellite> tracked;
        std::vector<SatelliteRecord> list;
        ReadSatelliteUsage(f, map, f.size() > 4 ? f[4] : 0, tracked, list);
        ReadPositionFrame(f, 18);
        ReadRtkStatus(f);
        AppendModemText(f, modem);
        if (modem.size() > kMaxModemAnswer)
            __builtin_trap();
        ReceiverOptions options;
        ReadOptionsAnswer(f, options);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3)
        return 0;
    gnsslink_fuzz::Port port;
    gnsslink_fuzz::Host host;
    Replies replies(port, host);
    const uint8_t reader = data[0];
    const uint8_t type = data[1];
    const size_t piece = data[2] % 32 + 1;
    for (size_t at = 3; at < size; at += piece) {
        port.arrive(std::span(data + at, std::min(piece, size - at)));
        for (int run = 0; run < 4 && !port.incoming.empty(); ++run) {
            switch (reader % 4) {
            case 0:
                replies.ReadStx(14, type);
                break;
            case 1:
                replies.ReadStxStream(224, type, 30);
                break;
            case 2:
                replies.ReadDle(29, type, reader >> 4);
                break;
            default:
                replies.ReadTextReply(163, 30);
                break;
            }
        }
    }
    return 0;
}
