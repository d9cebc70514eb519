#pragma once
// The loaded program driven from the main menu to the set-up and observation screens, with the
// stores opened empty, boxes answered and the stored set-ups and points read back.

#include "programs/xsecobs/work_record.h"
#include "programs/xsecobs/xsecobs_resource.h"

#include "libs/formkit/formkit_resource.h"
#include "libs/formkit/tests/program_host.h"
#include "libs/formkit/tests/screen_test_helpers.h"
#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "platform/testkit/ui.h"
#include "platform/user/commctrl/tab.h"
#include "platform/user/controls/combobox.h"
#include "platform/user/queue.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace olza::xsecobs {

using formkit::screen_test::Box;
using testkit::save_screenshot;
using testkit::tap;
using testkit::text_of;

class XsecObserveTest : public formkit::screen_test::ProgramHostTest {
protected:
    void SetUp() override {
        ProgramHostTest::SetUp();
        JKJknInit();
        ASSERT_EQ(JZaInit(), 0);
        ASSERT_EQ(JDbInit(), 0);
        ASSERT_NO_FATAL_FAILURE(Load(u"xsecobs"));
    }
    void Start(int workRecord = 0) { Begin(301, u"横断観測", workRecord); }
    static HWND Id(int id) { return Item(id); }
    static std::u16string Text(int id) { return text_of(Id(id)); }
    static bool Visible(int id) { return IsWindowVisible(Id(id)) != FALSE; }
    static bool Enabled(int id) { return IsWindowEnabled(Id(id)) != FALSE; }
    static bool Checked(int id) { return IsDlgButtonChecked(GetParent(Id(id)), id) == BST_CHECKED; }
    static void Enter(int id, std::u16string_view text) { formkit::screen_test::enter_text(Id(id), text); }
    // A combo box's text as the surveyor leaves it.
    static void Put(int id, const char16_t* text) {
        SetWindowText(Id(id), text);
        testkit::pump();
    }
    // Taps a control and answers the box it shows with the button, noting it.
    static Box Answer(int id, int button = IDC_TMB_OK) {
        Box seen;
        formkit::screen_test::answer_box(button, &seen);
        tap(Id(id));
        testkit::pump();
        testkit::forget_pending_answers();
        return seen;
    }
    // An instrument event through the program's entry point, and what it posted.
    void Event(int code) {
        m_event(code, 0);
        testkit::pump();
    }
    Box EventAnswered(int code, int button = IDC_TMB_OK) {
        Box seen;
        formkit::screen_test::answer_box(button, &seen);
        Event(code);
        testkit::forget_pending_answers();
        return seen;
    }
    static void ChooseTab(int tab) {
        RECT r{};
        SendMessage(Id(IDC_XSEC_TAB), TCM_GETITEMRECT, static_cast<WPARAM>(tab), reinterpret_cast<LPARAM>(&r));
        formkit::screen_test::tap_client(Id(IDC_XSEC_TAB), POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
        testkit::pump();
    }
    // From the main menu with an added distance to the method choice (or the set-up).
    void ToObserve(const char16_t* added = u"25") {
        Enter(IDC_XSEC_ADDED, added);
        tap(Id(IDC_XSEC_TO_OBSERVE));
        testkit::pump();
    }
    static int WorkNo() {
        int part = 0;
        return JDbPart0first(&part, 301) == 0 ? part : 0;
    }
    static XsecWork Stored() {
        XsecWork w;
        EXPECT_EQ(w.Open(301, u"横断観測", WorkNo()), 0);
        return w;
    }
    // The records of set-up i as stored: the set-up record first.
    static std::vector<records::XsecObsRecord> Points(int setup) {
        XsecWork w = Stored();
        w.Select(setup);
        std::vector<records::XsecObsRecord> out;
        for (int i = 0; i <= records::kXsecMaxPoints; ++i) {
            records::XsecObsRecord r;
            if (w.ReadPoint(i, &r) == 0)
                out.push_back(r);
        }
        return out;
    }
    static std::u16string Name(const char16_t* s) { return std::u16string(s); }
};

} // namespace olza::xsecobs
