/*
 * Replaces the rover's link callbacks and message-box hook with lambdas that read and write one
 * fixture object, so a test sets up the receiver through `rx`, queues replies in `answers` and
 * checks what was shown in `boxes`. SetUp installs the lambdas and opens the stores; a test then
 * registers bases, and Run opens the work record and shows the modal frame, handing its window to
 * the test's callback. Inside that callback the static helpers press controls, read lists and send
 * the receiver's notifications. The two longer helpers at the end play whole recording sequences
 * and check the work record afterwards. Bases are placed relative to `rx`, so its position has to
 * be set before they are added.
 */
#pragma once
// The rover frame driven headless: a stand-in GNSS link answering from a fake receiver, message
// boxes answered from a queue and recorded, and the program started as the host starts it.

#include "programs/kinobs/frame.h"
#include "programs/kinobs/gnss_link.h"
#include "programs/kinobs/kinobs_resource.h"
#include "programs/kinobs/navigation.h"
#include "programs/kinobs/program.h"
#include "programs/kinobs/settings.h"
#include "programs/kinobs/tests/registered_base.h"
#include "programs/kinobs/work_record.h"

#include "programs/gnss-common/formats.h"
#include "programs/gnss-common/point_helpers.h"

#include "outside/VIGILANC/vigilanc.h"
#include "outside/gnsscalc/gnsscalc.h"

#include "libs/formkit/tests/screen_test_helpers.h"
#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "platform/core/format.h"
#include "platform/kernel/clock.h"
#include "platform/testkit/ui.h"
#include "platform/user/commctrl/listview.h"
#include "platform/user/controls/combobox.h"
#include "platform/user/window.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace olza::kinobs::test {

using testkit::find_control;
using testkit::tap;
using testkit::text_of;

// The receiver the stand-in link reports.
struct FakeReceiver {
    int connected = 1;
    int satellites = 8;
    bool internal = false;
    uint16_t antType = 85;
    float antHeight = 1.5f;
    double lat = 36.103, lon = 140.087, h = 50.0;
    // Stays -1 until createWin is called, so a test can tell "not opened" from mode 0.
    int windowMode = -1;
    int setAntCalls = 0;
    // The observation screen's calls.
    bool haveBase = false;
    double baseLat = 0, baseLon = 0, baseH = 0;
    int recOn = 0, recOff = 0;
    std::vector<int> restarts;
    // Returned by getPosRec, which copies `pos` out whatever this value is; a test can pair a
    // failing result with a filled record.
    int posRecResult = 0;
    gnss::GpsPosRec pos{};
};

// The link lambdas read `rx` at the moment of each call, so a change made while the frame is open
// takes effect on the next query.
class Screens : public testkit::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        JKJknInit();
        ASSERT_EQ(JZaInit(), 0);
        ASSERT_EQ(JDbInit(), 0);
        // Zone 9 matches the zone AddRtkBase passes to gc_GnssToPlane and gc_PlaneToGnss; changing
        // one without the other would put the bases in a different zone from the program's.
        SetIntJkn(u"ZahyoKei", 9);
        SetIntJkn(u"DisplayMode", 1);
        GnssLink& l = Link();
        // One lambda serves the whole chain, which works because these callbacks take no arguments
        // and return an int.
        l.init = l.fini = l.destroyWin = l.recParam = l.dlgAnt = l.dialup = l.dialcut = [] { return 0; };
        l.createWin = [this](HWND, UINT, int mode) {
            rx.windowMode = mode;
            return 0;
        };
        l.radioParam = l.pauseWin = [](int) { return 0; };
        l.setMode = [](int, int) { return -1; };
        l.getConnect = [this] { return rx.connected; };
        l.getSvs = [this] { return rx.satellites; };
        l.getInternal = [this] { return rx.internal ? 1 : 0; };
        l.getAnt = [this](uint16_t* t, float* h) {
            *t = rx.antType;
            *h = rx.antHeight;
            return 0;
        };
        l.setAnt = [this](int16_t, float) {
            ++rx.setAntCalls;
            return 0;
        };
        l.getRecvInfo = [](WCHAR* model, WCHAR* serial) {
            // The sizes are in bytes and include the terminator: "R10" is 4 UTF-16 units, 8 bytes,
            // and "SN-INT" is 7 units, 14 bytes. A longer name needs its size raised too.
            std::memcpy(model, u"R10", 8);
            std::memcpy(serial, u"SN-INT", 14);
            return 0;
        };
        l.getPos3 = [this](double* a, double* b, double* c) {
            *a = rx.lat;
            *b = rx.lon;
            *c = rx.h;
            return 0;
        };
        l.ntripConnect = [](HWND, int) { return 0; };
        l.getBase = [this](double* a, double* b, double* c) {
            // Without a base the outputs are left untouched and -1 is returned, so the caller has
            // to look at the result before the coordinates.
            if (!rx.haveBase)
                return -1;
            *a = rx.baseLat;
            *b = rx.baseLon;
            *c = rx.baseH;
            return 0;
        };
        // The comma operator counts the call and still returns 0, the result the other callbacks
        // give for success.
        l.recOn = [this] { return ++rx.recOn, 0; };
        l.recOff = [this] { return ++rx.recOff, 0; };
        l.roverRestart = [this](int confirm) {
            rx.restarts.push_back(confirm);
            return 0;
        };
        l.vrsMode = [](int, double, double, double) { return 0; };
        l.vrsMove = [] { return 0; };
        l.getPosRec = [this](gnss::GpsPosRec* out) {
            *out = rx.pos;
            return rx.posRecResult;
        };
        // Each box is recorded as title|text before it is answered. With no queued answer it gets
        // IDOK, so a test queues only the replies that differ, in the order the boxes appear.
        MessageBoxHook() = [this](HWND, const std::u16string& text, const std::u16string& title, UINT) {
            boxes.push_back(title + u"|" + text);
            if (answers.empty())
                return IDOK;
            const int a = answers.front();
            answers.pop_front();
            return a;
        };
    }
    void TearDown() override {
        // The hook and the link's lambdas hold `this`, and both outlive the fixture unless
        // replaced, so they are taken down here while `rx`, `boxes` and `answers` still exist.
        MessageBoxHook() = nullptr;
        ResetLink();
        VigilancyEnd();
        ScreenTest::TearDown();
    }

    // Starts the program as JAppInit does (without the host) and drives its frame with fn.
    void Run(int program, const std::function<void(HWND)>& fn) {
        // The order matters: the title passed to VigilancyStt is read from the program just
        // started, and settings and base list are loaded before the work record opens. A failed
        // ASSERT leaves Run before the frame is shown, so `fn` is not called.
        StartProgram(program, program == kProgramVrs ? u"VRS観測" : u"RTK観測");
        ASSERT_EQ(VigilancyStt(nullptr, program, Program().title.c_str(), 0), 0);
        LoadGeneralSettings();
        LoadCheckSettings();
        Work().LoadBaseList();
        ASSERT_EQ(Work().Open(nullptr, 0), 0);
        // The watch is shared state; a fresh one keeps positions from an earlier Run in the same
        // test out of this one.
        Positions() = PositionWatch{};
        // Registered before DoModal, which returns only once the frame has closed; `fn` therefore
        // has to end the frame itself.
        testkit::on_next_modal(fn);
        RoverFrame frame;
        frame.DoModal();
    }

    // A registered RTK base (program 341) at the given offsets north and east of the receiver.
    void AddRtkBase(int32_t number, double north, double east, double geoid = 999.0,
                    int program = kRtkBaseProgram) {
        double x = 0, y = 0, h = 0, lat = 0, lon = 0, hh = 0;
        // The offsets are added in plane coordinates and the sum converted back: AddRtkBase(1,
        // 120.0, 0.0) gives the latitude and longitude of the point 120 m north of `rx`. The
        // converted heights are dropped and the base takes rx.h as it is.
        ASSERT_EQ(gc_GnssToPlane(0, 9, rx.lat, rx.lon, rx.h, &x, &y, &h), 0);
        ASSERT_EQ(gc_PlaneToGnss(0, 9, x + north, y + east, rx.h, &lat, &lon, &hh), 0);
        records::BaseStationRec b;
        b.number = number;
        b.kind = records::kPosGnss;
        b.a = lat;
        b.b = lon;
        b.c = rx.h;
        b.geoid = geoid;
        std::memcpy(b.receiverModel, u"B100", 10);
        b.antennaType = 86;
        b.antennaHeight = 1.8;
        ASSERT_NO_FATAL_FAILURE(test::RegisterBase(b, u"base", program));
        // The listed name follows the number alone: 1 is called the near base and other numbers
        // the far one, whatever offsets were given.
        ASSERT_GE(JZaAppendNoName(number, number == 1 ? u"近い基準点" : u"遠い基準点"), 0);
    }

    // From the menu through the antenna and base-point pages to the observation screen.
    static void ToObservation(HWND frame) {
        tap(find_control(frame, IDC_MENU_START));
        tap(find_control(frame, IDC_PAGE_NEXT));
        tap(find_control(frame, IDC_PAGE_NEXT));
        ASSERT_NE(find_control(frame, IDC_OBS_TYPE), nullptr) << "on the observation screen";
    }

    // List-view rows of a dialog: select one, count them, read a cell.
    static void SelectRow(HWND dialog, int list, int row) {
        LVITEM item{};
        // LVM_SETITEMSTATE changes only the bits named in stateMask, so both flags have to appear
        // in the mask and in the state.
        item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        item.state = LVIS_SELECTED | LVIS_FOCUSED;
        SendMessage(find_control(dialog, list), LVM_SETITEMSTATE, static_cast<WPARAM>(row),
                    reinterpret_cast<LPARAM>(&item));
        testkit::pump();
    }
    static int Rows(HWND dialog, int list) {
        return static_cast<int>(SendMessage(find_control(dialog, list), LVM_GETITEMCOUNT, 0, 0));
    }
    static std::u16string Cell(HWND dialog, int list, int row, int column) {
        WCHAR text[260] = {};
        LVITEM item{};
        item.iSubItem = column;
        item.pszText = text;
        item.cchTextMax = 260;
        SendMessage(find_control(dialog, list), LVM_GETITEMTEXT, static_cast<WPARAM>(row),
                    reinterpret_cast<LPARAM>(&item));
        return text;
    }
    static bool Enabled(HWND frame, int id) { return IsWindowEnabled(find_control(frame, id)) != FALSE; }
    static void Select(HWND frame, int id, int index) {
        HWND combo = find_control(frame, id);
        SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
        // CB_SETCURSEL does not send CBN_SELCHANGE, so the parent is told by hand, as it would be
        // after a user's choice; otherwise the page would not react.
        SendMessage(GetParent(combo), WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE),
                    reinterpret_cast<LPARAM>(combo));
        testkit::pump();
    }
    static std::u16string ComboText(HWND frame, int id, int index) {
        // CB_GETLBTEXT takes no buffer length, so the entry has to fit in 259 characters and the
        // terminator.
        WCHAR text[260] = {};
        SendMessage(find_control(frame, id), CB_GETLBTEXT, static_cast<WPARAM>(index),
                    reinterpret_cast<LPARAM>(text));
        return text;
    }
    static void Notify(HWND frame, WPARAM code) {
        SendMessage(frame, kWmGpsNotify, code, 0);
        testkit::pump();
    }
    // Three points recorded through the number field `no`, a day passing after the first: the
    // second opens a run with the new date and belongs to it, the third stays in it. The new run.
    records::ObsRunRec RecordAcrossMidnight(HWND frame, int no) {
        // One point takes 322 and then 321. Boxes are checked between the two, so one raised by
        // 321 stays in `boxes` until the next record clears it.
        const auto record = [&](const char16_t* number) {
            SetWindowText(find_control(frame, no), number);
            boxes.clear();
            Notify(frame, 322);
            EXPECT_EQ(boxes, std::vector<std::u16string>{});
            Notify(frame, 321);
        };
        const int observations = Work().ObservationCount();
        record(u"1001");
        // Counted after the first point, so that point's run is included and `runs` is the
        // zero-based index of the next one: with 1 run so far, the new run is at index 1.
        const int runs = Work().SessionCount();
        const int32_t today = gnsscommon::TodayYmd();
        // A full 24 hours changes the date whatever time the clock started at.
        clock_advance(24ull * 3600 * 1000);
        testkit::pump();
        EXPECT_NE(gnsscommon::TodayYmd(), today);
        record(u"1002");
        EXPECT_EQ(Work().SessionCount(), runs + 1);
        records::ObsRunRec run;
        // EXPECT rather than ASSERT, because the fatal form cannot be used in a function that
        // returns a value.
        EXPECT_EQ(Work().GetSession(runs, &run), 0);
        EXPECT_EQ(run.date, gnsscommon::TodayYmd());
        records::RtkObsRec stored;
        // `observations` was taken before the first point, so + 1 is the second: starting from 0,
        // 1001 is at index 0 and 1002 at index 1.
        EXPECT_EQ(Work().GetObservation(observations + 1, &stored), 0);
        EXPECT_EQ(stored.id, run.id);
        record(u"1003");
        EXPECT_EQ(Work().ObservationCount(), observations + 3);
        EXPECT_EQ(Work().SessionCount(), runs + 1);
        return run;
    }

    // With the overwrite check on, the point `number`, listed at (11, 12, 13), observed through the
    // number field `no`: the store asks and いいえ is answered. The listed point stays, the page
    // says it was not stored, and the observation itself is kept.
    void ExpectDeclinedOverwriteSaid(HWND frame, int no, int32_t number) {
        SetIntJkn(u"ZhyChk", 1);
        const int observations = Work().ObservationCount();
        SetWindowText(find_control(frame, no), format(u"%d", static_cast<int>(number)).c_str());
        boxes.clear();
        Notify(frame, 322);
        EXPECT_EQ(boxes, std::vector<std::u16string>{});
        std::u16string question;
        // Queued before 321, since that notification brings up the question and would otherwise
        // wait for a reply. The question is a screen of its own, so its text arrives in `question`
        // and not in `boxes`.
        formkit::screen_test::answer_screen(IDCANCEL, &question);
        boxes.clear();
        Notify(frame, 321);
        // Drops an answer left over if the question did not come up; it would point at the local
        // `question` and reply to some later screen.
        testkit::forget_pending_answers();
        SetIntJkn(u"ZhyChk", 0);
        EXPECT_EQ(question.substr(0, 5), u"上書き確認");
        EXPECT_EQ(boxes, std::vector<std::u16string>{
                             format(u"確認|点番号 %d は登録しませんでした。\n登録済みの座標はそのままです。",
                                    static_cast<int>(number))});
        EXPECT_EQ(Work().ObservationCount(), observations + 1) << "the observation is kept";
        std::u16string name;
        double x = 0, y = 0;
        ASSERT_EQ(gnsscommon::GetPointXY(number, &name, &x, &y), 0);
        // Exact comparison is meant: 11 and 12 have exact double values, and a declined overwrite
        // must leave them untouched.
        EXPECT_EQ(x, 11.0);
        EXPECT_EQ(y, 12.0);
    }

    FakeReceiver rx;
    std::vector<std::u16string> boxes;
    std::deque<int> answers;
};

} // namespace olza::kinobs::test
