// The observation record filled from a position record written out byte by byte.

#include "programs/kinobs/observation_record.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

namespace olza::kinobs {
namespace {

// 148 bytes: each byte its own offset (so every copied run is recognisable), with the flag at
// 144 set to 1 and the two time stamps 09:30:15 and 09:30:20 (SYSTEMTIME: year, month, day of
// week, day, hour, minute, second, milliseconds).
std::array<uint8_t, 148> PositionBytes(uint8_t flag) {
    std::array<uint8_t, 148> b{};
    // The 148 offsets fit in one byte without wrapping, so up to offset 111 a value names its
    // source: a 56 in the output was taken from byte 56. The time stamps and the flag then
    // overwrite 112 to 147.
    for (size_t i = 0; i < b.size(); ++i)
        b[i] = static_cast<uint8_t>(i);
    // SYSTEMTIME fields are 16-bit little-endian: 0xE8, 0x07 is 0x07E8 = 2024, and the pairs after
    // it read 10, 2, 15, 9, 30, 15, 0.
    const uint8_t first[16] = {0xE8, 0x07, 10, 0, 2, 0, 15, 0, 9, 0, 30, 0, 15, 0, 0, 0};
    const uint8_t last[16] = {0xE8, 0x07, 10, 0, 2, 0, 15, 0, 9, 0, 30, 0, 20, 0, 0, 0};
    std::memcpy(b.data() + 112, first, 16);
    std::memcpy(b.data() + 128, last, 16);
    const uint8_t valid[4] = {flag, 0, 0, 0};
    std::memcpy(b.data() + 144, valid, 4);
    return b;
}

std::array<uint8_t, 208> Bytes(const records::RtkObsRec& r) {
    std::array<uint8_t, 208> out{};
    // Reading the record as raw bytes ties the checks to its stored layout: a field that moves
    // fails at its offset even if its value is right.
    std::memcpy(out.data(), &r, 208);
    return out;
}

std::vector<uint8_t> Slice(const std::array<uint8_t, 208>& b, size_t at, size_t n) {
    return {b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at + n)};
}

// The expected run for a block copied from input offset `from`: Counting(60, 24) stands for source
// bytes 60 to 83.
std::vector<uint8_t> Counting(size_t from, size_t n) {
    std::vector<uint8_t> v;
    for (size_t i = 0; i < n; ++i)
        v.push_back(static_cast<uint8_t>(from + i));
    return v;
}

TEST(ObservationRecord, FilledFromThePositionRecord) {
    const auto raw = PositionBytes(1);
    gnss::GpsPosRec pos;
    std::memcpy(&pos, raw.data(), sizeof pos);
    ObservationInputs in;
    in.runId = 3;
    in.receiverModel = u"SIMRX";
    in.antennaMm = 1565;
    in.typeIndex = 0;
    in.point = 1001;
    in.date = 20241015;
    in.saveEpochs = 5;
    in.saveEpochsOn = true;
    const auto b = Bytes(BuildObservation(pos, in));
    EXPECT_EQ(Slice(b, 0, 2), (std::vector<uint8_t>{0x03, 0x00}));
    EXPECT_EQ(Slice(b, 2, 12), (std::vector<uint8_t>{'S', 0, 'I', 0, 'M', 0, 'R', 0, 'X', 0, 0, 0}));
    // 1565 mm becomes metres in a little-endian double.
    EXPECT_EQ(Slice(b, 72, 8),
              (std::vector<uint8_t>{0x0A, 0xD7, 0xA3, 0x70, 0x3D, 0x0A, 0xF9, 0x3F})); // 1.565
    EXPECT_EQ(b[80], 255);
    EXPECT_EQ(Slice(b, 84, 4), (std::vector<uint8_t>{0xE9, 0x03, 0x00, 0x00}));
    EXPECT_EQ(Slice(b, 96, 24), Counting(0, 24)) << "latitude, longitude, height";
    EXPECT_EQ(b[129], 56);
    EXPECT_EQ(Slice(b, 132, 24), Counting(60, 24));
    EXPECT_EQ(Slice(b, 156, 4), Counting(24, 4));
    EXPECT_EQ(Slice(b, 160, 8), Counting(88, 8));
    EXPECT_EQ(Slice(b, 168, 8), Counting(104, 8));
    EXPECT_EQ(Slice(b, 176, 4), (std::vector<uint8_t>{5, 0, 0, 0})) << "epochs with the flag and 144 = 1";
    // The date as a little-endian int: 0x0134DA77 = 20241015.
    EXPECT_EQ(Slice(b, 180, 4), (std::vector<uint8_t>{0x77, 0xDA, 0x34, 0x01}));
    // The time of day is packed as decimal HHMMSS: 0x00016B57 = 93015.
    EXPECT_EQ(Slice(b, 188, 4), (std::vector<uint8_t>{0x57, 0x6B, 0x01, 0x00})) << "09:30:15";
    EXPECT_EQ(Slice(b, 192, 4), (std::vector<uint8_t>{0x5C, 0x6B, 0x01, 0x00})) << "09:30:20";
    EXPECT_EQ(b[200], 1);
    EXPECT_EQ(b[201], 57);
    EXPECT_EQ(b[202], 58);
}

TEST(ObservationRecord, EpochsAndKinds) {
    // The five epochs survive only with the switch on and a flag of exactly 1; a flag of 2 falls
    // back to 1 epoch like a 0, yet is still stored unchanged at byte 200.
    const struct {
        uint8_t flag;
        bool on;
        int epochs;
    } epochCases[] = {{1, true, 5}, {0, true, 1}, {1, false, 1}, {2, true, 1}};
    for (const auto& c : epochCases) {
        const auto raw = PositionBytes(c.flag);
        gnss::GpsPosRec pos;
        std::memcpy(&pos, raw.data(), sizeof pos);
        ObservationInputs in;
        in.saveEpochs = 5;
        in.saveEpochsOn = c.on;
        const records::RtkObsRec r = BuildObservation(pos, in);
        EXPECT_EQ(r.epochs, c.epochs) << int(c.flag) << " " << c.on;
        EXPECT_EQ(Bytes(r)[200], c.flag);
    }
    // Kinds do not follow the index: 2 gives kind 3, while 3 and up give kind 2 with a remeasure
    // count of index - 2, so 7 gives 5.
    const struct {
        int index, kind, remeasure;
    } kinds[] = {{0, 0, 0}, {1, 1, 0}, {2, 3, 0}, {3, 2, 1}, {4, 2, 2}, {7, 2, 5}};
    for (const auto& k : kinds) {
        const ObservationType t = TypeOfIndex(k.index);
        EXPECT_EQ(t.kind, k.kind) << k.index;
        EXPECT_EQ(t.remeasure, k.remeasure) << k.index;
    }
}

} // namespace
} // namespace olza::kinobs
