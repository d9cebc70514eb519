// The progress screen of the file recoveries, headless: caption and labels per kind, one block
// per tick (every 30 ms for the profile and section files), each work record listed only once whole,
// "中止" between blocks keeps the whole ones, the open failure box, the control-point reader's refusal,
// and the end box of the driver.

#include "programs/restorer/drivers.h"
#include "programs/restorer/file_dialog.h"
#include "programs/restorer/recovery_kinds.h"
#include "programs/restorer/restorer_resource.h"
#include "programs/restorer/tests/screen_fixture.h"
#include "programs/restorer/tests/store_tree.h"

#include "libs/formkit/tests/screen_test_helpers.h"
#include "platform/core/utf.h"
#include "platform/files/file_ops.h"
#include "platform/testkit/ui.h"
#include "platform/user/window.h"

namespace olza::restorer::test {
namespace {

using namespace formkit::screen_test;
using testkit::advance;
using testkit::save_screenshot;
using testkit::tap;
using testkit::text_of;

const std::string k13(13, ' ');

// Two work records of one station each, in the send program's line shapes.
std::string PlaneFile() {
    std::string f = "/HEAD,TUIKAI,3.3\r\nA ,2.0,3.0,1.0\r\nB ,0.5,0.5,0.5\r\nC ,1.0,2.0,1.0\r\n";
    for (const char* route : {"  5,ROUTE-A     ", "  6,ROUTE-B     "}) {
        f += "/ROUTECALC\r\n" + std::string(route) +
             "\r\nR\r\n,,,\r\n,,,,\r\n,,,\r\n,,,,\r\n,,,,\r\n,,,,\r\n,,,,\r\n";
        f += "/KIKAI\r\n   12,K12" + k13 +
             "\r\n    1,BM1\r\n2,  12.345, 1.450,0.999912,,\r\nx\r\n"
             "261214,090507,102030\r\n11,,20.0, 760,  0, 0.0,1013.00\r\n   30,P30\r\n";
        f += "/SHIJYUN,1\r\n1,0,   0,\r\n    1,BM1\r\n  0.0000, 90.0000, 150.123,   0.000,   0.000,   0.000, "
             "1.600\r\n1,    ,0\r\n/END\r\n/EOP\r\n";
    }
    return f + "/EOF\r\n";
}

class FileScreens : public RestorerScreenTest {
protected:
    // The recovery run through its screen, and the end box it closed with.
    static Box RunToEndBox() {
        Box end;
        answer_box(IDC_TMB_OK, &end);
        RunRecovery();
        return end;
    }
    void SetUp() override {
        RestorerScreenTest::SetUp();
        StartSelection(37, u"平面データ復旧");
        Selection().source = 1;
        Selection().filePath = u"\\My Documents\\a.35";
        write_host(root() / "My Documents" / "a.35", PlaneFile());
    }
};

TEST_F(FileScreens, OneBlockPerTickWithItsLabelsToTheEndBox) {
    Selection().kind = 0;
    next_screen([](HWND screen) {
        EXPECT_EQ(text_of(screen), u"平面観測データ復旧中です．．．");
        // The texts around the work record show from the start.
        for (const char16_t* text : {u"：", u"に", u"器械点：", u"を復旧中です。"})
            EXPECT_NE(testkit::find_window_by_text(text, screen), nullptr) << olza::to_utf8(text);
        advance(60); // the head
        EXPECT_EQ(JDbPart0cnt(), 0);
        advance(60); // the first route block: built aside, not listed yet
        EXPECT_EQ(JDbPart0cnt(), 0);
        EXPECT_EQ(text_of(GetDlgItem(screen, IDC_REC_PART_NO)), u"1");
        EXPECT_EQ(text_of(GetDlgItem(screen, IDC_REC_PART_NAME)), u"ROUTE-A");
        advance(60); // its station
        EXPECT_EQ(text_of(GetDlgItem(screen, IDC_REC_STATION)), u"12");
        save_screenshot("restorer_file_plane");
        advance(60); // its sight
        advance(60); // "/END"
        EXPECT_EQ(text_of(GetDlgItem(screen, IDC_REC_STATION)), u"");
        advance(60); // "/EOP"
        EXPECT_EQ(text_of(GetDlgItem(screen, IDC_REC_PART_NO)), u"");
        EXPECT_EQ(text_of(GetDlgItem(screen, IDC_REC_PART_NAME)), u"");
        advance(60); // the second route block: the first is whole and listed
        EXPECT_EQ(JDbPart0cnt(), 1);
        TickUntilClosed(screen, 60);
    });
    const Box end = RunToEndBox();
    EXPECT_EQ(end.text, u"データ復旧を終了しました。");
    EXPECT_EQ(end.caption, u"確認");
    EXPECT_EQ(JDbPart0cnt(), 2);
    EXPECT_EQ(ReadPart(1).children[0].children[0].blocks.size(), 1u);
    EXPECT_EQ(Info(2).name, u"ROUTE-B");
}

// "中止" in the second work record: the first, whole, stays; the second, cut short, goes.
TEST_F(FileScreens, StopBetweenBlocksKeepsTheWholeWorkRecordsOnly) {
    Selection().kind = 0;
    next_screen([](HWND screen) {
        for (int i = 0; i < 8; ++i)
            advance(60); // head, route, station, sight, end, end of record, route, station
        tap(GetDlgItem(screen, IDCANCEL));
        EXPECT_FALSE(Open(screen));
    });
    const Box end = RunToEndBox();
    EXPECT_EQ(end.text, u"データ復旧を中止しました。");
    ASSERT_EQ(JDbPart0cnt(), 1);
    EXPECT_EQ(Info(1).name, u"ROUTE-A");
    EXPECT_EQ(ReadPart(1).children[0].children[0].blocks.size(), 1u);
    EXPECT_EQ(Info(2).program, 0);
}

// A file that holds no work record of the kind: the end box says so rather than "終了".
TEST_F(FileScreens, AFileWithNothingToRecoverSaysSo) {
    Selection().kind = 0;
    write_host(root() / "My Documents" / "a.35", "/HEAD,TUIKAI,3.3\r\nA ,2.0,3.0,1.0\r\n/EOF\r\n");
    next_screen([](HWND screen) { TickUntilClosed(screen, 60); });
    const Box end = RunToEndBox();
    EXPECT_EQ(end.text, u"ファイルに復旧するデータがありませんでした。");
    EXPECT_EQ(end.caption, u"確認");
    EXPECT_EQ(JDbPart0cnt(), 0);
}

// The section screen shows its box in the platform's standard message box, the others in the
// dialog library's.
TEST_F(FileScreens, OpenFailureEndsTheScreenBeforeAnyTick) {
    struct Case {
        int kind;
        const char16_t* path;
        bool platformBox;
    } cases[] = {
        {2, u"\\My Documents\\missing.35", false},
        {3, u"\\My Documents\\missing.57", true},
        {4, u"\\My Documents\\missing.59", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Selection().kind = c.kind;
        Selection().filePath = c.path;
        const std::u16string want =
            u"ファイルオープンエラーが発生しました。\n File[" + std::u16string(c.path) + u"]";
        Box error, end;
        std::u16string text, caption;
        if (c.platformBox)
            testkit::answer_next_message_box(IDOK, &text, &caption);
        else
            answer_box(IDC_TMB_OK, &error);
        answer_box(IDC_TMB_OK, &end);
        RunRecovery();
        testkit::forget_pending_answers();
        if (c.platformBox) {
            EXPECT_EQ(text, want);
            EXPECT_EQ(caption, u"エラー");
            EXPECT_EQ(error.text, u"") << "no box of the dialog library";
        } else {
            // The box's text without its line feed.
            EXPECT_EQ(error.text, without_line_feeds(want));
            EXPECT_EQ(error.caption, u"エラー");
            EXPECT_EQ(text, u"");
        }
        EXPECT_EQ(end.text, u"データ復旧を中止しました。");
        EXPECT_EQ(JDbPart0cnt(), 0);
    }
}

TEST_F(FileScreens, TheControlPointReaderRefusesAStationFormFile) {
    Selection().kind = 7;
    Box error, end;
    next_screen([&](HWND screen) {
        EXPECT_EQ(text_of(screen), u"図根点観測データ復旧中です．．．");
        advance(60);
        EXPECT_FALSE(Open(screen));
    });
    answer_box(IDC_TMB_OK, &error); // boxes are answered in this order
    answer_box(IDC_TMB_OK, &end);
    RunRecovery();
    EXPECT_EQ(error.text,
              u"選択されたファイルは路線データではないため復旧できません。"); // without line feeds
    EXPECT_EQ(error.caption, u"エラー");
    EXPECT_EQ(end.text, u"データ復旧を中止しました。");
    EXPECT_EQ(JDbPart0cnt(), 0);
}

// A control-point route whose first point the list holds as OLD10 at 1, 2, 3; the file gives
// it A10 at 100, 200, 5.
std::string CtrlFile() {
    return "/HEAD,ROUTECALC,3.3\r\nA ,2.0,3.0,1.0\r\nB ,0.5,0.5,0.5\r\nC ,1.0,2.0,1.0\r\n"
           "/ROUTECALC\r\n  5,ROUTE-C     \r\nROUTE-C\r\n 2,  12.345,0.999912,2\r\nx\r\nx\r\n"
           "   10,A10" +
           k13 + ",     100.000,     200.000,       5.000\r\n    1,BM1" + k13 +
           ",       1.500,      -2.250,\r\n   30,P30" + k13 +
           ",     300.000,,\r\n    0,,,,\r\n/EOP\r\n/EOF\r\n";
}

// The point the list holds, after the run asked to rewrite it (はい): いいえ at the list's own
// overwrite question keeps it whole, name and all, and the end box says that a point was not
// stored; はい with the disk failing at that write stops the recovery with the write box,
// keeping the point and listing no work record.
TEST_F(FileScreens, APointTheListDidNotTakeIsNotReportedAsRecovered) {
    struct Case {
        int answer;
        bool fails;
        const char16_t* end;
        const char* shot;
    };
    const Case cases[] = {
        {IDCANCEL, false,
         u"データ復旧を終了しました。1 点は登録しませんでした。登録済みの座標はそのままです。",
         "restorer_file_point_kept"},
        {IDOK, true, u"データ復旧を中止しました。", "restorer_file_point_write_failed"},
    };
    Selection().kind = 7;
    write_host(root() / "My Documents" / "a.35", CtrlFile());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        ASSERT_EQ(JZaReset(), 0);
        ASSERT_EQ(JDbReset(), 0);
        SetIntJkn(u"ZhyChk", 1);
        const int a10 = JZaAppendNoName(10, u"OLD10");
        ASSERT_EQ(JZaPutXY(a10, 1.0, 2.0), 0);
        ASSERT_EQ(JZaPutZ(a10, 3.0), 0);
        next_screen([](HWND screen) { TickUntilClosed(screen, 60, 20); });
        Box rewrite, failed, end;
        std::u16string asked;
        answer_box(IDC_TMB_YN_YES, &rewrite);
        testkit::on_next_modal([&](HWND question) {
            asked = text_of(question);
            if (c.fails)
                file_ops::inject({FileOp::write, 1, ENOSPC, 0});
            tap(GetDlgItem(question, c.answer));
            end_if_open(question);
        });
        if (c.fails)
            answer_box(IDC_TMB_OK, &failed);
        testkit::on_next_modal([&](HWND box) {
            end = {without_line_feeds(text_of(GetDlgItem(box, IDC_TMB_TEXT))), text_of(box), 0,
                   screen_layout_problems(box)};
            save_screenshot(c.shot);
            tap(GetDlgItem(box, IDC_TMB_OK));
            end_if_open(box);
        });
        RunRecovery();
        file_ops::reset();
        testkit::forget_pending_answers();
        SetIntJkn(u"ZhyChk", 0);
        EXPECT_EQ(rewrite.text,
                  u"座標リストに同じ点番号で点名または座標の異なる点があります。書き換えますか？"
                  u"（いいえ：座標リストの点をそのまま残します）");
        EXPECT_EQ(asked, u"上書き確認(   10:OLD10           )");
        EXPECT_EQ(failed.text, c.fails ? without_line_feeds(kWriteBox) : u"");
        EXPECT_EQ(end.text, c.end);
        EXPECT_EQ(end.caption, u"確認");
        EXPECT_TRUE(end.cut.empty()) << end.cut.front();
        const int record = JZaSearchNo(10);
        WCHAR name[17] = {};
        double x = 0, y = 0, z = 0;
        JZaGetName(record, name);
        JZaGetXY(record, &x, &y);
        JZaGetZ(record, &z);
        EXPECT_EQ(std::u16string(name), u"OLD10           ") << "the point as it was, name and all";
        EXPECT_EQ(std::vector<double>({x, y, z}), std::vector<double>({1.0, 2.0, 3.0}));
        EXPECT_EQ(JDbPart0cnt(), c.fails ? 0 : 1);
        // The points after it went in (or, after the failed write, none did).
        EXPECT_EQ(JZaSearchNo(30) >= 0, !c.fails);
    }
}

TEST_F(FileScreens, ProfileOneLineEvery30MsWithItsProfileLabel) {
    Selection().group = 1;
    Selection().kind = 4;
    Selection().filePath = u"\\My Documents\\a.59";
    write_host(root() / "My Documents" / "a.59",
               "J00,1,LINE-A\r\nJ04,1,2,1,BM1,10.0,BM1,10.0\r\nJ05,1,1\r\nJ08,11,BM1,,1.234,,,\r\nJ99,\r\n");
    next_screen([](HWND screen) {
        EXPECT_EQ(text_of(screen), u"縦断観測データ復旧中です．．．");
        advance(30); // "J00,"
        EXPECT_EQ(JDbPart0cnt(), 0);
        advance(30); // "J04,"
        EXPECT_EQ(text_of(GetDlgItem(screen, IDC_REC_PART_NO)), u"1");
        EXPECT_EQ(text_of(GetDlgItem(screen, IDC_REC_PART_NAME)), u"LINE-A");
        EXPECT_EQ(text_of(GetDlgItem(screen, IDC_REC_ROUTE)), u"LINE-A");
        save_screenshot("restorer_file_profile");
        advance(30); // "J05,"
        advance(30); // the run
        advance(30); // "J99,"
        EXPECT_EQ(text_of(GetDlgItem(screen, IDC_REC_PART_NAME)), u"");
        EXPECT_EQ(text_of(GetDlgItem(screen, IDC_REC_ROUTE)), u"");
        TickUntilClosed(screen, 30);
    });
    const Box end = RunToEndBox();
    EXPECT_EQ(end.text, u"データ復旧を終了しました。");
    EXPECT_EQ(JDbPart0cnt(), 1);
    EXPECT_EQ(ReadPart(1).children.at(0).children.size(), 1u);
}

TEST_F(FileScreens, SectionOneLineEvery30MsWithItsAdditionalDistance) {
    Selection().group = 1;
    Selection().kind = 3;
    Selection().filePath = u"\\My Documents\\a.57";
    write_host(root() / "My Documents" / "a.57",
               "/HEAD,OUDAN\r\n,No.3+5.5,261214\r\nCL,12.0,0.0,0.5\r\n/OSET2\r\nCL,1.5\r\n/EOP\r\n/EOF\r\n");
    next_screen([](HWND screen) {
        EXPECT_EQ(text_of(screen), u"横断観測データ復旧中です．．．");
        advance(30); // the head and its section line
        EXPECT_EQ(text_of(GetDlgItem(screen, IDC_REC_PART_NO)), u"1");
        EXPECT_EQ(text_of(GetDlgItem(screen, IDC_REC_PART_NAME)), u"No.3+5.5");
        EXPECT_EQ(text_of(GetDlgItem(screen, IDC_REC_DISTANCE)), u"65.5000");
        save_screenshot("restorer_file_section");
        advance(30); // the set-up
        advance(30); // "/EOP"
        EXPECT_EQ(text_of(GetDlgItem(screen, IDC_REC_DISTANCE)), u"");
        TickUntilClosed(screen, 30);
    });
    const Box end = RunToEndBox();
    EXPECT_EQ(end.text, u"データ復旧を終了しました。");
    EXPECT_EQ(ReadPart(1).children.at(2).children.size(), 1u);
}

TEST_F(FileScreens, BoundaryDistanceOneBlockPerTick) {
    Selection().kind = 1;
    Selection().filePath = u"\\My Documents\\a.34";
    write_host(
        root() / "My Documents" / "a.34",
        "/JYOKYO\r\n  1,BOUND-A     \r\n2000,20,1.000000,   0.000\r\n20, 0.00, 0.0000116\r\n/TAPE\r\n2\r\n"
        "  101,K1              ,  12.345,  102,K2              ,  12.500\r\n 20.0,  25.123\r\n/EOP\r\n");
    next_screen([](HWND screen) {
        EXPECT_EQ(text_of(screen), u"境界点間観測データを復旧中です．．．");
        advance(60); // the conditions
        EXPECT_EQ(text_of(GetDlgItem(screen, IDC_REC_PART_NO)), u"1");
        EXPECT_EQ(text_of(GetDlgItem(screen, IDC_REC_PART_NAME)), u"BOUND-A     ");
        save_screenshot("restorer_file_boundary");
        advance(60); // the tape block
        advance(60); // "/EOP"
        EXPECT_EQ(text_of(GetDlgItem(screen, IDC_REC_PART_NAME)), u"");
        TickUntilClosed(screen, 60);
    });
    const Box end = RunToEndBox();
    EXPECT_EQ(end.text, u"データ復旧を終了しました。");
    EXPECT_EQ(ReadPart(1).children.at(0).blocks.size(), 1u);
}

TEST_F(FileScreens, RtkOneLinePerTickWithItsBaseStation) {
    Selection().group = 2;
    Selection().kind = 6;
    Selection().filePath = u"\\My Documents\\a.rtk";
    write_host(
        root() / "My Documents" / "a.rtk",
        "GA,x,20241214,0420,x,x,x,x,9\r\nGC1,x,x,x,x,7,BASE7,1.5\r\nGC3,35-39-29.1234,139-45-12.345\r\n");
    next_screen([](HWND screen) {
        EXPECT_EQ(text_of(screen), u"RTK観測データを復旧中です．．．");
        advance(60); // "GA"
        advance(60); // "GC1"
        EXPECT_EQ(text_of(GetDlgItem(screen, IDC_REC_PART_NAME)), u"BASE7");
        advance(60); // "GC3"
        EXPECT_EQ(text_of(GetDlgItem(screen, IDC_REC_STATION)), u"7");
        save_screenshot("restorer_file_rtk");
        TickUntilClosed(screen, 60);
    });
    const Box end = RunToEndBox();
    EXPECT_EQ(end.text, u"データ復旧を終了しました。");
    EXPECT_EQ(JDbPart0cnt(), 1);
}

TEST_F(FileScreens, AnRtkFileOnTheVrsScreenIsRefusedAndReportedAsStopped) {
    Selection().group = 2;
    Selection().kind = 5;
    Selection().filePath = u"\\My Documents\\b.rtk";
    write_host(root() / "My Documents" / "b.rtk", "GA3,0,0\r\nGC1,x,x,x,x,7,BASE7,1.5\r\n");
    Box error, end;
    next_screen([](HWND screen) {
        EXPECT_EQ(text_of(screen), u"VRS観測データを復旧中です．．．");
        advance(60);
        EXPECT_FALSE(Open(screen));
    });
    answer_box(IDC_TMB_OK, &error);
    answer_box(IDC_TMB_OK, &end);
    RunRecovery();
    EXPECT_EQ(error.text, u"選択されたファイルは、VRS観測データではありません。"); // without its line feed
    EXPECT_EQ(error.caption, u"エラー");
    EXPECT_EQ(end.text, u"データ復旧を中止しました。");
    EXPECT_EQ(JDbPart0cnt(), 0);
}

} // namespace
} // namespace olza::restorer::test
