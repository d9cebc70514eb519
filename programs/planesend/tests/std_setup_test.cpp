// The standard writer of the set-up kinds, against lines written out by hand; the instrument's
// settings come from a fake instrument behind the proxy.

#include "programs/planesend/send_writers.h"

#include "common/records/check_records.h"
#include "common/records/face_records.h"
#include "common/records/grab_records.h"
#include "common/records/stake_records.h"
#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "programs/planesend/tests/setup_fixture.h"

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

class StdSetup : public SetupWriterTest {
public:
    static std::vector<std::string> Head() {
        return {"/HEAD,TUIKAI,3.3",
                "\x91\xBD\x8A\x70 ,0.5,0.5,0.5",
                "\x8B\xAB\x8A\x45 ,0.5,0.5,0.5",
                "\x93\xCB\x8F\x6F ,0.5,0.5,0.5",
                "/ROUTECALC",
                "  9,SETUP       ",
                "SETUP       ",
                ",,,",
                ",,,,",
                ",,,",
                ",,,,",
                ",,,,",
                ",,,,",
                ",,,,"};
    }
    static std::vector<std::string> Station(const std::string& kl3, const std::string& zenith = " 90.0000") {
        return {"/KIKAI",
                kA10,
                kBM1,
                kl3,
                "B=C=P,TS-9 A1,ABCDEFGHIJKLMNO,YAMADA.T,TS-9,A1",
                "261214,090005,093000",
                "32,\x93\xDC\x82\xE8, 20.0, 750,  0, 5.2,1000.00",
                "    0," + k16,
                "/SHIJYUN,0",
                "1,0,   0,",
                kS1,
                "  0.0000," + zenith + ",   0.000,   0.000,   0.000,   0.000, 0.000",
                "9,    ,0"};
    }
    static std::vector<std::string> Sight(int no, const std::string& prism, const std::string& point,
                                          const std::string& values) {
        return {"/SHIJYUN," + std::to_string(no), "1,0," + prism + ",", point, values, "9,    ,0"};
    }
    static std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
        std::vector<std::string> all;
        for (const auto& p : parts)
            all.insert(all.end(), p.begin(), p.end());
        return all;
    }
    static int Run(int kind) {
        if (const int rc = WriterFor(kind, 0).start(nullptr, kWork); rc != 0)
            return rc;
        int rc = -1;
        while (rc == -1)
            rc = WriterFor(kind, 0).step();
        return rc;
    }
};

const std::string kWith = "2,  12.345, 1.550,0.999900,,";
const std::string kSight20 = " 45.3015, 88.1234, 250.250,   0.000,   0.000,   0.000, 1.400";
const std::string kSight10 = "300.0000, 90.0000,   0.000,   0.000,   0.000,   0.000, 0.000";
const std::string kSight1 = " 10.0000, 90.0000,   5.000,   0.000,   0.000,   0.000, 0.000";

// Every kind: the synthetic backsight as sight 0, then the measured points only (stakeout
// coordinate observation: every block of the second node), the stakeout's "no instrument
// height" as 0.000.
TEST_F(StdSetup, EveryKindWritesItsMeasuredPoints) {
    const auto measured = [](const std::string& kl3) {
        return Join({Head(),
                     Station(kl3),
                     Sight(1, " -30", kP20, kSight20),
                     Sight(2, "   0", kS10, kSight10),
                     {"/END", "/EOP"}});
    };
    const std::string kNoHeight = "2,  12.345, 0.000,0.999900,,";
    MakeGrab();
    EXPECT_EQ(Run(2), 0);
    EXPECT_EQ(g_lines, measured(kWith));
    for (const int kind : {4, 5}) {
        SCOPED_TRACE(kind);
        ASSERT_EQ(JDbReset(), 0);
        g_lines.clear();
        MakeCheck(kind == 4 ? rec::kCheckProgramSurface : rec::kCheckProgramPrism);
        EXPECT_EQ(Run(kind), 0);
        EXPECT_EQ(g_lines, measured(kWith));
        EXPECT_EQ(Run(kind == 4 ? 5 : 4), -1); // the other check program's record
    }
    ASSERT_EQ(JDbReset(), 0);
    g_lines.clear();
    MakeStake();
    EXPECT_EQ(Run(6), 0);
    EXPECT_EQ(g_lines, measured(kNoHeight));
    g_lines.clear();
    EXPECT_EQ(Run(7), 0);
    EXPECT_EQ(g_lines, Join({Head(),
                             Station(kNoHeight),
                             Sight(1, " -30", kP20, kSight20),
                             Sight(2, "   0", kS1, kSight1),
                             Sight(3, "   0", kS10, kSight10),
                             {"/END", "/EOP"}}));
}

// Face measurement: the set-up is the root's first block (the face and grid records after it are
// not read), only measured points are sent and their target height is always 0.
TEST_F(StdSetup, FaceMeasurementWritesItsMeasuredPoints) {
    MakeFace();
    EXPECT_EQ(Run(3), 0);
    EXPECT_EQ(g_lines,
              Join({Head(),
                    Station(kWith),
                    Sight(1, " -30", kP20, " 45.3015, 88.1234, 250.250,   0.000,   0.000,   0.000, 0.000"),
                    Sight(2, "   0", kS10, kSight10),
                    {"/END", "/EOP"}}));
    g_lines.clear();
    EXPECT_EQ(Run(2), -1); // another program's record
    EXPECT_EQ(Run(4), -1);
    ASSERT_EQ(JDbReset(), 0);
    MakeGrab();
    EXPECT_EQ(Run(3), -1);
    ASSERT_EQ(JDbReset(), 0);
    MakeFace(false);
    EXPECT_EQ(Run(3), -1); // an empty observation node
    ASSERT_EQ(JDbReset(), 0);
    const JDbNodeLoc root = Root(rec::kFaceProgram);
    const rec::FaceDefRecord face;
    Add(root, &face, sizeof face);
    rec::FacePointRecord point;
    point.status = rec::kFacePointMeasured;
    Add(Child(root), &point, sizeof point);
    EXPECT_EQ(Run(3), -1); // the first block is not a 32-byte set-up
    EXPECT_TRUE(g_lines.empty());
}

// The synthetic backsight's vertical angle follows the instrument's vertical zero.
TEST_F(StdSetup, BacksightVerticalAngleByVerticalZero) {
    MakeGrab();
    m_instrument->Set("mode10", 1);
    EXPECT_EQ(Run(2), 0);
    const auto station = Station(kWith, "  0.0000");
    ASSERT_GE(g_lines.size(), Head().size() + station.size());
    EXPECT_TRUE(
        std::equal(station.begin(), station.end(), g_lines.begin() + static_cast<long>(Head().size())));
}

// 1000 points: three station sections of the same set-up, sights 0..450, 0..450, 0..100.
TEST_F(StdSetup, ANewStationSectionAfter450Points) {
    MakeGrab(1500); // every third block is not measured: 1000 points
    EXPECT_EQ(Run(2), 0);
    std::vector<int> kikai, last;
    int previous = -1;
    for (size_t i = 0; i < g_lines.size(); ++i) {
        if (g_lines[i] == "/KIKAI") {
            if (!kikai.empty()) {
                last.push_back(previous);
                EXPECT_EQ(g_lines[i - 1], "/END");
            }
            kikai.push_back(static_cast<int>(i));
            EXPECT_EQ(g_lines[i + 8], "/SHIJYUN,0");
            EXPECT_EQ(g_lines[i + 10], kS1);
        }
        if (g_lines[i].rfind("/SHIJYUN,", 0) == 0)
            previous = std::stoi(g_lines[i].substr(9));
    }
    last.push_back(previous);
    EXPECT_EQ(kikai.size(), 3u);
    EXPECT_EQ(last, (std::vector<int>{450, 450, 100}));
    EXPECT_EQ(std::count(g_lines.begin(), g_lines.end(), "/END"), 3);
    EXPECT_EQ(g_lines.back(), "/EOP");
}

// A refused line ends the call with its code, keeps the step and loses no point.
TEST_F(StdSetup, ARefusedLineKeepsTheStep) {
    MakeGrab();
    ASSERT_EQ(Run(2), 0);
    const std::vector<std::string> want = g_lines;
    for (const int at : {0, 6, 14, 22, 27, 31, 36, 37}) {
        SCOPED_TRACE(at);
        g_lines.clear();
        g_failAt = at;
        EXPECT_EQ(Run(2), 3);
        g_failAt = -1;
        ExpectGoesOnAfterRefusal(want, at, WriterFor(2, 0).step);
    }
}

TEST_F(StdSetup, SkipsWithoutSetupOrObservations) {
    const JDbNodeLoc root = Root(rec::kGrabProgram);
    const rec::CheckSetupRecord wrongSize;
    Add(root, &wrongSize, sizeof wrongSize);
    Child(root);
    EXPECT_EQ(Run(2), -1); // the first block is not a 48-byte header
    ASSERT_EQ(JDbReset(), 0);
    MakeStake(false);
    EXPECT_EQ(Run(7), -1); // no observation node
    ASSERT_EQ(JDbReset(), 0);
    const JDbNodeLoc check = Root(rec::kCheckProgramSurface);
    const rec::CheckSetupRecord setup;
    Add(check, &setup, sizeof setup);
    Child(check);
    EXPECT_EQ(Run(4), -1); // an empty observation node
    EXPECT_TRUE(g_lines.empty());
}

} // namespace
