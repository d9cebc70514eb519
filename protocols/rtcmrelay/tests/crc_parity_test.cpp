#include "platform/testkit/hex_bytes.h"
#include "protocols/rtcmrelay/crc24q.h"
#include "protocols/rtcmrelay/rtcm2_decoder.h"
#include "protocols/rtcmrelay/testing/rtcm_words.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace olza::gnss {
namespace {

// The relay's CRC and the tests' own (which builds their frames) against the known values.
TEST(Crc24q, KnownValues) {
    std::string_view check = "123456789";
    // An empty RTCM 3 frame (type field only, length 0): D3 00 00 then its CRC 47 EA 4B.
    std::vector<uint8_t> empty = testkit::hex("D3 00 00");
    for (auto crc : {&Rtcm3Crc, &test::crc24q_by_bits}) {
        EXPECT_EQ(crc(reinterpret_cast<const uint8_t*>(check.data()), check.size()), 0xCDE703u);
        EXPECT_EQ(crc(nullptr, 0), 0u);
        EXPECT_EQ(crc(empty.data(), empty.size()), 0x47EA4Bu);
    }
}

TEST(Crc24q, EveryLengthAndOffsetAsTheDivisionBitByBit) {
    // Lengths across several 8-byte blocks and every tail, from unaligned starts.
    std::vector<uint8_t> bytes(80);
    uint32_t seed = 12345;
    for (uint8_t& b : bytes) {
        seed = seed * 1103515245u + 12345u;
        b = static_cast<uint8_t>(seed >> 16);
    }
    for (size_t start : {0, 1, 3})
        for (size_t count = 0; count + start <= bytes.size(); ++count)
            EXPECT_EQ(Rtcm3Crc(bytes.data() + start, count),
                      test::crc24q_by_bits(bytes.data() + start, count))
                << start << " " << count;
}

TEST(Rtcm2Parity, MasksPerBit) {
    // Each data or carried-over bit alone gives its own mask.
    struct Case {
        int bit;
        uint32_t mask;
    } cases[] = {{31, 0x29}, {30, 0x16}, {29, 0x2A}, {28, 0x34}, {6, 0x13}, {7, 0x25}};
    for (const Case& c : cases)
        EXPECT_EQ(Rtcm2Parity(1u << c.bit), c.mask) << c.bit;
    EXPECT_EQ(Rtcm2Parity((1u << 31) | (1u << 30)), 0x29u ^ 0x16u);
}

TEST(Rtcm2Decoder, FindsMessageAndFields) {
    test::Rtcm2Writer w;
    w.message(18, 513, 4000, 5, {0x123456, 0xABCDEF});
    Rtcm2Decoder d;
    Rtcm2Reset(d, -1);
    std::vector<int> results;
    for (uint8_t b : w.bytes)
        if (int r = Rtcm2Decode(1, b, d))
            results.push_back(r);
    EXPECT_EQ(results, (std::vector<int>{kRtcm2Header1, kRtcm2Header2, kRtcm2OtherStation}));
    EXPECT_EQ(d.message_type, 18);
    EXPECT_EQ(d.station, 513);
    EXPECT_EQ(d.z_count, 4000);
    EXPECT_EQ(d.sequence, 5);
    EXPECT_EQ(d.word_count, 2);
    EXPECT_EQ(d.data[0], 0x123456u << 6);
    EXPECT_EQ(d.data[1], 0xABCDEFu << 6);
    EXPECT_EQ(d.previous_station, 513);
}

TEST(Rtcm2Decoder, HeaderWithFlippedD29IsAccepted) {
    test::Rtcm2Writer w;
    w.word((0x66u << 16) | (3u << 10) | 77u, 1); // parity made for D29* = 1; the stream carries 0
    w.word(0);                                   // N = 0
    Rtcm2Decoder d;
    Rtcm2Reset(d, 77);
    int last = 0;
    bool header = false;
    for (uint8_t b : w.bytes) {
        last = Rtcm2Decode(1, b, d);
        header = header || last == kRtcm2Header1;
    }
    EXPECT_TRUE(header);
    EXPECT_EQ(last, kRtcm2Message); // the filter's station
    EXPECT_EQ(d.message_type, 3);
}

TEST(Rtcm2Decoder, InvertedHeaderIsFoundAndCorruptOneRefused) {
    test::Rtcm2Writer w;
    w.d30 = 1; // sent inverted after a word that ended with D30 = 1
    w.word((0x66u << 16) | (3u << 10) | 77u);
    Rtcm2Decoder d;
    Rtcm2Reset(d, -1);
    int found = 0;
    for (uint8_t b : w.bytes)
        found += Rtcm2Decode(1, b, d) == kRtcm2Header1;
    EXPECT_EQ(found, 1);
    EXPECT_EQ(d.station, 77);

    w.bytes[2] ^= 0x04; // one data bit wrong
    Rtcm2Reset(d, -1);
    d.word = 0;
    Rtcm2Reset(d, -1);
    for (uint8_t b : w.bytes)
        EXPECT_NE(Rtcm2Decode(1, b, d), kRtcm2Header1);
}

TEST(Rtcm2Decoder, ForeignBytesInsideMessageAreIgnored) {
    test::Rtcm2Writer w;
    w.message(1, 5, 100, 1, {1, 2, 3});
    std::vector<uint8_t> stream;
    for (size_t i = 0; i < w.bytes.size(); ++i) {
        stream.push_back(w.bytes[i]);
        if (i == 12)
            stream.push_back(0xC5); // top bits 11
    }
    Rtcm2Decoder d;
    Rtcm2Reset(d, -1);
    int last = 0;
    for (uint8_t b : stream)
        last = Rtcm2Decode(1, b, d);
    EXPECT_EQ(last, kRtcm2OtherStation);
    EXPECT_EQ(d.data[2], 3u << 6);
}

} // namespace
} // namespace olza::gnss
