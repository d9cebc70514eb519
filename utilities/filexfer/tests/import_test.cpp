// Reading coordinate files into the store: field splitting, the lines each format takes, the
// store's rules (replace by number, append by name), refusals, long lines and the last line.

#include "utilities/filexfer/file_runs.h"
#include "utilities/filexfer/import_lines.h"
#include "utilities/filexfer/tests/store_fixture.h"
#include "utilities/filexfer/xfer_settings.h"

#include "libs/pointstore/boxes.h"
#include "platform/files/file_ops.h"

#include <algorithm>

namespace olza::filexfer {
namespace {

TEST(SplitFieldTest, QuotedUntrimmedPlainTrimmed) {
    struct Case {
        std::u16string line;
        std::vector<std::u16string> fields;
    } cases[] = {
        {u"\"Z\",12,\" A-1  \",100.0001", {u"Z", u"12", u" A-1  ", u"100.0001"}},
        {u"  G , name ,1.5,,", {u"G", u"name", u"1.5", u""}},
        {u"\"a,b\" junk,c", {u"a,b", u"c"}},
        {u"\"open", {u"open"}},
        {u"last", {u"last"}},
    };
    for (const Case& c : cases) {
        std::u16string rest = c.line;
        std::vector<std::u16string> got;
        while (!rest.empty())
            got.push_back(SplitField(rest));
        EXPECT_EQ(got, c.fields);
    }
}

TEST(ParseLine, KindsOfLines) {
    auto p = ParseImportLine(kStandard, u"\"Z\",12,\"A-1             \",100.0001,200.0000,30.0000\r");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->number, 12);
    EXPECT_EQ(p->name, u"A-1             ");
    EXPECT_DOUBLE_EQ(p->x, 100.0001);
    EXPECT_DOUBLE_EQ(p->y, 200.0);
    EXPECT_EQ(p->z, 30.0);
    p = ParseImportLine(kSima, u"A01,   12,A-1             ,100.0001,200.0000,,\r");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->number, 12);
    EXPECT_EQ(p->name, u"A-1");
    EXPECT_FALSE(p->z);
    p = ParseImportLine(kApa, u"G,A very long name indeed,1,2,,\",\r");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->name, u"A very long name");
    EXPECT_FALSE(p->z);
    for (auto [format, line] :
         {std::pair{kSima, u"A00,\r"}, std::pair{kSima, u"Z00,--- x ---,\r"}, std::pair{kApa, u"A,01,Z,\r"},
          std::pair{kApa, u"Z,&,\r"}, std::pair{kStandard, u"\"G\",1,\"n\",1,2"}, std::pair{kStandard, u""}})
        EXPECT_FALSE(ParseImportLine(format, line)) << format;
    // A long run of digits in the number does not overflow.
    p = ParseImportLine(kStandard, u"\"Z\",99999999999999999999,\"n\",1,2");
    ASSERT_TRUE(p);
    EXPECT_GT(p->number, 99999);
}

TEST(ParseLine, PointLinesWithoutReadableCoordinatesAreUnreadableNotZero) {
    const std::pair<int, const char16_t*> bad[] = {
        {kStandard, u"\"Z\",1,\"n\",inf,nan,1e999"},
        {kStandard, u"\"Z\",1,\"n\",,2\r"}, // X missing
        {kStandard, u"\"Z\",1,\"n\",1\r"},  // Y missing
        {kSima, u"A01,1,n,north,2,,\r"},    // text
        {kSima, u"A01,1,n,1,nan,,\r"},
        {kSima, u"A01,1,n,1,2,high,\r"},    // a Z given that is not a number
        {kApa, u"G,n,12.5m,2,,x,\r"},       // a unit after the value
        {kApa, u"G,n,1,100000000.0,,x,\r"}, // beyond the coordinates a point takes
        {kApa, u"G,n,-10000000.0,1,,x,\r"},
    };
    for (auto [format, line] : bad) {
        bool unreadable = false;
        EXPECT_FALSE(ParseImportLine(format, line, &unreadable)) << format;
        EXPECT_TRUE(unreadable) << format;
    }
    bool unreadable = true;
    const auto p = ParseImportLine(kSima, u"A01,1,n, -9999999.9999 , 99999999.9999 ,,\r", &unreadable);
    ASSERT_TRUE(p);
    EXPECT_FALSE(unreadable);
    EXPECT_EQ(std::pair(p->x, p->y), std::pair(-9999999.9999, 99999999.9999));
    // Lines of another kind are not unreadable points.
    EXPECT_FALSE(ParseImportLine(kSima, u"A00,\r", &unreadable));
    EXPECT_FALSE(unreadable);
}

TEST(LineSplitterTest, LongLinesCutAndTheLastLineKept) {
    LineSplitter s;
    std::vector<std::string> lines;
    const std::string input = std::string(300, 'a') + "\nshort\r\nlast";
    for (char c : input)
        if (s.Feed(static_cast<uint8_t>(c)))
            lines.emplace_back(s.line(), s.length());
    if (s.Finish())
        lines.emplace_back(s.line(), s.length());
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], std::string(255, 'a'));
    EXPECT_EQ(lines[1], "short\r");
    EXPECT_EQ(lines[2], "last");
    EXPECT_FALSE(s.Finish());
}

class ImportTest : public StoreTest {
protected:
    StepResult Run(int format, bool threeD, std::u16string_view path) {
        ImportRun run(format, threeD);
        if (!run.Open(std::u16string(path)))
            return StepResult::kFailed;
        StepResult r = StepResult::kMore;
        for (int guard = 0; guard < 100000 && r == StepResult::kMore; ++guard) {
            ShownLines shown;
            r = run.Step(&shown);
            if (!shown.point.empty())
                texts.push_back(shown.point);
        }
        return r;
    }
    static std::u16string Name(int record) {
        WCHAR name[32] = {};
        JZaGetName(record, name);
        return name;
    }
    static std::pair<double, double> XY(int record) {
        double x = 0, y = 0;
        EXPECT_EQ(JZaGetXY(record, &x, &y), 0);
        return {x, y};
    }
    std::vector<std::u16string> texts;
};

TEST_F(ImportTest, StandardReplacesByNumberAndZOnlyIn3DWithAField) {
    const int p5 = Point(5, u"OLD", 1, 1, 7);
    const int p6 = Point(6, u"SIX", 1, 1, 7);
    Put(u"\\in.ZHY", "\"Z\",5,\"NEW\",10.5,20.25,3.5\r\n"
                     "\"Z\",6,\"SIXTY\",60,61\r\n"
                     "\"Z\",8,\" B \",80,81,82\r\n"
                     "junk line\r\n");
    EXPECT_EQ(Run(kStandard, false, u"\\in.ZHY"), StepResult::kDone);
    EXPECT_EQ(Name(p5), u"NEW             ");
    EXPECT_EQ(XY(p5), std::pair(10.5, 20.25));
    double z = 0;
    JZaGetZ(p5, &z);
    EXPECT_EQ(z, 7.0); // 2D: the Z stays
    EXPECT_EQ(JZaGetCnt(), 3);
    EXPECT_EQ(Name(JZaSearchNo(8)), u" B              "); // quoted: untrimmed
    EXPECT_NE(JZaHasZ(JZaSearchNo(8)), 0);
    EXPECT_EQ(texts.front(), u"    5:NEW");

    EXPECT_EQ(Run(kStandard, true, u"\\in.ZHY"), StepResult::kDone);
    JZaGetZ(p5, &z);
    EXPECT_EQ(z, 3.5);
    JZaGetZ(p6, &z);
    EXPECT_EQ(z, 7.0); // no Z field: kept
    JZaGetZ(JZaSearchNo(8), &z);
    EXPECT_EQ(z, 82.0);
}

TEST_F(ImportTest, SimaSkipsOtherLinesAndReadsALastLineWithoutLineFeed) {
    sound_log_clear();
    Put(u"\\in.sim", "Z00,header,\r\nG00,01,Genba1,\r\nA00,\r\n"
                     "A01,   12,A-1             ,100.0001,200.0000,30.0000,\r\n"
                     "A99,\r\nG99,\r\n"
                     "A01,13,LAST,1,2,,");
    EXPECT_EQ(Run(kSima, true, u"\\in.sim"), StepResult::kDone);
    EXPECT_EQ(NumberedBeeps(), std::vector<int>{41});
    EXPECT_EQ(JZaGetCnt(), 2);
    EXPECT_EQ(Name(JZaSearchNo(12)), u"A-1             ");
    EXPECT_EQ(XY(JZaSearchNo(12)), std::pair(100.0001, 200.0));
    ASSERT_GE(JZaSearchNo(13), 0);
    EXPECT_EQ(XY(JZaSearchNo(13)), std::pair(1.0, 2.0));
}

TEST_F(ImportTest, ApaAppendsUnderNewNumbersEveryTime) {
    Point(1, u"A-1", 100.0001, 200.0);
    Put(u"\\in.txt", "A,01,Z,\r\nG,A-1,100.0001,200.0000,,\",\r\nG,B,1,2,3,x,\r\nZ,&,\r\n");
    EXPECT_EQ(Run(kApa, true, u"\\in.txt"), StepResult::kDone);
    EXPECT_EQ(Run(kApa, true, u"\\in.txt"), StepResult::kDone);
    // A point of the same name and coordinates as a listed one is a point of its own too.
    EXPECT_EQ(JZaGetCnt(), 5);
    for (int no : {2, 4})
        EXPECT_EQ(Name(JZaSearchNo(no)), u"A-1             ") << no;
    for (int no : {3, 5})
        EXPECT_EQ(Name(JZaSearchNo(no)), u"B               ") << no;
    EXPECT_EQ(XY(JZaSearchNo(4)), std::pair(100.0001, 200.0));
    EXPECT_EQ(texts.front(), u"A-1");
}

TEST_F(ImportTest, ARefusedAppendStopsTheRunAfterTheStoresBox) {
    Put(u"\\in.ZHY", "\"Z\",3,\"OK\",1,1\r\n\"Z\",100000,\"BAD\",1,1\r\n\"Z\",4,\"AFTER\",1,1\r\n");
    EXPECT_EQ(Run(kStandard, false, u"\\in.ZHY"), StepResult::kFailed);
    EXPECT_EQ(pointstore_bench::shown_boxes(),
              std::vector<std::u16string>{u"座標データがオーバーしました。"});
    EXPECT_GE(JZaSearchNo(3), 0); // stored before: stays
    EXPECT_LT(JZaSearchNo(4), 0);
}

TEST_F(ImportTest, OverwriteRefusedLeavesThePointAndGoesOn) {
    const int p5 = Point(5, u"P5", 1, 2, 3);
    SetIntJkn(u"ZhyChk", 1);
    const auto old = pointstore::set_overwrite_prompt([](int, const char16_t*) {
        return pointstore::OverwriteAnswer{2, false};
    });
    Put(u"\\in.ZHY", "\"Z\",5,\"RENAMED\",10,20,30\r\n\"Z\",6,\"P6\",60,61\r\n");
    EXPECT_EQ(Run(kStandard, true, u"\\in.ZHY"), StepResult::kDone);
    pointstore::set_overwrite_prompt(old);
    EXPECT_EQ(XY(p5), std::pair(1.0, 2.0));
    WCHAR name[17] = {};
    JZaGetName(p5, name);
    EXPECT_EQ(std::u16string(name).substr(0, 3), u"P5 ") << "the declined point keeps its name too";
    double z = 0;
    JZaGetZ(p5, &z);
    EXPECT_EQ(z, 3.0);
    EXPECT_EQ(XY(JZaSearchNo(6)), std::pair(60.0, 61.0));
}

TEST_F(ImportTest, UnreadableAndCutPointLinesEndTheRunAndAreNamed) {
    // A point line whose coordinates cannot be read, or that is longer than the buffer (a
    // northing cut from 67890.123 to 6789.0 in the old reader), stores nothing for itself and
    // ends the run at its line number; the points before it stay. A long line of another kind
    // is passed over.
    const std::string name(230, 'N');
    const std::pair<std::string, int> cases[] = {
        {"A01,7,P7,1,2,,\r\nA01,8,P8,,5,,\r\nA01,9,P9,1,2,,\r\n", 2},
        {"A01,7,P7,1,2,,\r\nA01,8,P8,north,5,,\r\n", 2},
        {"A01,7,P7,1,2,,\r\nZ00," + std::string(300, 'c') + ",\r\nA01,8,P8,12345.678," + name.substr(0, 200) +
             ",,\r\n",
         3},
        {"A01,7,P7,1,2,,\r\nA01,8," + name + ",12345.678,67890.123,,\r\n", 2},
    };
    for (const auto& [bytes, line] : cases) {
        JZaReset();
        Put(u"\\in.sim", bytes);
        ImportRun run(kSima, false);
        ASSERT_TRUE(run.Open(u"\\in.sim"));
        StepResult r = StepResult::kMore;
        for (int guard = 0; guard < 100 && r == StepResult::kMore; ++guard) {
            ShownLines shown;
            r = run.Step(&shown);
        }
        EXPECT_EQ(r, StepResult::kFailed) << line;
        EXPECT_EQ(run.unreadableLine(), line);
        EXPECT_FALSE(run.writeFailed());
        EXPECT_EQ(JZaGetCnt(), 1) << line;
        EXPECT_EQ(XY(JZaSearchNo(7)), std::pair(1.0, 2.0));
    }
    ImportRun missing(kSima, false);
    EXPECT_FALSE(missing.Open(u"\\none.sim"));
}

} // namespace
} // namespace olza::filexfer

namespace olza::filexfer {
namespace {

// 200 points out to a file and back into an emptied list, in each format and mode: standard and
// SIMA give back every number, name, X, Y (and Z in 3D) to 0.1 mm; APA the names and coordinates
// under new numbers.
TEST_F(ImportTest, RoundTripOf200PointsInEachFormatAndMode) {
    const std::vector<KeptPoint> kept = TwoHundredPoints(1000, 7);
    for (int format : {kStandard, kApa, kSima}) {
        for (bool threeD : {false, true}) {
            JZaReset();
            for (const KeptPoint& k : kept)
                Point(k.no, k.name.c_str(), k.x, k.y, k.hasZ ? k.z : NAN);
            ExportRun out(format, threeD);
            ASSERT_TRUE(out.Open(u"\\trip.dat"));
            ShownLines shown;
            StepResult r = StepResult::kMore;
            while (r == StepResult::kMore)
                r = out.Step(&shown);
            ASSERT_EQ(r, StepResult::kDone);
            JZaReset();
            ASSERT_EQ(Run(format, threeD, u"\\trip.dat"), StepResult::kDone);
            ASSERT_EQ(JZaGetCnt(), 200) << format << threeD;
            for (size_t i = 0; i < kept.size(); ++i) {
                const KeptPoint& k = kept[i];
                const int record = format == kApa ? JZaSearchNo(static_cast<int>(i) + 1) : JZaSearchNo(k.no);
                ASSERT_GE(record, 0) << format << " " << k.no;
                std::u16string padded = k.name;
                padded.resize(16, u' ');
                EXPECT_EQ(Name(record), padded);
                const auto [x, y] = XY(record);
                EXPECT_NEAR(x, k.x, 1e-4);
                EXPECT_NEAR(y, k.y, 1e-4);
                double z = 0;
                EXPECT_EQ(JZaGetZ(record, &z) == 0, threeD && k.hasZ) << format << " " << k.no;
                if (threeD && k.hasZ) {
                    EXPECT_NEAR(z, k.z, 1e-4);
                }
            }
        }
    }
}

// A receive over held numbers makes its points whole a block at a time, as a receive onto new
// numbers makes its points', not with two flushes a point: the block's values go to records no
// point on the disk names under one flush, then its records under one more. Over a list it filled
// itself, over one once full and emptied since to 1,000 points, and over a full one, 600 points
// received again flush at most twice as often as the same receive onto new numbers; every point
// reads as received.
TEST_F(ImportTest, AReceiveOverHeldNumbersFlushesABlockAtATime) {
    constexpr int kPoints = 600;
    auto file = [](double shift) {
        std::string lines;
        for (int no = 1; no <= kPoints; ++no)
            lines += "\"Z\"," + std::to_string(no) + ",\"R\"," + std::to_string(-15000.5 - no + shift) + "," +
                     std::to_string(26000.25 + no) + "," + std::to_string(100.75 + shift) + "\r\n";
        return lines;
    };
    Put(u"\\first.ZHY", file(0));
    Put(u"\\again.ZHY", file(0.5));
    auto flushes = [&](std::u16string_view path) {
        file_ops::reset();
        EXPECT_EQ(Run(kStandard, true, path), StepResult::kDone);
        return file_ops::count(FileOp::flush);
    };
    ASSERT_EQ(JZaReset(), 0);
    const unsigned onto_new = flushes(u"\\first.ZHY");
    for (const int kept : {0, 1000, pointstore_test::kOnceFullRecords}) {
        SCOPED_TRACE(kept);
        if (kept > 0) {
            ASSERT_NO_FATAL_FAILURE(PutOnceFullList(kept));
        }
        const unsigned over_held = flushes(u"\\again.ZHY");
        EXPECT_LE(over_held, 2 * onto_new) << "onto new numbers " << onto_new;
        EXPECT_EQ(JZaGetCnt(), std::max(kept, kPoints));
        for (int no : {1, 300, kPoints}) {
            const int record = JZaSearchNo(no);
            EXPECT_EQ(Name(record), u"R               ");
            EXPECT_EQ(XY(record), std::pair(-15000.5 - no + 0.5, 26000.25 + no));
            double z = 0;
            EXPECT_EQ(JZaGetZ(record, &z), 0);
            EXPECT_EQ(z, 101.25);
        }
    }
}

} // namespace
} // namespace olza::filexfer
