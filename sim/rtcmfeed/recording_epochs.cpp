/*
 * Walks a byte stream for RTCM 3 frames, keeps those whose CRC holds and groups them into epochs
 * by the time of week in the GPS observation messages. Other frames join the epoch open at that
 * moment, or wait in a prefix that the first epoch takes over.
 */
#include "sim/rtcmfeed/recording_epochs.h"

#include "sim/gnss/collector_responder.h"

namespace rtcmfeed {

namespace {

constexpr uint32_t kWeekMs = 604800000;

// Reads count bits, most significant first, from bit offset at; the caller makes sure the message
// is long enough.
uint32_t bits(std::span<const uint8_t> message, size_t at, size_t count) {
    uint32_t value = 0;
    for (size_t i = at; i < at + count; ++i)
        value = (value << 1) | ((message[i / 8] >> (7 - i % 8)) & 1u);
    return value;
}

bool is_gps_observation(uint32_t type) {
    return (type >= 1001 && type <= 1004) || (type >= 1071 && type <= 1077);
}

} // namespace

Recording CutRecording(std::span<const uint8_t> stream) {
    Recording r;
    FeedEpoch prefix; // frames before the first epoch go with it
    bool have_epoch = false;
    uint32_t tow = 0;
    // Six bytes is the smallest frame: three of header, three of CRC. A failed candidate advances
    // one byte only, as a real frame may begin inside it.
    for (size_t at = 0; at + 6 <= stream.size();) {
        if (stream[at] != 0xD3) {
            ++at;
            continue;
        }
        const size_t length = ((stream[at + 1] & 0x03u) << 8) | stream[at + 2];
        if (at + length + 6 > stream.size()) {
            ++at; // noise, or the frame the recording ends in
            continue;
        }
        const auto frame = stream.subspan(at, length + 6);
        const uint32_t crc =
            (uint32_t{frame[length + 3]} << 16) | (uint32_t{frame[length + 4]} << 8) | frame[length + 5];
        if (gnsssim::Crc24q(frame.first(length + 3)) != crc) {
            ++at; // a 0xD3 that begins no frame
            continue;
        }
        const auto message = frame.subspan(3, length);
        // The type and time fields end at bit 54, so the length test keeps bits() inside the
        // message.
        if (length >= 8 && is_gps_observation(bits(message, 0, 12))) {
            const uint32_t time = bits(message, 24, 30);
            if (!have_epoch || time != tow) {
                FeedEpoch next;
                if (!have_epoch)
                    next = std::move(prefix);
                else
                    next.at_ms = r.epochs.back().at_ms + (time + kWeekMs - tow) % kWeekMs;
                r.epochs.push_back(std::move(next));
                have_epoch = true;
                tow = time;
            }
        }
        FeedEpoch& into = have_epoch ? r.epochs.back() : prefix;
        into.bytes.insert(into.bytes.end(), frame.begin(), frame.end());
        into.frame_sizes.push_back(static_cast<uint16_t>(frame.size()));
        at += frame.size();
    }
    if (!r.epochs.empty()) {
        // A single epoch has no interval to measure, so it repeats after 1000 ms.
        const uint32_t interval = r.epochs.size() > 1 ? r.epochs[1].at_ms - r.epochs[0].at_ms : 1000;
        r.period_ms = r.epochs.back().at_ms + interval;
    }
    return r;
}

} // namespace rtcmfeed
