/*
 * Checks CutRecording on hand-made streams, where each kind of frame and damage has a known place,
 * and on a shared recording, where the totals are known. The hand-made frames come from the
 * helpers in rtcm_frames.h, so the expected bytes are simply those frames joined again.
 */
#include "sim/rtcmfeed/recording_epochs.h"

#include "platform/testkit/shared_data.h"
#include "sim/rtcmfeed/tests/rtcm_frames.h"

#include <gtest/gtest.h>

namespace rtcmfeed::test {
namespace {

TEST(RecordingEpochs, EachGpsObservationTimeBeginsAnEpochAcrossTheEndOfTheWeek) {
    const auto station = Other(1005, 13);
    const auto gps1 = GpsObservation(604799000);
    const auto glonass = Other(1087);
    const auto legacy = GpsObservation(604799000, 1004, 8); // the same epoch in another message
    const auto gps2 = GpsObservation(0);                    // the week turned over
    const auto ephemeris = Other(1019, 57);
    const auto gps3 = GpsObservation(1000);
    auto bad = GpsObservation(2000);
    // Byte 10 lies behind the time field, so the frame still reads as time 2000 and would begin a
    // fourth epoch if the CRC were not checked.
    bad[10] ^= 0x01; // its CRC fails: not a frame
    std::vector<uint8_t> stream;
    for (const auto* f : {&station, &gps1, &glonass, &legacy, &gps2})
        Append(stream, *f);
    // This 0xD3 takes its length from 0x7F and the next frame's 0xD3: 979 bytes, more than the
    // stream has left. The search must go on one byte later to find the ephemeris.
    Append(stream, {0x00, 0xD3, 0x7F}); // noise between frames
    Append(stream, ephemeris);
    Append(stream, gps3);
    Append(stream, bad);
    const auto cut = GpsObservation(3000);
    Append(stream, std::vector<uint8_t>(cut.begin(), cut.end() - 4)); // the recording ends in it

    const Recording r = CutRecording(stream);
    ASSERT_EQ(r.epochs.size(), 3u);
    EXPECT_EQ(r.epochs[0].at_ms, 0u);
    EXPECT_EQ(r.epochs[1].at_ms, 1000u);
    EXPECT_EQ(r.epochs[2].at_ms, 2000u);
    EXPECT_EQ(r.period_ms, 3000u);

    std::vector<uint8_t> first;
    for (const auto* f : {&station, &gps1, &glonass, &legacy})
        Append(first, *f);
    EXPECT_EQ(r.epochs[0].bytes, first);
    // Each size is the bit fields in whole bytes, the body and 6 for header and CRC: the station
    // frame is 3 + 13 + 6 = 22, the first GPS frame 7 + 20 + 6 = 33.
    EXPECT_EQ(r.epochs[0].frame_sizes, (std::vector<uint16_t>{22, 33, 19, 21}));
    std::vector<uint8_t> second = gps2;
    Append(second, ephemeris);
    EXPECT_EQ(r.epochs[1].bytes, second);
    EXPECT_EQ(r.epochs[2].bytes, gps3);
    EXPECT_EQ(r.epochs[2].frame_sizes, (std::vector<uint16_t>{33}));
}

TEST(RecordingEpochs, NoGpsObservationNoEpochs) {
    std::vector<uint8_t> stream = Other(1005, 13);
    Append(stream, Other(1087));
    const Recording r = CutRecording(stream);
    // The frames are good, but with no epoch to join they are dropped.
    EXPECT_TRUE(r.epochs.empty());
    EXPECT_EQ(r.period_ms, 0u);
}

TEST(RecordingEpochs, TheSharedRecordingIsFourMinutesOfOneSecondEpochs) {
    const auto data = olza::testkit::read_shared("gnss/GMSD7_20121014.rtcm3");
    if (!data)
        GTEST_SKIP() << "GMSD7 recording not found beside the checkout (../shared/data/gnss)";
    const Recording r = CutRecording(*data);
    ASSERT_EQ(r.epochs.size(), 257u);
    EXPECT_EQ(r.period_ms, 257000u); // its time of week turns over the week's end on the way
    size_t frames = 0, bytes = 0;
    for (size_t i = 0; i < r.epochs.size(); ++i) {
        // Exact times, so a missing or doubled epoch fails here.
        EXPECT_EQ(r.epochs[i].at_ms, 1000 * i);
        frames += r.epochs[i].frame_sizes.size();
        bytes += r.epochs[i].bytes.size();
    }
    EXPECT_EQ(frames, 1143u);
    EXPECT_EQ(bytes, 261842u); // all but the frame the file ends in
}

} // namespace
} // namespace rtcmfeed::test
