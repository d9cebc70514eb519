#pragma once
// The program library loaded over empty stores, as the main program loads it, and started by
// Start into a host window that notes the end request.

#include "libs/formkit/formkit_resource.h"
#include "libs/formkit/tests/program_host.h"
#include "libs/formkit/tests/screen_test_helpers.h"
#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"

#include <gtest/gtest.h>

namespace olza::fixobs {

class ProgramTest : public formkit::screen_test::ProgramHostTest {
protected:
    void SetUp() override {
        ProgramHostTest::SetUp();
        JKJknInit();
        ASSERT_EQ(JZaInit(), 0);
        ASSERT_EQ(JDbInit(), 0);
        ASSERT_NO_FATAL_FAILURE(Load(u"fixobs"));
    }
    void Start(int workRecord = 0) { Begin(360, u"定点観測", workRecord); }

    // Taps and answers the box that opens with the given button; what it said.
    static formkit::screen_test::Box TapAnswering(HWND control, int button) {
        formkit::screen_test::Box seen;
        formkit::screen_test::answer_box(button, &seen);
        testkit::tap(control);
        testkit::forget_pending_answers();
        return seen;
    }
    // A double tap on a row of the list.
    static void DoubleTapRow(HWND list, int row) { formkit::screen_test::double_tap_row(list, row); }
    // Ends the program as the host does and starts it again on the same stores.
    void Restart() {
        m_exit();
        m_started = false;
        testkit::pump();
        Start();
    }
};

} // namespace olza::fixobs
