// The same-point list of 351 on a hand-made table: its rows (kind, number, name from the
// coordinate list), the preselected row, the beep and the instrument's face-2 line, OK without a
// selection refused with its box, OK and a double tap giving the row's table index, Cancel none.
// The discrimination run on the instrument's angles: a face-left reading of a face-left entry
// goes on untouched, one fit is taken, none beeps with its box, several ask with the list (events
// off around it) and Cancel stops.

#include "programs/setobs-common/same_points_screen.h"

#include "programs/setobs-common/discrimination_run.h"
#include "programs/setobs-common/observation_table.h"
#include "programs/setobs-common/setobs_resource.h"
#include "programs/setobs-common/tests/fake_instrument/fake_instrument.h"
#include "programs/setobs-common/tests/numbered_beeps.h"

#include "libs/formkit/formkit_resource.h"
#include "libs/formkit/tests/full_screen_layout.h"
#include "libs/formkit/tests/screen_test_helpers.h"
#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "outside/mathkit/mathkit.h"
#include "platform/device/sound.h"
#include "platform/kernel/module.h"
#include "platform/testkit/ui.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace olza::setobs {
namespace {

using formkit::screen_test::cell;
using formkit::screen_test::row_count;
using testkit::text_of;

class SetObsSamePoints : public testkit::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        JKJknInit();
        ASSERT_EQ(JZaInit(), 0);
        instrument = std::make_unique<SetObsInstrument>();
        ASSERT_EQ(JZaAppendNoName(7, u"P7   "), 0);
        ObservationTable& t = Table();
        t = ObservationTable{};
        for (auto [kind, face, point] : {std::tuple{1, 0, 2}, {2, 0, 7}, {2, 0, 8}, {2, 0, 9}}) {
            ObservationEntry& e = t.entries[static_cast<size_t>(t.count++)];
            e.kind = kind;
            e.setIndex = static_cast<uint8_t>(face);
            e.point = point;
        }
        sound_log_clear();
    }
    void TearDown() override {
        instrument.reset();
        ScreenTest::TearDown();
    }
    static void Select(HWND list, int row) {
        LVITEM state{};
        state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        state.state = row >= 0 ? LVIS_SELECTED | LVIS_FOCUSED : 0;
        SendMessage(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&state));
    }
    static std::vector<int> Beeps() { return NumberedBeeps(); }
    static int Selected(HWND list) {
        return static_cast<int>(SendMessage(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    }
    // Opens the list over `matches` with the last row preselected; the script runs inside it.
    int Open(std::vector<int> matches, int* chosen, std::function<void(HWND)> script) {
        formkit::screen_test::next_screen(std::move(script));
        const int initial = static_cast<int>(matches.size()) - 1;
        SamePointsScreen screen(std::move(matches), initial, chosen);
        return static_cast<int>(screen.DoModal());
    }

    std::unique_ptr<SetObsInstrument> instrument;
};

TEST_F(SetObsSamePoints, RowsPreselectionRefusalAndChoice) {
    std::vector<std::vector<std::u16string>> rows;
    int preselected = -2;
    formkit::screen_test::Box refused;
    int chosen = -1;
    const int result = Open({0, 1, 3}, &chosen, [&](HWND d) {
        HWND list = GetDlgItem(d, IDC_SP_LIST);
        for (int r = 0; r < row_count(list); ++r)
            rows.push_back({cell(list, r, 0), cell(list, r, 1), cell(list, r, 2)});
        preselected = Selected(list);
        rows.push_back({text_of(d)});
        testkit::save_screenshot("spurobs_same_points");
        Select(list, 2);
        Select(list, -1); // nothing selected
        formkit::screen_test::answer_box(IDC_TMB_OK, &refused);
        SendMessage(d, WM_COMMAND, IDOK, 0);
        EXPECT_TRUE(IsWindowVisible(d)) << "stays open without a selection";
        Select(list, 1);
        SendMessage(d, WM_COMMAND, IDOK, 0);
    });
    const std::vector<std::vector<std::u16string>> expected = {{u"後視点", u"    2", u""},
                                                               {u"視準点", u"    7", u"P7"},
                                                               {u"視準点", u"    9", u""},
                                                               {u"同一点リスト（No自動判別）"}};
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(preselected, 2);
    EXPECT_EQ(refused.text, u"データを選択してください。");
    EXPECT_EQ(refused.caption, u"確認");
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(chosen, 1); // the table index of the second row
    EXPECT_EQ(Beeps(), std::vector<int>{54});
    const auto said = instrument->Log();
    const auto shown = std::find(said.begin(), said.end(), "SetFace2String 正確認:同一点有");
    ASSERT_NE(shown, said.end());
    EXPECT_NE(std::find(shown, said.end(), "ClrFace2String"), said.end()) << "cleared on closing";
}

TEST_F(SetObsSamePoints, DoubleTapIsOkAndCancelGivesNothing) {
    int chosen = -1;
    Open({1, 2, 3}, &chosen, [](HWND d) {
        HWND list = GetDlgItem(d, IDC_SP_LIST);
        Select(list, 1);
        NMITEMACTIVATE n{};
        n.hdr.hwndFrom = list;
        n.hdr.idFrom = IDC_SP_LIST;
        n.hdr.code = NM_DBLCLK;
        n.iItem = 1;
        SendMessage(d, WM_NOTIFY, IDC_SP_LIST, reinterpret_cast<LPARAM>(&n));
    });
    EXPECT_EQ(chosen, 2);

    chosen = -1;
    const int result = Open({1, 2}, &chosen, [](HWND d) { SendMessage(d, WM_COMMAND, IDCANCEL, 0); });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(chosen, -1);
    const auto said = instrument->Log();
    EXPECT_EQ(said.back(), "ClrFace2String");
}

// Face-left readings of 7 and 8 at 10° / 80° (vertical 3" and 5" apart) and of 9 at 50°.
TEST_F(SetObsSamePoints, RunOnTheInstrumentsAngles) {
    ObservationTable& t = Table();
    t = ObservationTable{};
    for (auto [point, ha, va] : {std::tuple{7, 10.0, 80.0003}, {8, 10.0001, 80.0005}, {9, 50.0, 80.0}}) {
        ObservationEntry& e = t.entries[static_cast<size_t>(t.count++)];
        e.kind = 2;
        e.point = point;
        e.ha = ha;
        e.va = va;
        Calc_dmsrad(&e.ha);
        Calc_dmsrad(&e.va);
    }
    const DiscriminationConditions c{0, 30, 30};
    int quietRuns = 0;
    const auto quiet = [&](const std::function<void()>& run) {
        ++quietRuns;
        run();
    };
    const auto aim = [&](double haDegrees, double vaDegrees) {
        instrument->Set("angle1", haDegrees * 3600);
        instrument->Set("angle3", vaDegrees * 3600);
    };
    int chosen = -2;

    aim(10, 80); // face left while a face-left entry is measured
    EXPECT_EQ(RunDiscrimination(c, 0, &chosen, quiet), DiscriminationResult::GoOn);
    EXPECT_EQ(chosen, -1);

    aim(230, 280); // point 9 alone
    EXPECT_EQ(RunDiscrimination(c, 0, &chosen, quiet), DiscriminationResult::GoOn);
    EXPECT_EQ(chosen, 2);
    EXPECT_EQ(quietRuns, 0);

    formkit::screen_test::Box box;
    formkit::screen_test::answer_box(IDC_TMB_OK, &box);
    aim(100, 280);
    EXPECT_EQ(RunDiscrimination(c, 1, &chosen, quiet), DiscriminationResult::NotFound);
    EXPECT_EQ(chosen, -1);
    EXPECT_EQ(box.text, u"対回データ見つかりません");
    EXPECT_EQ(box.caption, u"検索エラー");
    EXPECT_EQ(Beeps(), std::vector<int>{52});

    // 7 and 8: the list offers both with the last preselected; OK takes it, Cancel stops.
    int preselected = -1;
    formkit::screen_test::next_screen([&](HWND d) {
        preselected = Selected(GetDlgItem(d, IDC_SP_LIST));
        SendMessage(d, WM_COMMAND, IDOK, 0);
    });
    aim(190, 280);
    EXPECT_EQ(RunDiscrimination(c, 1, &chosen, quiet), DiscriminationResult::GoOn);
    EXPECT_EQ(preselected, 1);
    EXPECT_EQ(chosen, 1);
    EXPECT_EQ(quietRuns, 1);

    formkit::screen_test::next_screen([](HWND d) { SendMessage(d, WM_COMMAND, IDCANCEL, 0); });
    EXPECT_EQ(RunDiscrimination(c, 1, &chosen, quiet), DiscriminationResult::Cancelled);
    EXPECT_EQ(chosen, -1);
}

// The projection-point screens shown maximised are laid out across the screen down to the
// instrument status bar.
TEST(SpurScreensLayout, MaximisedScreensUseTheScreen) {
    for (UINT id : {IDD_SAME_POINTS, IDD_SPUR_ACCURACY, IDD_POINT_SEARCH})
        formkit::screen_test::expect_spread_over_the_screen(GetModuleHandle(nullptr), id);
    // Two rows of settings under the caption's OK: spread across, kept in proportion downwards.
    formkit::screen_test::expect_spread_over_the_screen(GetModuleHandle(nullptr),
                                                        IDD_DISCRIMINATION_CONDITIONS, false);
}

} // namespace
} // namespace olza::setobs
