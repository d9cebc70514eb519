#pragma once
// What the route program's screen tests share: the stores opened empty on a fresh device and
// screen, a route of a method with its start record, points in the coordinate list, and the
// steps a surveyor takes on the screens (fields, buttons, boxes).

#include "programs/routecalc/route_state.h"
#include "programs/routecalc/routecalc_resource.h"

#include "libs/formkit/tests/screen_test_helpers.h"
#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "platform/files/file_ops.h"
#include "platform/testkit/ui.h"

#include <gtest/gtest.h>

#include <string>

namespace olza::routecalc {

using formkit::screen_test::answer_box;
using formkit::screen_test::Box;
using formkit::screen_test::enter_text;
using formkit::screen_test::item;
using formkit::screen_test::next_screen;
using testkit::save_screenshot;
using testkit::tap;
using testkit::text_of;

class ScreenTest : public testkit::ScreenTest {
protected:
    void SetUp() override {
        testkit::ScreenTest::SetUp();
        JKJknInit();
        ASSERT_EQ(JZaInit(), 0);
        ASSERT_EQ(JDbInit(), 0);
    }
    void TearDown() override {
        file_ops::reset();
        route.Free();
        testkit::ScreenTest::TearDown();
    }

    static void AddPoint(int no, double x, double y, const std::u16string& name = u"") {
        const int record = JZaAppendNoName(no, name.c_str());
        ASSERT_GE(record, 0);
        ASSERT_EQ(JZaPutXY(record, x, y), 0);
    }

    // A stored route of the method with its start record (BP 1, EP 2, pitch 20).
    void NewRoute(int method, int pitch = 20) {
        route.Load(101, u"路線設置計算", 0);
        route.SetRouteName(u"R1");
        ASSERT_EQ(route.SaveHeader(method, pitch), 0);
        if (method == records::kMethodIpXy) {
            ASSERT_EQ(route.SaveStartXy(0, 1, 2, 1001), 0);
        } else if (method == records::kMethodIpAng) {
            ASSERT_EQ(route.SaveStartAng(0, 1, 2, 0, 100, 1001), 0);
        } else if (method == records::kMethodKata) {
            ASSERT_EQ(route.SaveStartKata(0, 1, 0), 0);
        }
    }

    static std::u16string Text(HWND screen, int id) { return text_of(item(screen, id)); }
    static bool Enabled(HWND screen, int id) { return IsWindowEnabled(item(screen, id)) != 0; }
    static bool Visible(HWND screen, int id) { return IsWindowVisible(item(screen, id)) != 0; }
    static void Tap(HWND screen, int id) { tap(item(screen, id)); }
    static void Enter(HWND screen, int id, std::u16string_view text) { enter_text(item(screen, id), text); }
    // Taps the button and notes the box it opens, answered with the button given.
    static Box TapForBox(HWND screen, int id, int answer = IDC_TMB_OK) {
        Box seen;
        answer_box(answer, &seen);
        Tap(screen, id);
        return seen;
    }
    // Whether a screen's modal loop still runs.
    static bool Open(HWND screen) {
        auto* dialog = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(screen));
        return IsWindow(screen) && dialog != nullptr && dialog->ContinueModal();
    }

    RouteState route;
};

} // namespace olza::routecalc
