#pragma once
// The store, coordinate list and common texts the standard writer tests start from, and a line
// sink that keeps what the writer sends (and refuses the line numbered failAt with 3).

#include "programs/planesend/send_settings.h"
#include "programs/planesend/send_writers.h"

#include "common/records/setobs_records.h"
#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "platform/testkit/device_test.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace olza::planesend::testing {

inline std::vector<std::string> g_lines;
inline int g_failAt = -1;
inline int KeepLine(const char* line) {
    if (static_cast<int>(g_lines.size()) == g_failAt)
        return 3;
    g_lines.emplace_back(line);
    return 0;
}

inline const std::string k13(13, ' ');
inline const std::string k16(16, ' ');
// Points 10 (XYZ), 1 (XY) and 20 (no coordinates) as their full point lines.
inline const std::string kA10 = "   10,A10" + k13 + ",     100.000,     200.000,       5.000";
inline const std::string kBM1 = "    1,BM1" + k13 + ",       1.500,      -2.250,";

// A sighting of the control and projection point programs.
inline olza::records::ObservationRecord SetObsSight(int kind, int face, int point, double ha, double va,
                                                    double sd1, double sd2, int seq) {
    olza::records::ObservationRecord r;
    r.kind = kind;
    r.setIndex = static_cast<uint8_t>(face);
    r.pointNo = point;
    r.ha = ha;
    r.va = va;
    r.sd1 = sd1;
    r.sd2 = sd2;
    r.sequence = seq;
    return r;
}

// A run whose line `at` was refused with 3 goes on, step by step, to the end: what was sent
// before the refusal is the start of `want`, the rest its end, so the refused section is sent
// again whole and nothing after it is lost.
inline void ExpectGoesOnAfterRefusal(const std::vector<std::string>& want, int at, int (*step)()) {
    const size_t sent = g_lines.size();
    EXPECT_EQ(sent, static_cast<size_t>(at));
    EXPECT_TRUE(std::equal(g_lines.begin(), g_lines.end(), want.begin()));
    int rc = -1;
    while (rc == -1)
        rc = step();
    EXPECT_EQ(rc, 0);
    const size_t tail = g_lines.size() - sent;
    ASSERT_GE(tail, want.size() - sent);
    ASSERT_LE(tail, want.size());
    EXPECT_TRUE(std::equal(g_lines.begin() + static_cast<long>(sent), g_lines.end(),
                           want.end() - static_cast<long>(tail)));
}

class WriterTest : public olza::testkit::DeviceTest {
public:
    void SetUp() override {
        DeviceTest::SetUp();
        JKJknInit();
        ASSERT_EQ(JDbInit(), 0);
        ASSERT_EQ(JZaInit(), 0);
        JZaReset();
        const int a = JZaAppendNoName(10, u"A10");
        ASSERT_EQ(JZaPutXY(a, 100.0, 200.0), 0);
        ASSERT_EQ(JZaPutZ(a, 5.0), 0);
        ASSERT_EQ(JZaPutXY(JZaAppendNoName(1, u"BM1"), 1.5, -2.25), 0);
        ASSERT_GE(JZaAppendNoName(20, u"P20"), 0);
        SetStrJkn(u"UsrKisyu", u"TS-9");
        SetStrJkn(u"UsrKisyuNo", u"A1");
        SetStrJkn(u"KanName", u"YAMADA,T");
        SetGenbaName(u"ABCDEFGHIJKLMNO\u73FE"); // a double-byte character across byte 16
        SetProgramContext(ProgramNo(), u"");
        LoadSendSettings();
        SetSendFormat(0);
        SetStationSendMode(0);
        SetPartialRange(0, 0, 0);
        SetTypeFilterOn(0);
        SetWriterLineSink(KeepLine);
        g_lines.clear();
        g_failAt = -1;
    }
    void TearDown() override {
        SetWriterLineSink(nullptr);
        DeviceTest::TearDown();
    }
    virtual int ProgramNo() const = 0;

    void Add(const JDbNodeLoc& node, const void* record, int size) {
        int at = -1;
        ASSERT_EQ(JDbData0add(node.part, node.node, node.slot, &at, size, record), 0);
    }
    JDbNodeLoc Child(const JDbNodeLoc& parent) {
        JDbNodeLoc child{};
        EXPECT_EQ(JDbNode0add(parent.part, parent.node, parent.slot, &child), 0);
        return child;
    }
};

} // namespace olza::planesend::testing
