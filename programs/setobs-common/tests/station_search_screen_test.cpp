// The station search over this process's own context: a position without a station record (an
// inserted one) is not listed and the numbering of the others jumps over it; the chosen row gives
// its position whatever the order shown.

#include "programs/setobs-common/station_search_screen.h"

#include "programs/setobs-common/setobs_resource.h"
#include "programs/setobs-common/tests/fake_instrument/fake_instrument.h"
#include "programs/setobs-common/tests/spur_work_fixture.h"

#include "libs/formkit/column_sort.h"
#include "libs/formkit/tests/screen_test_helpers.h"
#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "platform/testkit/ui.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace olza::setobs {
namespace {

class SetObsStationSearch : public testkit::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        JKJknInit();
        ASSERT_EQ(JZaInit(), 0);
        ASSERT_EQ(JDbInit(), 0);
        instrument = std::make_unique<SetObsInstrument>();
    }
    void TearDown() override {
        instrument.reset();
        ScreenTest::TearDown();
    }
    std::unique_ptr<SetObsInstrument> instrument;
};

TEST_F(SetObsStationSearch, PositionWithoutRecordIsSkipped) {
    SpurWork({{1, 2, {10}}, {3, 1, {11}}, {5, 3, {12}}});
    ASSERT_EQ(InsertStation(2), 4);
    std::vector<std::u16string> seqs;
    int index = 0;
    formkit::screen_test::next_screen([&](HWND d) {
        HWND list = GetDlgItem(d, IDC_SSR_LIST);
        seqs = {formkit::ListItemText(list, 0, 0), formkit::ListItemText(list, 1, 0),
                formkit::ListItemText(list, 2, 0)};
        EXPECT_EQ(SendMessage(list, LVM_GETITEMCOUNT, 0, 0), 3);
        LVITEM state{};
        state.stateMask = LVIS_SELECTED;
        state.state = LVIS_SELECTED;
        SendMessage(list, LVM_SETITEMSTATE, 2, reinterpret_cast<LPARAM>(&state));
        SendMessage(d, WM_COMMAND, IDOK, 0);
    });
    StationSearchScreen search(&index);
    EXPECT_EQ(search.DoModal(), IDOK);
    EXPECT_EQ(seqs, (std::vector<std::u16string>{u"  1", u"  2", u"  4"}));
    EXPECT_EQ(index, 3);
}

} // namespace
} // namespace olza::setobs
