// The default stations (135) and the reading of a route file (145) in the loaded program,
// headless with screenshots: a Shift-JIS route file read a line a tick on the manual clock, rows
// edited by hand, the stored list with its flags; a file that cannot be opened keeps the list.

#include "programs/profobs/profobs_resource.h"
#include "programs/profobs/tests/alignment_part.h"
#include "programs/profobs/tests/program_fixture.h"

#include "common/records/prof_records.h"
#include "platform/core/format.h"
#include "platform/core/utf.h"
#include "platform/files/file_api.h"
#include "platform/files/file_ops.h"
#include "platform/mfc/dialog.h"
#include "platform/user/commctrl/listview.h"
#include "platform/user/commctrl/progress.h"
#include "platform/user/controls/button.h"
#include "platform/user/controls/combobox.h"
#include "platform/user/focus.h"
#include "programs/profobs/defaults.h"

#include <filesystem>
#include <fstream>
#include <string_view>
#include <vector>

namespace olza::profobs {
namespace {

using namespace records;
namespace st = formkit::screen_test;

class DefaultsScreenTest : public ProgramTest {
protected:
    // From the menu to the method screen with BM1, then 測点登録.
    void ToMethod() {
        ASSERT_NO_FATAL_FAILURE(Start());
        Enter(IDC_PROF_NAME, u"R1");
        tap(Id(IDC_PROF_TO_OBSERVE));
        Enter(IDC_PROF_START_NAME, u"BM1");
        Enter(IDC_PROF_START_HEIGHT, u"10");
        Enter(IDC_PROF_ARRIVAL_NAME, u"BM2");
        Enter(IDC_PROF_ARRIVAL_HEIGHT, u"11");
    }
    static bool Running(HWND d) {
        auto* dialog = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(d));
        return dialog != nullptr && dialog->ContinueModal();
    }
    // The route file at the path taken over on 135 (d), read to its end on the manual clock; the
    // text of the box that ends it.
    static std::u16string TakeOver(HWND d, const char16_t* path) {
        Enter(IDC_PROF_DEF_PATH, path);
        st::answer_box(IDC_TMB_OC_OK);
        testkit::on_next_modal([&](HWND r) {
            for (int i = 0; i < 1000 && Running(r); ++i)
                testkit::advance(1);
        });
        st::Box end;
        st::answer_box(IDC_TMB_OK, &end);
        tap(GetDlgItem(d, IDC_PROF_DEF_IMPORT));
        return end.text;
    }
    static std::vector<std::u16string> Rows(HWND d) {
        HWND list = GetDlgItem(d, IDC_PROF_DEF_LIST);
        std::vector<std::u16string> out;
        for (int i = 0; i < st::row_count(list); ++i)
            out.push_back(st::cell(list, i, 1) + u"|" + st::cell(list, i, 2));
        return out;
    }
    static std::vector<ProfDefStation> Stored() {
        std::vector<ProfDefStation> out;
        int part = 0;
        JDbNodeLoc node{};
        if (JDbPart0first(&part, 302) != 0 || JDbNode0serch(2, &node, 2, part, u"") != 0 ||
            JDbNode0top(node.part, node.node, node.slot, &node) != 0)
            return out;
        for (int i = 0; i < 3; ++i)
            JDbNode0next(&node);
        int at = -1;
        ProfDefStation d;
        if (JDbData0top(node.part, node.node, node.slot, &at) != 0)
            return out;
        while (at != -1 && JDbData0get(node.part, node.node, node.slot, &at, sizeof d, &d) == 0)
            out.push_back(d);
        return out;
    }
};

TEST_F(DefaultsScreenTest, RouteFileRowsByHandAndStored) {
    // BP and EP as main points, BP, No.1 and EP as intermediate ones; EP's distance from them.
    write_host(root() / "route.sim",
               "G00,01,\x8b\x4e\x93\x5f\r\nF00,03,,2,\r\nB01,,BP\r\nB03,0\r\nB01,,EP\r\nF99\r\n"
               "F00,03,,3,\r\nB01,,BP\r\nB03,0\r\nB01,,No.1\r\nB03,20\r\nB01,,EP\r\nB03,32.5\r\nF99");
    ASSERT_NO_FATAL_FAILURE(ToMethod());
    bool ran = false;
    testkit::on_next_modal([&](HWND d) {
        EXPECT_EQ(text_of(d), u"測点デフォルト登録");
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d, IDC_PROF_DEF_PARTS)));
        EXPECT_TRUE(IsWindowVisible(GetDlgItem(d, IDC_PROF_DEF_ADD)));
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(d, IDC_PROF_DEF_UPDATE)));
        st::Box box;
        st::answer_box(IDC_TMB_OK, &box);
        tap(GetDlgItem(d, IDC_PROF_DEF_IMPORT));
        EXPECT_EQ(box.text, u"ファイル名を入力してください。");
        Enter(IDC_PROF_DEF_PATH, u"\\route.sim");
        st::answer_box(IDC_TMB_OC_OK, &box); // 取り込みを開始します。
        int ticks = 0;
        testkit::on_next_modal([&](HWND r) {
            EXPECT_EQ(text_of(r), u"路線ファイル 読み込み中");
            save_screenshot("profobs_145_route_read");
            while (Running(r) && ticks < 100) {
                testkit::advance(1);
                ++ticks;
            }
        });
        st::Box end;
        st::answer_box(IDC_TMB_OK, &end);
        tap(GetDlgItem(d, IDC_PROF_DEF_IMPORT));
        EXPECT_EQ(box.text, u"取り込みを開始します。よろしいですか？");
        EXPECT_EQ(end.text, u"取り込みを終了しました。");
        EXPECT_EQ(ticks, 15) << "one line a tick, the end on the next";
        EXPECT_EQ(Rows(d), (std::vector<std::u16string>{u"0.0000|BP", u"20.0000|No.1", u"32.5000|EP"}));

        // By hand: the name of 45.5 on leaving the distance, then 追加 proposes the next grid point.
        Enter(IDC_PROF_DEF_ADDED, u"");
        Enter(IDC_PROF_DEF_NAME, u"No.2+5.5");
        EXPECT_EQ(text_of(GetDlgItem(d, IDC_PROF_DEF_ADDED)), u"45.5000");
        tap(GetDlgItem(d, IDC_PROF_DEF_ADD));
        EXPECT_EQ(text_of(GetDlgItem(d, IDC_PROF_DEF_NAME)), u"No.3");
        EXPECT_EQ(text_of(GetDlgItem(d, IDC_PROF_DEF_ADDED)), u"60.0000");
        // A tap on a row loads it with 更新 shown; 削除 without a selection is refused.
        st::tap_row(GetDlgItem(d, IDC_PROF_DEF_LIST), 1);
        EXPECT_EQ(text_of(GetDlgItem(d, IDC_PROF_DEF_NAME)), u"No.1");
        EXPECT_TRUE(IsWindowVisible(GetDlgItem(d, IDC_PROF_DEF_UPDATE)));
        Enter(IDC_PROF_DEF_NAME, u"No.1A");
        tap(GetDlgItem(d, IDC_PROF_DEF_UPDATE));
        save_screenshot("profobs_135_defaults");
        st::answer_box(IDC_TMB_OK, &box);
        tap(GetDlgItem(d, IDC_PROF_DEF_DELETE));
        EXPECT_EQ(box.text, u"測点を選択してください。");
        EXPECT_EQ(Rows(d), (std::vector<std::u16string>{u"0.0000|BP", u"20.0000|No.1A", u"32.5000|EP",
                                                        u"45.5000|No.2+5.5"}));

        // A file that is there but cannot be opened (another program holds it): said, and the
        // list stays rather than emptied as though the file held no station.
        HANDLE held =
            CreateFile(u"\\route.sim", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(held, INVALID_HANDLE_VALUE);
        st::answer_box(IDC_TMB_OC_OK);
        st::answer_box(IDC_TMB_OK, &box);
        tap(GetDlgItem(d, IDC_PROF_DEF_IMPORT));
        CloseHandle(held);
        EXPECT_EQ(box.text, u"ファイルが見つかりません。");
        EXPECT_EQ(Rows(d).size(), 4u);
        // A file that cannot be opened any more: the list stays.
        std::filesystem::remove(root() / "route.sim");
        st::answer_box(IDC_TMB_OK, &box);
        tap(GetDlgItem(d, IDC_PROF_DEF_IMPORT));
        EXPECT_EQ(box.text, u"ファイルが見つかりません。");
        EXPECT_EQ(Rows(d).size(), 4u);
        SendMessage(d, WM_COMMAND, IDOK, 0);
        ran = true;
    });
    tap(Id(IDC_PROF_B2004));
    EXPECT_TRUE(ran);
    const std::vector<ProfDefStation> stored = Stored();
    ASSERT_EQ(stored.size(), 4u);
    EXPECT_EQ(std::u16string(stored[1].name), u"No.1A");
    EXPECT_DOUBLE_EQ(stored[3].added, 45.5);
    EXPECT_EQ(stored[0].observed, 0u);
}

// An alignment part's points taken over through the screen: its number and name listed, the
// rows read from its blocks (a point without a centre point is left out), then stored.
TEST_F(DefaultsScreenTest, AlignmentPartImportedThroughTheScreen) {
    ASSERT_EQ(JZaAppendNoName(7, u"IP1   "), 0);
    const int part = test::WriteAlignmentPart({{0.0, 7}, {50.0, 0}, {125.25, 9}});
    ASSERT_NE(part, 0);
    ASSERT_NO_FATAL_FAILURE(ToMethod());
    bool ran = false;
    testkit::on_next_modal([&](HWND d) {
        HWND parts = GetDlgItem(d, IDC_PROF_DEF_PARTS);
        tap(GetDlgItem(d, IDC_PROF_DEF_FROM_PART));
        EXPECT_TRUE(IsWindowEnabled(parts));
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d, IDC_PROF_DEF_PATH)));
        ASSERT_EQ(SendMessage(parts, CB_GETCOUNT, 0, 0), 1);
        // Nothing chosen: nothing read.
        tap(GetDlgItem(d, IDC_PROF_DEF_IMPORT));
        EXPECT_TRUE(Rows(d).empty());
        SendMessage(parts, CB_SETCURSEL, 0, 0);
        EXPECT_EQ(text_of(parts), format(u"%3d:ALIGN", part));
        // Cancel on the question reads nothing; OK reads the part.
        st::answer_box(IDC_TMB_OC_CANCEL);
        tap(GetDlgItem(d, IDC_PROF_DEF_IMPORT));
        EXPECT_TRUE(Rows(d).empty());
        st::Box box;
        st::answer_box(IDC_TMB_OC_OK, &box);
        tap(GetDlgItem(d, IDC_PROF_DEF_IMPORT));
        EXPECT_EQ(box.text, u"取り込みを開始します。よろしいですか？");
        EXPECT_EQ(Rows(d), (std::vector<std::u16string>{u"0.0000|IP1", u"125.2500|"}));
        // The unnamed row named by hand, then stored.
        st::tap_row(GetDlgItem(d, IDC_PROF_DEF_LIST), 1);
        Enter(IDC_PROF_DEF_NAME, u"EP");
        tap(GetDlgItem(d, IDC_PROF_DEF_UPDATE));
        save_screenshot("profobs_135_alignment_part");
        SendMessage(d, WM_COMMAND, IDOK, 0);
        ran = true;
    });
    tap(Id(IDC_PROF_B2004));
    EXPECT_TRUE(ran);
    const std::vector<ProfDefStation> stored = Stored();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(std::u16string(stored[0].name), u"IP1");
    EXPECT_DOUBLE_EQ(stored[0].added, 0.0);
    EXPECT_EQ(std::u16string(stored[1].name), u"EP");
    EXPECT_DOUBLE_EQ(stored[1].added, 125.25);
}

// Screen 145's bar follows the lines taken, line feed included, over the file's length: a file of
// 52 bytes moves on at each of its six lines, not to 100 % at the first.
TEST_F(DefaultsScreenTest, RouteFileProgressFollowsTheLinesTaken) {
    const std::string_view lines[] = {"F00,03,,2,\r\n", "B01,,BP\r\n",  "B03,0\r\n",
                                      "B01,,EP\r\n",    "B03,32.5\r\n", "F99\r\n"};
    std::string file;
    for (std::string_view l : lines)
        file += l;
    ASSERT_EQ(file.size(), 52u);
    write_host(root() / "short.sim", file);
    ASSERT_NO_FATAL_FAILURE(ToMethod());
    std::vector<int> shown;
    testkit::on_next_modal([&](HWND d) {
        Enter(IDC_PROF_DEF_PATH, u"\\short.sim");
        st::answer_box(IDC_TMB_OC_OK);
        testkit::on_next_modal([&](HWND r) {
            HWND bar = GetDlgItem(r, IDC_PROF_ROUTE_PROGRESS);
            shown.push_back(static_cast<int>(SendMessage(bar, PBM_GETPOS, 0, 0)));
            for (int i = 0; i < 20 && Running(r); ++i) {
                testkit::advance(1);
                if (Running(r))
                    shown.push_back(static_cast<int>(SendMessage(bar, PBM_GETPOS, 0, 0)));
                if (shown.size() == 3)
                    save_screenshot("profobs_145_route_read_progress");
            }
        });
        st::answer_box(IDC_TMB_OK);
        tap(GetDlgItem(d, IDC_PROF_DEF_IMPORT));
        EXPECT_EQ(Rows(d), (std::vector<std::u16string>{u"0.0000|BP", u"32.5000|EP"}));
        SendMessage(d, WM_COMMAND, IDCANCEL, 0);
    });
    tap(Id(IDC_PROF_B2004));
    // 12, 21, 28, 37, 47 and 52 bytes of 52.
    EXPECT_EQ(shown, (std::vector<int>{0, 23, 40, 53, 71, 90, 100}));
}

// A row without a name is refused on OK and loaded for editing.
TEST_F(DefaultsScreenTest, RowWithoutNameRefusedOnOk) {
    write_host(root() / "noname.sim", "F00,03,,3,\r\nB03,7.5\r\nF99\r\n");
    ASSERT_NO_FATAL_FAILURE(ToMethod());
    bool ran = false;
    testkit::on_next_modal([&](HWND d) {
        TakeOver(d, u"\\noname.sim");
        st::Box box;
        st::answer_box(IDC_TMB_OK, &box);
        SendMessage(d, WM_COMMAND, IDOK, 0);
        testkit::pump();
        EXPECT_EQ(box.text, u"名称/追加距離がない測点があります。");
        EXPECT_EQ(text_of(GetDlgItem(d, IDC_PROF_DEF_ADDED)), u"7.5000");
        EXPECT_TRUE(IsWindowVisible(GetDlgItem(d, IDC_PROF_DEF_UPDATE)));
        SendMessage(d, WM_COMMAND, IDCANCEL, 0);
        ran = true;
    });
    tap(Id(IDC_PROF_B2004));
    EXPECT_TRUE(ran);
    EXPECT_TRUE(Stored().empty());
}

// A route file of 201 stations taken over; a name typed by hand gives its added distance (a
// negative plus none); a row added beyond 200 is warned of, OK says so, and the first 200 are
// stored.
TEST_F(DefaultsScreenTest, TwoHundredAndOneRowsWarnedAndTwoHundredStored) {
    std::string file = "F00,03,,3,\r\n";
    for (int n = 0; n <= kProfMaxDefaults; ++n)
        file += "B01,,No." + std::to_string(n) + "\r\nB03," + std::to_string(20 * n) + "\r\n";
    write_host(root() / "long.sim", file + "F99\r\n");
    ASSERT_NO_FATAL_FAILURE(ToMethod());
    bool ran = false;
    testkit::on_next_modal([&](HWND d) {
        EXPECT_EQ(TakeOver(d, u"\\long.sim"), u"取り込みを終了しました。");
        ASSERT_EQ(Rows(d).size(), static_cast<size_t>(kProfMaxDefaults + 1));
        EXPECT_EQ(Rows(d).back(), u"4000.0000|No.200");

        const std::pair<const char16_t*, const char16_t*> typed[] = {{u"No.12+5.5", u"245.5000"},
                                                                     {u"No.12+-3", u"240.0000"}};
        for (const auto& [name, added] : typed) {
            Enter(IDC_PROF_DEF_ADDED, u"");
            Enter(IDC_PROF_DEF_NAME, name);
            EXPECT_EQ(text_of(GetDlgItem(d, IDC_PROF_DEF_ADDED)), added) << olza::to_utf8(name);
        }
        // 追加 of a 202nd row: the proposal that follows warns.
        st::Box warned;
        st::answer_box(IDC_TMB_OK, &warned);
        tap(GetDlgItem(d, IDC_PROF_DEF_ADD));
        EXPECT_EQ(warned.text, u"最大観測点数を超えました。");
        EXPECT_EQ(warned.caption, u"警告");
        EXPECT_EQ(Rows(d).size(), static_cast<size_t>(kProfMaxDefaults + 2));
        st::Box over;
        st::answer_box(IDC_TMB_OK, &over);
        SendMessage(d, WM_COMMAND, IDOK, 0);
        testkit::pump();
        EXPECT_EQ(over.text, u"最大観測点数を超える測点がありました。");
        ran = true;
    });
    tap(Id(IDC_PROF_B2004));
    EXPECT_TRUE(ran);
    const std::vector<ProfDefStation> stored = Stored();
    ASSERT_EQ(stored.size(), static_cast<size_t>(kProfMaxDefaults));
    EXPECT_EQ(std::u16string(stored.back().name), u"No.199");
    EXPECT_EQ(stored.back().observed, 0u);
}

// A list the store refuses on OK: the write error is said and the screen stays with its rows;
// OK again stores them and closes.
TEST_F(DefaultsScreenTest, RefusedListSaidAndKeptForAnotherOk) {
    ASSERT_NO_FATAL_FAILURE(ToMethod());
    bool ran = false;
    testkit::on_next_modal([&](HWND d) {
        Enter(IDC_PROF_DEF_ADDED, u"0");
        Enter(IDC_PROF_DEF_NAME, u"BP");
        tap(GetDlgItem(d, IDC_PROF_DEF_ADD));
        tap(GetDlgItem(d, IDC_PROF_DEF_ADD)); // the proposal: No.1 at 20
        const std::vector<std::u16string> rows{u"0.0000|BP", u"20.0000|No.1"};
        ASSERT_EQ(Rows(d), rows);
        st::Box box;
        st::answer_box(IDC_TMB_OK, &box);
        file_ops::inject({FileOp::any, 1, ENOSPC, 0});
        st::tap_caption_ok(d);
        file_ops::reset();
        EXPECT_EQ(box.caption, u"書き込みエラー");
        EXPECT_EQ(box.text, u"データを書き込む事ができませんでした。本機のメモリ残量を確認してください。");
        EXPECT_TRUE(Running(d)) << "the screen stays";
        EXPECT_EQ(Rows(d), rows);
        EXPECT_TRUE(Stored().empty());
        save_screenshot("profobs_135_refused_list");
        st::tap_caption_ok(d);
        EXPECT_FALSE(Running(d));
        ran = true;
    });
    tap(Id(IDC_PROF_B2004));
    EXPECT_TRUE(ran);
    const std::vector<ProfDefStation> stored = Stored();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(std::u16string(stored[1].name), u"No.1");
    EXPECT_DOUBLE_EQ(stored[1].added, 20.0);
}

} // namespace
} // namespace olza::profobs
