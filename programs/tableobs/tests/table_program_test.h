#pragma once
// The plane-table program loaded and started as the main program does it, on fresh stores with
// the plane coordinate zone set (else the program asks for it at start): its main window and its
// commands. Shared by the program's screen tests and the tests of its map plug-ins.

#include "programs/tableobs/tableobs_resource.h"
#include "programs/tableobs/tests/map_points.h"

#include "libs/formkit/tests/program_host.h"
#include "libs/geopane/geopane_window.h"
#include "libs/geopane/window/map_wnd.h"
#include "libs/geopane/window/view.h"
#include "libs/geopane/window/window_state.h"
#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "platform/core/constants.h"
#include "platform/testkit/ui.h"
#include "platform/user/position.h"
#include "platform/user/queue.h"
#include "platform/user/user.h"

namespace olza::tableobs::testing {

class TableProgramTest : public formkit::screen_test::ProgramHostTest {
protected:
    void SetUp() override {
        ProgramHostTest::SetUp();
        JKJknInit();
        ASSERT_EQ(JZaInit(), 0);
        ASSERT_EQ(JDbInit(), 0);
        SetIntJkn(u"ZahyoKei", 9);
        BeforeStart();
        ASSERT_NO_FATAL_FAILURE(Load(u"tableobs"));
        ASSERT_NO_FATAL_FAILURE(Begin(310, u"平板観測", 0));
    }
    // What must be in place before the program loads (an instrument bound, say).
    virtual void BeforeStart() {}

    static HWND Main() { return GetParent(Item(IDC_TABLE_SYSTEM)); }
    static void Command(int id) {
        PostMessage(Main(), WM_COMMAND, static_cast<WPARAM>(id), 0);
        testkit::pump();
    }
    // A tap on the map where the world point X, Y lies (the view centred on it first).
    static void TapMap(double x, double y) { tap_map(x, y); }
};

} // namespace olza::tableobs::testing
