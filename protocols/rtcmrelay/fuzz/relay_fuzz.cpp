// libFuzzer harness for the correction relay: a caster's stream (CMR and CMR+ frames, RTCM 2
// messages, RTCM 3 frames or anything else) arriving in pieces, cut into frames and batched into
// the receiver's writes. No write may be larger than the receiver takes.

#include "protocols/rtcmrelay/correction_relay.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace {

using namespace olza::gnss;

struct Sink : RelaySink {
    int send_raw(std::span<const uint8_t> bytes) override {
        if (bytes.empty() || bytes.size() > 1024)
            __builtin_trap();
        return 0;
    }
    int send_rtcm3(std::span<const uint8_t> frame) override {
        if (frame.empty() || frame.size() > static_cast<size_t>(kMaxRelayedRtcm3))
            __builtin_trap();
        return 0;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2)
        return 0;
    static CorrectionRelay relay; // as the link keeps it: state carries from one input to the next
    relay.cutter().set_kind((data[0] & 1) != 0 ? StreamKind::rtcm : StreamKind::stx_framed);
    if (data[0] & 2)
        relay.cutter().reset();
    Sink sink;
    const size_t piece = data[1] % 128 + 1;
    for (size_t at = 2; at < size; at += piece)
        relay.relay(std::span(data + at, std::min(piece, size - at)), sink);
    relay.cutter().take_oversize_count();
    return 0;
}
