#include "plugins/satplot/local_cs_point_dialog.h"

#include "plugins/satplot/plugin_state.h"
#include "plugins/satplot/satplot_resource.h"

#include "platform/core/constants.h"
#include "platform/user/styles.h"

namespace olza::satplot {
namespace {

constexpr double kNoValue = 999999999.0;
constexpr UINT kError = MB_ICONHAND;

bool is_empty(double v) {
    return v > 999999998.0;
}

} // namespace

LocalCsPointDialog::LocalCsPointDialog(CWnd* owner) : TDialog(IDD_GS_LOCAL_POINTS, owner) {}

BOOL LocalCsPointDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    for (int i = 0; i < 8; ++i)
        LinkEdit(m_fields[static_cast<size_t>(i)], IDC_GS_X1 + i, kNoValue, -9999999.9999, 99999999.9999, 3,
                 8);
    LinkEdit(m_rotation, IDC_GS_ROTATION, kNoValue, 4, 1, 9);
    m_tabs.SubclassDlgItem(IDC_GS_TABS, this);
    ModifyStyleEx(0, WS_EX_CAPTIONOKBTN);
    return TRUE;
}

double LocalCsPointDialog::Value(int id) {
    return m_fields[static_cast<size_t>(id - IDC_GS_X1)].GetVal();
}

bool LocalCsPointDialog::Empty(int id) {
    return is_empty(Value(id));
}

void LocalCsPointDialog::Fill() {
    m_work = plugin().local;
    const double values[] = {m_work.x1,  m_work.y1,  m_work.x2,  m_work.y2,
                             m_work.lx1, m_work.ly1, m_work.lx2, m_work.ly2};
    for (int i = 0; i < 8; ++i)
        m_fields[static_cast<size_t>(i)].SetVal(values[i]);
    m_rotation.SetVal(m_work.rotation);
    m_tabs.DeleteAllItems();
    m_tabs.InsertItem(0, u"基準点１");
    if (m_work.method > 1)
        m_tabs.InsertItem(1, u"基準点２");
    m_tabs.SetCurSel(0);
    ShowWindow(SW_SHOWMAXIMIZED);
    TabSwitch();
}

void LocalCsPointDialog::TabSwitch() {
    const bool first = m_tabs.GetCurSel() <= 0;
    for (int id : {IDC_GS_X1, IDC_GS_Y1, IDC_GS_LX1, IDC_GS_LY1, IDC_GS_PICK_P1, IDC_GS_PICK_L1})
        GetDlgItem(id)->ShowWindow(first ? SW_SHOW : SW_HIDE);
    for (int id : {IDC_GS_X2, IDC_GS_Y2, IDC_GS_LX2, IDC_GS_LY2, IDC_GS_PICK_P2, IDC_GS_PICK_L2})
        GetDlgItem(id)->ShowWindow(first ? SW_HIDE : SW_SHOW);
    SetDlgItemText(IDC_GS_LABEL_X, first ? u"X1 " : u"X2 ");
    SetDlgItemText(IDC_GS_LABEL_Y, first ? u"Y1 " : u"Y2 ");
    SetDlgItemText(IDC_GS_LABEL_LX, first ? u"X1'" : u"X2'");
    SetDlgItemText(IDC_GS_LABEL_LY, first ? u"Y1'" : u"Y2'");
    const int one = m_work.method == 1 ? SW_SHOW : SW_HIDE;
    for (int id : {IDC_GS_ROTATION, IDC_GS_LABEL_THETA, IDC_GS_STEP3})
        GetDlgItem(id)->ShowWindow(one);
    GetDlgItem(first ? IDC_GS_X1 : IDC_GS_X2)->SetFocus();
}

BOOL LocalCsPointDialog::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    const auto* notify = reinterpret_cast<const NMHDR*>(lParam);
    if (notify->idFrom == IDC_GS_TABS && notify->code == TCN_SELCHANGE) {
        TabSwitch();
        m_tabs.Invalidate();
        *pResult = 0;
        return TRUE;
    }
    return TDialog::OnNotify(wParam, lParam, pResult);
}

BOOL LocalCsPointDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    if (HIWORD(wParam) == BN_CLICKED && id >= IDC_GS_PICK_P1 && id <= IDC_GS_PICK_L2) {
        m_pickButton = id;
        ShowWindow(SW_HIDE);
        PostEvent(22);
        return TRUE;
    }
    return TDialog::OnCommand(wParam, lParam);
}

void LocalCsPointDialog::PutPicked(double x, double y) {
    if (x != kNotSet && y != kNotSet && m_pickButton != 0) {
        // 1016 → 1008/1009, 1017 → 1010/1011, 1018 → 1012/1013, 1019 → 1014/1015.
        const size_t first = static_cast<size_t>(2 * (m_pickButton - IDC_GS_PICK_P1));
        m_fields[first].SetVal(x);
        m_fields[first + 1].SetVal(y);
    }
    ShowWindow(SW_SHOWMAXIMIZED);
}

void LocalCsPointDialog::OnOK() {
    const bool two = m_work.method >= 2;
    const char16_t* missing = nullptr;
    if (Empty(IDC_GS_X1) || Empty(IDC_GS_Y1))
        missing = u"基準点１の平面直角座標を入力してください。";
    else if (Empty(IDC_GS_LX1) || Empty(IDC_GS_LY1))
        missing = u"基準点１の任意座標を入力してください。";
    else if (!two && is_empty(m_rotation.GetVal()))
        missing = u"回転角を入力してください。";
    else if (two && (Empty(IDC_GS_X2) || Empty(IDC_GS_Y2)))
        missing = u"基準点２の平面直角座標を入力してください。";
    else if (two && (Empty(IDC_GS_LX2) || Empty(IDC_GS_LY2)))
        missing = u"基準点２の任意座標を入力してください。";
    if (missing != nullptr) {
        TMessageBox(missing, u"エラー", kError);
        return;
    }
    m_work.x1 = Value(IDC_GS_X1);
    m_work.y1 = Value(IDC_GS_Y1);
    m_work.lx1 = Value(IDC_GS_LX1);
    m_work.ly1 = Value(IDC_GS_LY1);
    if (two) {
        m_work.x2 = Value(IDC_GS_X2);
        m_work.y2 = Value(IDC_GS_Y2);
        m_work.lx2 = Value(IDC_GS_LX2);
        m_work.ly2 = Value(IDC_GS_LY2);
        ComputeRotationScale(m_work, true);
    } else {
        m_work.x2 = m_work.y2 = m_work.lx2 = m_work.ly2 = kNotSet;
        m_work.rotation = m_rotation.GetVal();
        m_work.scale = 1.0;
    }
    m_work.mode = m_work.method;
    plugin().local = m_work;
    ShowWindow(SW_HIDE);
    PostEvent(0);
}

void LocalCsPointDialog::OnCancel() {
    ShowWindow(SW_HIDE);
    PostEvent(0);
}

} // namespace olza::satplot
