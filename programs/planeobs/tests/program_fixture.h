#pragma once
// What the program's tests share: the stores opened empty, an observation record built from its
// main values, and the program loaded and started in a host window as the main program does it.

#include "programs/planeobs/work_record.h"

#include "libs/formkit/tests/program_host.h"
#include "libs/formkit/tests/screen_test_helpers.h"
#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "platform/testkit/ui.h"
#include "platform/user/commctrl/tab.h"
#include "platform/user/window.h"

#include <gtest/gtest.h>

#include <string_view>

namespace olza::planeobs {

// The settings, the point and field-book stores and the work store, empty. Call it through
// ASSERT_NO_FATAL_FAILURE.
inline void OpenStores() {
    JKJknInit();
    ASSERT_EQ(JZaInit(), 0);
    ASSERT_EQ(JYaInit(), 0);
    ASSERT_EQ(JDbInit(), 0);
}

// One observation; a first distance above 0 marks it as measured.
inline ObservationRecord Observation(int kind, int type, int step, int no, double ha, double va,
                                     double sd1 = 0, double sd2 = 0) {
    ObservationRecord r;
    r.kind = kind;
    r.pointType = static_cast<uint8_t>(type);
    r.faceStep = static_cast<uint8_t>(step);
    r.pointNo = no;
    r.ha = ha;
    r.va = va;
    r.sd1 = sd1;
    r.sd2 = sd2;
    r.distanceFlag = sd1 > 0;
    return r;
}

// Stations 0 to `at` of a first-saved work record, the last one with station point `point` and
// current, the ones before it numbered from 100 and without observations. At the hundredth
// station (kMaxStations - 1) the program opens on the last.
inline void WriteStations(WorkRecord& w, int at, int point) {
    for (int i = 0; i <= at; ++i) {
        StationRecord st;
        st.stationPoint = i == at ? point : 100 + i;
        st.instrumentHeight = 1.5;
        st.scale = 1.0;
        EXPECT_EQ(w.WriteStation(i, st), i + 1);
    }
    w.currentStation = at;
    w.LoadStationObservations(at);
}

// A tap on the middle of a tab of a dialog's tab control.
inline void TapTab(HWND dialog, int control, int tab) {
    RECT r{};
    HWND tabs = GetDlgItem(dialog, control);
    SendMessage(tabs, TCM_GETITEMRECT, static_cast<WPARAM>(tab), reinterpret_cast<LPARAM>(&r));
    formkit::screen_test::tap_client(tabs, POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
}

// The program library loaded over empty stores, started by Start into a host window that notes
// the end request the program posts it.
class ProgramTest : public formkit::screen_test::ProgramHostTest {
protected:
    void SetUp() override {
        ProgramHostTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(OpenStores());
        ASSERT_NO_FATAL_FAILURE(Load(u"planeobs"));
    }

    void Start(int programNo = 31, int workRecord = 0) { Begin(programNo, u"平面観測(試験)", workRecord); }

    // A control of the live screens by id; the parts of a drop-down combo box (its edit is 1001,
    // the id of the screens' second button) are not controls of their own.
    static HWND Item(int id) {
        struct Search {
            int id;
            HWND found;
        } search{id, nullptr};
        EnumChildWindows(
            nullptr,
            [](HWND window, LPARAM param) -> BOOL {
                auto* s = reinterpret_cast<Search*>(param);
                WCHAR kind[32] = {};
                GetClassName(GetParent(window), kind, 32);
                if (GetDlgCtrlID(window) != s->id || std::u16string_view(kind) == u"ComboBox")
                    return TRUE;
                s->found = window;
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&search));
        return search.found;
    }
};

} // namespace olza::planeobs
