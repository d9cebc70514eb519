// The program loaded as the main program loads it, driven headless: the conditions screen, the
// method menu with the count of stored sides, the way back, and the end from either screen.

#include "programs/boundobs/bound_work.h"
#include "programs/boundobs/boundobs_resource.h"
#include "programs/boundobs/tests/program_fixture.h"

#include "libs/formkit/tdialog.h"
#include "libs/formkit/tests/screen_test_helpers.h"
#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "platform/files/file_ops.h"
#include "platform/testkit/ui.h"
#include "platform/user/commctrl/listview.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace olza::boundobs {
namespace {

using testkit::save_screenshot;
using testkit::tap;
using testkit::text_of;

class BoundProgramTest : public BoundProgramFixture {
protected:
    void Start(int workNo = 0, const char16_t* title = u"境界点間観測") {
        Begin(records::kBoundProgram, title, workNo);
    }
    static bool Shown(int id) {
        HWND item = Item(id);
        return item != nullptr && IsWindowVisible(item) != FALSE;
    }
};

TEST_F(BoundProgramTest, FreshStartConditionsThenMenuAndBack) {
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_TRUE(Shown(IDC_BOUND_MEAN_ELEVATION)) << "the conditions screen opens first";
    EXPECT_EQ(text_of(Item(IDC_BOUND_TITLE)), u"境界点間観測");
    EXPECT_EQ(text_of(Item(IDC_BOUND_PART_NAME)), u"");
    EXPECT_EQ(text_of(Item(IDC_BOUND_SCALE)), u"1.000000") << "fresh defaults";
    tap(Item(IDC_BOUND_TAB)); // harmless: the page stays
    tap(Item(IDC_BOUND_NEXT));
    testkit::pump();
    ASSERT_NE(Item(IDC_BOUND_METHOD_DIRECT), nullptr) << "the menu follows acceptance";
    EXPECT_EQ(Item(IDC_BOUND_MEAN_ELEVATION), nullptr) << "one screen at a time";
    EXPECT_EQ(text_of(Item(IDC_BOUND_TITLE)), u"境界点間観測");
    EXPECT_EQ(text_of(Item(IDC_BOUND_MENU_COUNT)), u"0");
    for (auto [id, text] :
         {std::pair{IDC_BOUND_METHOD_TWO_SIDES, u"２辺夾角観測"},
          std::pair{IDC_BOUND_METHOD_DIRECT, u"直接観測"},
          std::pair{IDC_BOUND_METHOD_ECCENTRIC, u"相互偏心観測"},
          std::pair{IDC_BOUND_METHOD_TAPE, u"テープ観測"}, std::pair{IDC_BOUND_END, u"終了"},
          std::pair{IDC_BOUND_MENU_SEARCH, u"検索"}, std::pair{IDC_BOUND_MENU_FIGURE, u"確認図"},
          std::pair{IDC_BOUND_MENU_BACK, u"<前へ"}})
        EXPECT_EQ(text_of(Item(id)), text);
    save_screenshot("boundobs_menu");
    // The first acceptance made the work record, under the first free number.
    work.Load(records::kBoundProgram, u"", 1);
    WCHAR name[64] = {}, text[64] = {};
    int program = 0, value = 0;
    ASSERT_EQ(JDbPart0inf(1, name, &program, text, &value), 0);
    EXPECT_EQ(program, records::kBoundProgram);
    EXPECT_EQ(std::u16string(text), u"境界点間観測");
    EXPECT_EQ(work.LoadConditions().toleranceDivisor, 2000);

    tap(Item(IDC_BOUND_MENU_BACK));
    testkit::pump();
    ASSERT_TRUE(Shown(IDC_BOUND_MEAN_ELEVATION)) << "<前へ goes back to the conditions";
    EXPECT_EQ(Item(IDC_BOUND_METHOD_DIRECT), nullptr);
    EXPECT_FALSE(EndRequested());
    tap(Item(IDC_BOUND_END));
    EXPECT_TRUE(EndRequested()) << "終了 on the conditions ends the program";
    EXPECT_EQ(m_calc(m_host, records::kBoundProgram, u"", 1), 0);
}

// Each screen covers the work area above the instrument's strip, so the program menu under it
// can be neither seen nor tapped, and its controls are spread down it, not over its upper half.
TEST_F(BoundProgramTest, EveryScreenCoversTheWorkArea) {
    testkit::show_status_strip_stand_in();
    ASSERT_NO_FATAL_FAILURE(Start(StoredWork(1)));
    const RECT area = TDialog::WorkArea();
    ASSERT_EQ(area.bottom, 560);
    auto covers = [&](int id, const char* shot) {
        SCOPED_TRACE(shot);
        const HWND screen = GetParent(Item(id));
        RECT r{};
        GetWindowRect(screen, &r);
        EXPECT_TRUE(r.left == area.left && r.top == area.top && r.right == area.right &&
                    r.bottom == area.bottom);
        LONG lowest = 0;
        for (HWND c = GetWindow(screen, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT)) {
            RECT cr{};
            GetWindowRect(c, &cr);
            if (IsWindowVisible(c))
                lowest = std::max(lowest, cr.bottom);
        }
        EXPECT_LE(lowest, area.bottom);
        EXPECT_GE(lowest * 10, area.bottom * 9) << "the controls end at pixel " << lowest;
        save_screenshot(shot);
    };
    covers(IDC_BOUND_MEAN_ELEVATION, "boundobs_conditions_work_area");
    tap(Item(IDC_BOUND_NEXT));
    testkit::pump();
    covers(IDC_BOUND_MENU_COUNT, "boundobs_menu_work_area");
    tap(Item(IDC_BOUND_METHOD_DIRECT));
    testkit::pump();
    covers(IDC_BOUND_STEP_TITLE, "boundobs_side_work_area");
}

TEST_F(BoundProgramTest, ExistingWorkRecordItsConditionsAndSides) {
    const int workNo = StoredWork(2, 1000);
    SetAppJkn(records::kBoundProgram, u"Seido", u"3000f");
    ASSERT_NO_FATAL_FAILURE(Start(workNo));
    EXPECT_EQ(text_of(Item(IDC_BOUND_PART_NAME)), u"OLD");
    tap(Item(IDC_BOUND_TAB));
    EXPECT_EQ(text_of(Item(IDC_BOUND_DIVISOR)), u"1000") << "from the block, not the settings";
    tap(Item(IDC_BOUND_NEXT));
    testkit::pump();
    ASSERT_NE(Item(IDC_BOUND_MENU_COUNT), nullptr);
    EXPECT_EQ(text_of(Item(IDC_BOUND_MENU_COUNT)), u"2");
    // 検索 and 確認図 open over the menu with the stored sides; closing them keeps the menu.
    for (auto [id, caption] :
         {std::pair{IDC_BOUND_MENU_SEARCH, u"観測データ検索"}, std::pair{IDC_BOUND_MENU_FIGURE, u"確認図"}}) {
        std::u16string seen;
        int rows = -1;
        testkit::on_next_modal([&](HWND dialog) {
            seen = text_of(dialog);
            if (HWND list = GetDlgItem(dialog, IDC_BOUND_SEARCH_LIST))
                rows = int(SendMessage(list, LVM_GETITEMCOUNT, 0, 0));
            formkit::screen_test::end_if_open(dialog);
        });
        tap(Item(id));
        testkit::forget_pending_answers();
        EXPECT_EQ(seen, caption);
        EXPECT_EQ(rows, id == IDC_BOUND_MENU_SEARCH ? 2 : -1);
        EXPECT_NE(Item(IDC_BOUND_MENU_COUNT), nullptr);
    }
    // A method button opens a new side after the stored ones; 終了 there goes back to the menu.
    tap(Item(IDC_BOUND_METHOD_TAPE));
    testkit::pump();
    EXPECT_EQ(Item(IDC_BOUND_METHOD_TAPE), nullptr);
    EXPECT_EQ(text_of(Item(IDC_BOUND_SIDE_POSITION)), u"[  3/  2]");
    EXPECT_EQ(text_of(Item(IDC_BOUND_STEP_TITLE)), u"テープ観測データ");
    tap(Item(IDC_BOUND_END));
    testkit::pump();
    ASSERT_NE(Item(IDC_BOUND_MENU_COUNT), nullptr);
    tap(Item(IDC_BOUND_END));
    EXPECT_TRUE(EndRequested()) << "終了 on the menu ends the program";
    work.Load(records::kBoundProgram, u"", workNo);
    EXPECT_EQ(work.count(), 2) << "nothing lost";
}

// The tape's constant correction typed with two decimals: the work record keeps both, the
// settings one, so the next new work record starts with the one-decimal value.
TEST_F(BoundProgramTest, TapeCorrectionTwoDecimalsInTheRecordOneForTheNext) {
    ASSERT_NO_FATAL_FAILURE(Start());
    // Enter in the scale factor, then in the fixed value, leads on to the tape page.
    formkit::screen_test::type_into(Item(IDC_BOUND_SCALE), u"1.000000");
    formkit::screen_test::press_in_focus(VK_RETURN);
    formkit::screen_test::type_into(Item(IDC_BOUND_FIXED), u"20");
    formkit::screen_test::press_in_focus(VK_RETURN);
    ASSERT_TRUE(Shown(IDC_BOUND_CORRECTION));
    formkit::screen_test::enter_text(Item(IDC_BOUND_CORRECTION), u"0.36");
    tap(Item(IDC_BOUND_NEXT));
    testkit::pump();
    ASSERT_NE(Item(IDC_BOUND_MENU_COUNT), nullptr);
    work.Load(records::kBoundProgram, u"", 1);
    EXPECT_EQ(work.LoadConditions().constantCorrection, 0.36);
    WCHAR text[32] = {};
    ASSERT_EQ(GetAppJkn(records::kBoundProgram, u"Josu", text), 0);
    EXPECT_EQ(std::u16string(text), u"0.4");
    tap(Item(IDC_BOUND_END));
    ASSERT_TRUE(EndRequested());
    m_exit();
    m_started = false;

    ASSERT_NO_FATAL_FAILURE(Start());
    EXPECT_EQ(text_of(Item(IDC_BOUND_CORRECTION)), u"0.40") << "a new work record";
}

// An existing work record renamed while the store refuses the part table's write: said, and the
// program goes on to the menu with the conditions, the work record under its old name.
TEST_F(BoundProgramTest, ARefusedRenameIsSaidAndTheOldNameStays) {
    const int workNo = StoredWork(0);
    ASSERT_NO_FATAL_FAILURE(Start(workNo));
    formkit::screen_test::enter_text(Item(IDC_BOUND_PART_NAME), u"NEW");
    formkit::screen_test::Box refused;
    formkit::screen_test::answer_box(IDC_TMB_OK, &refused);
    file_ops::inject({FileOp::any, 1, ENOSPC, 0});
    tap(Item(IDC_BOUND_NEXT));
    file_ops::reset();
    testkit::forget_pending_answers();
    EXPECT_EQ(refused.caption, u"書き込みエラー");
    EXPECT_NE(Item(IDC_BOUND_MENU_COUNT), nullptr);
    WCHAR name[64] = {}, title[64] = {};
    int program = 0, value = 0;
    ASSERT_EQ(JDbPart0inf(workNo, name, &program, title, &value), 0);
    EXPECT_EQ(std::u16string(name), u"OLD");
}

TEST_F(BoundProgramTest, FullTableMenuShowsThreeHundred) {
    const int workNo = StoredWork(records::kBoundMaxSides);
    ASSERT_NO_FATAL_FAILURE(Start(workNo));
    tap(Item(IDC_BOUND_NEXT));
    testkit::pump();
    EXPECT_EQ(text_of(Item(IDC_BOUND_MENU_COUNT)), u"300");
}

TEST_F(BoundProgramTest, LongTitleCutToNineteen) {
    ASSERT_NO_FATAL_FAILURE(Start(0, u"境界点間観測境界点間観測境界点間観測境界"));
    EXPECT_EQ(text_of(Item(IDC_BOUND_TITLE)), u"境界点間観測境界点間観測境界点間観測境");
}

} // namespace
} // namespace olza::boundobs
