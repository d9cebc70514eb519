// libFuzzer harness for the correction relay: a caster's stream (CMR and CMR+ frames, RTCM 2
// messages, RTCM 3 frames or anything else) arriving in pieces some time apart, cut into frames and
// batched into the receiver's writes. No write may be larger than the receiver takes, and with
// pieces further apart than a frame may take, no RTCM 3 frame relayed may have come in two.

#include "protocols/rtcmrelay/correction_relay.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace {

using namespace olza::gnss;

struct Sink : RelaySink {
    size_t longest_in_time = 1024;
    int send_raw(std::span<const uint8_t> bytes) override {
        if (bytes.empty() || bytes.size() > 1024)
            __builtin_trap();
        return 0;
    }
    int send_rtcm3(std::span<const uint8_t> frame) override {
        if (frame.empty() || frame.size() > static_cast<size_t>(kMaxRelayedRtcm3) ||
            frame.size() > longest_in_time)
            __builtin_trap();
        return 0;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2)
        return 0;
    static CorrectionRelay relay; // as the link keeps it: state carries from one input to the next
    static uint64_t now_ms = 0;   // and so does the time, which never goes back
    relay.cutter().set_kind((data[0] & 1) != 0 ? StreamKind::rtcm : StreamKind::stx_framed);
    if (data[0] & 2)
        relay.cutter().reset();
    // From none to 6.3 s between pieces.
    const uint64_t apart_ms = static_cast<uint64_t>(data[0] >> 2) * 100;
    Sink sink;
    const size_t piece = data[1] % 128 + 1;
    if (apart_ms > kMostFrameSpanMs)
        sink.longest_in_time = piece;
    for (size_t at = 2; at < size; at += piece) {
        now_ms += apart_ms;
        relay.relay(std::span(data + at, std::min(piece, size - at)), now_ms, sink);
    }
    relay.cutter().take_oversize_count();
    relay.cutter().take_stale_count();
    return 0;
}
