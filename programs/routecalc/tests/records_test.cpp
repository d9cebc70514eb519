// The stored bytes of the route records, against bytes written out by hand.

#include "programs/routecalc/tests/route_fixture.h"

namespace olza::routecalc {
namespace {

using records::MainPoint;

// Saves route data through RouteState, reads the raw blocks from the record store and compares
// them with expected bytes built by hand, so a change in field order, size or padding shows up.
// The header is in the root node, the start record and the input records in node 1, and the main
// points in node 2. A test creates the route and saves the header before the records that hang
// below it. Integers are written low byte first, as in 0x14, 0, 0, 0 for the pitch of 20.
class RouteRecords : public RouteTest {};

TEST_F(RouteRecords, HeaderBytes) {
    ASSERT_NO_FATAL_FAILURE(NewRoute(records::kMethodIpXy));
    const auto root = Blocks(route.WorkRecord(), 0, 8);
    ASSERT_EQ(root.size(), 1u);
    EXPECT_EQ(root[0], Bytes({1, 0, 0, 0, 0x14, 0, 0, 0}));
}

TEST_F(RouteRecords, StartRecordInItsThreeLayouts) {
    // Each number goes into the lowest byte alone, so this helper is for values up to 255.
    const auto ints = [](int bp, int ep) { return Bytes({bp, 0, 0, 0, ep, 0, 0, 0}); };
    const std::vector<uint8_t> stake = Bytes({0xE9, 0x03, 0, 0}); // 1001
    struct Case {
        int method;
        std::vector<uint8_t> bytes;
    };
    // Each layout fills the same 40 bytes. The first uses 8 + 8 + 4 and leaves 20 zero bytes, the
    // second uses 36 and leaves 4, and the third uses 24 and leaves 16.
    const Case cases[] = {
        {records::kMethodIpXy, Join({k100, ints(7, 9), stake, std::vector<uint8_t>(20, 0)})},
        {records::kMethodIpAng, Join({k100, ints(7, 9), k12_5, k250, stake, std::vector<uint8_t>(4, 0)})},
        {records::kMethodKata, Join({k100, ints(7, 0), k12_5, std::vector<uint8_t>(16, 0)})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        // Loading part 0 starts a new route for each case, so no bytes of the previous layout can
        // be left in the record.
        route.Load(101, u"路線計算", 0);
        ASSERT_EQ(route.SaveHeader(0, 20), 0);
        if (c.method == records::kMethodIpXy) {
            ASSERT_EQ(route.SaveStartXy(100, 7, 9, 1001), 0);
        } else if (c.method == records::kMethodIpAng) {
            ASSERT_EQ(route.SaveStartAng(100, 7, 9, 12.5, 250, 1001), 0);
        } else {
            ASSERT_EQ(route.SaveStartKata(100, 7, 12.5), 0);
        }
        // The header was saved with method 0, so the method found here was put in by saving the
        // start record.
        EXPECT_EQ(Blocks(route.WorkRecord(), 0, 8)[0], Bytes({c.method, 0, 0, 0, 0x14, 0, 0, 0}));
        const auto start = Blocks(route.WorkRecord(), 1, 40);
        // Stops before start[0] would read from an empty list.
        ASSERT_FALSE(start.empty());
        EXPECT_EQ(start[0], c.bytes);
    }
}

TEST_F(RouteRecords, ASaveWritesOnlyItsMethodsFields) {
    ASSERT_NO_FATAL_FAILURE(NewRoute(records::kMethodIpXy));
    const int part = route.WorkRecord();
    // Fill the stored start record with 0xAA, load it, save the method's fields.
    JDbNodeLoc root{}, node1{};
    ASSERT_EQ(JDbNode0serch(0, &root, 2, part, u""), 0);
    ASSERT_EQ(JDbNode0top(root.part, root.node, root.slot, &node1), 0);
    int data = -1;
    ASSERT_EQ(JDbData0top(node1.part, node1.node, node1.slot, &data), 0);
    const std::vector<uint8_t> filled(40, 0xAA);
    ASSERT_EQ(JDbData0put(node1.part, node1.node, node1.slot, &data, 40, filled.data()), 0);
    // The fill went straight into the store, so the route has to be loaded again. Otherwise it
    // would save from the copy it already held.
    route.Load(101, u"路線計算", part);
    ASSERT_EQ(route.SaveStartXy(100, 7, 9, 1001), 0);
    // The first 20 bytes are the fields of this method. The other 20 still hold 0xAA, so a save
    // keeps what it does not own and does not clear it.
    EXPECT_EQ(Blocks(part, 1, 40)[0], Join({k100, Bytes({7, 0, 0, 0, 9, 0, 0, 0, 0xE9, 0x03, 0, 0}),
                                            std::vector<uint8_t>(20, 0xAA)}));
}

TEST_F(RouteRecords, InputRecordsAndMainPoints) {
    ASSERT_NO_FATAL_FAILURE(NewRoute(records::kMethodIpAng));
    IpRecord ip{};
    ip.ipNo = 5;
    ip.a1 = 60;
    ip.radius = 150;
    ip.a2 = 80;
    ip.ia = 12.5;
    ip.nextDistance = 250;
    ASSERT_EQ(route.PutIp(0, &ip), 0);
    // The 40-byte start record comes first in node 1, so the 48-byte input records are read from
    // behind it. Two 4-byte integers and five 8-byte values make up the 48.
    EXPECT_EQ(Blocks(route.WorkRecord(), 1, 48, 40)[0],
              Join({Bytes({5, 0, 0, 0, 0, 0, 0, 0}), k60, k150, k80, k12_5, k250}));
    MainPoint m{};
    m.pointNo = 501;
    m.addDist = 20;
    m.kind = records::kElemClothoid;
    m.startRadius = -1;
    m.paramA = 60;
    m.endRadius = 150;
    ASSERT_EQ(route.PutMainPoint(0, m), 0);
    // Point number 501 is 0x01F5, stored as F5 01. The kind is followed by four zero bytes, which
    // keep the next 8-byte value aligned.
    EXPECT_EQ(Blocks(route.WorkRecord(), 2, 48)[0],
              Join({Bytes({0xF5, 0x01, 0, 0, 0, 0, 0, 0}), k20, Bytes({2, 0, 0, 0, 0, 0, 0, 0}), kMinus1, k60,
                    k150}));

    route.Load(101, u"路線計算", 0);
    ASSERT_EQ(route.SaveHeader(0, 20), 0);
    ASSERT_EQ(route.SaveStartKata(0, 1, 0), 0);
    KataElement e{};
    e.pointNo = 12;
    e.kind = records::kElemClothoid;
    e.radius1 = 100;
    e.lengthOrA = 60;
    e.radius2 = 250;
    // One-sided elements go through the same PutIp and the same 48-byte slot as IPs. They fill 32
    // bytes, and the last 16 are expected to be zero.
    ASSERT_EQ(route.PutIp(0, &e), 0);
    EXPECT_EQ(Blocks(route.WorkRecord(), 1, 48, 40)[0],
              Join({Bytes({12, 0, 0, 0, 2, 0, 0, 0}), k100, k60, k250, std::vector<uint8_t>(16, 0)}));
    // And back through a load.
    route.Load(101, u"路線計算", route.WorkRecord());
    KataElement back{};
    ASSERT_EQ(route.ReadKata(0, &back), 0);
    // This compares the whole record, unused bytes included, which works because e was zeroed
    // before its fields were set.
    EXPECT_EQ(std::memcmp(&back, &e, sizeof e), 0);
}

} // namespace
} // namespace olza::routecalc
