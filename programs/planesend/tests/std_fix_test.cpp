// The standard writer of fixed-point observation work records, against lines written out by
// hand; the instrument's settings come from a fake instrument behind the proxy.

#include "programs/planesend/send_writers.h"

#include "common/records/fix_records.h"
#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "programs/planesend/tests/fix_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace olza::planesend;
namespace rec = olza::records;

using namespace olza::planesend::testing;

const std::string kP20 = "   20,P20" + k13;
const std::string kS10 = "   10,A10" + k13;
const std::string kS1 = "    1,BM1" + k13;

class StdFix : public FixWriterTest {
public:
    static std::vector<std::string> Sight(int no, const std::string& prism, const std::string& point,
                                          const std::string& values) {
        return {"/SHIJYUN," + std::to_string(no), "1,0," + prism + ",", point, values, "9,    ,0"};
    }
    static std::vector<std::string> Part(const std::string& polygon, const std::string& kl3,
                                         std::initializer_list<std::vector<std::string>> sights) {
        std::vector<std::string> all = {
            "/HEAD,TUIKAI,3.3",
            polygon,
            "\x8B\xAB\x8A\x45 ,0.5,0.5,0.5",
            "\x93\xCB\x8F\x6F ,0.5,0.5,0.5",
            "/ROUTECALC",
            "  8,FIX         ",
            "FIX         ",
            ",,,",
            ",,,,",
            ",,,",
            ",,,,",
            ",,,,",
            ",,,,",
            ",,,,",
            "/KIKAI",
            kA10,
            kBM1,
            kl3,
            "B=C=P,TS-9 A1,ABCDEFGHIJKLMNO,YAMADA.T,TS-9,A1",
            "261214,090005,091115",
            "32,\x93\xDC\x82\xE8, 20.0, 750,  0, 5.2,1000.00",
            "    0," + k16,
        };
        for (const auto& s : sights)
            all.insert(all.end(), s.begin(), s.end());
        all.emplace_back("/END");
        all.emplace_back("/EOP");
        return all;
    }
    int Run(int kind = 12) {
        if (const int rc = WriterFor(kind, 0).start(nullptr, kWork); rc != 0)
            return rc;
        int rc = -1;
        while (rc == -1)
            rc = WriterFor(kind, 0).step();
        return rc;
    }
};

const std::string kZeros = "   0.000,   0.000,   0.000,   0.000, 0.000";

// Two faces: backsight, the points forward, the points backward (the last point twice in a row),
// the backsight last; distances on face left only, the face-right ones in fields 5 and 6.
TEST_F(StdFix, TwoFacesMoreDistances) {
    MakeWorkRecord(2, 2);
    EXPECT_EQ(Run(), 0);
    const auto want =
        Part("\x91\xBD\x8A\x70 ,1.0,2.0,1.0", "2,  12.345, 1.550,0.999900,,",
             {Sight(0, " -30", kS1, "  0.0000, 90.0000, 100.000, 100.002, 100.001, 100.003, 1.500"),
              Sight(1, "   0", kP20, " 45.3015, 88.1234, 250.250, 250.251, 250.253, 250.254, 1.400"),
              Sight(2, "   0", kS10, "300.0000, 90.0000,   0.000,   0.000,   0.000,   0.000, 1.000"),
              Sight(3, "   0", kS10, "120.0000,270.0000," + kZeros),
              Sight(4, "   0", kP20, "225.3017,271.4726," + kZeros),
              Sight(5, " -30", kS1, "180.0000,270.0000," + kZeros)});
    EXPECT_EQ(g_lines, want);
}

// One face, one distance: backsight, the points, "/END"; the face-right distance goes into field
// 4; elevation and scale from the program's own settings when it stores them.
TEST_F(StdFix, OneFaceOneDistanceWithStoredElevationAndScale) {
    MakeWorkRecord(1, 1);
    SetAppJkn(360, u"Hyoko", u"7.5");
    SetAppJkn(360, u"Scl", u"1.000123");
    EXPECT_EQ(Run(11), 0);
    const auto want =
        Part("\x91\xBD\x8A\x70 ,0.5,0.5,0.5", "2,   7.500, 1.550,1.000123,,",
             {Sight(0, " -30", kS1, "  0.0000, 90.0000, 100.000, 100.001,   0.000,   0.000, 1.500"),
              Sight(1, "   0", kP20, " 45.3015, 88.1234, 250.250, 250.253,   0.000,   0.000, 1.400"),
              Sight(2, "   0", kS10, "300.0000, 90.0000,   0.000,   0.000,   0.000,   0.000, 1.000")});
    EXPECT_EQ(g_lines, want);
}

TEST_F(StdFix, ToleranceLineByFacesAndDistances) {
    struct Case {
        int faces, distances;
        const char* line;
    };
    for (const Case c : {Case{1, 1, ",0.5,0.5,0.5"}, Case{1, 3, ",0.5,1.0,0.5"}, Case{2, 1, ",1.0,1.0,1.0"},
                         Case{2, 2, ",1.0,2.0,1.0"}}) {
        ASSERT_EQ(JDbReset(), 0);
        g_lines.clear();
        MakeWorkRecord(c.faces, c.distances);
        EXPECT_EQ(Run(), 0);
        ASSERT_GE(g_lines.size(), 2u);
        EXPECT_EQ(g_lines[1], std::string("\x91\xBD\x8A\x70 ") + c.line);
    }
}

// A point that can no longer be read when its turn comes is passed over on both faces.
TEST_F(StdFix, APointUnreadableAtOutputIsPassedOver) {
    EXPECT_EQ(RunWithFirstPointSpoiled(12, 0, 2), 0);
    EXPECT_EQ(std::count(g_lines.begin(), g_lines.end(), kP20), 0);
    EXPECT_EQ(std::count(g_lines.begin(), g_lines.end(), kS10), 2);
    EXPECT_EQ(g_lines[g_lines.size() - 7], "/SHIJYUN,3");
}

// A refused line ends the call with its code and the step is kept: after the refusal the
// writer goes on to the same end, sight numbers unchanged.
TEST_F(StdFix, ARefusedLineKeepsTheStep) {
    MakeWorkRecord(2, 2);
    ASSERT_EQ(Run(), 0);
    const std::vector<std::string> want = g_lines;
    for (const int at : {0, 4, 14, 21, 22, 30, 49, 52, 53}) {
        SCOPED_TRACE(at);
        g_lines.clear();
        g_failAt = at;
        EXPECT_EQ(Run(), 3);
        g_failAt = -1;
        ExpectGoesOnAfterRefusal(want, at, WriterFor(12, 0).step);
    }
}

TEST_F(StdFix, SkipsARecordWithoutItsRootBlocksOrPoints) {
    ASSERT_EQ(JDbPart0add(0, kWork, u"FIX", 360, u"", 1), 0);
    JDbNodeLoc root{};
    ASSERT_EQ(JDbNode0serch(0, &root, 2, kWork, u""), 0);
    const int32_t word = 0;
    Add(root, &word, 4);
    Add(root, &word, 4);
    EXPECT_EQ(Run(), -1); // no conditions record
    ASSERT_EQ(JDbReset(), 0);
    MakeWorkRecord(2, 2);
    EXPECT_EQ(WriterFor(0, 0).start(nullptr, kWork), -1); // not a plane observation record
    EXPECT_TRUE(g_lines.empty());
}

} // namespace
