/*
 * SetUp opens the stores, points the Gnss() call table at lambdas that answer from link, and then
 * creates the host window. Start runs FrameMain and pumps, so that messages meant for the host
 * reach HostProc, which logs them in the static s_host and calls back into FrameEvent or
 * FrameClose. A test steers the receiver by changing fields of link, acts through Tap, Post,
 * Notify or Event, and then reads the two logs. MapTest puts a map window inside the same host, so
 * its parts are built after the base fixture's and taken down before them.
 */
#pragma once
// The plug-in's frame driven as the plane-table host drives it: a host window that turns the
// plug-in's WM_COMMAND 6001 into JCadEvent later and 6000 into JCadClose, a stand-in GNSS link
// that records what it was asked, and message boxes answered from the tests.

#include "plugins/satplot/frame.h"
#include "plugins/satplot/gnss_calls.h"
#include "plugins/satplot/plugin_state.h"
#include "plugins/satplot/satplot_resource.h"

#include "common/cad_contract.h"
#include "libs/formkit/formkit_resource.h"
#include "libs/formkit/tests/screen_test_helpers.h"
#include "libs/geopane/geopane.h"
#include "libs/geopane/geopane_window.h"
#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "outside/VIGILANC/vigilanc.h"
#include "platform/core/constants.h"
#include "platform/mfc/wnd.h"
#include "platform/testkit/ui.h"
#include "platform/user/messages.h"
#include "platform/user/queue.h"
#include "platform/user/window.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace olza::satplot::testing {

using formkit::screen_test::answer_box;
using formkit::screen_test::Box;
using testkit::pump;
using testkit::text_of;

// What the host window was asked.
struct HostLog {
    std::vector<int> events;     // JCadEvent codes it passed on
    // Each entry is the whole lParam, with the kCadButtonState high word still in it.
    std::vector<LPARAM> buttons; // GPS and TS button states
    int closes = 0;
};

// What the stand-in link was asked.
struct LinkLog {
    int inits = 0, finis = 0, destroys = 0;
    std::vector<int> windowModes;
    std::vector<std::pair<int, int>> modes;
    // Read afresh on each getConnect call. A change shows on a screen only once the plug-in asks
    // again, so tests follow it with Notify.
    int connected = 1;
    // The receiver's own position (less the antenna) and antenna.
    double lat = 36.103, lon = 140.087, h = 60.0;
    uint16_t antType = 85;
    float antHeight = 1.5f;
    // Result of getAnt, which fills in type and height whatever this value is.
    int antResult = 0;
    int antDialogs = 0;
    // One entry per setBase call, also when setBaseResult makes the call report an error.
    std::vector<std::array<double, 3>> basesSent;
    int setBaseResult = 0;
    std::vector<int> pauses;
    int recParams = 0, fixPos = 0, dialups = 0, dialcuts = 0;
    std::vector<int> ntrip;
    // The kind, widened to double, followed by the three values passed with it.
    std::vector<std::array<double, 4>> vrsModes;
    int recOns = 0, recOffs = 0, vrsMoves = 0;
    int posRecResult = 0;
    // While false, getBase returns -1 and leaves the caller's variables untouched.
    bool haveBase = false;
    double baseLat = 0, baseLon = 0, baseH = 0;
    uint32_t statisticsValid = 1;
    std::vector<int> restarts;
};

class SatplotTest : public testkit::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        JKJknInit();
        ASSERT_EQ(JZaInit(), 0);
        ASSERT_EQ(JDbInit(), 0);
        SetIntJkn(u"ZahyoKei", 9);
        // s_host is static and outlives the fixture object, so counts from the previous test would
        // remain without this.
        s_host = HostLog{};
        link = LinkLog{};
        GnssCalls& g = Gnss();
        // The comma expression counts the call and then yields 0 as its result. These lambdas
        // capture this, so they must not stay in the table after the fixture is gone; TearDown
        // calls ResetGnss for that.
        g.init = [this] { return ++link.inits, 0; };
        g.fini = [this] { return ++link.finis, 0; };
        g.destroyWin = [this] { return ++link.destroys, 0; };
        g.createWin = [this](HWND, UINT, int mode) {
            link.windowModes.push_back(mode);
            return 0;
        };
        g.getConnect = [this] { return link.connected; };
        g.getPos3 = [this](double* a, double* b, double* c) {
            *a = link.lat;
            *b = link.lon;
            *c = link.h;
            return 0;
        };
        g.getAnt = [this](uint16_t* t, float* height) {
            *t = link.antType;
            *height = link.antHeight;
            return link.antResult;
        };
        g.dlgAnt = [this] { return ++link.antDialogs, 0; };
        g.setBase = [this](double* a, double* b, double* c) {
            link.basesSent.push_back({*a, *b, *c});
            return link.setBaseResult;
        };
        g.pauseWin = [this](int p) { return link.pauses.push_back(p), 0; };
        g.recParam = [this] { return ++link.recParams, 0; };
        g.setFixPos = [this] { return ++link.fixPos, 0; };
        g.dialup = [this] { return ++link.dialups, 0; };
        g.dialcut = [this] { return ++link.dialcuts, 0; };
        g.ntripConnect = [this](HWND, int connect) { return link.ntrip.push_back(connect), 0; };
        g.vrsMode = [this](int kind, double a, double b, double c) {
            link.vrsModes.push_back({double(kind), a, b, c});
            return 0;
        };
        g.recOn = [this] { return ++link.recOns, 0; };
        g.getBase = [this](double* a, double* b, double* c) {
            if (!link.haveBase)
                return -1;
            *a = link.baseLat;
            *b = link.baseLon;
            *c = link.baseH;
            return 0;
        };
        g.getPosRec = [this](gnss::GpsPosRec* r) {
            *r = gnss::GpsPosRec{};
            r->latitude = link.lat;
            r->longitude = link.lon;
            r->height = link.h;
            r->statistics_valid = link.statisticsValid;
            return link.posRecResult;
        };
        g.recOff = [this] { return ++link.recOffs, 0; };
        g.vrsMove = [this] { return ++link.vrsMoves, 0; };
        g.roverRestart = [this](int c) { return link.restarts.push_back(c), 0; };
        g.setMode = [this](int mode, int option) {
            link.modes.emplace_back(mode, option);
            return -1;
        };
        WNDCLASS wc{};
        wc.lpfnWndProc = HostProc;
        wc.lpszClassName = u"SatplotTestHost";
        RegisterClass(&wc);
        host = CreateWindowEx(0, u"SatplotTestHost", u"host", WS_POPUP | WS_VISIBLE, 0, 0, 480, 640, nullptr,
                              nullptr, nullptr, nullptr);
    }
    void TearDown() override {
        // Closing with a call up shows a reminder box, so the answer is queued before FrameClose.
        // If no box appears, forget_pending_answers drops it, and it cannot answer a box in a
        // later test.
        answer_box(IDC_TMB_OK);
        if (FrameDialog(IDD_GS_PANEL) != nullptr)
            FrameClose();
        testkit::forget_pending_answers();
        DestroyWindow(host);
        ResetGnss();
        VigilancyEnd();
        ScreenTest::TearDown();
    }

    // JCadMain for the sub-command, then the host's messages handled.
    void Start(int subCommand) {
        // A failed ASSERT leaves only this helper, not the test, so tests check Shown themselves
        // before they go on.
        ASSERT_EQ(FrameMain(host, subCommand, 0), 0);
        pump();
    }

    static HWND Dialog(int id) {
        CWnd* w = FrameDialog(id);
        return w != nullptr ? w->GetSafeHwnd() : nullptr;
    }
    static bool Shown(int id) { return Dialog(id) != nullptr && IsWindowVisible(Dialog(id)); }
    static HWND Item(int dialog, int id) { return GetDlgItem(Dialog(dialog), id); }
    // The dialog that notifications go to: its id, 0 for none.
    static int Target() {
        // Relies on the dialog ids running without a break from IDD_GS_PANEL to IDD_GS_LINE_WIDTH.
        // The null check matters because FrameDialog can also return null, and two nulls would
        // otherwise count as a match.
        CWnd* t = NotifyTarget();
        for (int id = IDD_GS_PANEL; id <= IDD_GS_LINE_WIDTH; ++id)
            if (t != nullptr && FrameDialog(id) == t)
                return id;
        return 0;
    }
    static void Tap(int dialog, int id) {
        testkit::tap(Item(dialog, id));
        pump();
    }
    static void Post(int dialog, int command) {
        // Posted, so the command is handled from the queue during pump and its result is not
        // available.
        PostMessage(Dialog(dialog), WM_COMMAND, static_cast<WPARAM>(command), 0);
        pump();
    }
    static LRESULT Notify(WPARAM code) {
        // Sent, so the handler has finished and its result is known before pump deals with
        // whatever it posted.
        const LRESULT r = SendMessage(Dialog(IDD_GS_PANEL), WM_GPSNOTIFY, code, 0);
        pump();
        return r;
    }
    static void Event(int code) {
        // Goes straight to the frame and not through HostProc, so this call itself adds nothing to
        // Host().events.
        FrameEvent(code);
        pump();
    }

    static const HostLog& Host() { return s_host; }

    HWND host = nullptr;
    LinkLog link;

private:
    static LRESULT CALLBACK HostProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
        if (m == WM_COMMAND && LOWORD(wp) == kCadEvent) {
            // The high word tells the two uses of kCadEvent apart: button states are only logged,
            // while other values are cut to their low 16 bits and passed on as event codes.
            if ((lp & 0xFFFF0000) == kCadButtonState) {
                s_host.buttons.push_back(lp);
            } else {
                // Logged before the call, so the order stays right if FrameEvent leads to further
                // events.
                s_host.events.push_back(static_cast<int>(lp & 0xFFFF));
                FrameEvent(static_cast<int>(lp & 0xFFFF));
            }
            return 0;
        }
        if (m == WM_COMMAND && LOWORD(wp) == kCadClose) {
            ++s_host.closes;
            FrameClose();
            return 0;
        }
        return DefWindowProc(w, m, wp, lp);
    }
    // Static because a window procedure receives no fixture pointer.
    static inline HostLog s_host;
};

// The same with the map window and its store open, as the plane-table program has them.
class MapTest : public SatplotTest {
protected:
    void SetUp() override {
        SatplotTest::SetUp();
        // Needs the host window as parent, hence after the base SetUp.
        ASSERT_EQ(MapWin_Crt(CWnd::FromHandle(host), 0, 0, 480, 640, 1), 0);
    }
    void TearDown() override {
        answer_box(IDC_TMB_OK);
        // The frame closes while the map window and store are still there for it to use.
        if (FrameDialog(IDD_GS_PANEL) != nullptr)
            FrameClose();
        MapWin_Del();
        // Repeats until a close no longer returns 0, so it does not matter how often the store was
        // opened.
        while (Mapdb_Cls() == 0) {
        }
        SatplotTest::TearDown();
    }
};

} // namespace olza::satplot::testing
