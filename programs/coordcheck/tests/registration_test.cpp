// The check-point registration headless: number ranges, the whole coordinate list up to 900,
// target heights, re-registering, names wider than the name column's header, and the import from
// a coordinate collection.

#include "programs/coordcheck/tests/screens_fixture.h"

#include "libs/formkit/tests/full_screen_layout.h"
#include "platform/kernel/module.h"
#include "platform/testkit/screen_layout.h"

#include "common/records/grab_records.h"

#include <array>
#include <cstring>

namespace olza::coordcheck {
namespace {

using Registration = CheckScreens;

int SelectedRow(HWND list) {
    return static_cast<int>(SendMessage(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

// Runs the registration from the menu with the script; the work record's number after.
int Register(std::function<void(HWND)> script) {
    next_screen(std::move(script));
    tap(testkit::find_control(nullptr, IDC_CHECK_REGISTER));
    testkit::forget_pending_answers();
    WCHAR name[64] = {}, title[64] = {};
    int program = 0, value = 0;
    for (int n = 1; n <= 999; ++n)
        if (JDbPart0inf(n, name, &program, title, &value) == 0 && (program == 35 || program == 36))
            return n;
    return 0;
}

void AddRange(HWND d, const char16_t* from, const char16_t* to) {
    enter_text(item(d, IDC_CHECK_FROM), from);
    enter_text(item(d, IDC_CHECK_TO), to);
    tap(item(d, IDC_CHECK_ADD));
}

TEST_F(Registration, RangesSkipListedAndIncompletePoints) {
    for (int n : {1, 2, 5, 7, 8, 9})
        Point(n, u"P", n, n, n);
    Point(3, u"P3", 3, 3, 3);
    Point(4, u"NOZ", 4, 4);
    JZaAppendNoName(6, u"NOXY");
    JZaPutZ(JZaSearchNo(6), 6);
    ASSERT_NO_FATAL_FAILURE(Start());
    struct Case {
        const char16_t *from, *to;
        std::vector<std::u16string> rows;
    };
    std::vector<std::vector<std::u16string>> seen;
    const int work = Register([&](HWND d) {
        HWND list = item(d, IDC_CHECK_POINT_LIST);
        for (const Case& c :
             {Case{u"5", u"", {u"    5"}}, Case{u"5", u"3", {u"    5"}}, Case{u"", u"9", {}}}) {
            tap(item(d, IDC_CHECK_REMOVE_ALL));
            AddRange(d, c.from, c.to);
            seen.push_back(Column(list, 0));
            EXPECT_EQ(seen.back(), c.rows) << std::string(c.from, c.from + 1);
        }
        AddRange(d, u"7", u"");
        AddRange(d, u"1", u"9"); // 7 listed; 4 and 6 incomplete
        EXPECT_EQ(Column(list, 0), (std::vector<std::u16string>{u"    7", u"    1", u"    2", u"    3",
                                                                u"    5", u"    8", u"    9"}));
        EXPECT_EQ(cell(list, 3, 1), u"P3              ");
        EXPECT_EQ(cell(list, 3, 2), u"0.000");
        EXPECT_EQ(SelectedRow(list), 6); // the last added
        save_screenshot("coordcheck_registration");
        tap_caption_ok(d);
    });
    ASSERT_GT(work, 0);
    EXPECT_EQ(Numbers(Stored(work)), (std::vector<int>{7, 1, 2, 3, 5, 8, 9}));
}

// 座標点検計測: a name wider than the name column's header widens the column, whether the point is
// added on the screen or listed when the screen opens again on the stored points: the screen
// reads whole.
TEST_F(Registration, LongNamesShowWhole) {
    Point(1, u"P", 1, 1, 1);
    Point(2, u"KIJUN-MARK-0012", 2, 2, 2);
    Point(3, u"境界杭１２", 3, 3, 3);
    ASSERT_NO_FATAL_FAILURE(Start(35));
    std::u16string name;
    const int work = Register([&](HWND d) {
        AddRange(d, u"1", u"3");
        name = cell(item(d, IDC_CHECK_POINT_LIST), 1, 1);
        testkit::expect_reads_whole(d);
        save_screenshot("coordcheck_registration_long_names");
        tap_caption_ok(d);
    });
    ASSERT_GT(work, 0);
    EXPECT_EQ(name, u"KIJUN-MARK-0012 ");
    int rows = 0;
    Register([&](HWND d) {
        rows = row_count(item(d, IDC_CHECK_POINT_LIST));
        testkit::expect_reads_whole(d);
        tap_caption_ok(d);
    });
    EXPECT_EQ(rows, 3);
}

TEST_F(Registration, TheNineHundredthEndsTheAddOnce) {
    for (int n = 1; n <= 905; ++n)
        Point(n, u"", n, n, 0);
    ASSERT_NO_FATAL_FAILURE(Start());
    int boxes = 0;
    Box seen;
    const int work = Register([&](HWND d) {
        testkit::on_next_modal([&](HWND box) {
            ++boxes;
            seen = {without_line_feeds(text_of(GetDlgItem(box, IDC_TMB_TEXT))), text_of(box), 0};
            tap(GetDlgItem(box, IDC_TMB_OK));
            end_if_open(box);
        });
        tap(item(d, IDC_CHECK_ADD_ALL));
        EXPECT_EQ(row_count(item(d, IDC_CHECK_POINT_LIST)), 900);
        EXPECT_EQ(cell(item(d, IDC_CHECK_POINT_LIST), 899, 0), u"  900");
        tap_caption_ok(d);
    });
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(seen.text, u"最大点検点数まで登録しました。");
    EXPECT_EQ(seen.caption, u"点検点登録");
    EXPECT_EQ(Stored(work).count(), 900);
}

TEST_F(Registration, TargetHeightsAndReRegisteringKeepsMeasurements) {
    for (int n = 1; n <= 6; ++n)
        Point(n, u"P", 10 * n, n, 0);
    CheckPointRecord measured = Check(3, 1.2);
    measured.state = records::kCheckMeasured;
    measured.x = 30.004;
    const int work = StoredWork(36, {Check(5, 1.1), measured});
    ASSERT_NO_FATAL_FAILURE(Start(36, work));
    std::vector<std::u16string> heights, after;
    Register([&](HWND d) {
        HWND list = item(d, IDC_CHECK_POINT_LIST);
        AddRange(d, u"4", u"");
        tap_row(list, 0);
        // 1.5 from the first point onward.
        next_screen([](HWND h) {
            type_into(item(h, IDC_CHECK_TH), u"1.5");
            tap(item(h, IDC_CHECK_TH_ONWARD));
            tap_caption_ok(h);
        });
        tap(item(d, IDC_CHECK_HEIGHT));
        heights = Column(list, 2);
        // The second emptied: 0.0, for it alone; and the current height for what is added next.
        tap_row(list, 1);
        next_screen([](HWND h) {
            type_into(item(h, IDC_CHECK_TH), u"");
            testkit::press(VK_TAB);
            EXPECT_EQ(text_of(item(h, IDC_CHECK_TH)), u"0.000");
            save_screenshot("coordcheck_target_height");
            tap_caption_ok(h);
        });
        tap(item(d, IDC_CHECK_HEIGHT));
        AddRange(d, u"6", u"");
        after = Column(list, 2);
        tap_caption_ok(d);
    });
    EXPECT_EQ(heights, (std::vector<std::u16string>{u"1.500", u"1.500", u"1.500"}));
    EXPECT_EQ(after, (std::vector<std::u16string>{u"1.500", u"0.000", u"1.500", u"0.000"}));
    const CheckWork w = Stored(work);
    ASSERT_EQ(Numbers(w), (std::vector<int>{5, 3, 4, 6}));
    EXPECT_EQ(w.point(1).state, records::kCheckMeasured); // kept with its measurement
    EXPECT_EQ(w.point(1).x, 30.004);
    EXPECT_EQ(w.point(1).targetHeight, 0.0);
    EXPECT_EQ(w.setup().stationNo, 1);
}

// A coordinate collection's work record written block by block as that program stores it.
int CollectionWork(int measure3D) {
    int no = 0;
    EXPECT_EQ(JDbNext0partno(&no, 1), 0);
    EXPECT_EQ(JDbPart0add(0, no, u"GRAB", 113, u"座標コレクタ", 1), 0);
    JDbNodeLoc root{}, list{};
    EXPECT_EQ(JDbNode0serch(0, &root, 2, no, u""), 0);
    std::array<uint8_t, 48> header{
        0x00, 0x00, 0x00, 0x00, 0x0B, 0x00, 0x00, 0x00,
        0x0C, 0x00, 0x00, 0x00,                         // kind 0, station 11, backsight 12
        0x00, 0x00, 0x00, 0x00,                         // reserved
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFC, 0x3F, // ih 1.75
    };
    header[24] = static_cast<uint8_t>(measure3D);
    int at = -1;
    EXPECT_EQ(JDbData0add(root.part, root.node, root.slot, &at, 48, header.data()), 0);
    EXPECT_EQ(JDbNode0add(root.part, root.node, root.slot, &list), 0);
    for (auto [point, th] : {std::pair{22, std::array<uint8_t, 2>{0xF4, 0x3F}},    // 1.25
                             std::pair{21, std::array<uint8_t, 2>{0x00, 0x40}}}) { // 2.0
        std::array<uint8_t, 48> obs{};
        obs[0] = 1; // stored
        obs[4] = static_cast<uint8_t>(point);
        obs[14] = th[0];
        obs[15] = th[1];
        EXPECT_EQ(JDbData0add(list.part, list.node, list.slot, &at, 48, obs.data()), 0);
    }
    return no;
}

class CollectionImport : public Registration, public testing::WithParamInterface<int> {};

TEST_P(CollectionImport, TakesItsSetUpOnlyWhenUnset) {
    const int measure3D = GetParam();
    for (int n : {11, 12, 21, 22})
        Point(n, u"G", n, n, n);
    {
        const int grab = CollectionWork(measure3D);
        ASSERT_NO_FATAL_FAILURE(Start());
        std::vector<std::u16string> rows, heights;
        const int work = Register([&](HWND d) {
            next_screen([&](HWND pick) {
                HWND list = item(pick, IDC_CHECK_POINT_LIST);
                EXPECT_EQ(Column(list, 0),
                          (std::vector<std::u16string>{u"  " + std::u16string(1, char16_t(u'0' + grab))}));
                save_screenshot("coordcheck_part_pick");
                tap_row(list, 0);
                tap_caption_ok(pick);
            });
            tap(item(d, IDC_CHECK_IMPORT));
            rows = Column(item(d, IDC_CHECK_POINT_LIST), 0);
            heights = Column(item(d, IDC_CHECK_POINT_LIST), 2);
            // Cancelled: the list is not stored, the set-up taken over stays.
        });
        EXPECT_EQ(rows, (std::vector<std::u16string>{u"   22", u"   21"}));
        EXPECT_EQ(heights, (std::vector<std::u16string>{u"1.250", u"2.000"}));
        const CheckWork w = Stored(work);
        EXPECT_EQ(w.count(), 0);
        EXPECT_EQ(w.setup().stationNo, 11);
        EXPECT_EQ(w.setup().backsightNo, 12);
        EXPECT_EQ(w.setup().instrumentHeight, measure3D != 0 ? 1.75 : 0.0);
    }
}

INSTANTIATE_TEST_SUITE_P(Measure3D, CollectionImport, testing::Values(1, 0));

TEST_F(Registration, ImportKeepsASetUpThatNamesAPoint) {
    for (int n : {1, 2, 11, 12, 21, 22})
        Point(n, u"G", n, n, n);
    const int work = StoredWork(36, {});
    const int grab = CollectionWork(1);
    ASSERT_NO_FATAL_FAILURE(Start(36, work));
    Register([&](HWND d) {
        next_screen([&](HWND pick) {
            HWND list = item(pick, IDC_CHECK_POINT_LIST);
            EXPECT_EQ(row_count(list), 1); // the own record is not offered
            tap_row(list, 0);
            tap_caption_ok(pick);
        });
        tap(item(d, IDC_CHECK_IMPORT));
        tap_caption_ok(d);
    });
    const CheckWork w = Stored(work);
    EXPECT_EQ(Numbers(w), (std::vector<int>{22, 21}));
    EXPECT_EQ(w.setup().stationNo, 1);
    EXPECT_EQ(w.setup().instrumentHeight, 1.5);
    (void)grab;
}

// The ways the registration takes that the other cases do not: the picker kept open by OK
// without a row and answered by a double tap, the set-up and points of an earlier work record of
// the same program, the target height by a double tap on a row, and ﾘｽﾄ削除's selection.
TEST_F(Registration, ImportOfAnEarlierCheckDoubleTapsAndRemoval) {
    for (int n : {1, 2, 3, 5})
        Point(n, u"P", n, n, n);
    const int source = StoredWork(36, {Check(5, 1.1), Check(3, 1.2)});
    ASSERT_NO_FATAL_FAILURE(Start());
    bool pickerStayed = false;
    std::vector<std::u16string> rows, heights;
    int afterLast = -2, afterOnly = -2;
    Register([&](HWND d) {
        HWND list = item(d, IDC_CHECK_POINT_LIST);
        next_screen([&](HWND pick) {
            tap_caption_ok(pick);
            pickerStayed = IsWindowVisible(pick) != FALSE;
            HWND works = item(pick, IDC_CHECK_POINT_LIST);
            tap_row(works, 0);
            tap_row(works, 0);
        });
        tap(item(d, IDC_CHECK_IMPORT));
        rows = Column(list, 0);
        // A double tap on the second row: 0.8 for it alone.
        next_screen([](HWND h) {
            type_into(item(h, IDC_CHECK_TH), u"0.8");
            tap_caption_ok(h);
        });
        tap_row(list, 1);
        tap_row(list, 1);
        testkit::forget_pending_answers();
        heights = Column(list, 2);
        tap_row(list, 1);
        tap(item(d, IDC_CHECK_REMOVE));
        afterLast = SelectedRow(list);
        tap(item(d, IDC_CHECK_REMOVE));
        afterOnly = SelectedRow(list);
    });
    EXPECT_TRUE(pickerStayed) << "OK without a row keeps the picker";
    EXPECT_EQ(rows, (std::vector<std::u16string>{u"    5", u"    3"}));
    EXPECT_EQ(heights, (std::vector<std::u16string>{u"1.100", u"0.800"}));
    EXPECT_EQ(afterLast, 0) << "the new last row";
    EXPECT_EQ(afterOnly, -1);
    // The set-up taken over is written at once, also when the registration is left without OK.
    WCHAR name[64] = {}, title[64] = {};
    int program = 0, value = 0, work = 0;
    for (int n = 1; n <= 999 && work == 0; ++n)
        if (n != source && JDbPart0inf(n, name, &program, title, &value) == 0 && program == 36)
            work = n;
    ASSERT_GT(work, 0);
    const CheckWork w = Stored(work);
    EXPECT_EQ(w.count(), 0);
    EXPECT_EQ(w.setup().stationNo, 1);
    EXPECT_EQ(w.setup().backsightNo, 2);
    EXPECT_EQ(w.setup().instrumentHeight, 1.5);
}

// The check points, the part picker and the results are shown maximised: spread over the screen
// above the instrument status bar.
TEST_F(Registration, MaximisedScreensUseTheScreen) {
    HMODULE module = GetModuleHandle(u"coordcheck");
    ASSERT_NE(module, nullptr);
    for (UINT id : {IDD_CHECK_POINTS, IDD_CHECK_PART_PICK, IDD_CHECK_RESULT})
        formkit::screen_test::expect_spread_over_the_screen(module, id);
}

} // namespace
} // namespace olza::coordcheck
