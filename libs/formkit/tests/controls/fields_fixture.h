#pragma once
// The fixture of the field tests: a fresh device and screen, the settings store initialised, an
// empty coordinate list of site 0, and the fake instrument library bound behind the proxy. The
// sample dialog links one field of every kind with limits each test may change first.

#include "libs/formkit/tests/controls/controls_resource.h"
#include "libs/formkit/tests/fake_instrument/fake_instrument.h"

#include "libs/formkit/point_fields.h"
#include "libs/formkit/tcombo_values.h"
#include "libs/formkit/tdialog.h"
#include "libs/formkit/tedit_dms.h"
#include "libs/formkit/tedit_number.h"
#include "libs/formkit/tedit_str.h"
#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "outside/padstate/padstate.h"

#include "platform/core/constants.h"
#include "platform/testkit/menu_ui.h"
#include "platform/testkit/ui.h"
#include "platform/user/user.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace formkit_test {

using olza::testkit::advance;
using olza::testkit::on_next_modal;
using olza::testkit::press;
using olza::testkit::pump;
using olza::testkit::tap;
using olza::testkit::text_of;
using olza::testkit::type;

// What a test's script leaves open is ended with this result.
inline constexpr int k_left_open = -77;

// Limits of the sample dialog's fields, as LinkEdit and LinkCombo take them.
struct FieldLimits {
    int int_init = 50, int_min = 0, int_max = 100;
    short int_digits = 3;
    double dbl_init = 12.5, dbl_min = 0.0, dbl_max = 9999.999;
    short dbl_decimals = 3, dbl_digits = 4;
    double dms_init = 90.0;
    short dms_decimals = 4, dms_rounding = 1, dms_width = 4;
    const WCHAR* name_init = u"";
    const WCHAR* text_init = u"memo";
    UINT text_max = 20;
    const WCHAR* combo_str_init = u"";
    int list_init = 999999999;
    double combo_dbl_init = 20.0, combo_dbl_min = -30.0, combo_dbl_max = 60.0;
};

// Every kind of field on one dialog (IDD_FIELDS).
class FieldsDialog : public TDialog {
public:
    explicit FieldsDialog(FieldLimits limits = {}) : TDialog(IDD_FIELDS), m_limits(limits) {}

    BOOL OnInitDialog() override {
        TDialog::OnInitDialog();
        const FieldLimits& l = m_limits;
        m_linked =
            LinkEdit(m_int, IDC_INT, l.int_init, l.int_min, l.int_max, l.int_digits) &&
            LinkEdit(m_dbl, IDC_DBL, l.dbl_init, l.dbl_min, l.dbl_max, l.dbl_decimals, l.dbl_digits) &&
            LinkEdit(m_dms, IDC_DMS, l.dms_init, l.dms_decimals, l.dms_rounding, l.dms_width) &&
            LinkEdit(m_name, IDC_NAME16, l.name_init, 16) &&
            LinkEdit(m_text, IDC_TEXT, l.text_init, l.text_max) &&
            LinkEdits(m_pno, IDC_PNO, m_pnm, IDC_PNM) &&
            LinkCombo(m_combo, IDC_COMBO_STR, l.combo_str_init, 16) &&
            LinkCombo(m_list, IDC_COMBO_LIST, l.list_init, 0, 9, 1) &&
            LinkCombo(m_comboDbl, IDC_COMBO_DBL, l.combo_dbl_init, l.combo_dbl_min, l.combo_dbl_max, 1, 2);
        if (m_on_init)
            m_on_init(*this);
        return TRUE;
    }

    // The field's Enter flag as its dialog hears of the focus leaving (where screens read it).
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        const int id = LOWORD(wParam);
        if (HIWORD(wParam) == EN_KILLFOCUS && id == IDC_INT)
            m_enter_on_leave[id] = m_int.EnterFocus();
        if (HIWORD(wParam) == CBN_KILLFOCUS && id == IDC_COMBO_STR)
            m_enter_on_leave[id] = m_combo.EnterFocus();
        return TDialog::OnCommand(wParam, lParam);
    }

    FieldLimits m_limits;
    bool m_linked = false;
    std::map<int, int> m_enter_on_leave;
    std::function<void(FieldsDialog&)> m_on_init;

    TEditInt m_int;
    TEditDbl m_dbl;
    TEditDms m_dms;
    TEditStr m_name;
    TEditStr m_text;
    TEditPno m_pno;
    TEditPnm m_pnm;
    TComboStr m_combo;
    TComboInt m_list;
    TComboDbl m_comboDbl;
};

// A TDialog of any template with nothing of its own.
class PlainDialog : public TDialog {
public:
    explicit PlainDialog(UINT id) : TDialog(id) {}
};

// Runs the dialog modally; script runs inside its loop once it is shown. A dialog the script
// leaves open is ended with k_left_open.
template <typename Dialog>
int run_modal(Dialog& dialog, std::function<void(HWND)> script) {
    on_next_modal([&dialog, script](HWND window) {
        script(window);
        if (dialog.m_hWnd != nullptr && dialog.ContinueModal())
            dialog.EndDialog(k_left_open);
    });
    return dialog.DoModal();
}

inline HWND item(HWND dialog, int id) {
    return ::GetDlgItem(dialog, id);
}

// Gives the field the focus as the dialog manager does, and lets it settle.
inline void focus(HWND field) {
    ::SendMessage(::GetParent(field), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(field), TRUE);
    pump();
}

// Focus, type (replacing the selected text) and leave with Tab.
inline void enter_text(HWND field, std::u16string_view text) {
    focus(field);
    type(text);
    press(VK_TAB);
}

// The dialog's control that has the focus (a combo box for the edit field inside it).
inline int focus_id() {
    HWND focus = ::GetFocus();
    while (focus != nullptr && (::GetWindowLong(::GetParent(focus), GWL_STYLE) & WS_CHILD))
        focus = ::GetParent(focus);
    return ::GetDlgCtrlID(focus);
}

class FieldsTest : public olza::testkit::ScreenTest {
protected:
    // The keypad's event lives for the process, as on the device, where the program makes it
    // at start-up; made here before any test counts its handles.
    static void SetUpTestSuite() { Padstate_AppInitialize(); }

    void SetUp() override {
        ScreenTest::SetUp();
        JKJknInit();
        ASSERT_EQ(JZaInit(), 0);
        m_instrument = std::make_unique<FakeInstrument>();
    }

    void TearDown() override {
        olza::testkit::clear_menu_handlers();
        m_instrument.reset();
        ScreenTest::TearDown();
    }

    FakeInstrument& instrument() { return *m_instrument; }

private:
    std::unique_ptr<FakeInstrument> m_instrument;
};

} // namespace formkit_test
