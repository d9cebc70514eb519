// The check-result CSV of a data set, compared with bytes written out by hand (Shift-JIS, CR LF,
// no byte-order mark), its quoting, and a file that cannot be written leaving the old one whole.

#include "programs/fixobs/reductions.h"
#include "programs/fixobs/results_table.h"
#include "programs/fixobs/tests/store_fixture.h"

#include "platform/files/file_ops.h"

#include <filesystem>
#include <fstream>

namespace olza::fixobs {
namespace {

using records::FixPointRecord;

// Shift-JIS of the texts the file holds, from the code page's table.
const std::string kHeader =
    "\x8f\xf3\x8b\xb5,3D\x8a\x72\x8d\xb7,No,\x96\xbc\x8f\xcc,\x96\xda\x95\x57\x8d\x82,dX,dY,dZ,"
    "\x90\x85\x95\xbd\x8a\x70,\x89\x94\x92\xbc\x8a\x70,\x8e\xce\x8b\x97\x97\xa3,X,Y,Z,"
    "\x8a\xcf\x91\xaa\x8e\x9e\x8d\x8f(\x90\xb3),\x8a\xcf\x91\xaa\x8e\x9e\x8d\x8f(\x94\xbd),\x8a\xcf\x91\xaa,"
    "\x8a\xee\x8f\x80X,\x8a\xee\x8f\x80Y,\x8a\xee\x8f\x80Z,\r\n";
const std::string kStation = "\x8a\xed\x8a\x42\x93\x5f";   // 器械点
const std::string kBacksight = "\x8c\xe3\x8e\x8b\x93\x5f"; // 後視点
const std::string kNone = "\x96\xa2";                      // 未
const std::string kLeft = "\x90\xb3";                      // 正
const std::string kDone = "\x8d\xcf";                      // 済
// The last two fill the observation column, the 17th, while the words above them stand in the
// first column of a line.
const std::string kFull = "\x91\x53\x8e\xa9\x93\xae";      // 全自動
const std::string kSemi = "\x94\xbc\x8e\xa9\x93\xae";      // 半自動

// Fixture that stores one data set through the program's own record calls and holds the CSV text
// expected for it. A change to a value in DataSet needs the matching change in Lines, since
// neither is derived from the other.
class ResultsCsvTest : public FixStoreTest {
protected:
    void SetUp() override {
        FixStoreTest::SetUp();
        UseDisplay(0);
    }

    // Station 1 "ST" (Z given or not), backsight 2 "BS" without Z, and three check points: 3
    // named "P,3" complete, 4 never observed, 5 (not in the coordinate list) on face left only.
    void DataSet(bool stationZ) {
        // A failed ASSERT here returns from DataSet only, so the tests call it inside
        // ASSERT_NO_FATAL_FAILURE to stop as well.
        ASSERT_EQ(FixStorePoint(1, u"ST", 100, 200, 10.5), 0);
        if (!stationZ) {
            // The point was just stored with a height; deleting it and appending it again with X
            // and Y alone leaves station 1 without one.
            const int i = JZaSearchNo(1);
            ASSERT_EQ(JZaDelete(i), 0);
            const int again = JZaAppendNoName(1, u"ST");
            ASSERT_EQ(JZaPutXY(again, 100, 200), 0);
        }
        ASSERT_EQ(FixStorePoint(2, u"BS", 300, 200, 0), 0);
        ASSERT_EQ(FixStorePoint(3, u"P,3", 110, 210, 11), 0);
        ASSERT_EQ(FixStorePoint(4, u"Q", 120, 220, 12), 0);
        FixSetMode(s, 2);
        ASSERT_EQ(FixCreateWork(s, u"W"), 0);
        records::FixStationRecord st;
        // Read, change and write back, so the fields not set here keep what the read gave them.
        FixReadStation(s, &st);
        st.stationPoint = 1;
        st.instrumentHeight = 1.5;
        // Differs from the listed Z of 10.5, so the output shows which of the two was used.
        st.elevation = 12.25;
        ASSERT_EQ(FixWriteStation(s, st), 0);
        FixPointRecord b;
        FixReadBacksight(s, &b);
        b.pointNo = 2;
        b.targetHeight = 1.3;
        b.meanHorizontal = 0;
        b.meanVertical = 90;
        b.meanSlope = 200;
        ASSERT_EQ(FixWriteBacksight(s, b), 0);

        FixPointRecord p3;
        p3.pointNo = 3;
        p3.status = records::kFixStatusComplete;
        p3.targetHeight = 1.3;
        // The leading 1 marks the block as holding values; point 5 leaves both blocks unset and
        // its coordinate columns come out empty.
        p3.reference = {1, {}, 110, 210, 11};
        p3.observed = {1, {}, 110.005, 209.998, 10.996};
        // Differences are reference minus observed: 110 - 110.005 = -0.005, 210 - 209.998 = 0.002,
        // 11 - 10.996 = 0.004. The 3D value is the root of their squares' sum, 0.0067, rounded to
        // 0.007.
        p3.dx = -0.005;
        p3.dy = 0.002;
        p3.dz = 0.004;
        p3.difference3d = 0.007;
        // Angles are packed as degrees, then minutes and seconds after the point: 45.3015 is 45
        // degrees 30 minutes 15 seconds.
        p3.meanHorizontal = 45.3015;
        p3.meanVertical = 89.5959;
        p3.meanSlope = 14.142;
        p3.face[0] = {1, {}, 45.3015, 89.5959, 14.142, 14.142, 10, 20, 30, 1, {}};
        // Face right mirrors face left: 45.3015 plus 180 degrees is 225.3015, and 360 degrees less
        // 89.5959 is 270.0001. The seconds value 5 checks the zero padding in 10:21:05.
        p3.face[1] = {1, {}, 225.3015, 270.0001, 14.142, 14.142, 10, 21, 5, 1, {}};
        ASSERT_EQ(FixWritePoint(s, 0, p3, 0), 0);

        FixPointRecord p4;
        p4.pointNo = 4;
        p4.targetHeight = 1.3;
        p4.reference = {1, {}, 120, 220, 12};
        p4.meanHorizontal = 33; // meaningless without an observation: never shown
        ASSERT_EQ(FixWritePoint(s, 1, p4, 0), 0);

        FixPointRecord p5;
        p5.pointNo = 5;
        p5.status = records::kFixStatusLeft;
        // Gives 半自動 in the observation column; point 3 keeps the default method and gives 全自動.
        p5.method = 1;
        p5.targetHeight = 1.3;
        p5.meanHorizontal = 10;
        p5.meanVertical = 90;
        p5.meanSlope = 5;
        p5.face[0] = {1, {}, 10, 90, 5, 5, 8, 5, 9, 1, {}};
        ASSERT_EQ(FixWritePoint(s, 2, p5, 0), 0);
    }

    // Lines come in the order station, backsight, then points by record index. Check points fill
    // the header's 20 columns, each ended by a comma, but the station line stops after 17 commas
    // and the backsight line after 16, so padding them to equal length would break the comparison.
    static std::string Lines(const std::string& stationZ) {
        return kHeader + kStation + ",,1,ST,1.500,,,,,,,100.000,200.000," + stationZ + ",,,,\r\n" +
               kBacksight + ",,2,BS,1.300,,,,  0.0000, 90.0000,200.000,300.000,200.000,,,,\r\n" + kDone +
               ",0.007,3,\"P,3\",1.300,-0.005,0.002,0.004, 45.3015, 89.5959,14.142,110.005,209.998,10.996,"
               "10:20:30,10:21:05," +
               kFull + ",110.000,210.000,11.000,\r\n" + kNone +
               ",,4,Q,1.300,,,,,,,,,,,,,120.000,220.000,12.000,\r\n" + kLeft +
               ",0.000,5,,1.300,0.000,0.000,0.000, 10.0000, 90.0000,5.000,,,,08:05:09,," + kSemi + ",,,,\r\n";
    }

    std::string HostFile(const char* name) { return read_host(root() / name); }
};

TEST_F(ResultsCsvTest, FileMatchesTheBytesWrittenByHand) {
    ASSERT_NO_FATAL_FAILURE(DataSet(true));
    EXPECT_EQ(FixResultsCsv(s), Lines("10.500"));
    ASSERT_TRUE(FixWriteResultsCsv(s, u"\\r.csv"));
    EXPECT_EQ(HostFile("r.csv"), Lines("10.500"));
}

TEST_F(ResultsCsvTest, StationWithoutHeightGivesZeroAndTheElevationWhenUsed) {
    ASSERT_NO_FATAL_FAILURE(DataSet(false));
    // A missing station height is written as 0.000, whereas the backsight's height is left out.
    EXPECT_EQ(FixResultsCsv(s), Lines("0.000"));
    records::FixStationRecord st;
    ASSERT_EQ(FixReadStation(s, &st), 0);
    st.useElevation = 1;
    ASSERT_EQ(FixWriteStation(s, st), 0);
    const std::string csv = FixResultsCsv(s);
    // The elevation takes the fifth field, where the instrument height 1.500 stood before.
    EXPECT_NE(csv.find(kStation + ",,1,ST,12.250,"), std::string::npos) << csv;
}

TEST_F(ResultsCsvTest, ListCellsShowOnlyWhatTheStatusFills) {
    ASSERT_NO_FATAL_FAILURE(DataSet(true));
    FixPointRecord r;
    ASSERT_EQ(FixReadPoint(s, 1, &r), 0);
    const FixResultRow none = FixResultCells(r);
    // Twenty cells, one per CSV column; point 4 keeps its number, name, target height and
    // reference coordinates.
    const FixResultRow wantNone = {u"未", u"", u"4", u"Q",       u"1.300",   u"",      u"",
                                   u"",   u"", u"",  u"",        u"",        u"",      u"",
                                   u"",   u"", u"",  u"120.000", u"220.000", u"12.000"};
    EXPECT_EQ(none, wantNone);
    ASSERT_EQ(FixReadPoint(s, 0, &r), 0);
    const FixResultRow done = FixResultCells(r);
    // The list spells the packed angle out with dashes, while the CSV keeps it as 45.3015.
    EXPECT_EQ(done[8], u" 45-30-15");
    EXPECT_EQ(done[9], u" 89-59-59");
    // Quoting belongs to the CSV alone, so the cell holds the bare name.
    EXPECT_EQ(done[3], u"P,3");
    ASSERT_EQ(FixReadPoint(s, 2, &r), 0);
    const FixResultRow left = FixResultCells(r);
    EXPECT_EQ(left[0], u"正");
    EXPECT_EQ(left[14], u"08:05:09");
    EXPECT_EQ(left[15], u"");
    EXPECT_EQ(left[11], u"");
}

TEST_F(ResultsCsvTest, FieldsWithSeparatorsAreQuoted) {
    const std::pair<std::u16string, std::u16string> cases[] = {
        {u"plain", u"plain"},
        {u"a,b", u"\"a,b\""},
        {u"say \"x\"", u"\"say \"\"x\"\"\""},
        {u"two\r\nlines", u"\"two\r\nlines\""},
        {u"", u""},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(FixCsvField(in), out);
}

// A point name a spreadsheet would run as a formula reaches the file behind a quote mark; numbers
// such as a negative dX stay as they are.
TEST_F(ResultsCsvTest, NamesThatLookLikeFormulasAreDefused) {
    // Only the first character counts, so P-1 passes unchanged. The mark is added before quoting:
    // =a,b becomes '=a,b and is then wrapped for its comma.
    const std::pair<std::u16string, std::u16string> cases[] = {
        {u"=1+2", u"'=1+2"},     {u"+A1", u"'+A1"}, {u"-3", u"'-3"}, {u"@SUM(A1)", u"'@SUM(A1)"},
        {u"=a,b", u"\"'=a,b\""}, {u"P-1", u"P-1"},  {u"", u""},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(FixCsvName(in), out);

    ASSERT_NO_FATAL_FAILURE(DataSet(true));
    // Points 1 and 3 are already listed, so this renames them; the work record is not touched,
    // which shows that the CSV takes names from the coordinate list when it is built.
    ASSERT_EQ(FixStorePoint(1, u"=HYPERLINK(1)", 100, 200, 10.5), 0);
    ASSERT_EQ(FixStorePoint(3, u"@P3", 110, 210, 11), 0);
    std::string expected = Lines("10.500");
    // The counts 4 and 7 are the lengths of the searched texts, commas and quotes included.
    expected.replace(expected.find(",ST,"), 4, ",'=HYPERLINK(1),");
    expected.replace(expected.find(",\"P,3\","), 7, ",'@P3,");
    EXPECT_EQ(FixResultsCsv(s), expected);
}

TEST_F(ResultsCsvTest, AFailedWriteLeavesTheOldFileWhole) {
    ASSERT_NO_FATAL_FAILURE(DataSet(true));
    { std::ofstream(root() / "r.csv", std::ios::binary) << "old"; }
    // Each pass fails a later stage of the save, up to the rename that would put the new file in
    // the old one's place. The same old file serves all three passes.
    for (FileOp op : {FileOp::write, FileOp::flush, FileOp::rename}) {
        file_ops::inject({op, 1, ENOSPC, 10});
        EXPECT_FALSE(FixWriteResultsCsv(s, u"\\r.csv"));
        EXPECT_EQ(HostFile("r.csv"), "old");
    }
    // Clears the injected fault, so the last write below fails because of its missing folder and
    // nothing else.
    file_ops::reset();
    // No temporary file is left beside it.
    for (const auto& e : std::filesystem::directory_iterator(root()))
        EXPECT_EQ(e.path().filename().string().rfind(".olza-tmp", 0), std::string::npos) << e.path();
    EXPECT_FALSE(FixWriteResultsCsv(s, u"\\no such folder\\r.csv"));
}

} // namespace
} // namespace olza::fixobs
