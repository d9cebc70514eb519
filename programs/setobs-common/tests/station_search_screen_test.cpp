// The station search over this process's own context: a position without a station record (an
// inserted one) is not listed and the numbering of the others jumps over it; the chosen row gives
// its position. The observation-point search over a table in memory: 352's one tab, the entry in
// hand preselected, the refusals without a row and on an empty face, the 250-entry limit.

#include "programs/setobs-common/station_search_screen.h"

#include "programs/setobs-common/point_search_screen.h"
#include "programs/setobs-common/setobs_resource.h"
#include "programs/setobs-common/tests/fake_instrument/fake_instrument.h"
#include "programs/setobs-common/tests/spur_work_fixture.h"

#include "libs/formkit/column_sort.h"
#include "libs/formkit/list_handlers.h"
#include "libs/formkit/tests/screen_test_helpers.h"
#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "platform/testkit/ui.h"
#include "platform/user/commctrl/tab.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace olza::setobs {
namespace {

// Drives the two modal search screens by queueing a script that runs once the screen is open and
// must end it, since DoModal returns only then. The fixture opens the stores and then creates the
// instrument, and the point-search fixture derives from it to reuse that setup. Station tests go
// through stored stations, while point tests overwrite the context's program number and
// observation table directly. Results come back through the caller's index and through locals that
// the script fills by reference.
class SetObsStationSearch : public testkit::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        JKJknInit();
        // A failed ASSERT leaves SetUp before the instrument exists; gtest then skips the test
        // body but still runs TearDown, where resetting the null pointer does nothing.
        ASSERT_EQ(JZaInit(), 0);
        ASSERT_EQ(JDbInit(), 0);
        instrument = std::make_unique<SetObsInstrument>();
    }
    void TearDown() override {
        // The instrument goes before the base teardown, the reverse of the order in SetUp.
        instrument.reset();
        ScreenTest::TearDown();
    }
    std::unique_ptr<SetObsInstrument> instrument;
};

TEST_F(SetObsStationSearch, PositionWithoutRecordIsSkipped) {
    SpurWork({{1, 2, {10}}, {3, 1, {11}}, {5, 3, {12}}});
    // The new slot takes index 2 and pushes the third station to index 3, so the table holds 4
    // positions but only 3 records.
    ASSERT_EQ(InsertStation(2), 4);
    std::vector<std::u16string> seqs;
    int index = 0;
    // Queued before DoModal, which blocks; the locals captured by reference must outlive that
    // call.
    formkit::screen_test::next_screen([&](HWND d) {
        HWND list = GetDlgItem(d, IDC_SSR_LIST);
        seqs = {formkit::ListItemText(list, 0, 0), formkit::ListItemText(list, 1, 0),
                formkit::ListItemText(list, 2, 0)};
        EXPECT_EQ(SendMessage(list, LVM_GETITEMCOUNT, 0, 0), 3);
        LVITEM state{};
        state.stateMask = LVIS_SELECTED;
        state.state = LVIS_SELECTED;
        // The message takes a zero-based row: row 2 is the third one listed, numbered 4.
        SendMessage(list, LVM_SETITEMSTATE, 2, reinterpret_cast<LPARAM>(&state));
        SendMessage(d, WM_COMMAND, IDOK, 0);
    });
    StationSearchScreen search(&index);
    EXPECT_EQ(search.DoModal(), IDOK);
    EXPECT_EQ(seqs, (std::vector<std::u16string>{u"  1", u"  2", u"  4"}));
    // Row 2 stands for table index 3, because index 2 is the inserted slot; returning the bare row
    // number would fail here.
    EXPECT_EQ(index, 3);
}

} // namespace
} // namespace olza::setobs

namespace olza::setobs {
namespace {

// The observation-point search over a table made in memory.
class SetObsPointSearch : public SetObsStationSearch {
protected:
    // Replaces the whole table, so entries of an earlier call don't add up. Entries of set index 0
    // come first, then those of set index 1, and the points of each start at 10. With 150 and 100,
    // entry 149 is point 159 of set 0 and entry 150 is point 10 of set 1. Only the very first
    // entry gets kind 1.
    static void Fill(int program, int faceZero, int faceOne) {
        Ctx().programNo = program;
        ObservationTable& t = Table();
        t = ObservationTable{};
        for (int i = 0; i < faceZero + faceOne; ++i) {
            ObservationEntry& e = t.entries[static_cast<size_t>(t.count++)];
            e.kind = i == 0 ? 1 : 2;
            e.setIndex = static_cast<uint8_t>(i < faceZero ? 0 : 1);
            e.point = i < faceZero ? 10 + i : 10 + i - faceZero;
        }
    }
    struct Seen {
        LRESULT tabs = 0;
        std::vector<std::u16string> count;
        bool newEnabled = false;
        std::vector<std::u16string> faceZero;
        int selected = -1;
    };
    // Opens the search at `index`; script runs after the look is noted.
    static INT_PTR Run(int* index, Seen* seen, const std::function<void(HWND)>& script) {
        // The look is read before the script runs, because the script may change the selection or
        // close the screen.
        formkit::screen_test::next_screen([&](HWND d) {
            HWND list = GetDlgItem(d, IDC_PS_FACE0);
            seen->tabs = SendMessage(GetDlgItem(d, IDC_PS_TABS), TCM_GETITEMCOUNT, 0, 0);
            seen->count = {testkit::text_of(GetDlgItem(d, IDC_PS_COUNT))};
            seen->newEnabled = IsWindowEnabled(GetDlgItem(d, IDC_PS_NEW)) != FALSE;
            const int rows = static_cast<int>(SendMessage(list, LVM_GETITEMCOUNT, 0, 0));
            // Three rows at most are noted, which keeps the large tables of the limit test cheap.
            for (int row = 0; row < rows && row < 3; ++row)
                seen->faceZero.push_back(formkit::ListItemText(list, row, 1));
            seen->selected = formkit::ListSelectedRow(list);
            script(d);
        });
        PointSearchScreen search(index);
        return search.DoModal();
    }
};

TEST_F(SetObsPointSearch, BoundaryPointsShowOnlyTheNormalFace) {
    Fill(352, 3, 0);
    // The last of entries 0 to 2, so a preselection that merely took the first row would be
    // noticed.
    int index = 2;
    Seen seen;
    EXPECT_EQ(Run(&index, &seen,
                  [](HWND d) {
                      testkit::save_screenshot("spurobs_point_search");
                      SendMessage(d, WM_COMMAND, IDOK, 0);
                  }),
              IDOK);
    EXPECT_EQ(seen.tabs, 1);
    EXPECT_EQ(seen.count, std::vector<std::u16string>{u"  3"});
    EXPECT_EQ(seen.faceZero, (std::vector<std::u16string>{u"   10", u"   11", u"   12"}));
    EXPECT_EQ(seen.selected, 2); // the entry in hand
    EXPECT_EQ(index, 2);
}

TEST_F(SetObsPointSearch, NewEntryRefusedOnAnEmptyFaceAndAtTheLimit) {
    Fill(351, 3, 0);
    int index = 3; // a new entry: tab 1r, nothing selected
    Seen seen;
    formkit::screen_test::Box refusal, noRow;
    EXPECT_EQ(Run(&index, &seen,
                  [&](HWND d) {
                      // The answer must be queued before the command: the message box is modal and
                      // would hold up SendMessage.
                      formkit::screen_test::answer_box(IDC_TMB_OK, &noRow);
                      SendMessage(d, WM_COMMAND, IDOK, 0);
                      HWND tabs = GetDlgItem(d, IDC_PS_TABS);
                      // TCM_SETCURSEL sends no TCN_SELCHANGE to the parent, so the notification is
                      // sent by hand to make the screen switch lists.
                      SendMessage(tabs, TCM_SETCURSEL, 1, 0);
                      NMHDR n{tabs, IDC_PS_TABS, TCN_SELCHANGE};
                      SendMessage(d, WM_NOTIFY, IDC_PS_TABS, reinterpret_cast<LPARAM>(&n));
                      EXPECT_TRUE(IsWindowVisible(GetDlgItem(d, IDC_PS_FACE1)));
                      EXPECT_FALSE(IsWindowVisible(GetDlgItem(d, IDC_PS_FACE0)));
                      formkit::screen_test::answer_box(IDC_TMB_OK, &refusal);
                      // Set index 1 has no entries, so the request is refused with a box and the
                      // screen stays open for the next steps.
                      testkit::tap(GetDlgItem(d, IDC_PS_NEW));
                      SendMessage(tabs, TCM_SETCURSEL, 0, 0);
                      SendMessage(d, WM_NOTIFY, IDC_PS_TABS, reinterpret_cast<LPARAM>(&n));
                      // Back on the filled face the same button is accepted and ends the screen
                      // with IDOK; index stays 3, the position after the last entry.
                      testkit::tap(GetDlgItem(d, IDC_PS_NEW));
                  }),
              IDOK);
    EXPECT_EQ(seen.tabs, 2);
    EXPECT_EQ(seen.selected, -1);
    EXPECT_EQ(noRow.text, u"データを選択してください。");
    EXPECT_EQ(noRow.caption, u"確認");
    EXPECT_EQ(refusal.text, u"指示された対回は観測されていません。");
    EXPECT_EQ(index, 3);

    Fill(351, 150, 100); // 250 entries
    Seen full;
    index = 0;
    Run(&index, &full, [](HWND d) { SendMessage(d, WM_COMMAND, IDCANCEL, 0); });
    EXPECT_FALSE(full.newEnabled);
    // One entry fewer, 249, must enable the button again, which pins the limit from both sides.
    Fill(351, 150, 99);
    Seen below;
    Run(&index, &below, [](HWND d) { SendMessage(d, WM_COMMAND, IDCANCEL, 0); });
    EXPECT_TRUE(below.newEnabled);
}

} // namespace
} // namespace olza::setobs
