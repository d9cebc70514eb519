#pragma once
// The loaded program over data sets made here through the work-record calls (the store is
// shared with the library): points in the coordinate list, data sets of each mode, boxes counted.

#include "programs/fixobs/fixobs_resource.h"
#include "programs/fixobs/program_state.h"
#include "programs/fixobs/tests/program_fixture.h"
#include "programs/fixobs/tests/stored_points.h"
#include "programs/fixobs/work_record.h"

#include "common/records/fix_records.h"
#include "libs/formkit/formkit_resource.h"
#include "libs/formkit/tests/screen_test_helpers.h"
#include "platform/testkit/ui.h"
#include "platform/user/window.h"

#include <cmath>
#include <functional>
#include <vector>

namespace olza::fixobs {

class DataScreensTest : public ProgramTest {
protected:
    using Box = formkit::screen_test::Box;

    static void Point(int no, double x, double y, double z = NAN, const char16_t* name = u"") {
        const int record = JZaAppendNoName(no, name);
        ASSERT_GE(record, 0);
        ASSERT_EQ(JZaPutXY(record, x, y), 0);
        if (!std::isnan(z)) {
            ASSERT_EQ(JZaPutZ(record, z), 0);
        }
    }

    // A check point with its reference coordinates, of the given status.
    static records::FixPointRecord Check(int no, uint8_t status, double x = 0, double y = 0, double z = 0) {
        records::FixPointRecord r;
        r.pointNo = no;
        r.status = status;
        r.targetHeight = 1.3;
        r.reference = {1, {}, x, y, z};
        r.face[0].distanceMeasured = r.face[1].distanceMeasured = 1;
        return r;
    }

    // A data set of the mode (reference data number `ref`) with station 1 (instrument height
    // 1.5), backsight 2 and these check points; its work-record number.
    static int Data(int mode, const std::vector<records::FixPointRecord>& points, int ref = 0,
                    bool withStation = true) {
        FixState s;
        s.onWriteError = [] {};
        FixSetMode(s, mode);
        FixLoadWork(s, 0);
        s.selectedData = ref;
        EXPECT_EQ(FixCreateWork(s, u"W"), 0);
        if (withStation) {
            records::FixStationRecord st;
            FixReadStation(s, &st);
            st.stationPoint = 1;
            st.instrumentHeight = 1.5;
            EXPECT_EQ(FixWriteStation(s, st), 0);
            records::FixPointRecord b;
            FixReadBacksight(s, &b);
            b.pointNo = 2;
            b.targetHeight = 1.3;
            b.face[0].observed = b.face[1].observed = 1;
            b.face[1].horizontal = 180;
            EXPECT_EQ(FixWriteBacksight(s, b), 0);
        }
        for (size_t i = 0; i < points.size(); ++i)
            EXPECT_EQ(FixWritePoint(s, static_cast<int>(i), points[i], 0), 0);
        return s.workNo;
    }

    // The check points of a stored data set, in index order.
    static std::vector<records::FixPointRecord> Stored(int work, int* mode = nullptr) {
        return FixStoredPoints(work, mode);
    }

    // The caption's close button, right of its OK button.
    static void TapClose(HWND dialog) {
        RECT r{};
        GetWindowRect(dialog, &r);
        const int frame = GetSystemMetrics(SM_CXDLGFRAME);
        const int caption = GetSystemMetrics(SM_CYCAPTION);
        testkit::tap_at(r.right - frame - GetSystemMetrics(SM_CXSIZE) / 2, r.top + frame + caption / 2);
    }

    // The first cells of every row of a list.
    static std::vector<std::u16string> Column(HWND list, int column) {
        std::vector<std::u16string> out;
        for (int row = 0; row < formkit::screen_test::row_count(list); ++row)
            out.push_back(formkit::screen_test::cell(list, row, column));
        return out;
    }

    // Taps the control with every box it opens answered OK and noted.
    static std::vector<Box> TapNotingAll(HWND control, int most = 3) {
        auto seen = std::make_shared<std::vector<Box>>();
        for (int i = 0; i < most; ++i)
            testkit::on_next_modal([seen](HWND box) {
                seen->push_back({formkit::screen_test::without_line_feeds(
                                     testkit::text_of(GetDlgItem(box, IDC_TMB_TEXT))),
                                 testkit::text_of(box), 0});
                testkit::tap(GetDlgItem(box, IDC_TMB_OK));
            });
        testkit::tap(control);
        testkit::forget_pending_answers();
        return *seen;
    }

    // From the work menu's button to the data selection, the row of that work record selected.
    void ChooseData(int menuButton, int work) {
        testkit::tap(Item(menuButton));
        HWND list = Item(IDC_FIX_SEARCH_LIST);
        ASSERT_NE(list, nullptr) << "the data selection did not open";
        const std::vector<std::u16string> numbers = Column(list, 0);
        for (size_t row = 0; row < numbers.size(); ++row)
            if (std::stoi(std::string(numbers[row].begin(), numbers[row].end())) == work) {
                formkit::screen_test::tap_row(list, static_cast<int>(row));
                return;
            }
        FAIL() << "work record " << work << " is not offered";
    }
};

} // namespace olza::fixobs
