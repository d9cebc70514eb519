/*
 * Lets one dialog class serve both as a modal dialog and as a lasting modeless child. Dialogs
 * start out modal; CreateChild switches m_modal off, and OK, Cancel, CloseChild and
 * ShowChildDialog all branch on it. A modeless dialog is hidden rather than destroyed, so its
 * controls keep their contents until it is shown again.
 */
#include "libs/gnsslink/face/child_dialog.h"

#include "platform/core/constants.h"
#include "platform/user/rects.h"
#include "platform/user/resource.h"
#include "platform/user/user.h"

namespace olza::gnss {

ChildDialog::ChildDialog(UINT id) : TDialog(id), m_id(id) {}

BOOL ChildDialog::CreateChild(CWnd* parent, CWnd* notify) {
    // Both members are set before Create, so that code running during creation already sees them.
    m_modal = false;
    m_notify = notify;
    return Create(m_id, parent);
}

void ChildDialog::OnOK() {
    TDialog::ShowWindow(SW_HIDE);
    if (m_modal)
        EndDialog(IDOK);
}

void ChildDialog::OnCancel() {
    TDialog::ShowWindow(SW_HIDE);
    if (m_modal)
        EndDialog(IDCANCEL);
}

void ChildDialog::CloseChild() {
    if (GetSafeHwnd() == nullptr)
        return;
    if (m_modal)
        EndDialog(IDCANCEL);
    else
        TDialog::ShowWindow(SW_HIDE);
}

// SendMessage returns only after the window has handled the notice. The dialog's id goes along as
// wParam to tell the children apart.
void ChildDialog::NotifyWindow(LPARAM control) {
    if (m_notify != nullptr && m_notify->GetSafeHwnd() != nullptr)
        ::SendMessage(m_notify->GetSafeHwnd(), kChildNotify, m_id, control);
}

// For a modeless dialog the result is not a success flag: CWnd::ShowWindow tells whether the
// window was visible before.
bool ShowChildDialog(ChildDialog& dialog, bool maximised) {
    if (dialog.IsModal())
        return dialog.DoModal() == IDOK;
    // TDialog's normal show fills the work area; a dialog in its normal size keeps its template's.
    if (!maximised)
        return dialog.CWnd::ShowWindow(SW_SHOW) != 0;
    return dialog.TDialog::ShowWindow(SW_SHOWMAXIMIZED) != 0;
}

std::u16string ControlText(const CWnd* dialog, int id) {
    HWND control = ::GetDlgItem(dialog->GetSafeHwnd(), id);
    if (control == nullptr)
        return u"";
    // The extra character is for the terminator GetWindowText writes; the text is then cut to the
    // count it copied.
    std::u16string text(static_cast<size_t>(GetWindowTextLength(control)) + 1, u'\0');
    text.resize(static_cast<size_t>(GetWindowText(control, text.data(), static_cast<int>(text.size()))));
    return text;
}

void SetControlText(CWnd* dialog, int id, const std::u16string& text, bool update_now) {
    HWND control = ::GetDlgItem(dialog->GetSafeHwnd(), id);
    if (control == nullptr || ControlText(dialog, id) == text)
        return;
    SetWindowText(control, text.c_str());
    if (update_now)
        UpdateWindow(control);
}

} // namespace olza::gnss
