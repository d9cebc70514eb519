// libFuzzer harness for the correction relay: a caster's stream (CMR and CMR+ frames, RTCM 2
// messages, RTCM 3 frames or anything else) arriving in pieces some time apart, cut into frames and
// batched into the receiver's writes. No write may be larger than the receiver takes, and with
// pieces further apart than a frame may take, no RTCM 3 frame relayed may have come in two. From a
// cutter that holds nothing, the RTCM 3 frames relayed are those the stream holds (below).

#include "protocols/rtcmrelay/correction_relay.h"
#include "protocols/rtcmrelay/crc24q.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace {

using namespace olza::gnss;
using Frames = std::vector<std::vector<uint8_t>>;

struct Sink : RelaySink {
    size_t longest_in_time = 1024;
    Frames rtcm3;
    int send_raw(std::span<const uint8_t> bytes) override {
        if (bytes.empty() || bytes.size() > 1024)
            __builtin_trap();
        return 0;
    }
    int send_rtcm3(std::span<const uint8_t> frame) override {
        if (frame.empty() || frame.size() > static_cast<size_t>(kMaxRelayedRtcm3) ||
            frame.size() > longest_in_time)
            __builtin_trap();
        rtcm3.emplace_back(frame.begin(), frame.end());
        return 0;
    }
};

struct Expected {
    Frames relayed;
    uint32_t oversize = 0;
    uint32_t stale = 0;
};

// Every good RTCM 3 frame of the stream (0xD3, a length whose frame fits the cutter's 1023 bytes,
// a good CRC; the CRC itself is checked against the division bit by bit in the tests), taken in
// the order of their last bytes: one is taken unless it starts inside one taken before, and of
// two ending with the same byte, the one that starts first. Of those taken, one too long for the
// receiver is counted, one whose bytes came more than kMostFrameSpanMs apart is stale, and the
// rest are relayed.
Expected rtcm3_frames_of(std::span<const uint8_t> stream, size_t piece, uint64_t apart_ms) {
    struct Good {
        size_t end, start;
    };
    std::vector<Good> good;
    for (size_t start = 0; start + 6 <= stream.size(); ++start) {
        if (stream[start] != 0xD3)
            continue;
        const size_t length = (stream[start + 1] & 3u) * 256u + stream[start + 2];
        const size_t end = start + length + 6;
        if (length + 6 > 1023 || end > stream.size())
            continue;
        const uint32_t sent =
            (uint32_t{stream[end - 3]} << 16) | (uint32_t{stream[end - 2]} << 8) | stream[end - 1];
        if (Rtcm3Crc(stream.data() + start, length + 3) == sent)
            good.push_back({end, start});
    }
    std::sort(good.begin(), good.end(), [](const Good& a, const Good& b) {
        return a.end != b.end ? a.end < b.end : a.start < b.start;
    });
    Expected expected;
    size_t taken_to = 0;
    for (const Good& g : good) {
        if (g.start < taken_to)
            continue;
        taken_to = g.end;
        if (g.end - g.start >= static_cast<size_t>(kMaxRelayedRtcm3))
            ++expected.oversize;
        else if (((g.end - 1) / piece - g.start / piece) * apart_ms > kMostFrameSpanMs)
            ++expected.stale;
        else
            expected.relayed.emplace_back(stream.begin() + static_cast<std::ptrdiff_t>(g.start),
                                          stream.begin() + static_cast<std::ptrdiff_t>(g.end));
    }
    return expected;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2)
        return 0;
    static CorrectionRelay relay; // as the link keeps it: state carries from one input to the next
    static uint64_t now_ms = 0;   // and so does the time, which never goes back
    const bool rtcm = (data[0] & 1) != 0;
    relay.cutter().set_kind(rtcm ? StreamKind::rtcm : StreamKind::stx_framed);
    const bool from_nothing = (data[0] & 2) != 0;
    if (from_nothing)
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
    const uint32_t oversize = relay.cutter().take_oversize_count();
    const uint32_t stale = relay.cutter().take_stale_count();
    if (rtcm && from_nothing) {
        // RTCM 2 messages can be stale too, never too long.
        const Expected expected = rtcm3_frames_of(std::span(data + 2, size - 2), piece, apart_ms);
        if (sink.rtcm3 != expected.relayed || oversize != expected.oversize || stale < expected.stale)
            __builtin_trap();
    }
    return 0;
}
