#pragma once
// What the route tests share: the stores opened empty on a fresh device, points put into the
// coordinate list, and the raw bytes of a stored block.

#include "programs/routecalc/route_state.h"

#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "platform/files/file_ops.h"
#include "platform/testkit/device_test.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace olza::routecalc {

class RouteTest : public testkit::DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        JKJknInit();
        ASSERT_EQ(JZaInit(), 0);
        ASSERT_EQ(JDbInit(), 0);
    }
    void TearDown() override {
        file_ops::reset();
        route.Free();
        DeviceTest::TearDown();
    }

    static void AddPoint(int no, double x, double y, const std::u16string& name = u"") {
        const int record = JZaAppendNoName(no, name.c_str());
        ASSERT_GE(record, 0);
        ASSERT_EQ(JZaPutXY(record, x, y), 0);
    }

    // The blocks of a node of work record `part` (child 0 is the root, 1 and 2 its children),
    // after a first block of firstLength bytes when that is not 0.
    static std::vector<std::vector<uint8_t>> Blocks(int part, int child, int length, int firstLength = 0) {
        std::vector<std::vector<uint8_t>> out;
        JDbNodeLoc node{};
        if (JDbNode0serch(0, &node, 2, part, u"") != 0)
            return out;
        if (child > 0 && JDbNode0top(node.part, node.node, node.slot, &node) != 0)
            return out;
        if (child > 1 && JDbNode0next(&node) != 0)
            return out;
        int data = -1;
        if (JDbData0top(node.part, node.node, node.slot, &data) != 0)
            return out;
        std::vector<uint8_t> first(static_cast<size_t>(firstLength));
        if (firstLength > 0 &&
            JDbData0get(node.part, node.node, node.slot, &data, firstLength, first.data()) != 0)
            return out;
        while (data >= 0) {
            std::vector<uint8_t> bytes(static_cast<size_t>(length));
            if (JDbData0get(node.part, node.node, node.slot, &data, length, bytes.data()) != 0)
                break;
            out.push_back(bytes);
        }
        return out;
    }

    // A route of the method with its header and start record stored (BP 1, EP 2).
    void NewRoute(int method) {
        route.Load(101, u"路線計算", 0);
        route.SetRouteName(u"R1");
        ASSERT_EQ(route.SaveHeader(method, 20), 0);
        if (method == records::kMethodIpXy) {
            ASSERT_EQ(route.SaveStartXy(0, 1, 2, 1001), 0);
        } else if (method == records::kMethodIpAng) {
            ASSERT_EQ(route.SaveStartAng(0, 1, 2, 0, 100, 1001), 0);
        } else if (method == records::kMethodKata) {
            ASSERT_EQ(route.SaveStartKata(0, 1, 0), 0);
        }
    }

    RouteState route;
};

inline std::vector<uint8_t> Bytes(std::initializer_list<int> values) {
    std::vector<uint8_t> out;
    for (int v : values)
        out.push_back(static_cast<uint8_t>(v));
    return out;
}

inline std::vector<uint8_t> Join(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// IEEE 754 doubles, little-endian, written out by hand.
inline const std::vector<uint8_t> k0 = Bytes({0, 0, 0, 0, 0, 0, 0, 0});
inline const std::vector<uint8_t> k20 = Bytes({0, 0, 0, 0, 0, 0, 0x34, 0x40});
inline const std::vector<uint8_t> k60 = Bytes({0, 0, 0, 0, 0, 0, 0x4E, 0x40});
inline const std::vector<uint8_t> k80 = Bytes({0, 0, 0, 0, 0, 0, 0x54, 0x40});
inline const std::vector<uint8_t> k100 = Bytes({0, 0, 0, 0, 0, 0, 0x59, 0x40});
inline const std::vector<uint8_t> k150 = Bytes({0, 0, 0, 0, 0, 0xC0, 0x62, 0x40});
inline const std::vector<uint8_t> k250 = Bytes({0, 0, 0, 0, 0, 0x40, 0x6F, 0x40});
inline const std::vector<uint8_t> k12_5 = Bytes({0, 0, 0, 0, 0, 0, 0x29, 0x40});
inline const std::vector<uint8_t> kMinus1 = Bytes({0, 0, 0, 0, 0, 0, 0xF0, 0xBF});

} // namespace olza::routecalc
