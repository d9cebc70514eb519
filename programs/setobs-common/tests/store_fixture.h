#pragma once
// What the store tests share: a fresh device with empty stores and a started safety log, the
// program context loaded for a program, the boxes the context shows noted instead of shown, and
// the safety log and the store read back.

#include "programs/setobs-common/context.h"
#include "programs/setobs-common/station_table.h"

#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "outside/VIGILANC/vigilanc.h"
#include "platform/files/file_ops.h"
#include "platform/testkit/device_test.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace olza::setobs {

struct NotedBox {
    std::u16string text, caption;
    unsigned flags;
};

class StoreTest : public testkit::DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        JKJknInit();
        ASSERT_EQ(JZaInit(), 0);
        ASSERT_EQ(JDbInit(), 0);
        SetBoxHandler([this](const char16_t* text, const char16_t* caption, unsigned flags) {
            boxes.push_back({text, caption, flags});
            return 1;
        });
    }
    void TearDown() override {
        file_ops::reset();
        SetBoxHandler(nullptr);
        VigilancyEnd();
        DeviceTest::TearDown();
    }

    // Loads the context of a program over work record `part` with the safety log started.
    void Load(int program, int part = 0, int expect = 0) {
        VigilancyEnd();
        ASSERT_EQ(VigilancyStt(nullptr, program, u"試験", part), 0);
        ASSERT_EQ(LoadWorkRecord(program, program == 350 ? u"図根点観測" : u"突出点観測", part), expect);
    }

    // Every block of a program in the safety log, in writing order.
    static std::vector<std::vector<uint8_t>> SafetyLog(int program) {
        std::vector<std::vector<uint8_t>> out;
        VigilancyReadInit(2000, 1, 1, 0, 0, 2099, 12, 31, 23, 59, program);
        std::array<uint8_t, 250> buf{};
        for (int n; (n = VigilancyRead(nullptr, nullptr, nullptr, nullptr, nullptr, buf.data())) > 0;)
            out.emplace_back(buf.begin(), buf.begin() + n);
        return out;
    }

    // The 104-byte records of a node, in chain order.
    static std::vector<std::array<uint8_t, 104>> Records(const JDbNodeLoc& node) {
        std::vector<std::array<uint8_t, 104>> out;
        int p = -1;
        if (JDbData0top(node.part, node.node, node.slot, &p) != 0)
            return out;
        std::array<uint8_t, 104> r{};
        while (p >= 0 && JDbData0get(node.part, node.node, node.slot, &p, 104, r.data()) == 0)
            out.push_back(r);
        return out;
    }
    static std::vector<JDbNodeLoc> Children(const JDbNodeLoc& node) {
        std::vector<JDbNodeLoc> out;
        JDbNodeLoc child{};
        if (JDbNode0top(node.part, node.node, node.slot, &child) != 0)
            return out;
        do
            out.push_back(child);
        while (JDbNode0next(&child) == 0);
        return out;
    }
    static JDbNodeLoc Root(int part) {
        JDbNodeLoc root{};
        EXPECT_EQ(JDbNode0serch(0, &root, 2, part, u""), 0);
        return root;
    }
    template <typename T>
    static T As(const std::array<uint8_t, 104>& bytes) {
        T r;
        std::memcpy(static_cast<void*>(&r), bytes.data(), 104);
        return r;
    }

    std::vector<NotedBox> boxes;
};

} // namespace olza::setobs
