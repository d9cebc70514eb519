/*
 * Gives the screens access to their controls by id and a common way to reject input. Showing,
 * enabling and focusing skip an id the dialog does not have, so a screen can name controls missing
 * from its layout.
 */
#include "programs/xsecobs/screen_base.h"

#include "programs/xsecobs/xsecobs_resource.h"

#include "libs/formkit/message_box.h"
#include "platform/core/constants.h"

namespace olza::xsecobs {

bool XsecScreen::Active(int id) {
    CString text;
    GetDlgItemText(id, text);
    return !text.IsEmpty();
}

void XsecScreen::Show(int id, bool shown) {
    if (CWnd* w = GetDlgItem(id))
        w->ShowWindow(shown ? SW_SHOW : SW_HIDE);
}

void XsecScreen::Enable(int id, bool on) {
    if (CWnd* w = GetDlgItem(id))
        w->EnableWindow(on);
}

void XsecScreen::InputError(const char16_t* text, int field) {
    TMessageBox(text, u"入力エラー", MB_ICONHAND);
    if (CWnd* w = GetDlgItem(field))
        w->SetFocus();
}

bool XsecScreen::SightingComplete(TComboDbl& target, TEditDms& ha, TEditDms& va, TEditDbl& sd) {
    target.GetVal();
    if (target.IsNull()) {
        InputError(u"目標高を入力してください。", IDC_XSEC_TARGET);
        return false;
    }
    // The order of the table is the order of the messages, and the first empty field ends the
    // check: with both the vertical angle and the distance missing, only the angle is reported.
    const struct {
        TEdit& field;
        int id;
        const char16_t* text;
    } required[] = {{ha, IDC_XSEC_HA, u"水平角を入力してください。"},
                    {va, IDC_XSEC_VA, u"鉛直角を入力してください。"},
                    {sd, IDC_XSEC_SD, u"斜距離を入力してください。"}};
    for (const auto& f : required) {
        if (f.field.IsNull()) {
            InputError(f.text, f.id);
            return false;
        }
    }
    return true;
}

} // namespace olza::xsecobs
