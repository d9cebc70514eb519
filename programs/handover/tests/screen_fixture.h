#pragma once
// The tool loaded and started as the main program does it, headless: the fixtures of its screen
// tests, from the first screen to the station and run screens.

#include "libs/formkit/formkit_resource.h"
#include "libs/formkit/tests/program_host.h"
#include "libs/formkit/tests/screen_test_helpers.h"
#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "platform/core/constants.h"
#include "platform/device/sound.h"
#include "platform/files/device_root.h"
#include "platform/files/disk.h"
#include "platform/files/registry.h"
#include "platform/testkit/ui.h"
#include "platform/user/controls/combobox.h"
#include "platform/user/controls/listbox.h"
#include "platform/user/queue.h"

#include "programs/handover/handover_resource.h"
#include <array>
#include <gtest/gtest.h>

namespace olza::handover::screens {

using namespace formkit::screen_test;
using testkit::save_screenshot;
using testkit::tap;
using testkit::text_of;

constexpr int kProgramNo = 370;

inline std::u16string Setting(const char16_t* key) {
    WCHAR text[260] = {};
    GetAppJkn(kProgramNo, key, text);
    return text;
}

inline std::vector<std::u16string> ListTexts(HWND list) {
    std::vector<std::u16string> rows;
    const int n = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        WCHAR text[64] = {};
        SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        rows.push_back(text);
    }
    return rows;
}

inline void Choose(HWND dialog, int combo, int index) {
    SendMessage(GetDlgItem(dialog, combo), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(combo, CBN_SELCHANGE),
                reinterpret_cast<LPARAM>(GetDlgItem(dialog, combo)));
    testkit::pump();
}

class HandoverScreens : public formkit::screen_test::ProgramHostTest {
protected:
    void SetUp() override {
        ProgramHostTest::SetUp();
        JKJknInit();
        ASSERT_EQ(JZaInit(), 0);
        ASSERT_NO_FATAL_FAILURE(Load(u"handover2"));
    }
    void Start() { Begin(kProgramNo, u"ハンドオーバー(試験)", 0); }
    static HWND Screen() { return GetParent(Item(IDC_FORM_LIST)); }
    // Taps the button and answers the box it opens with the button, noting its text.
    static Box TapAnswering(HWND button, int answer) {
        Box seen;
        answer_box(answer, &seen);
        tap(button);
        testkit::forget_pending_answers();
        return seen;
    }
};

inline void AddPoint(int no, const char16_t* name, double x, double y, bool withXY = true) {
    const int record = JZaAppendNoName(no, name);
    ASSERT_GE(record, 0);
    if (withXY)
        JZaPutXY(record, x, y);
}

class StationScreens : public HandoverScreens {
protected:
    // From the first screen with the form to the station screen.
    void ToStation(const char16_t* form) {
        SetAppJkn(kProgramNo, u"SendForm", form);
        Start();
        tap(Item(IDC_BUTTON5));
        ASSERT_NE(Item(IDC_STATION_NO), nullptr) << "the station screen did not open";
    }
    static Box TapNext() { return TapAnswering(Item(IDC_BUTTON5), IDC_TMB_OC_CANCEL); }
};

class RunScreens : public HandoverScreens {
protected:
    void TearDown() override {
        set_free_space_override(std::nullopt);
        HandoverScreens::TearDown();
    }
    // From the first screen with a file device and a form without coordinates to the run screen.
    void ToRun(const char16_t* file) {
        SetAppJkn(kProgramNo, u"SendForm", u"0,1,2,");
        SetAppJkn(kProgramNo, u"SendMachn", u"1");
        Start();
        enter_text(Item(IDC_FILE_NAME), file);
        tap(Item(IDC_BUTTON5));
    }
};

} // namespace olza::handover::screens
