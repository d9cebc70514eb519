// The stakeout menu and the target input page.

#include "shell/tstab/functions/coord_ref_dialog.h"
#include "shell/tstab/functions/stake_conditions.h"
#include "shell/tstab/functions/stake_pages.h"
#include "shell/tstab/functions/stakeout_resource.h"
#include "shell/tstab/ts_paint.h"

#include "libs/tslink/tslink.h"

#include "platform/core/constants.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/controls/button.h"

namespace olza::tstab {

int RunTargetHeight(TgtHeightDialog& dialog, CWnd* tab) {
    dialog.SetOwner(tab);
    dialog.SetModes(0, 0);
    // The 0 here and the 1 after the modal loop belong together; a return added between them would
    // leave the setting at 0.
    TSLINKKeybdEnable(0);
    const int result = static_cast<int>(dialog.DoModal());
    TSLINKKeybdEnable(1);
    return result;
}

// ---- StkMenuDialog ----

BEGIN_MESSAGE_MAP(StkMenuDialog, StakePage)
ON_COMMAND_RANGE(IDC_SO_CHOICE1, IDC_SO_CHOICE2, OnChoice)
END_MESSAGE_MAP()

StkMenuDialog::StkMenuDialog() : StakePage(IDD_STK_MENU) {}

BOOL StkMenuDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    InitFrame({IDC_SO_CHOICE1, IDC_SO_CHOICE2});
    const bool alt = TSLINKGetStatus(1) != 0;
    const UINT ids[2] = {static_cast<UINT>(alt ? IDB_STK_BY_ANGLE_ALT : IDB_STK_BY_ANGLE),
                         static_cast<UINT>(alt ? IDB_STK_BY_COORDS_ALT : IDB_STK_BY_COORDS)};
    for (int i = 0; i < 2; ++i) {
        // The page object outlives its window and is initialised again on each opening, so the
        // earlier bitmap must be released before a new one is attached.
        m_pictures[i].DeleteObject();
        m_pictures[i].LoadBitmap(ids[i]);
        const RECT button = ControlRect(this, IDC_SO_CHOICE1 + i);
        const RECT size = GetBitmapSize(static_cast<HBITMAP>(m_pictures[i].GetSafeHandle()));
        // Centres the picture over its button with one pixel between them. A button from x 100 to
        // 200 with its top at 300 and a bitmap of 40 by 60 give the corner (130, 239).
        m_at[i] = {button.left + (button.right - button.left - size.right) / 2, button.top - 1 - size.bottom};
    }
    SetButtons(u"終了", u"", u"条件", u"");
    ShowWindow(SW_SHOWNORMAL);
    return TRUE;
}

void StkMenuDialog::PaintContent(HDC dc) {
    for (int i = 0; i < 2; ++i) {
        // A picture that failed to load is left out; the button below it still works.
        auto bitmap = static_cast<HBITMAP>(m_pictures[i].GetSafeHandle());
        if (bitmap == nullptr)
            continue;
        const RECT size = GetBitmapSize(bitmap);
        DrawTransparentBitmap(dc, m_at[i].x, m_at[i].y, size.right, size.bottom, bitmap, RGB(255, 255, 255));
    }
}

void StkMenuDialog::OnFunction(int id) {
    if (id == kPageFunc1) {
        ClosePage();
    } else if (id == kPageFunc3) {
        // The conditions dialog gets the same 0 and 1 pair around it as the target height dialog.
        TSLINKKeybdEnable(0);
        RunStakeConditions(m_hWnd);
        TSLINKKeybdEnable(1);
    }
}

void StkMenuDialog::OnChoice(UINT nID) {
    // The mode is stored before the page is requested, because the input page chooses its fields
    // by the mode of the kept target.
    SetStakeTargetMode(nID == IDC_SO_CHOICE1 ? 1 : 0);
    RequestPage(IDD_STK_INPUT, 0);
    // Without the conditions library StakeCondition gives 0, so the beacon call is then left out.
    if (StakeCondition(0) != 0)
        TSLINKGuideBeacon(1);
    ClosePage();
}

// ---- StkInputDialog ----

BEGIN_MESSAGE_MAP(StkInputDialog, StakePage)
ON_BN_CLICKED(IDC_SO_CHOICE1, OnHeights)
END_MESSAGE_MAP()

StkInputDialog::StkInputDialog() : StakePage(IDD_STK_INPUT) {}

const char16_t* StkInputDialog::Title() const {
    return m_target.mode == 1 ? u"測設（角度・距離）" : u"測設（座標）";
}

BOOL StkInputDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    InitFrame();
    // The kept target must be read before the fields are linked, since they are given its values
    // and its mode decides which are shown.
    GetStakeTarget(&m_target);
    LinkEdit(m_angle, IDC_SO_VALUE1, m_target.angle, 4, 0, 0);
    LinkEdit(m_distance, IDC_SO_VALUE2, m_target.distance, 0.0, 9999.999, 3, 8);
    LinkEdit(m_height, IDC_SO_VALUE3, m_target.height, -999.999, 999.999, 3, 8);
    LinkEdit(m_x, IDC_SO_VALUE4, m_target.x, stake::kCoordLow, stake::kCoordHigh, 3, 12);
    LinkEdit(m_y, IDC_SO_VALUE5, m_target.y, stake::kCoordLow, stake::kCoordHigh, 3, 12);
    LinkEdit(m_z, IDC_SO_VALUE6, m_target.z, stake::kCoordLow, stake::kCoordHigh, 3, 12);
    const bool angle = m_target.mode == 1;
    // All six fields are linked in both modes, but only the three of the current mode are visible;
    // the labels are shared and get their texts below.
    ShowControls({IDC_SO_VALUE1, IDC_SO_VALUE2, IDC_SO_VALUE3}, angle);
    ShowControls({IDC_SO_VALUE4, IDC_SO_VALUE5, IDC_SO_VALUE6}, !angle);
    SetDlgItemText(IDC_SO_LABEL1, angle ? u"角度" : u"X");
    SetDlgItemText(IDC_SO_LABEL2, angle ? u"距離" : u"Y");
    SetDlgItemText(IDC_SO_LABEL3, angle ? u"比高" : u"Z");
    SetDlgItemText(IDC_SO_LABEL4, angle ? u"m" : u"");
    SetDlgItemText(IDC_SO_LABEL5, angle ? u"m" : u"");
    SetButtons(u"終了", angle ? u"" : u"参照", u"", u"開始");
    CheckDlgButton(IDC_SO_CHOICE1, m_target.heights == 1 ? BST_CHECKED : BST_UNCHECKED);
    // Has to follow both SetButtons, which blanks the third button, and CheckDlgButton, whose
    // state it reads back into m_target.heights.
    ApplyHeights();
    TSLINKSetMsrMode(4, 1);
    ShowWindow(SW_SHOWNORMAL);
    return TRUE;
}

void StkInputDialog::OnHeights() {
    ApplyHeights();
}

// Takes the check box as the source for m_target.heights, which StartStakeout reads later, and
// brings the third button's caption and the height fields into line. Both height fields are
// switched, though only one is visible in a given mode.
void StkInputDialog::ApplyHeights() {
    m_target.heights = IsDlgButtonChecked(IDC_SO_CHOICE1) == BST_CHECKED ? 1 : 0;
    SetDlgItemText(kPageFunc3, m_target.heights != 0 ? u"目標高" : u"");
    for (int id : {IDC_SO_VALUE3, IDC_SO_VALUE6})
        if (CWnd* w = GetDlgItem(id))
            w->EnableWindow(m_target.heights != 0);
}

void StkInputDialog::OnFunction(int id) {
    switch (id) {
    case kPageFunc1:
        ClosePage();
        break;
    case kPageFunc2: {
        double x = 0, y = 0, z = 0;
        // When no point is picked the typed coordinates stay as they are. Z is filled in even
        // while heights are off, but StartStakeout then leaves it out.
        if (PickPoint(&x, &y, &z)) {
            m_x.SetVal(x);
            m_y.SetVal(y);
            m_z.SetVal(z);
        }
        break;
    }
    case kPageFunc3:
        RunTargetHeight(m_tgtHeight, owner());
        break;
    case kPageFunc4:
        StartStakeout();
        break;
    default:
        break;
    }
}

// Checks the visible fields from top to bottom and stops at the first empty one with -1, leaving
// the page open and the stored target unchanged. Returns 0 once the target is stored and the
// turning page requested. An empty height field matters only when heights are on.
int StkInputDialog::StartStakeout() {
    const bool heights = m_target.heights != 0;
    StationRecord station{};
    GetStation(&station);
    if (m_target.mode == 1) {
        // The comma operator shows the error first and then returns -1 whatever InputError gives
        // back; the other checks use the same form.
        if (m_angle.IsNull())
            return InputError(u"角度を入力してください。", IDC_SO_VALUE1), -1;
        if (m_distance.IsNull())
            return InputError(u"距離を入力してください。", IDC_SO_VALUE2), -1;
        if (heights && m_height.IsNull())
            return InputError(u"比高を入力してください。", IDC_SO_VALUE3), -1;
        // Replaces the whole record, so X and Y, worked out from the station just read, are stored
        // along with the typed angle and distance.
        m_target = stake::TargetFromAngle(m_angle.GetVal(), m_distance.GetVal(), heights,
                                          heights ? m_height.GetVal() : kNoTargetValue, station,
                                          TSLINKGetCnfMode(10) == 0);
    } else {
        if (m_x.IsNull())
            return InputError(u"X座標を入力してください。", IDC_SO_VALUE4), -1;
        if (m_y.IsNull())
            return InputError(u"Y座標を入力してください。", IDC_SO_VALUE5), -1;
        if (heights && m_z.IsNull())
            return InputError(u"Z座標を入力してください。", IDC_SO_VALUE6), -1;
        // A target on the station gives no direction to turn to: refused, the page stays.
        if (!stake::TargetFromCoordinates(m_x.GetVal(), m_y.GetVal(), heights ? m_z.GetVal() : kNoTargetValue,
                                          heights, station, &m_target))
            return CalcError(), -1;
    }
    // The target is stored before the turning page is requested, so that page can find the new
    // one; this page closes last.
    SetStakeTarget(m_target);
    RequestPage(IDD_STK_TURN, 0);
    ClosePage();
    return 0;
}

} // namespace olza::tstab
