// The three formats against bytes written out by hand, and export runs to files: every point,
// ranges with gaps, empty stores, the companion index file and a cancelled run.

#include "utilities/filexfer/coord_lines.h"
#include "utilities/filexfer/file_runs.h"
#include "utilities/filexfer/tests/store_fixture.h"
#include "utilities/filexfer/xfer_settings.h"

#include "platform/files/file_ops.h"
#include "platform/testkit/power_cut.h"

namespace olza::filexfer {
namespace {

// Point 12 "A-1" of the worked example; the double holds 100.00005 just below the step.
StoredPoint A1(bool z = true) {
    // The name is padded with spaces to 16 characters. X sits on the half step of four decimals,
    // so every line built from this point must show 100.0001 and not 100.0000. With z false the
    // 30.0 stays in the struct but must not reach the output.
    return {12, u"A-1             ", true, 100.00005, 200.0, z, 30.0};
}

// Each row pairs a format and the 2D/3D switch with the exact bytes PointLine returns. A Z is
// written only when the switch is on and the point has one: the third row asks for 3D, but its
// point has no Z and gives the 2D line. kStandard and kSima keep the name's padding, while kApa
// trims it and puts the point number, here 12, in place of a blank name. kSima right-aligns the
// number in five columns.
TEST(PointLines, EachFormatAndModeByHand) {
    StoredPoint blank = A1();
    blank.name = u"                ";
    struct Case {
        int format;
        bool threeD;
        StoredPoint p;
        std::string bytes;
    } cases[] = {
        {kStandard, true, A1(), "\"Z\",12,\"A-1             \",100.0001,200.0000,30.0000\r\n"},
        {kStandard, false, A1(), "\"Z\",12,\"A-1             \",100.0001,200.0000\r\n"},
        {kStandard, true, A1(false), "\"Z\",12,\"A-1             \",100.0001,200.0000\r\n"},
        {kApa, false, A1(), "G,A-1,100.0001,200.0000,,\",\r\n"},
        {kApa, true, A1(), "G,A-1,100.0001,200.0000,30.0000,3,\r\n"},
        {kApa, false, blank, "G,12,100.0001,200.0000,,&,\r\n"},
        {kSima, false, A1(), "A01,   12,A-1             ,100.0001,200.0000,,\r\n"},
        {kSima, true, A1(), "A01,   12,A-1             ,100.0001,200.0000,30.0000,\r\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PointLine(c.format, c.p, c.threeD), c.bytes) << c.format << " " << c.threeD;
    // A Japanese name travels as Shift-JIS.
    StoredPoint kanji = A1(false);
    // The two kanji take two bytes each, so 14 characters here fill the same 16 bytes as the ASCII
    // name above.
    kanji.name = u"現場1           ";
    // The literal is split after \xea because a hex escape takes in every hex digit that follows,
    // and the 1 would become part of it.
    EXPECT_EQ(PointLine(kSima, kanji, false), "A01,   12,\x8c\xbb\x8f\xea"
                                              "1           ,100.0001,200.0000,,\r\n");
}

// The export runs below must open with these same bytes, site name Genba1 included, so a change to
// the header text shows up both in FormatHeader and in whole files.
const std::string kSimaHeader =
    "Z00,*** \x82\x72\x82\x68\x82\x6c\x82\x60\x83\x74\x83\x48\x81\x5b\x83\x7d\x83\x62\x83\x67"
    " olza+ for QRV ***,\r\n"
    "G00,01,Genba1,\r\n"
    "Z00,--- \x8d\xc0\x95\x57\x83\x66\x81\x5b\x83\x5e ---,\r\n"
    "A00,\r\n";

TEST(PointLines, OpeningAndClosingLines) {
    EXPECT_EQ(FormatHeader(kStandard, u"Genba1"), "");
    EXPECT_EQ(FormatTrailer(kStandard), "");
    EXPECT_EQ(FormatHeader(kApa, u"Genba1"), "A,01,Z,\r\n");
    EXPECT_EQ(FormatTrailer(kApa), "Z,&,\r\n");
    const std::string sima = FormatHeader(kSima, u"Genba1");
    EXPECT_EQ(sima, kSimaHeader);
    // The first line is 47 bytes of Shift-JIS plus CR and LF, so the second line starts at offset
    // 49.
    EXPECT_EQ(sima.find("\r\n") + 2, 49u);
    EXPECT_EQ(FormatTrailer(kSima), "A99,\r\nG99,\r\n");
}

TEST(PointLines, StandardPathAndCompanion) {
    EXPECT_EQ(ExportPath(u"\\pts.zhy"), u"\\pts.ZHY");
    // Whatever follows ".zhy" is cut off as the extension is put in capitals; a path with another
    // extension passes through unchanged.
    EXPECT_EQ(ExportPath(u"\\pts.zhyx"), u"\\pts.ZHY");
    EXPECT_EQ(ExportPath(u"\\pts.txt"), u"\\pts.txt");
    EXPECT_EQ(ExportPath(u".zhy"), u".zhy"); // only after the first character
    EXPECT_EQ(CompanionPath(u"\\a\\pts.zhy"), u"\\a\\pts.IDX");
    // Without ".ZHY" in either case there is no companion path, and the result tests as false.
    EXPECT_FALSE(CompanionPath(u"\\pts.txt"));
}

class ExportTest : public StoreTest {
protected:
    // Runs the export to the end; the texts of every step are noted.
    StepResult Run(ExportRun& run) {
        // The guard bounds the loop: a run that never finishes comes back as kMore and fails the
        // caller's check instead of hanging the test.
        StepResult r = StepResult::kMore;
        for (int guard = 0; guard < 100000 && r == StepResult::kMore; ++guard) {
            // Made anew for each step, so a step that shows nothing cannot note the previous
            // point's text again.
            ShownLines shown;
            r = run.Step(&shown);
            if (!shown.point.empty())
                texts.push_back(shown.point + u"|" + shown.what);
        }
        return r;
    }
    // Grows over all the runs of one test and is not cleared between them, so an index counts from
    // the first run's first point.
    std::vector<std::u16string> texts;
};

// The points are stored as 12, 3, 7 and must come out in that order, not by number. Point 7 has no
// XY: it gets no line in any file, but its step is still shown, as the third text.
TEST_F(ExportTest, EveryPointInStoreOrderInEachFormat) {
    Point(12, u"A-1", 100.00005, 200.0, 30.0);
    Point(3, u"", 1.0, 2.0);
    Point(7, u"NAMEONLY");
    const std::string pts = "\"Z\",12,\"A-1             \",100.0001,200.0000,30.0000\r\n"
                            "\"Z\",3,\"                \",1.0000,2.0000\r\n";
    // Cleared just before the run, so that the beeps counted afterwards are this run's alone.
    sound_log_clear();
    ExportRun standard(kStandard, true);
    ASSERT_TRUE(standard.Open(u"\\pts.zhy"));
    EXPECT_EQ(Run(standard), StepResult::kDone);
    EXPECT_EQ(NumberedBeeps(), std::vector<int>{48}); // once, as the run starts
    EXPECT_EQ(Bytes(u"\\pts.ZHY"), pts);
    EXPECT_EQ(Bytes(u"\\pts.IDX"), "Z,\r\n");
    EXPECT_EQ(standard.percent(), 100);
    EXPECT_EQ(texts[2], u"    7:NAMEONLY        |の座標を検索しました.....");

    ExportRun apa(kApa, false);
    ASSERT_TRUE(apa.Open(u"\\pts.txt"));
    EXPECT_EQ(Run(apa), StepResult::kDone);
    EXPECT_EQ(Bytes(u"\\pts.txt"),
              "A,01,Z,\r\nG,A-1,100.0001,200.0000,,\",\r\nG,3,1.0000,2.0000,,5,\r\nZ,&,\r\n");

    ExportRun sima(kSima, false);
    ASSERT_TRUE(sima.Open(u"\\pts.sim"));
    EXPECT_EQ(Run(sima), StepResult::kDone);
    EXPECT_EQ(Bytes(u"\\pts.sim"), kSimaHeader + "A01,   12,A-1             ,100.0001,200.0000,,\r\n"
                                                 "A01,    3,                ,1.0000,2.0000,,\r\n"
                                                 "A99,\r\nG99,\r\n");
    // No companion file for a path without ".ZHY".
    ExportRun plain(kStandard, false);
    ASSERT_TRUE(plain.Open(u"\\plain.dat"));
    EXPECT_EQ(Run(plain), StepResult::kDone);
    EXPECT_TRUE(std::filesystem::exists(Host(u"\\plain.dat")));
    EXPECT_FALSE(std::filesystem::exists(Host(u"\\plain.IDX")));
}

TEST_F(ExportTest, EmptyStoresGiveOnlyTheOpeningAndClosingLines) {
    // The three runs write to one path, each expecting fewer bytes than the one before, so
    // anything left over from an earlier file would show. The last must leave it empty.
    for (auto [format, bytes] :
         {std::pair{kSima, kSimaHeader + "A99,\r\nG99,\r\n"},
          std::pair{kApa, std::string("A,01,Z,\r\nZ,&,\r\n")}, std::pair{kStandard, std::string()}}) {
        ExportRun run(format, true);
        ASSERT_TRUE(run.Open(u"\\empty.dat"));
        EXPECT_EQ(Run(run), StepResult::kDone);
        EXPECT_EQ(Bytes(u"\\empty.dat"), bytes) << format;
        EXPECT_EQ(run.percent(), 100);
    }
}

TEST_F(ExportTest, RangesInListOrderPassOverGapsAndPointsWithoutXY) {
    Point(5, u"P5", 5, 5);
    Point(6, u"P6");
    Point(9, u"P9", 9, 9, 9);
    Point(2, u"P2", 2, 2);
    // The ranges are taken in the order given, 9 before 4 to 6 before 2. Within 4 to 6, number 4
    // is not stored and 6 has no XY: both are shown as searched, but only 5 is written. Point 9
    // loses its Z because the run is 2D.
    ExportRun run(kStandard, false, {{9, 9}, {4, 6}, {2, 2}});
    ASSERT_TRUE(run.Open(u"\\r.dat"));
    EXPECT_EQ(Run(run), StepResult::kDone);
    EXPECT_EQ(Bytes(u"\\r.dat"), "\"Z\",9,\"P9              \",9.0000,9.0000\r\n"
                                 "\"Z\",5,\"P5              \",5.0000,5.0000\r\n"
                                 "\"Z\",2,\"P2              \",2.0000,2.0000\r\n");
    EXPECT_EQ(texts, (std::vector<std::u16string>{
                         u"    9:P9              |を送信中です.....",
                         u"    4:|を検索しました.....",
                         u"    5:P5              |を送信中です.....",
                         u"    6:P6              |の座標を検索しました.....",
                         u"    2:P2              |を送信中です.....",
                     }));
}

TEST_F(ExportTest, ProgressAndCancelAndFailures) {
    for (int no = 1; no <= 3; ++no)
        Point(no, u"P", no, no);
    {
        ExportRun run(kStandard, false);
        ASSERT_TRUE(run.Open(u"\\c.zhy"));
        ShownLines shown;
        EXPECT_EQ(run.Step(&shown), StepResult::kMore); // opening lines
        // This step sends the first of three points, hence 33 percent; the opening step before it
        // does not count as a point.
        EXPECT_EQ(run.Step(&shown), StepResult::kMore);
        EXPECT_EQ(run.percent(), 33);
        run.Abort();
        EXPECT_FALSE(std::filesystem::exists(Host(u"\\c.ZHY")));
        EXPECT_FALSE(std::filesystem::exists(Host(u"\\c.IDX")));
    }
    // A folder that does not exist cannot take the file.
    ExportRun missing(kStandard, false);
    EXPECT_FALSE(missing.Open(u"\\nowhere\\x.zhy"));
    // A failed write ends the run as failed and leaves no partial file behind.
    ExportRun failing(kSima, false);
    ASSERT_TRUE(failing.Open(u"\\f.sim"));
    // Set after Open has succeeded, so that the failure falls in the steps of the run.
    file_ops::inject({FileOp::write, 1, ENOSPC, 3});
    EXPECT_EQ(Run(failing), StepResult::kFailed);
    EXPECT_FALSE(std::filesystem::exists(Host(u"\\f.sim")));
}

// Another program reads the export: a power cut while it is written leaves the old file or the
// new, never one cut short (a last line cut in its Y would read as another coordinate); a
// cancelled or failed run leaves the old file as it was.
TEST_F(ExportTest, APowerCutOrACancelLeavesTheOldFileOrTheNew) {
    Point(1, u"P1", 1, 1);
    Point(2, u"P2", 2, 2);
    const std::string old_file = "\"Z\",1,\"P1              \",1.0000,1.0000\r\n";
    const std::string new_file = old_file + "\"Z\",2,\"P2              \",2.0000,2.0000\r\n";
    Put(u"\\p.ZHY", old_file);
    {
        ExportRun run(kStandard, false);
        ASSERT_TRUE(run.Open(u"\\p.zhy"));
        ShownLines shown;
        // One step only, so the run is cancelled while it still has points to send.
        EXPECT_EQ(run.Step(&shown), StepResult::kMore);
        run.Abort();
    }
    EXPECT_EQ(Bytes(u"\\p.ZHY"), old_file);
    ExportRun failing(kStandard, false);
    ASSERT_TRUE(failing.Open(u"\\p.zhy"));
    file_ops::inject({FileOp::write, 1, ENOSPC, 3});
    EXPECT_EQ(Run(failing), StepResult::kFailed);
    // Clears the injected failure before the export that has to succeed below.
    file_ops::reset();
    EXPECT_EQ(Bytes(u"\\p.ZHY"), old_file);

    testkit::PowerCut cut(root());
    cut.call([&] {
        // The run lives inside the recorded call, so whatever its destructor does to the files is
        // recorded too.
        ExportRun run(kStandard, false);
        ASSERT_TRUE(run.Open(u"\\p.zhy"));
        EXPECT_EQ(Run(run), StepResult::kDone);
    });
    size_t states = 0;
    cut.each_state([&](const testkit::PowerCut::Cut& at) {
        ++states;
        const std::string now = Bytes(u"\\p.ZHY");
        // Once the call has returned the old file is no longer acceptable; before that, either
        // whole file is.
        if (at.returned == 1)
            EXPECT_EQ(now, new_file);
        else
            EXPECT_TRUE(now == old_file || now == new_file) << at.kept << ": " << now.size() << " bytes";
    });
    EXPECT_GT(states, 2u);
}

TEST(Settings, PercentAndExtensions) {
    // A total of zero counts as finished, which is why an export of an empty store ends at 100.
    EXPECT_EQ(PercentOf(0, 0), 100);
    EXPECT_EQ(PercentOf(1, 3), 33);
    EXPECT_EQ(PercentOf(3, 3), 100);
    EXPECT_EQ(std::u16string(ExtensionOf(0)) + ExtensionOf(1) + ExtensionOf(2) + ExtensionOf(3),
              u"ZHYtxtsimIDX");
}

} // namespace
} // namespace olza::filexfer
