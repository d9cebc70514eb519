/*
 * Keeps three linked values in step on screen: the phase centre height, the bottom height and the
 * offset of the chosen antenna type. The control texts hold the working values, while m_type and
 * m_height take them over only in OnOK. OnInitDialog must have bound the controls and filled the
 * type list before SetAntenna can select a row. From then on OnCommand turns list, button and
 * focus events into calls of type_chosen, update and show_phase.
 */
#include "libs/gnsslink/face/antenna_dialog.h"

#include "libs/gnsslink/face/dialog_rules.h"
#include "libs/gnsslink/face/gdi_helpers.h"
#include "libs/gnsslink/face/gnss_resource.h"
#include "libs/gnssprefs/gnssprefs.h"
#include "platform/core/constants.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/module.h"
#include "platform/user/bitmap_resource.h"
#include "platform/user/commctrl/imagelist.h"
#include "platform/user/controls/button.h"
#include "platform/user/controls/edit.h"
#include "platform/user/rects.h"
#include "platform/user/resource.h"
#include "platform/user/user.h"

namespace olza::gnss {

namespace {
// The range 0 to -1 selects the whole text, so that typing replaces it.
void focus_all(HWND edit) {
    ::SetFocus(edit);
    ::SendMessage(edit, EM_SETSEL, 0, -1);
}
} // namespace

AntennaDialog::AntennaDialog() : ChildDialog(IDD_ANTENNA) {}

AntennaDialog::~AntennaDialog() {
    if (m_picture != nullptr)
        ImageList_Destroy(m_picture);
}

BOOL AntennaDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    m_picture = LoadStrip(IDB_ANTENNA_HEIGHTS, 318, RGB(0, 255, 0));
    m_phase.SubclassDlgItem(IDC_AN_PHASE, this);
    m_bottom.SubclassDlgItem(IDC_AN_BOTTOM, this);
    // Five characters hold the largest phase height, "8.000". The bottom height gets a sixth for a
    // minus sign: phase 0 with offset 0.1 gives "-0.100".
    m_phase.LimitText(5);
    m_bottom.LimitText(6);
    m_types.SubclassDlgItem(IDC_AN_TYPE, this);
    // Table rows that cannot be read are skipped, so a list row need not equal its table row. The
    // type code therefore travels as item data, and the other methods look it up there.
    for (int row = 0, count = GetAntCnt(); row < count; ++row) {
        int code = 0;
        WCHAR name[260]{};
        if (GetAntList(row, &code, name) != 0)
            continue;
        const int item = m_types.AddString(name);
        m_types.SetItemData(item, static_cast<DWORD_PTR>(code));
    }
    return TRUE;
}

// The result is 0 when no row is selected or the lookup fails. Callers take a value above 0 to
// mean that the height is entered to the antenna's bottom.
double AntennaDialog::offset_of_row() const {
    const int row = m_types.GetCurSel();
    double offset = 0;
    if (row >= 0 && GetAntOffs(static_cast<int>(m_types.GetItemData(row)), &offset) < 0)
        offset = 0;
    return offset;
}

void AntennaDialog::show_phase(double h) {
    SetControlText(this, IDC_AN_PHASE, HeightText(LimitPhaseHeight(h)), false);
}

// The phase height has to be shown before the type is selected, because type_chosen reads it back
// from the control to work out the bottom height.
void AntennaDialog::SetAntenna(int type, float height, bool fixed) {
    m_type = type;
    m_height = height;
    show_phase(height);
    select_type(type);
    m_types.ShowWindow(fixed ? SW_HIDE : SW_SHOW);
}

// A code that is not in the list selects row 0. Selecting by program sends no CBN_SELCHANGE, so
// type_chosen is called directly.
void AntennaDialog::select_type(int code) {
    int row = 0;
    for (int i = 0; i < m_types.GetCount(); ++i)
        if (static_cast<int>(m_types.GetItemData(i)) == code) {
            row = i;
            break;
        }
    m_types.SetCurSel(row);
    type_chosen();
}

// Only one height is open for input at a time: the bottom height when the type has an offset,
// otherwise the phase height. The phase height stays as it is when the type changes, and the
// bottom height follows from it.
void AntennaDialog::type_chosen() {
    const double o = offset_of_row();
    const double p = ReadHeight(ControlText(this, IDC_AN_PHASE));
    SetControlText(this, IDC_AN_BOTTOM, BottomHeightText(p, o), false);
    SetControlText(this, IDC_AN_OFFSET, OffsetText(o), false);
    HWND phase = ::GetDlgItem(GetSafeHwnd(), IDC_AN_PHASE),
         bottom = ::GetDlgItem(GetSafeHwnd(), IDC_AN_BOTTOM);
    ::EnableWindow(phase, o <= 0);
    ::EnableWindow(bottom, o > 0);
    ::ShowWindow(::GetDlgItem(GetSafeHwnd(), IDC_AN_UPDATE), o > 0 ? SW_SHOW : SW_HIDE);
    focus_all(o > 0 ? bottom : phase);
    const int row = m_types.GetCurSel();
    CString name;
    if (row >= 0)
        m_types.GetLBText(row, name);
    SetControlText(this, IDC_AN_TYPE_NAME, std::u16string(static_cast<LPCTSTR>(name)), false);
}

// The bottom height is written back because the sum may have been limited. With bottom 7.950 and
// offset 0.100 the sum 8.050 becomes 8.000, and the bottom height is corrected to 7.900.
void AntennaDialog::update() {
    const double b = ReadHeight(ControlText(this, IDC_AN_BOTTOM));
    const double o = ReadHeight(ControlText(this, IDC_AN_OFFSET));
    show_phase(b + o);
    const double p = ReadHeight(ControlText(this, IDC_AN_PHASE));
    SetControlText(this, IDC_AN_BOTTOM, BottomHeightText(p, ReadHeight(ControlText(this, IDC_AN_OFFSET))),
                   false);
}

// A typed bottom height counts even if the update button was not pressed. The members are set
// before NotifyWindow, so the notified window can already read the new Type() and Height().
void AntennaDialog::OnOK() {
    if (offset_of_row() > 0)
        update();
    const int row = m_types.GetCurSel();
    m_type = row >= 0 ? static_cast<int>(m_types.GetItemData(row)) : 0;
    m_height = static_cast<float>(ReadHeight(ControlText(this, IDC_AN_PHASE)));
    NotifyWindow(0);
    ChildDialog::OnOK();
}

BOOL AntennaDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam), code = HIWORD(wParam);
    if (id == IDC_AN_UPDATE && code == BN_CLICKED) {
        update();
        return TRUE;
    }
    if (id == IDC_AN_TYPE && code == CBN_SELCHANGE) {
        type_chosen();
        return TRUE;
    }
    // Leaving a field only tidies its text; the other height does not follow until update runs.
    // The phase height is also limited to 0 to 8 here, the bottom height is not.
    if (code == EN_KILLFOCUS && id == IDC_AN_PHASE)
        show_phase(ReadHeight(ControlText(this, IDC_AN_PHASE)));
    if (code == EN_KILLFOCUS && id == IDC_AN_BOTTOM)
        SetControlText(this, IDC_AN_BOTTOM, HeightText(ReadHeight(ControlText(this, IDC_AN_BOTTOM))), false);
    return ChildDialog::OnCommand(wParam, lParam);
}

LRESULT AntennaDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The base class paints first, since its painting would otherwise cover the picture.
    const LRESULT result = ChildDialog::WindowProc(message, wParam, lParam);
    if (message == WM_PAINT && m_picture != nullptr) {
        // The drawing of the two heights, over the client area's top left corner.
        HDC dc = ::GetDC(GetSafeHwnd());
        ImageList_Draw(m_picture, 0, dc, 0, 0, ILD_TRANSPARENT);
        ::ReleaseDC(GetSafeHwnd(), dc);
    }
    return result;
}

} // namespace olza::gnss
