#pragma once
// A recorded RTCM 3 stream cut into its epochs, to be sent again at the pace it was recorded:
// an epoch begins at each GPS observation message (1001 to 1004, MSM 1071 to 1077) with a new
// time of week and holds every frame up to the next one; its time is that of week, counted from
// the first epoch (across the end of the week).

#include <cstdint>
#include <span>
#include <vector>

namespace rtcmfeed {

struct FeedEpoch {
    uint32_t at_ms = 0;                // from the first epoch
    std::vector<uint8_t> bytes;        // its frames, whole and as recorded
    std::vector<uint16_t> frame_sizes; // each frame's length: header, message and CRC
};

struct Recording {
    std::vector<FeedEpoch> epochs;
    // One pass: the last epoch's time and one epoch interval (the first one), so that a loop
    // goes on at the recording's own rate.
    uint32_t period_ms = 0;
};

// Whole frames with a good CRC-24Q, in their order; bytes between frames and a cut-off last
// frame are left out. No epochs when the stream holds no GPS observation message.
Recording CutRecording(std::span<const uint8_t> stream);

} // namespace rtcmfeed
