#include "plugins/satplot/local_cs_dialog.h"

#include "plugins/satplot/plugin_state.h"
#include "plugins/satplot/satplot_resource.h"

#include "platform/core/constants.h"
#include "platform/core/format.h"
#include "platform/user/controls/button.h"

namespace olza::satplot {

LocalCsDialog::LocalCsDialog(CWnd* owner) : TDialog(IDD_GS_LOCAL_CS, owner) {}

BOOL LocalCsDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    plugin().local = LoadLocalCs();
    return TRUE;
}

void LocalCsDialog::Refresh() {
    m_work = plugin().local;
    CheckDlgButton(IDC_GS_LOCAL_ON, m_work.method > 0 ? BST_CHECKED : BST_UNCHECKED);
    CheckRadioButton(IDC_GS_METHOD1, IDC_GS_METHOD3,
                     m_work.method >= 2 && m_work.method <= 3 ? IDC_GS_METHOD1 + m_work.method - 1
                                                              : IDC_GS_METHOD1);
    Update();
    ShowWindow(SW_SHOWMAXIMIZED);
}

int LocalCsDialog::Method() const {
    for (int id = IDC_GS_METHOD1; id <= IDC_GS_METHOD3; ++id)
        if (IsDlgButtonChecked(id) == BST_CHECKED)
            return id - IDC_GS_LOCAL_ON;
    return 1;
}

void LocalCsDialog::Update() {
    const bool on = IsDlgButtonChecked(IDC_GS_LOCAL_ON) == BST_CHECKED;
    for (int id : {IDC_GS_METHOD1, IDC_GS_METHOD2, IDC_GS_METHOD3, IDC_GS_TO_POINTS})
        GetDlgItem(id)->EnableWindow(on);
    if (!on) {
        SetDlgItemText(IDC_GS_SCALE, u"1.000000");
        SetDlgItemText(IDC_GS_ROTATION, RotationText(0.0).c_str());
        return;
    }
    SetDlgItemText(IDC_GS_SCALE, Method() == 3 ? format(u"%.*f", 6, m_work.scale).c_str() : u"1.000000");
    SetDlgItemText(IDC_GS_ROTATION, RotationText(m_work.rotation).c_str());
}

BOOL LocalCsDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        case IDC_GS_LOCAL_ON:
        case IDC_GS_METHOD1:
        case IDC_GS_METHOD2:
        case IDC_GS_METHOD3:
            TDialog::OnCommand(wParam, lParam);
            Update();
            return TRUE;
        case IDC_GS_TO_POINTS:
            ToPoints();
            return TRUE;
        case IDC_GS_DONE:
            Done();
            return TRUE;
        default:
            break;
        }
    }
    return TDialog::OnCommand(wParam, lParam);
}

void LocalCsDialog::ToPoints() {
    m_work.method = Method();
    plugin().local = m_work;
    ShowWindow(SW_HIDE);
    PostEvent(20);
}

void LocalCsDialog::Done() {
    const bool on = IsDlgButtonChecked(IDC_GS_LOCAL_ON) == BST_CHECKED;
    const int chosen = on ? Method() : 0;
    const int required = chosen >= 2 ? 2 : chosen;
    if (m_work.mode < required) {
        TMessageBox(u"設定作業が完了していません。", u"エラー", MB_ICONHAND);
        return;
    }
    m_work.mode = chosen;
    plugin().local = m_work;
    SaveLocalCs(m_work);
    PostClose();
}

void LocalCsDialog::OnCancel() {
    PostClose();
}

} // namespace olza::satplot
