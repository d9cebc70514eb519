#pragma once
// A program library (ctrlobs or spurobs) loaded over empty stores and started in a host window
// that notes the end request, as the main program does it.

#include "libs/formkit/tests/program_host.h"
#include "libs/formkit/tests/screen_test_helpers.h"
#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "outside/VIGILANC/vigilanc.h"
#include "platform/testkit/ui.h"
#include "platform/user/window.h"

#include <gtest/gtest.h>

namespace olza::setobs {

class ProgramTest : public formkit::screen_test::ProgramHostTest {
protected:
    void SetUp() override {
        ProgramHostTest::SetUp();
        JKJknInit();
        ASSERT_EQ(JZaInit(), 0);
        ASSERT_EQ(JYaInit(), 0);
        ASSERT_EQ(JDbInit(), 0);
    }

    // Loads the library of the program and starts it.
    void Start(int programNo, int workRecord = 0) {
        ASSERT_NO_FATAL_FAILURE(Load(programNo == 350 ? u"ctrlobs" : u"spurobs"));
        Begin(programNo, Title(programNo), workRecord);
    }
    static const char16_t* Title(int programNo) {
        return programNo == 350 ? u"図根点観測" : programNo == 351 ? u"突出点観測" : u"筆界点観測";
    }
    // The live screen: the top-level window holding the control.
    static HWND Screen(int control) {
        HWND c = Item(control);
        return c ? GetParent(c) : nullptr;
    }
    // Taps the button and answers the box it opens with OK; the box's text, empty when none came.
    static formkit::screen_test::Box TapExpectingBox(int button) {
        formkit::screen_test::Box seen;
        formkit::screen_test::answer_box(IDC_TMB_OK, &seen);
        testkit::tap(Item(button));
        testkit::forget_pending_answers();
        return seen;
    }
};

} // namespace olza::setobs
