#pragma once
// Headless tests of the store's screens: a fresh device and screen, the settings and the three
// stores of site 0 initialised, and a stand-in instrument library behind the proxy that counts
// the holds and sounds. The exports that open screens are called from the test; the screens are
// driven from inside their modal loops (on_next_modal), the message boxes likewise.

#include "libs/formkit/formkit_resource.h"
#include "libs/formkit/tedit.h"
#include "libs/pointstore/pointstore.h"
#include "libs/pointstore/pointstore_resource.h"
#include "libs/prefstore/prefstore.h"
#include "libs/tslink/tslink.h"
#include "libs/tslink/tslink_testing.h"
#include "outside/padstate/padstate.h"
#include "platform/core/constants.h"
#include "platform/kernel/module.h"
#include "platform/mfc/dialog.h"
#include "platform/testkit/ui.h"
#include "platform/user/commctrl/listview.h"
#include "platform/user/controls/button.h"
#include "platform/user/metrics.h"
#include "platform/user/position.h"
#include "platform/user/user.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace pointstore_screens {

using olza::testkit::on_next_modal;
using olza::testkit::press;
using olza::testkit::pump;
using olza::testkit::tap;
using olza::testkit::tap_at;
using olza::testkit::text_of;
using olza::testkit::type;

// What a script leaves open is ended with this result.
inline constexpr int kLeftOpen = -77;

inline void end_if_open(HWND window) {
    if (!IsWindow(window))
        return;
    if (auto* dialog = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(window));
        dialog && dialog->ContinueModal())
        dialog->EndDialog(kLeftOpen);
}

// Queues the script for the next screen; what it leaves open is closed.
inline void next_screen(std::function<void(HWND)> script) {
    on_next_modal([script = std::move(script)](HWND screen) {
        script(screen);
        end_if_open(screen);
    });
}

// Calls an export that opens a screen; script drives the screen from inside its loop.
template <typename Call>
auto with_screen(Call call, std::function<void(HWND)> script) {
    next_screen(std::move(script));
    return call();
}

struct Box {
    std::u16string text; // without line feeds: the box breaks long lines itself
    std::u16string caption;
};

// The next message box is answered with the button (IDC_TMB_*) after noting what it said.
inline void answer_box(int button, Box* seen) {
    on_next_modal([button, seen](HWND box) {
        std::u16string text = text_of(GetDlgItem(box, IDC_TMB_TEXT));
        std::erase(text, u'\n');
        if (seen)
            *seen = {text, text_of(box)};
        tap(GetDlgItem(box, button));
        end_if_open(box);
    });
}

inline HWND item(HWND dialog, int id) {
    return GetDlgItem(dialog, id);
}

inline void focus(HWND control) {
    SendMessage(GetParent(control), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control), TRUE);
    pump();
}

// Replaces a field's text as the surveyor does (the field selects its text when it takes the
// focus), without leaving it.
inline void type_into(HWND field, std::u16string_view text) {
    focus(field);
    press(VK_BACK);
    type(text);
}

// ... and leaves it with Tab.
inline void enter_text(HWND field, std::u16string_view text) {
    type_into(field, text);
    press(VK_TAB);
}

inline int focus_id() {
    return GetDlgCtrlID(GetFocus());
}

inline bool checked(HWND dialog, int id) {
    return IsDlgButtonChecked(dialog, id) == BST_CHECKED;
}

inline bool visible(HWND dialog, int id) {
    return IsWindowVisible(item(dialog, id)) != FALSE;
}

// The typed field bound to the control.
inline TEdit* field(HWND dialog, int id) {
    return dynamic_cast<TEdit*>(CWnd::FromHandlePermanent(item(dialog, id)));
}

inline void tap_client(HWND window, POINT point) {
    ClientToScreen(window, &point);
    tap_at(point.x, point.y);
}

// The caption's OK button, left of its close button.
inline void tap_caption_ok(HWND dialog) {
    RECT r{};
    GetWindowRect(dialog, &r);
    int frame = GetSystemMetrics(SM_CXDLGFRAME);
    int caption = GetSystemMetrics(SM_CYCAPTION);
    bool close = (GetWindowLong(dialog, GWL_STYLE) & WS_SYSMENU) != 0;
    tap_at(r.right - frame - caption * (close ? 3 : 1) / 2, r.top + frame + caption / 2);
}

// A point of the coordinate list as a test sets it up; no_value leaves X, Y or Z out.
inline constexpr double kNone = 1.0e300;

inline int add_point(int number, const char16_t* name, double x = kNone, double y = kNone, double z = kNone) {
    int record = JZaAppendNoName(number, name);
    EXPECT_GE(record, 0);
    if (x != kNone) {
        EXPECT_EQ(JZaPutXY(record, x, y), 0);
    }
    if (z != kNone) {
        EXPECT_EQ(JZaPutZ(record, z), 0);
    }
    return record;
}

inline std::u16string stored_name(int record) {
    WCHAR name[17] = {};
    JZaGetName(record, name);
    std::u16string text(name);
    while (!text.empty() && text.back() == u' ')
        text.pop_back();
    return text;
}

struct Xyz {
    double x = kNone, y = kNone, z = kNone;
    bool operator==(const Xyz&) const = default;
};

inline Xyz stored_xyz(int record) {
    Xyz p;
    if (JZaGetXY(record, &p.x, &p.y) != 0)
        p.x = p.y = kNone;
    if (JZaGetZ(record, &p.z) != 0)
        p.z = kNone;
    return p;
}

class PointScreenTest : public olza::testkit::ScreenTest {
protected:
    // The keypad's event lives for the process, as on the device, where the program makes it at
    // start-up; made here before any test counts its handles.
    static void SetUpTestSuite() { Padstate_AppInitialize(); }

    void SetUp() override {
        ScreenTest::SetUp();
        JKJknInit();
        ASSERT_EQ(JZaInit(), 0);
        ASSERT_EQ(JYaInit(), 0);
        olza_tslink_set_library_names_for_tests(kFakeLink, kFakeLink);
        ASSERT_EQ(TSLINKInit(nullptr), 0);
        m_link = GetModuleHandle(kFakeLink);
        ASSERT_NE(m_link, nullptr) << "the stand-in instrument library did not load (is it built?)";
        link_fn<void (*)()>("fakelink_reset")();
    }

    void TearDown() override {
        olza_tslink_unload_for_tests();
        olza_tslink_set_library_names_for_tests(nullptr, nullptr);
        ScreenTest::TearDown();
    }

    int report_holds() const { return link_fn<int (*)()>("fakelink_report_holds")(); }
    int report_hold_calls() const { return link_fn<int (*)()>("fakelink_report_hold_calls")(); }
    int command_holds() const { return link_fn<int (*)()>("fakelink_command_holds")(); }
    int sounds() const { return link_fn<int (*)()>("fakelink_sounds")(); }
    int last_sound() const { return link_fn<int (*)()>("fakelink_last_sound")(); }

private:
    static constexpr const WCHAR* kFakeLink = u"pointstore_fake_link";

    template <typename Fn>
    Fn link_fn(const char* name) const {
        return reinterpret_cast<Fn>(GetProcAddressA(m_link, name));
    }

    HMODULE m_link = nullptr;
};

} // namespace pointstore_screens
