#pragma once
// The plane-table program started as the main program starts it, with the fake instrument bound
// and known points 101 (the station) and 102 (its backsight, due north, 100 m): the TS commands
// from its menu load the plug-in from the program folder's "CadCmd"; picks are taps on the map,
// instrument events go through the program's JAppEvent.

#include "plugins/stationplot/stationplot_resource.h"
#include "programs/setobs-common/tests/fake_instrument/fake_instrument.h"
#include "programs/tableobs/tableobs_resource.h"
#include "programs/tableobs/tests/table_program_test.h"

#include "common/records/table_records.h"
#include "libs/formkit/formkit_resource.h"
#include "libs/formkit/tests/screen_test_helpers.h"
#include "libs/geopane/geopane.h"
#include "libs/geopane/geopane_window.h"
#include "libs/geopane/window/map_wnd.h"
#include "libs/geopane/window/view.h"
#include "libs/geopane/window/window_state.h"
#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "libs/tableprefs/tableprefs.h"
#include "libs/tablestore/tablestore.h"
#include "outside/VIGILANC/vigilanc.h"
#include "platform/core/constants.h"
#include "platform/testkit/ui.h"
#include "platform/user/commctrl/listview.h"
#include "platform/user/controls/button.h"
#include "platform/user/controls/combobox.h"
#include "platform/user/messages.h"
#include "platform/user/position.h"
#include "platform/user/queue.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace olza::stationplot::testing {

using formkit::screen_test::answer_box;
using formkit::screen_test::Box;
using testkit::find_control;
using testkit::pump;
using testkit::tap;
using testkit::text_of;

inline constexpr UINT kRecord = 2025; // the panel's own record message

class PluginTest : public tableobs::testing::TableProgramTest {
protected:
    void SetUp() override {
        TableProgramTest::SetUp();
        PutPoint(101, 0.0, 0.0, 10.0, true);
        PutPoint(102, 100.0, 0.0);
    }
    void BeforeStart() override { m_instrument = std::make_unique<setobs::SetObsInstrument>(); }
    void TearDown() override {
        // A box the plug-in shows as the program ends is answered.
        answer_box(IDC_TMB_OK);
        TableProgramTest::TearDown();
        testkit::forget_pending_answers();
        m_instrument.reset();
    }

    const setobs::SetObsInstrument& Instrument() const { return *m_instrument; }
    void Set(const char* key, double v) const { m_instrument->Set(key, v); }

    void Event(int code, int datum = 0) {
        m_event(code, datum);
        pump();
    }

    static int32_t PutPoint(int32_t number, double x, double y, double z = 0.0, bool zKnown = false,
                            const char16_t* name = u"") {
        MapPntRec p{};
        p.number = number;
        std::u16string(name).copy(p.name, 19);
        p.x = x;
        p.y = y;
        p.z = z;
        p.zKnown = zKnown ? 1 : 0;
        int32_t id = -1;
        EXPECT_EQ(MapdbPnt_Put(&id, p), 0);
        return id;
    }
    static bool Point(int32_t number, MapPntRec* p) {
        int32_t id = 0;
        return MapdbPnt_GetId(number, &id) == 0 && MapdbPnt_Get(id, p) == 0;
    }

    // Messages handled until the condition holds (a bounded number of rounds).
    template <typename Condition>
    static bool PumpUntil(Condition condition) {
        for (int round = 0; round < 200 && !condition(); ++round)
            pump();
        return condition();
    }
    // The panel cancelled: the plug-in asks the host to close it.
    static void CancelPanel() {
        PostMessage(Panel(), WM_COMMAND, IDCANCEL, 0);
        EXPECT_TRUE(PumpUntil([] { return Panel() == nullptr; }));
    }

    static HWND Window(const char16_t* caption) { return testkit::find_window_by_text(caption); }
    // The sighting panel: the window with the "補助" button (the tool windows use its ids too).
    static HWND Panel() {
        for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w != nullptr; w = GetWindow(w, GW_HWNDNEXT))
            if (HWND aux = GetDlgItem(w, IDC_SP_AUX); aux != nullptr && text_of(aux) == u"補助")
                return w;
        return nullptr;
    }
    static HWND Field(int id) { return GetDlgItem(Panel(), id); }
    static bool Visible(HWND w) { return w != nullptr && IsWindowVisible(w); }

    // 器械設置 from the TS menu, then station 101 and backsight 102 picked on the map.
    void SetUpStation(int32_t station = 101, int32_t backsight = 102) {
        JknPutSnap(1);
        Command(ID_TABLE_TS_STATION);
        ASSERT_TRUE(Visible(Window(u"器械点を指示してください。")));
        MapPntRec s{}, b{};
        ASSERT_TRUE(Point(station, &s) && Point(backsight, &b));
        TapMap(s.x, s.y);
        ASSERT_TRUE(Visible(Window(u"後視点を指示してください。")));
        TapMap(b.x, b.y);
        ASSERT_TRUE(Visible(Panel()));
    }
    // The backsight recorded at reading 0 with the instrument height ih.
    void RecordBacksight(double ih = 1.5) {
        SetWindowText(Field(IDC_SP_INSTRUMENT_HEIGHT), format_height(ih).c_str());
        Set("angle1", 0);
        Set("angle3", 324000);
        Event(41);
    }
    static std::u16string format_height(double v) {
        char text[32];
        std::snprintf(text, sizeof text, "%.3f", v);
        return std::u16string(text, text + std::strlen(text));
    }

    // Every total-station observation of program 310 in the safety log, in writing order.
    static std::vector<records::TableTsObservation> LoggedObservations() {
        std::vector<records::TableTsObservation> out;
        VigilancyReadInit(2000, 1, 1, 0, 0, 2099, 12, 31, 23, 59, records::kTableProgram);
        std::array<uint8_t, 300> buf{};
        while (VigilancyRead(nullptr, nullptr, nullptr, nullptr, nullptr, buf.data()) > 0)
            if (buf[0] == records::kTableKindTs) {
                records::TableTsObservation o{};
                std::memcpy(&o, buf.data(), sizeof o);
                out.push_back(o);
            }
        return out;
    }

private:
    std::unique_ptr<setobs::SetObsInstrument> m_instrument;
};

} // namespace olza::stationplot::testing
