#pragma once
// The control-point observation screen reached headless with the fake instrument: a route R1
// through the menu and its screens, station 1 stored, the observation screen on its first step;
// steps keyed and stored, the readings of station 1 read back.

#include "programs/setobs-common/tests/instrument_screens_fixture.h"

#include "libs/pointstore/pointstore.h"
#include "platform/kernel/utf.h"
#include "platform/user/commctrl/listview.h"
#include "platform/user/controls/combobox.h"

#include <string>
#include <vector>

namespace olza::setobs {

using formkit::screen_test::answer_box;
using formkit::screen_test::Box;
using testkit::save_screenshot;
using testkit::text_of;

class SetObsObservationScreen : public InstrumentScreens {
protected:
    static bool Visible(int id) { return Item(id) != nullptr && IsWindowVisible(Item(id)) != FALSE; }
    // A stored setting's text; "-" when it is missing.
    static std::u16string Setting(int program, const char16_t* key) {
        WCHAR text[261] = {};
        return GetAppJkn(program, key, text) == 0 ? std::u16string(text) : u"-";
    }
    // Station 1 of route R1 stored; the observation screen on its first step.
    void ToObservation(int sets = 2) {
        ASSERT_NO_FATAL_FAILURE(ToStationWithSets(sets));
        enter_text(Item(IDC_CS_HEIGHT), u"1.5");
        EXPECT_EQ(TapExpectingBox(IDC_BUTTON5).text, u"");
        ASSERT_NE(Item(IDC_OB_HA), nullptr) << "the observation screen did not open";
    }
    void ToStationWithSets(int sets) {
        Start(350);
        enter_text(Item(IDC_WORK_NAME), u"R1");
        tap(Item(IDC_MENU1));
        if (sets == 1) {
            HWND combo = Item(IDC_ACCURACY_CLASS);
            SendMessage(combo, CB_SETCURSEL, 5, 0); // 乙三: one set pair
            SendMessage(GetParent(combo), WM_COMMAND, MAKEWPARAM(IDC_ACCURACY_CLASS, CBN_SELCHANGE),
                        reinterpret_cast<LPARAM>(combo));
            testkit::pump();
        }
        tap(Item(IDC_BUTTON5));
        enter_text(Item(IDC_START_NO), u"1");
        enter_text(Item(IDC_BACKSIGHT_NO), u"2");
        enter_text(Item(IDC_ARRIVAL_NO), u"5");
        tap(Item(IDC_NO_ATTACH));
        tap(Item(IDC_BUTTON5));
        ASSERT_NE(Item(IDC_CS_SCALE), nullptr);
    }
    // Keys the step's angles (and distances where shown) and stores it; the box that came, if any.
    static Box Keyed(const char16_t* ha, const char16_t* va, const char16_t* sd = nullptr) {
        enter_text(Item(IDC_OB_HA), ha);
        if (va != nullptr)
            enter_text(Item(IDC_OB_VA), va);
        if (sd != nullptr) {
            enter_text(Item(IDC_OB_SD1), sd);
            enter_text(Item(IDC_OB_SD2), sd);
        }
        return TapExpectingBox(IDC_BUTTON5);
    }
    // A station of one set pair keyed: the backsight and foresight 3 of 1r and 1L's foresight
    // stored, 1L's backsight angles entered; its 登録 completes the station.
    static void KeyOneSetPairToItsLastStep() {
        EXPECT_EQ(Keyed(u"0", u"90").text, u"");
        enter_text(Item(IDC_OB_POINT_NO), u"3");
        EXPECT_EQ(Keyed(u"90", u"90", u"50").text, u"");
        EXPECT_EQ(Keyed(u"270", u"270").text, u"");
        enter_text(Item(IDC_OB_HA), u"180");
        enter_text(Item(IDC_OB_VA), u"270");
    }
    // The observation records of station 0, in store order.
    static std::vector<records::ObservationRecord> Readings() {
        std::vector<records::ObservationRecord> out;
        JDbNodeLoc root{}, station{}, pair{};
        if (JDbNode0serch(0, &root, 2, 1, u"") != 0 ||
            JDbNode0top(root.part, root.node, root.slot, &station) != 0 ||
            JDbNode0top(station.part, station.node, station.slot, &pair) != 0)
            return out;
        do {
            int p = -1;
            records::ObservationRecord r;
            if (JDbData0top(pair.part, pair.node, pair.slot, &p) != 0)
                continue;
            while (p >= 0 && JDbData0get(pair.part, pair.node, pair.slot, &p, 104, &r) == 0)
                out.push_back(r);
        } while (JDbNode0next(&pair) == 0);
        return out;
    }
    std::string Half() { return to_utf8(text_of(Item(IDC_OB_HALF_LABEL))); }
};

// The rows of a class list ("No", name), its selected row (-1 for none).
struct ClassRows {
    std::vector<std::u16string> rows;
    int selected = -1;
};
inline ClassRows ReadClassList(HWND dialog, int id) {
    HWND list = GetDlgItem(dialog, id);
    ClassRows out;
    const int n = static_cast<int>(SendMessage(list, LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        std::u16string row;
        for (int column : {1, 2}) {
            WCHAR text[32] = {};
            LVITEM item{};
            item.iSubItem = column;
            item.pszText = text;
            item.cchTextMax = 32;
            SendMessage(list, LVM_GETITEMTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
            row += (column == 1 ? u"" : u" ") + std::u16string(text);
        }
        out.rows.push_back(row);
    }
    if (SendMessage(list, LVM_GETSELECTEDCOUNT, 0, 0) > 0)
        out.selected =
            static_cast<int>(SendMessage(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    return out;
}

// A tap on a row of a list of the dialog.
inline void TapRow(HWND dialog, int id, int row) {
    HWND list = GetDlgItem(dialog, id);
    SendMessage(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), FALSE);
    RECT r{};
    r.left = LVIR_BOUNDS;
    SendMessage(list, LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&r));
    POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ClientToScreen(list, &p);
    testkit::tap_at(p.x, p.y);
}

} // namespace olza::setobs
