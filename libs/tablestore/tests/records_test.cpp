// The safety copies of program 310 as they reach the safety log: each record at the start of a
// zeroed 250-byte block, compared with bytes written out by hand.

#include "table_fixture.h"

#include <initializer_list>
#include <utility>

namespace olza::tablestore::testing {
namespace {

using Block = std::array<uint8_t, records::kTableRecoveryBlockSize>;

// A zeroed block with the given bytes at the given offsets.
Block Bytes(std::initializer_list<std::pair<size_t, std::vector<uint8_t>>> parts) {
    Block b{};
    for (const auto& [at, bytes] : parts)
        std::copy(bytes.begin(), bytes.end(), b.begin() + static_cast<std::ptrdiff_t>(at));
    return b;
}

using RecordsTest = TableTest;

TEST_F(RecordsTest, StationSetUpAndSightingBlocks) {
    JknPutKessen(1);
    JknPutHosya(1);
    ASSERT_EQ(SetUpStation(), 0);
    ASSERT_EQ(Sight(1, 90.0), 0);
    const auto log = SafetyLog();
    ASSERT_EQ(log.size(), 3u);
    // Kind 0: station 101 (1000, 1000, 50, height known), backsight 102 (1100, 1000, no height).
    EXPECT_EQ(log[0], Bytes({{0, {0x00, 0, 0, 0, 0x65, 0, 0, 0}},
                             {8, {0, 0, 0, 0, 0, 0x40, 0x8F, 0x40}},
                             {16, {0, 0, 0, 0, 0, 0x40, 0x8F, 0x40}},
                             {24, {0, 0, 0, 0, 0, 0, 0x49, 0x40}},
                             {32, {0x01, 0, 0, 0, 0x66, 0, 0, 0}},
                             {40, {0, 0, 0, 0, 0, 0x30, 0x91, 0x40}},
                             {48, {0, 0, 0, 0, 0, 0x40, 0x8F, 0x40}}}));
    // Kind 1 of the set-up: backsight 102, ih 1.5, distance 100, V 90, settings both on.
    EXPECT_EQ(log[1], Bytes({{0, {0x01, 0x00, 0, 0, 0x65, 0, 0, 0, 0x66, 0, 0, 0}},
                             {16, {0, 0, 0, 0, 0, 0, 0xF8, 0x3F}},
                             {32, {0x01}},
                             {48, {0, 0, 0, 0, 0, 0x80, 0x56, 0x40}},
                             {56, {0, 0, 0, 0, 0, 0, 0x59, 0x40}},
                             {64, {0x01, 0x01}}}));
    // Kind 1 sighting: point 1 from 101, ih = th = 1.5, H 90, V 90, SD 10.
    EXPECT_EQ(log[2], Bytes({{0, {0x01, 0x01, 0, 0, 0x65, 0, 0, 0, 0x01, 0, 0, 0}},
                             {16, {0, 0, 0, 0, 0, 0, 0xF8, 0x3F}},
                             {24, {0, 0, 0, 0, 0, 0, 0xF8, 0x3F}},
                             {32, {0x01}},
                             {40, {0, 0, 0, 0, 0, 0x80, 0x56, 0x40}},
                             {48, {0, 0, 0, 0, 0, 0x80, 0x56, 0x40}},
                             {56, {0, 0, 0, 0, 0, 0, 0x24, 0x40}},
                             {64, {0x01, 0x01}}}));
}

TEST_F(RecordsTest, SetUpWithAPointOffTheMapHasNoKindZero) {
    AddPoint(101, 1000, 1000);
    ASSERT_EQ(HeiDbPutTs(1, 0, 101, 102, 0, 1.5, 0, 1, 0, 0.0, 90.0, 100.0, -1), 0);
    const auto log = SafetyLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0][0], 1);
}

TEST_F(RecordsTest, GnssBlocksCarryTheChainCountBefore) {
    JknPutKessen(1);
    GnssObservation o{};
    o.solution = 1;
    o.pointNo = 7;
    o.latitude = 36.0;
    o.longitude = 139.5;
    o.height = 50.0;
    o.antennaHeight = 2.0;
    o.attribute = 12;
    o.connect = -1;
    ASSERT_EQ(HeiDbPutGps(1, o), 0);
    o.pointNo = 8;
    ASSERT_EQ(HeiDbPutGps(1, o), 0);
    const auto log = SafetyLog();
    ASSERT_EQ(log.size(), 2u);
    const std::initializer_list<std::pair<size_t, std::vector<uint8_t>>> common = {
        {0, {0x02, 0, 0, 0, 0x01, 0, 0, 0, 0x00, 0, 0, 0}},
        {16, {0, 0, 0, 0, 0, 0, 0x42, 0x40}},
        {24, {0, 0, 0, 0, 0, 0x70, 0x61, 0x40}},
        {32, {0, 0, 0, 0, 0, 0, 0x49, 0x40}},
        {40, {0, 0, 0, 0, 0, 0, 0x00, 0x40}},
        {48, {0x0C, 0, 0, 0, 0x01}}};
    Block first = Bytes(common), second = Bytes(common);
    first[12] = 7;
    second[12] = 8;
    second[56] = 1;
    EXPECT_EQ(log[0], first);
    EXPECT_EQ(log[1], second);
}

} // namespace
} // namespace olza::tablestore::testing
