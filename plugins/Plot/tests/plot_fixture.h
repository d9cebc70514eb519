#pragma once
// The plane-table program started as the main program starts it, with map points 1 (0, 0),
// 2 (100, 0), 3 (0, 100) and 4 (100, 100): the plotting commands are launched from its command
// and check palettes and load the plug-in from the program folder's "CadCmd"; picks are taps on
// the map.

#include "plugins/Plot/plot_resource.h"
#include "programs/tableobs/tableobs_resource.h"
#include "programs/tableobs/tests/map_points.h"
#include "programs/tableobs/tests/table_program_test.h"

#include "common/cad_contract.h"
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
#include "platform/core/constants.h"
#include "platform/mfc/wnd.h"
#include "platform/testkit/ui.h"
#include "platform/user/controls/button.h"
#include "platform/user/messages.h"
#include "platform/user/queue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace olza::plot::testing {

using formkit::screen_test::answer_box;
using formkit::screen_test::Box;
using testkit::pump;
using testkit::tap;
using testkit::text_of;

// The palette buttons of the plotting commands.
inline constexpr int kInputPlot = 1003;  // 101
inline constexpr int kSurveyPlot = 1004; // 102
inline constexpr int kFourPoint = 1007;  // 114
inline constexpr int kTwoCircle = 1008;  // 115
inline constexpr int kMovePoint = 1009;  // 104
inline constexpr int kPointInfo = 2206;  // 121

class PlotTest : public tableobs::testing::TableProgramTest {
protected:
    void SetUp() override {
        TableProgramTest::SetUp();
        JknPutSnap(1);
        PutPoint(1, 0.0, 0.0);
        PutPoint(2, 100.0, 0.0);
        PutPoint(3, 0.0, 100.0);
        PutPoint(4, 100.0, 100.0, 12.5, true);
    }
    void TearDown() override {
        answer_box(IDC_TMB_OK);
        TableProgramTest::TearDown();
        testkit::forget_pending_answers();
    }

    static int32_t PutPoint(int32_t number, double x, double y, double z = 0.0, bool zKnown = false,
                            const char16_t* name = u"") {
        return tableobs::testing::put_map_point(number, x, y, z, zKnown, name);
    }
    static bool Point(int32_t number, MapPntRec* p) { return tableobs::testing::map_point(number, p); }
    static int32_t Id(int32_t number) {
        int32_t id = 0;
        return MapdbPnt_GetId(number, &id) == 0 ? id : 0;
    }
    static int PointCount() {
        int32_t n = 0;
        MapdbPnt_GetCnt(&n);
        return n;
    }

    static void TapMap(double x, double y) { tableobs::testing::tap_map(x, y); }
    static void TapPoint(int32_t number) {
        MapPntRec p{};
        ASSERT_TRUE(Point(number, &p));
        TapMap(p.x, p.y);
    }

    static const std::vector<int32_t>& Selection() { return geopane::window_state().wnd->selection; }
    static std::vector<int32_t> Temporaries() { return geopane::window_state().wnd->temporaries.used_ids(); }

    static void Launch(int paletteButton) {
        PostMessage(Main(), WM_COMMAND, static_cast<WPARAM>(paletteButton), 0);
        pump();
    }
    // The visible top-level window whose caption is exactly this.
    static HWND Window(const char16_t* caption) {
        for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w != nullptr; w = GetWindow(w, GW_HWNDNEXT))
            if (IsWindowVisible(w) && text_of(w) == caption)
                return w;
        return nullptr;
    }
    // Any top-level window, shown or hidden, with this caption.
    // The plug-in's window of that caption. The host's coordinate list keeps an information
    // window of the same caption as the plug-in's point information, owned by the list.
    static HWND AnyWindow(const char16_t* caption) {
        for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w != nullptr; w = GetWindow(w, GW_HWNDNEXT)) {
            const HWND owner = GetWindow(w, GW_OWNER);
            if (text_of(w) == caption && !(owner != nullptr && text_of(owner) == u"座標データ一覧"))
                return w;
        }
        return nullptr;
    }
    static bool Visible(HWND w) { return w != nullptr && IsWindowVisible(w); }
    static std::u16string Text(HWND dialog, int id) { return text_of(GetDlgItem(dialog, id)); }
    static void SetText(HWND dialog, int id, const char16_t* text) {
        SetWindowText(GetDlgItem(dialog, id), text);
    }
    static void Click(HWND dialog, int id) {
        PostMessage(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                    reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
        pump();
    }
    // A key as the main program's loop hands it on: through the field's and the dialog's
    // pretranslation (the dialog turns Enter into a move to the next field).
    static void Key(HWND d, UINT message, WPARAM key) {
        MSG m{GetFocus(), message, key, 0, 0, {}};
        if (!CWnd::WalkPreTranslateTree(d, &m)) {
            TranslateMessage(&m);
            DispatchMessage(&m);
        }
    }
    // A value typed into the field and confirmed with Enter.
    static void Enter(HWND d, int id, const char16_t* text) {
        SetFocus(GetDlgItem(d, id));
        Key(d, WM_KEYUP, '0'); // the typing that ends with Enter
        SetText(d, id, text);
        Key(d, WM_KEYDOWN, VK_RETURN);
        pump();
    }
    static void Cancel(HWND dialog) {
        PostMessage(dialog, WM_COMMAND, IDCANCEL, 0);
        pump();
    }
};

} // namespace olza::plot::testing
