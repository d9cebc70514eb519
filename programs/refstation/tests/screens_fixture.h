/*
 * Gives the wizard tests a frame whose whole surroundings they control. The link's function slots
 * are replaced by lambdas that read and write one `FakeReceiver`, so a test changes `rx` and then
 * sends a notification to make the frame look at it again. What the program hands to the receiver
 * lands in the same object, where the test checks it. Points, settings and registered bases go
 * through the real stores, which are opened before the program starts. A test fills the stores,
 * calls `Open`, then works the controls by their ids.
 */
#pragma once
// The base-station frame driven headless: a stand-in GNSS link answering from a fake receiver,
// message boxes answered from a queue and recorded, the stores open and a fixed geoid height.

#include "programs/refstation/base_store.h"
#include "programs/refstation/coordinate_entry.h"
#include "programs/refstation/frame.h"
#include "programs/refstation/gnss_link.h"
#include "programs/refstation/navigation.h"
#include "programs/refstation/program.h"
#include "programs/refstation/refstation_resource.h"

#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "platform/testkit/ui.h"
#include "platform/user/commctrl/listview.h"
#include "platform/user/controls/combobox.h"
#include "platform/user/window.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace olza::refstation::test {

using testkit::find_control;
using testkit::tap;
using testkit::text_of;

// Metres. With the receiver's height of 50.0 it gives an elevation of 50.0 - 36.5 = 13.5.
inline constexpr double kTestGeoid = 36.5;

// The receiver the stand-in link reports.
struct FakeReceiver {
    // 0 stands for no receiver.
    int connected = 1;
    bool internal = false;
    std::u16string model = u"Velmar 20", serial = u"RS-100";
    uint16_t antType = 85;
    float antHeight = 1.5f;
    // Decimal degrees and metres, not the packed degrees.minutes-seconds form of the result files.
    double lat = 36.103, lon = 140.087, h = 50.0;
    std::vector<int> setAnt; // types passed
    int dlgAnt = 0;
    int sent = 0; // GpsCommSetBase calls
    double baseLat = 0, baseLon = 0, baseH = 0;
};

class Screens : public testkit::ScreenTest {
protected:
    // The stores open first because the settings below are written into them, and those come
    // before StartProgram so that the program starts with zone 9 and the coordinate check off.
    void SetUp() override {
        ScreenTest::SetUp();
        JKJknInit();
        ASSERT_EQ(JZaInit(), 0);
        ASSERT_EQ(JDbInit(), 0);
        SetIntJkn(u"ZahyoKei", 9);
        SetIntJkn(u"ZhyChk", 0);
        PageGeoid() = [](double, double) { return kTestGeoid; };
        // Bases written before a screen opens belong to the RTK base unless a test says otherwise.
        StartProgram(kProgramRtkBase, u"RTK基準局設置", 0);
        // Link() is shared beyond one test, and the lambdas capture this fixture, so TearDown has
        // to call ResetLink.
        GnssLink& l = Link();
        l.init = l.fini = l.destroyWin = [] { return 0; };
        l.createWin = [](HWND, UINT, int) { return 0; };
        l.radioParam = [](int) { return 0; };
        l.calcInit = l.calcFini = [] {};
        l.getConnect = [this] { return rx.connected; };
        l.getRecvInfo = [this](WCHAR* model, WCHAR* serial) {
            // Copies the terminator as well: one more character, two bytes each. The slot passes
            // no buffer size, so a test must keep model and serial short.
            std::memcpy(model, rx.model.c_str(), (rx.model.size() + 1) * 2);
            std::memcpy(serial, rx.serial.c_str(), (rx.serial.size() + 1) * 2);
            return 0;
        };
        l.getInternal = [this] { return rx.internal ? 1 : 0; };
        l.getAnt = [this](uint16_t* t, float* h) {
            *t = rx.antType;
            *h = rx.antHeight;
            return 0;
        };
        // Keeps each type passed, for checks on what was sent, and also makes it the current
        // antenna, so that a later getAnt answers with it.
        l.setAnt = [this](int16_t t, float h) {
            rx.setAnt.push_back(t);
            rx.antType = static_cast<uint16_t>(t);
            rx.antHeight = h;
            return 0;
        };
        // Counts the call, then returns 0 through the comma operator.
        l.dlgAnt = [this] { return ++rx.dlgAnt, 0; };
        l.getPos3 = [this](double* a, double* b, double* c) {
            *a = rx.lat;
            *b = rx.lon;
            *c = rx.h;
            return 0;
        };
        l.setBase = [this](double* a, double* b, double* c) {
            ++rx.sent;
            rx.baseLat = *a;
            rx.baseLon = *b;
            rx.baseH = *c;
            return 0;
        };
        MessageBoxHook() = [this](HWND, const std::u16string& text, const std::u16string& title, UINT) {
            boxes.push_back(title + u"|" + text);
            // Boxes without a queued answer get OK, so a test queues answers just for the
            // questions where yes or no matters. Leftover answers would go to later boxes.
            if (answers.empty())
                return IDOK;
            const int a = answers.front();
            answers.pop_front();
            return a;
        };
    }
    void TearDown() override {
        // The frame goes first, while the hook and the link its pages may still call are in place.
        frame.reset();
        MessageBoxHook() = nullptr;
        PageGeoid() = LibraryGeoid;
        ResetLink();
        ScreenTest::TearDown();
    }

    // The program started as the host starts it, its frame shown without a modal loop on `page`.
    void Open(int program, int page) {
        // Starting the program again replaces the RTK start made in SetUp. The base list is
        // rebuilt after it, because which bases belong to the program depends on the program
        // started.
        StartProgram(program, program == kProgramRtkBase ? u"RTK基準局設置" : u"VRS基準局設置", 0);
        RebuildBaseList();
        frame = std::make_unique<BaseFrame>();
        ASSERT_TRUE(frame->Create(IDD_BASE_FRAME, nullptr));
        frame->ShowPage(page);
        testkit::pump();
    }
    HWND Frame() const { return frame->GetSafeHwnd(); }
    // 0 when no page is shown.
    int Shown() const { return frame->Page() != nullptr ? frame->Page()->Id() : 0; }
    HWND Item(int id) const { return find_control(Frame(), id); }
    bool Enabled(int id) const { return IsWindowEnabled(Item(id)) != FALSE; }
    bool Visible(int id) const { return IsWindowVisible(Item(id)) != FALSE; }
    void Set(int id, const char16_t* text) const { SetWindowText(Item(id), text); }
    void Tap(int id) const { tap(Item(id)); }
    // Codes the tests use: 1 and 2 make a page look at the connection again, 11 and 12 withdraw
    // and announce a position, 31 reports a changed antenna, and 201 confirms the transferred
    // base.
    void Notify(WPARAM code) const {
        SendMessage(Frame(), kWmGpsNotify, code, 0);
        testkit::pump();
    }
    // A point of the coordinate list; Z only when given.
    static void AddPoint(int32_t number, const char16_t* name, double x, double y,
                         const double* z = nullptr) {
        // An ASSERT here ends this helper but not the calling test, which goes on with the failure
        // recorded.
        const int i = JZaAppendNoName(number, name);
        ASSERT_GE(i, 0);
        ASSERT_EQ(JZaPutXY(i, x, y), 0);
        if (z) {
            ASSERT_EQ(JZaPutZ(i, *z), 0);
        }
    }
    int ComboSelection(int id) const { return static_cast<int>(SendMessage(Item(id), CB_GETCURSEL, 0, 0)); }
    // Empty when nothing is selected, so a test can tell "no choice" from the first row.
    std::u16string ComboText(int id) const {
        const int sel = ComboSelection(id);
        WCHAR text[260] = {};
        if (sel >= 0)
            SendMessage(Item(id), CB_GETLBTEXT, static_cast<WPARAM>(sel), reinterpret_cast<LPARAM>(text));
        return text;
    }
    void Select(int id, int index) const {
        HWND combo = Item(id);
        SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
        // CB_SETCURSEL sends no CBN_SELCHANGE to the parent, so the notification a user's choice
        // would cause is sent by hand.
        SendMessage(GetParent(combo), WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE),
                    reinterpret_cast<LPARAM>(combo));
        testkit::pump();
    }
    int Rows(int list) const { return static_cast<int>(SendMessage(Item(list), LVM_GETITEMCOUNT, 0, 0)); }
    std::u16string Cell(int list, int row, int column) const {
        WCHAR text[260] = {};
        LVITEM item{};
        item.iSubItem = column;
        item.pszText = text;
        item.cchTextMax = 260;
        SendMessage(Item(list), LVM_GETITEMTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
        return text;
    }
    // The search starts from -1, before the first row, so row 0 can be found. The result is -1
    // when no row is selected.
    int SelectedRow(int list) const {
        return static_cast<int>(
            SendMessage(Item(list), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    }
    static std::u16string StrSetting(const char16_t* key) {
        WCHAR text[260] = {};
        GetStrJkn(key, text);
        return text;
    }

    FakeReceiver rx;
    std::vector<std::u16string> boxes;
    std::deque<int> answers;
    std::unique_ptr<BaseFrame> frame;
};

} // namespace olza::refstation::test
