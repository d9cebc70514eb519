// The rows of the observation-file lists from files written by hand: one row per block of the
// boundary-distance, section and profile files, cells by their tables, an empty file an empty
// list, a missing file nothing.

#include "programs/restorer/file_list_rows.h"
#include "programs/restorer/list_cells.h"
#include "programs/restorer/tests/file_fixture.h"

namespace olza::restorer::test {
namespace {

// Writes small observation files to the test device, has ReadFileListRows turn them into a list,
// and compares whole rows, cell by cell. The tests that need only the rows go through Rows; those
// that look at the base station and date texts, or expect no list, call ReadFileListRows
// themselves. Expected angles and distances are built with AngleCell and DistanceCell, so what is
// checked is which field reaches which column, not how a number is printed. The kind number passed
// in selects how the file is read.
class FileListRows : public FileTest {
protected:
    // A missing list fails the test here but comes back as no rows, so a caller that expects an
    // empty result still tells an empty list from none. The check cannot be an ASSERT, because the
    // function returns a value.
    std::vector<ListRow> Rows(int kind, const std::vector<std::string>& lines, const std::string& name) {
        auto list = ReadFileListRows(kind, WriteFile(lines, name));
        EXPECT_TRUE(list);
        return list ? list->rows : std::vector<ListRow>{};
    }
};

TEST_F(FileListRows, PlaneRowsTheSameForEveryKindOfTheFile) {
    std::vector<std::string> f = {"/HEAD,TUIKAI,3.3", "a", "b", "c", "/ROUTECALC"};
    // Nine filler lines stand under "/ROUTECALC". None of them may show up as a row, as the first
    // expected row is the station from "/KIKAI".
    f.insert(f.end(), 9, "x");
    for (const char* l :
         {"/KIKAI", "   10,A10", "    1,BM1", "x", "x", "x", "x", "x",
          // The backsight, then a 1r and a 1L sight of one point kept apart by class.
          "/SHIJYUN,1", "1,0,   0,", "    1,BM1", "  0.0000, 90.0000, 150.123, 150.125, 1, 2, 1.6",
          "1,    ,0", "/SHIJYUN,2", "2,0,   0,", "   30,P30",
          "123.4530, 89.5959, 200.500, 200.502, 200.504, 200.506, 1.500", "2,   2,2", "/SHIJYUN,3",
          "2,1,   0,", "   30,P30", "303.4532,270.0001,   0.000,   0.000,   0.000,   0.000, 0.000",
          "2,   2,2", "/SHIJYUN,4", "3,1,0", "   40,P40", " 10.0000,270.0000,   0.000", "1", "/SHIJYUN,5",
          "9,7,0", "   40", "1.0,2.0,3.0", "1", "/END", "/EOP"})
        f.push_back(l);
    const std::u16string none = u"---------";
    // In the line after "/SHIJYUN" the first number gives the target's class and the second the
    // face: 2,0 becomes 境界(1r) and 2,1 becomes 境界(1L). The 1L sight of point 30 has only zero
    // distances in its own block, so it shows 200.504, the third distance of the 1r block before
    // it. Point 40 has no earlier distance to fall back on and shows dashes. The pair 9,7 has no
    // class text, yet its row is kept with that cell blank.
    const std::vector<ListRow> want = {
        {u"   10", u"----", u"-----", none, none, none},
        {u"", u"後視(1r)", u"    1", AngleCell(0), AngleCell(90), DistanceCell(150.123)},
        {u"", u"境界(1r)", u"   30", AngleCell(123.453), AngleCell(89.5959), DistanceCell(200.5)},
        {u"", u"境界(1L)", u"   30", AngleCell(303.4532), AngleCell(270.0001), DistanceCell(200.504)},
        {u"", u"突出(1L)", u"   40", AngleCell(10), AngleCell(270), none},
        {u"", u"", u"   40", AngleCell(1), AngleCell(2), DistanceCell(3)}};
    // Rows writes p.35 anew for each kind, so the five runs read identical bytes.
    for (int kind : {0, 2, 7, 8, 9})
        EXPECT_EQ(Rows(kind, f, "p.35"), want) << kind;
}

TEST_F(FileListRows, BoundaryDistanceOneRowPerBlock) {
    const std::vector<ListRow> rows = Rows(1,
                                           {"/HEAD,TENKEN,2.0",
                                            "a",
                                            "b",
                                            "c",
                                            "/JYOKYO",
                                            "  1,A",
                                            "2000,20,1.0,0.0",
                                            "20,0.00,0.0000116",
                                            "/NIHEN",
                                            "1",
                                            "    1,P1,1,1,1,1",
                                            "    2,P2,1,1,1,1",
                                            "/CYOKUSETU",
                                            "2",
                                            "    3,P3",
                                            "    4,P4,1,1,1,1",
                                            "/DHENSIN",
                                            "0",
                                            "    5,P5,1,1,1,1",
                                            "    6,P6,1,1,1,1",
                                            "1,1,1,1,1",
                                            "/TAPE",
                                            "2",
                                            "  101,K1              ,  12.345,  102,K2              ,  12.500",
                                            " 20.0,  25.123",
                                            "/EOP",
                                            "/EOF"},
                                           "a.34");
    // Point numbers keep their width of five and the names are dropped. The tape block has both
    // points on one line, 101 in field 1 and 102 in field 4, while the other observations have a
    // line for each point. Conditions have no points and show dashes.
    EXPECT_EQ(rows, (std::vector<ListRow>{{u"-----", u"-----", u"観測条件"},
                                          {u"    1", u"    2", u"２辺夾角"},
                                          {u"    3", u"    4", u"直接観測"},
                                          {u"    5", u"    6", u"相互偏心"},
                                          {u"  101", u"  102", u"テープ　"}}));
}

TEST_F(FileListRows, SectionRowsByTheirTable) {
    const std::vector<ListRow> rows =
        Rows(3,
             {"/HEAD,OUDAN", ",No.3+5.5,261214", "CL,12.000,-2.5,0.500", "/HEAD2", "L1,1,0,0", "/OSET2",
              "CL,1.500", "/OSET3", "BS,1.4,45.3000,20.000,89.5959", "/TAKIO",
              "TP1,1,MEMO,1.600,0.300,90.1530,12.345,88.3000,1,1,1", "/LEBEL", "P2,2,,1.2,0.1,5.0,1,0,0",
              "/POLL", "P3,2,M2,0.8,3.5,0,1,2", "/END", "/EOP"},
             "a.57");
    // The section's name heads every row, although the file gives it only once.
    const std::u16string s = u"No.3+5.5";
    // The known point's 11.5 is 12.000 less 0.500, and its offset of -2.5 shows as 2.5 with 左 for
    // the side. In the observation blocks the side comes from the number after the point's name, 1
    // for 左 and 2 for 右. "/OSET3" has the angle 45.3000 before the distance 20.000, but the row
    // shows the distance first. "/HEAD2" adds no row.
    EXPECT_EQ(rows,
              (std::vector<ListRow>{
                  {s, u"既知点", u"CL", DistanceCell(11.5), DistanceCell(2.5), u"", u"",
                   DistanceCell(0.5, 2, 3), u"左"},
                  {s, u"ＴＳ直接設置", u"CL", DistanceCell(1.5), u"", u"", u"", u"", u""},
                  {s, u"ＴＳ間接設置", u"BS", DistanceCell(1.4), DistanceCell(20.0), AngleCell(45.3),
                   AngleCell(89.5959), u"", u""},
                  {s, u"ＴＳ観測", u"TP1", DistanceCell(1.6), DistanceCell(12.345), AngleCell(90.153),
                   AngleCell(88.3), DistanceCell(0.3, 2, 3), u"左"},
                  {s, u"レベル観測", u"P2", DistanceCell(1.2), DistanceCell(5.0), u"", u"",
                   DistanceCell(0.1, 2, 3), u"右"},
                  {s, u"ポール観測", u"P3", DistanceCell(0.8), DistanceCell(3.5), u"", u"", u"", u"右"}}));
}

TEST_F(FileListRows, ProfileEveryCodedLineARow) {
    const std::vector<ListRow> rows =
        Rows(4,
             {"J00,1,LINE-A", "J01,1,2,3,4,26/03/05", "J02,", "J03,", "J04,1,2,1,BM1,10.0,BM1,10.0",
              "J05,1,1", "J08,11,BM1,,1.234,,,", "J08,3,No.1,20.000,1.500,90.1530,88.3000,25.123,0.3,M",
              "J06,1,2", "J07,20,P1,5.5,0.850,0.100,M2", "not a coded line", "J99,"},
             "a.59");
    const std::u16string e;
    // Twelve lines give eleven rows, as the one without a code is skipped. Empty fields stay blank
    // and do not turn into zeros: "J08,11" has only 1.234 to show.
    EXPECT_EQ(rows, (std::vector<ListRow>{
                        {u"縦断開始", u"LINE-A", e, e, e, e, e},
                        {u"観測情報", e, e, e, e, e, e},
                        {u"気象情報", e, e, e, e, e, e},
                        {u"路線情報", e, e, e, e, e, e},
                        {u"縦断情報", u"BM1", e, e, e, e, e},
                        {u"往路開始", e, e, e, e, e, e},
                        {u"ＴＳ観測", u"BM1", e, DistanceCell(1.234), e, e, e},
                        {u"ＴＳ観測", u"No.1", DistanceCell(20.0, 6, 4), DistanceCell(1.5), AngleCell(90.153),
                         AngleCell(88.3), DistanceCell(25.123)},
                        {u"復路再測開始", e, e, e, e, e, e},
                        {u"レベル観測", u"P1", DistanceCell(5.5, 6, 4), DistanceCell(0.85), e, e, e},
                        {u"縦断終了", e, e, e, e, e, e}}));
}

TEST_F(FileListRows, RtkRowsHiddenFirstObservationsAndTheDateText) {
    const std::u16string path =
        WriteFile({"GA,x,20240301,0420", "GA2,2", "GC1,x,x,x,x,7,BASE7,1.5",
                   "GG1,1,101,P101,10:15:00.000,10:16:00.000", "GG4,x,x,x,35-40-00.0,139-00-00.0,80.5",
                   // "1st" shows only after a "GG0" whose token 4 is 1.
                   "GG1,2,102,P102,07:30:00.000,07:31:00.000,x,x,x,x,1st", "GG4,x,x,x,1,2,3",
                   "GG1,3,103,P103,07:40:00.000,07:41:00.000,x,x,x,x,1st", "GG0,x,x,1", "GG4,x,x,x,4,5,6",
                   "GG4,x,x,x,7,8,9"}, // not in an observation
                  "a.rtk");
    // Read without Rows, which would drop the base station and date texts checked below.
    const auto list = ReadFileListRows(6, path);
    ASSERT_TRUE(list);
    // A row is complete at its "GG4", so the last one, with no "GG1" open, adds nothing. Point 102
    // is marked "1st" and has no "GG0" before its "GG4", so it stays hidden. Times lose their
    // fraction.
    EXPECT_EQ(list->rows, (std::vector<ListRow>{
                              {u"101", u"35-40-00.0", u"139-00-00.0", u"80.5", u"10:15:00", u"10:16:00"},
                              {u"103", u"4", u"5", u"6", u"07:40:00", u"07:41:00"}}));
    EXPECT_EQ(list->baseText, u"基準点[7:BASE7]  タイプ[再測]");
    EXPECT_EQ(list->dateText, u"観測日[24/02/29]"); // the start at 07:30 moved it
    // The only start here is 10:15, past 09:00, so the date stays 1 March. The list and its date
    // come even without a "GG4" to complete a row.
    const auto first = ReadFileListRows(6, WriteFile({"GA,x,20240301", "GG1,1,1,P,10:15:00.000"}, "b.rtk"));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->dateText, u"観測日[24/03/01]");
}

TEST_F(FileListRows, EmptyFileEmptyListMissingFileNothing) {
    // One kind for each file layout used in the tests above.
    for (int kind : {0, 1, 3, 4, 6}) {
        EXPECT_TRUE(Rows(kind, {}, "e.txt").empty()) << kind;
        EXPECT_FALSE(ReadFileListRows(kind, u"\\My Documents\\missing.txt")) << kind;
    }
    // The file exists this time, so it is the kind alone that yields no list.
    EXPECT_FALSE(ReadFileListRows(10, WriteFile({"/KIKAI"}, "p.35"))); // no file source
}

TEST_F(FileListRows, LinesOfUpTo255BytesAreRead) {
    // Field 8 ends at byte 141, past where the readers cut a line.
    const std::string pad(25, ' ');
    const std::string line = "J08,3,No.1,20.0," + std::string(28, ' ') + "1.5," + std::string(30, ' ') + "," +
                             std::string(30, ' ') + "," + pad + "25.123";
    // Keeps the test meaningful if the padding is ever shortened: a line of 127 bytes or less
    // would not reach the limit in question.
    ASSERT_GT(line.size(), 127u);
    const std::vector<ListRow> rows = Rows(4, {line}, "l.59");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][3], DistanceCell(1.5));
    // This is the cell that proves the long read. The 1.5 above ends at byte 47 and would survive
    // a cut at 127, while 25.123 starts at byte 136.
    EXPECT_EQ(rows[0][6], DistanceCell(25.123));
}

} // namespace
} // namespace olza::restorer::test
