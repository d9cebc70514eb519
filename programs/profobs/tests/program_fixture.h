#pragma once
// The program library loaded as the main program loads it (the shared host), with the stores
// opened empty and the boxes answered.

#include "libs/formkit/formkit_resource.h"
#include "libs/formkit/tests/program_host.h"
#include "libs/formkit/tests/screen_test_helpers.h"
#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "platform/core/constants.h"
#include "platform/testkit/ui.h"
#include "platform/user/queue.h"

#include <gtest/gtest.h>

namespace olza::profobs {

using testkit::find_control;
using testkit::save_screenshot;
using testkit::tap;
using testkit::text_of;

class ProgramTest : public formkit::screen_test::ProgramHostTest {
protected:
    void SetUp() override {
        ProgramHostTest::SetUp();
        JKJknInit();
        ASSERT_EQ(JZaInit(), 0);
        ASSERT_EQ(JDbInit(), 0);
        ASSERT_NO_FATAL_FAILURE(Load(u"profobs"));
    }
    void Start(int workRecord = 0) { Begin(302, u"縦断観測", workRecord); }
    void Stop() {
        m_exit();
        m_started = false;
    }
    static HWND Id(int id) { return Item(id); }
    static std::u16string Text(int id) { return text_of(Id(id)); }
    // Puts text into a field as the stylus and keypad would: tap, clear, type, then leave it
    // for the next field as the dialog manager's Tab does.
    static void Enter(int id, std::u16string_view text) {
        HWND field = Id(id);
        ASSERT_NE(field, nullptr) << id;
        tap(field);
        SetWindowText(field, u"");
        testkit::type(text);
        SendMessage(GetParent(field), WM_NEXTDLGCTL, 0, FALSE);
        testkit::pump();
    }
    // Taps a control and answers the box it shows with the button (IDC_TMB_*), noting it.
    static formkit::screen_test::Box TapAnswering(int id, int button = IDC_TMB_OK) {
        formkit::screen_test::Box seen;
        formkit::screen_test::answer_box(button, &seen);
        tap(Id(id));
        return seen;
    }
};

} // namespace olza::profobs
