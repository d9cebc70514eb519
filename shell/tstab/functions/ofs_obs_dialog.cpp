/*
 * Keeps one offset result and serves it three ways: painted as text lines, handed over as an
 * observation, or stored as a point. Recalc() fills m_result from the instrument's angles and from
 * the station and target height last read by ReadStation(), so those must be read first.
 * Instrument events then drive the page: one refreshes the result, another sends or stores it
 * depending on the display mode. The kind of observation lives in shared state, and the function
 * keys change it there before recalculating.
 */
#include "shell/tstab/functions/ofs_obs_dialog.h"

#include "shell/tstab/functions/functions_resource.h"
#include "shell/tstab/functions/ofs_calc.h"
#include "shell/tstab/functions/ofs_offset_dialogs.h"
#include "shell/tstab/functions/ofs_step_pages.h"
#include "shell/tstab/functions/point_store.h"
#include "shell/tstab/tgt_height_dialog.h"
#include "shell/tstab/ts_paint.h"
#include "shell/tstab/tstab_resource.h"

#include "common/shell_messages.h"
#include "libs/tslink/tslink.h"

#include "platform/core/constants.h"
#include "platform/mfc/dc.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/beep.h"

#include <algorithm>

namespace olza::tstab {
namespace {

// The largest sd that SendResult() hands over: 9999.999 still passes, 10000.0 gets the beep.
constexpr double kLongest = 9999.999;

bool is_tab_mode(int id) {
    return id >= IDC_TS_MODE1 && id <= IDC_TS_MODE4;
}
bool is_menu_mode(int id) {
    return id >= IDC_TS_INST_AVD && id <= IDC_TS_INST_LE;
}

} // namespace

BEGIN_MESSAGE_MAP(OfsObsDialog, FnPage)
ON_COMMAND_RANGE(IDC_TS_MODE1, IDC_TS_MODE4, OnModeButton)
ON_COMMAND_RANGE(IDC_TS_INST_AVD, IDC_TS_INST_LE, OnModeButton)
ON_COMMAND_RANGE(IDC_TS_FUNC1, IDC_TS_FUNC4, OnFunction)
ON_COMMAND(IDC_TS_POINT_LABEL, OnPointLabel)
ON_MESSAGE(WM_INSTEVENT, OnInstEvent)
ON_MESSAGE(WM_TSPAGE, OnPageRequest)
END_MESSAGE_MAP()

OfsObsDialog::OfsObsDialog() : FnPage(IDD_OFS_OBS) {}

// The mode must be in m_mode before the base call creates the window, because OnInitDialog() reads
// it from there. A value outside the group is pulled to the group's nearest end, so SelectMode()
// will accept it.
BOOL OfsObsDialog::CreatePage(CWnd* owner, int mode) {
    const bool menu = GetOfsObsFromMenu() != 0;
    m_mode = menu ? std::clamp(GetTsDispMode(), IDC_TS_INST_AVD, IDC_TS_INST_LE)
                  : std::clamp(mode, IDC_TS_MODE1, IDC_TS_MODE4);
    return FnPage::CreatePage(owner, menu);
}

BOOL OfsObsDialog::OnInitDialog() {
    FnPage::OnInitDialog();
    ReadStation();
    UpdatePointLabel();
    Recalc();
    m_brushSelected.CreateSolidBrush(kTsModeSelected);
    m_brushMode.CreateSolidBrush(kTsModeNormal);
    for (int id = IDC_TS_MODE1; id <= IDC_TS_MODE4; ++id)
        if (CWnd* b = GetDlgItem(id))
            b->ShowWindow(m_fromMenu ? SW_HIDE : SW_SHOW);
    for (int id = IDC_TS_INST_AVD; id <= IDC_TS_INST_LE; ++id)
        if (CWnd* b = GetDlgItem(id))
            b->ShowWindow(m_fromMenu ? SW_SHOW : SW_HIDE);
    const int mode = m_mode;
    m_mode = 0;
    SelectMode(mode);
    ShowWindow(SW_SHOWNORMAL);
    return TRUE;
}

const char16_t* OfsObsDialog::Title() const {
    return OfsKindTitle(GetOfsObsKind());
}

void OfsObsDialog::ReadStation() {
    GetStation(&m_station);
    m_targetHeight = GetTargetHeight();
}

void OfsObsDialog::Recalc() {
    OfsCalcResult(m_station, m_targetHeight, &m_result);
}

void OfsObsDialog::UpdatePointLabel() {
    int number = 0;
    std::u16string name;
    GetNextPoint(&number, &name);
    SetDlgItemText(IDC_TS_POINT_LABEL, PointLabelText(number, name, m_targetHeight).c_str());
}

// The texts match what OnFunction() does for the kind: the fourth key acts only in the plain
// corner, and the first goes back instead of closing in the corner with offset.
void OfsObsDialog::UpdateButtons() {
    switch (GetOfsObsKind()) {
    case kOfsCorner:
        SetButtons(u"終了", u"", u"", u"ｵﾌｾｯﾄ");
        break;
    case kOfsCornerOffset:
        SetButtons(u"戻る", u"", u"", u"");
        break;
    default:
        SetButtons(u"終了", u"", u"", u"");
        break;
    }
    // The point label is shown only in XYZ, the one mode where event 41 stores a point.
    if (CWnd* label = GetDlgItem(IDC_TS_POINT_LABEL))
        label->ShowWindow(m_mode == IDC_TS_MODE4 ? SW_SHOW : SW_HIDE);
}

void OfsObsDialog::SelectMode(int id) {
    if (m_fromMenu ? !is_menu_mode(id) : !is_tab_mode(id))
        return;
    m_mode = id;
    if (m_fromMenu) {
        CheckRadioButton(IDC_TS_INST_AVD, IDC_TS_INST_LE, id);
        // The menu's mode goes to the shared setting, where CreatePage() finds it the next time;
        // the tab's mode stays in this page.
        SetTsDispMode(id);
    } else {
        CheckRadioButton(IDC_TS_MODE1, IDC_TS_MODE4, id);
    }
    UpdateButtons();
    // The buttons are redrawn so that ButtonColour() is asked again for the old and the new
    // selection; ids outside the two groups are passed over.
    for (int b = IDC_TS_MODE1; b <= IDC_TS_INST_LE; ++b)
        if (CWnd* button = (is_tab_mode(b) || is_menu_mode(b)) ? GetDlgItem(b) : nullptr)
            button->Invalidate();
    Repaint();
}

void OfsObsDialog::OnModeButton(UINT nID) {
    SelectMode(static_cast<int>(nID));
}

void OfsObsDialog::OnFunction(UINT nID) {
    TSLINKStopDist();
    const int kind = GetOfsObsKind();
    if (nID == IDC_TS_FUNC1) {
        if (kind != kOfsCornerOffset) {
            OnCancel();
            return;
        }
        SetOfsObsKind(kOfsCorner);
    } else if (nID == IDC_TS_FUNC4 && kind == kOfsCorner) {
        OfsOffset1Dialog one(this);
        OfsOffset2Dialog two(this);
        TDialog& dialog = GetOfsTwoPoint() != 0 ? static_cast<TDialog&>(two) : one;
        if (RunHeld(dialog) != IDOK)
            return;
        // The dialog's OnOK() has already kept the offset values, so the Recalc() below works with
        // them. After a cancel the kind stays the plain corner.
        SetOfsObsKind(kOfsCornerOffset);
    } else {
        return;
    }
    Recalc();
    UpdateButtons();
    Repaint();
}

void OfsObsDialog::OnPointLabel() {
    TSLINKStopDist();
    TgtHeightDialog dialog;
    dialog.SetOwner(m_owner);
    dialog.SetModes(1, 0);
    if (RunHeld(dialog) != IDOK)
        return;
    ReadStation();
    UpdatePointLabel();
    Recalc();
    Repaint();
}

// DoModal() runs its own message loop, so messages can still reach this page while the dialog is
// open. m_modal, set before and cleared after, is what makes OnInstEvent() drop the instrument's
// events meanwhile.
INT_PTR OfsObsDialog::RunHeld(TDialog& dialog) {
    m_modal = &dialog;
    TSLINKKeybdEnable(0);
    const INT_PTR answer = dialog.DoModal();
    TSLINKKeybdEnable(1);
    m_modal = nullptr;
    return answer;
}

bool OfsObsDialog::DialogOpen() const {
    return m_modal != nullptr;
}

LRESULT OfsObsDialog::OnInstEvent(WPARAM wParam, LPARAM) {
    if (DialogOpen())
        return 0;
    switch (static_cast<int>(wParam)) {
    case 10:
        // With an offset the result does not follow the telescope: it stays as calculated when the
        // offset was confirmed, or when the target height dialog was last confirmed.
        if (GetOfsObsKind() != kOfsCornerOffset) {
            Recalc();
            Repaint();
        }
        break;
    case 41:
        if (m_mode == IDC_TS_MODE4)
            StorePoint();
        else
            SendResult();
        break;
    case 60:
        if (m_mode != IDC_TS_MODE4 && m_owner != nullptr && m_owner->m_hWnd != nullptr)
            m_owner->SendMessage(WM_TSPAGE, 1, 2);
        break;
    default:
        break;
    }
    return 0;
}

LRESULT OfsObsDialog::OnPageRequest(WPARAM, LPARAM) {
    SendResult();
    return 0;
}

void OfsObsDialog::SendResult() {
    if (m_result.status != 0 || m_result.sd < 0.0 || m_result.sd > kLongest) {
        MessageBeep(MB_ICONEXCLAMATION);
        return;
    }
    if (m_fromMenu) {
        TSLINKSetIntData(m_result.ha, m_result.va, m_result.sd);
        OnCancel();
        return;
    }
    // SendMessage() returns after the owner has handled the message, so the pointer to m_result is
    // good for the whole call. The owner must not rely on it later, since the next Recalc()
    // overwrites the values.
    if (m_owner != nullptr && m_owner->m_hWnd != nullptr)
        m_owner->SendMessage(WM_TSPAGE, 2, reinterpret_cast<LPARAM>(&m_result));
}

int OfsObsDialog::StorePoint() {
    TSLINKStopDist();
    if (m_result.status != 0 || !StorableCoordinates(m_result.x, m_result.y, m_result.z))
        return -1;
    int number = 0;
    std::u16string name;
    GetNextPoint(&number, &name);
    // As on the tab: a refused overwrite changes nothing, sounds nothing, keeps the number.
    if (StoreUnderNumber(GetSafeHwnd(), number, name, m_result.x, m_result.y, m_result.z) != 0)
        return -1;
    TSLINKPlaySound(1);
    AdvanceNextPoint(&number, &name);
    UpdatePointLabel();
    if (m_owner != nullptr && m_owner->m_hWnd != nullptr)
        m_owner->SendMessage(WM_TSPAGE, 0, 0);
    return 0;
}

std::array<std::u16string, 4> OfsObsDialog::Lines() const {
    const OfsResult& r = m_result;
    const bool centre = GetOfsObsKind() == kOfsCentre;
    const std::u16string radius = centre ? u" R:" + FnDistText(r.radius, 8) + u"m" : u"";
    const std::u16string hd = u"HD:" + FnDistText(r.hd, 8) + u"m";
    switch (m_mode) {
    case IDC_TS_MODE2:
    case IDC_TS_INST_AEH:
        return {u"HA:" + FnAngleText(r.ha, 9), u"VD:" + FnDistText(r.vd, 8) + u"m", hd, radius};
    case IDC_TS_MODE3:
    case IDC_TS_INST_LE:
        return {u"HL:" + FnAngleText(r.hl, 9), u"V%:" + FnPercentText(r.grade, 7) + u" %", hd, radius};
    case IDC_TS_MODE4:
        return {u"X:" + FnDistText(r.x, 12), u"Y:" + FnDistText(r.y, 12), u"Z:" + FnDistText(r.z, 12), u""};
    // MODE1 and INST_AVD come here. TSLINKXchgV0Dir() is applied for display only; SendResult()
    // hands over va without it.
    default:
        return {u"HA:" + FnAngleText(r.ha, 9), u"VA:" + FnAngleText(TSLINKXchgV0Dir(r.va), 9),
                u"SD:" + FnDistText(r.sd, 8) + u"m", radius};
    }
}

void OfsObsDialog::PaintContent(HDC dc) {
    WhiteDisplay(dc);
    const std::array<std::u16string, 4> lines = Lines();
    const bool xyz = m_mode == IDC_TS_MODE4;
    const bool four = GetOfsObsKind() == kOfsCentre && !xyz;
    // XYZ is laid out in four rows but draws three lines, leaving the last row blank; a centre
    // result fills all four, with the radius at the end. With three lines, the bottom, middle and
    // top alignments draw the outer lines toward the middle one.
    const std::vector<RECT> rows = Rows(four || xyz ? 4 : 3, 10);
    const UINT align[] = {DT_BOTTOM, DT_VCENTER, DT_TOP};
    HFONT font = ValueFont(xyz ? 28 : 32);
    for (int i = 0; i < (four ? 4 : 3); ++i)
        DrawLine(dc, lines[i], rows[i], DT_LEFT | (four ? DT_VCENTER : align[i]), font);
}

// The brushes remain the page's own, so whoever asked must not delete them. The transparent
// background lets the brush colour show behind the text.
HBRUSH OfsObsDialog::ButtonColour(HDC dc, int id) {
    if (!is_tab_mode(id) && !is_menu_mode(id))
        return FnPage::ButtonColour(dc, id);
    SetBkMode(dc, TRANSPARENT);
    const bool selected = id == m_mode;
    SetTextColor(dc, selected ? kTsSelectedText : RGB(0, 0, 0));
    return static_cast<HBRUSH>((selected ? m_brushSelected : m_brushMode).GetSafeHandle());
}

} // namespace olza::tstab
