#pragma once
// Headless tests of the store's screens: a fresh device and screen, the settings and the three
// stores of site 0 initialised, and a stand-in instrument library behind the proxy that counts
// the holds and sounds. The exports that open screens are called from the test; the screens are
// driven from inside their modal loops (on_next_modal), the message boxes likewise.

#include "libs/formkit/tedit.h"
#include "libs/formkit/tests/screen_test_helpers.h"
#include "libs/pointstore/pointstore.h"
#include "libs/pointstore/pointstore_resource.h"
#include "libs/prefstore/prefstore.h"
#include "libs/tslink/tslink.h"
#include "libs/tslink/tslink_testing.h"
#include "outside/padstate/padstate.h"
#include "platform/kernel/module.h"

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

// The screen-driving helpers shared with the other screen tests.
using namespace olza::formkit::screen_test;

inline int focus_id() {
    return GetDlgCtrlID(GetFocus());
}

inline bool visible(HWND dialog, int id) {
    return IsWindowVisible(item(dialog, id)) != FALSE;
}

// The typed field bound to the control.
inline TEdit* field(HWND dialog, int id) {
    return dynamic_cast<TEdit*>(CWnd::FromHandlePermanent(item(dialog, id)));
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
