#pragma once
// A work record with station and backsight stored, continued onto the point-by-point screen
// (139) on the manual clock; the check points stored read back.

#include "programs/fixobs/tests/screens_fixture.h"

#include "platform/kernel/clock.h"
#include "platform/kernel/time.h"
#include "platform/user/commctrl/listview.h"

#include <string>
#include <vector>

namespace olza::fixobs {

using formkit::screen_test::enter_text;
using testkit::tap;
using testkit::text_of;

class EntryTest : public StationScreenTest {
protected:
    void SetUp() override {
        StationScreenTest::SetUp();
        clock_set_manual(true);
        SYSTEMTIME t{};
        t.wYear = 2024;
        t.wMonth = 10;
        t.wDay = 15;
        t.wHour = 9;
        ASSERT_TRUE(clock_set_wall(t));
    }
    void TearDown() override {
        StationScreenTest::TearDown();
        clock_reset_for_tests();
    }

    // Work record 1: station 1 at the origin, elevation 10, instrument height 1.5; backsight 2
    // north-east of it stored on both faces at 0 and 180 degrees; `points` check points stored.
    // Continued through the station and backsight screens onto screen 139.
    void ToEntry(records::FixCondRecord cond, int points = 0) {
        FixState s;
        ASSERT_NO_FATAL_FAILURE(WorkWithStation(cond, s));
        records::FixPointRecord bs;
        bs.kind = records::kFixKindBacksight;
        bs.status = records::kFixStatusComplete;
        bs.pointNo = 2;
        bs.targetHeight = 1.5;
        for (int f = 0; f < cond.faceCount; ++f) {
            bs.face[f].observed = 1;
            bs.face[f].horizontal = f == 0 ? 0.0 : 180.0;
            bs.face[f].vertical = f == 0 ? 90.0 : 270.0;
        }
        ASSERT_EQ(FixWriteBacksight(s, bs), 0);
        for (int i = 0; i < points; ++i) {
            records::FixPointRecord p;
            p.status = records::kFixStatusComplete;
            p.pointNo = 1000 + i;
            p.targetHeight = 1.5;
            p.face[0].observed = 1;
            p.face[0].vertical = 90.0;
            p.face[0].distanceMeasured = 1;
            p.face[0].slope1 = 10.0;
            ASSERT_EQ(FixWritePoint(s, i, p, 0), 0);
        }
        ASSERT_NO_FATAL_FAILURE(Start(1));
        EXPECT_EQ(TapNoting(Station(IDC_FIX_BUTTON5)).text, u"");
        HWND check = Station(IDC_FIX_BS_CHECK);
        ASSERT_NE(check, nullptr) << "the backsight screen did not open";
        if (IsDlgButtonChecked(GetParent(check), IDC_FIX_BS_CHECK) == BST_CHECKED)
            tap(check);
        for (int f = 0; f < cond.faceCount; ++f)
            EXPECT_EQ(TapNoting(Station(IDC_FIX_BUTTON5)).text, u"");
        ASSERT_NE(Station(IDC_FIX_X), nullptr) << "screen 139 did not open";
    }
    static void Type(const char16_t* ha, const char16_t* va, const char16_t* sd1) {
        enter_text(Station(IDC_FIX_HA), ha);
        enter_text(Station(IDC_FIX_VERTICAL), va);
        enter_text(Station(IDC_FIX_SLOPE), sd1);
    }
    static std::vector<int> StoredPoints() {
        FixState s;
        s.onWriteError = [] {};
        FixLoadWork(s, 1);
        std::vector<int> out;
        for (int i = 0; i < FixPointCount(s); ++i) {
            FixIndexEntry e;
            FixGetIndexEntry(s, i, &e);
            out.push_back(e.pointNo);
        }
        return out;
    }
    static records::FixPointRecord StoredPoint(int index) {
        FixState s;
        s.onWriteError = [] {};
        FixLoadWork(s, 1);
        records::FixPointRecord r;
        EXPECT_EQ(FixReadPoint(s, index, &r), 0);
        return r;
    }
    static std::u16string Coords() {
        return text_of(Station(IDC_FIX_X)) + u"|" + text_of(Station(IDC_FIX_Y)) + u"|" +
               text_of(Station(IDC_FIX_Z));
    }
    // A tap on the method mark (the state image) of a list row.
    static void TapRowMark(HWND list, int row) {
        RECT r{};
        r.left = LVIR_BOUNDS;
        SendMessage(list, LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&r));
        NMITEMACTIVATE n{};
        n.hdr.hwndFrom = list;
        n.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(list));
        n.hdr.code = NM_CLICK;
        n.iItem = row;
        n.ptAction = {r.left + 8, (r.top + r.bottom) / 2};
        SendMessage(GetParent(list), WM_NOTIFY, n.hdr.idFrom, reinterpret_cast<LPARAM>(&n));
    }
    // The state image of a list row: 1 全 (fully automatic), 2 半.
    static int RowMark(HWND list, int row) {
        const auto state = static_cast<UINT>(
            SendMessage(list, LVM_GETITEMSTATE, static_cast<WPARAM>(row), LVIS_STATEIMAGEMASK));
        return static_cast<int>(state >> 12);
    }
    static std::u16string Trim(std::u16string t) {
        t.erase(0, t.find_first_not_of(u' '));
        return t;
    }
    // Point 3 due east of the station (45 degrees right of the backsight), 100 m level, target
    // 1.3: X 0, Y 100, Z 10 + 1.5 - 1.3.
    static void TypePoint3() {
        enter_text(Station(IDC_FIX_TARGET_H), u"1.3");
        enter_text(Station(IDC_FIX_POINT_NO), u"3");
        Type(u"45.0000", u"90.0000", u"100.0000");
        SetFocus(Station(IDC_FIX_HA)); // the distance field left: the preview fills
        testkit::pump();
    }
};

} // namespace olza::fixobs
