#include "programs/stakerun/info_dialog.h"

#include "programs/stakerun/stakerun_resource.h"

#include "programs/stake-common/stake_points.h"
#include "programs/stake-common/stake_state.h"
#include "programs/stake-common/stake_work.h"

#include "libs/tslink/tslink.h"
#include "libs/tslinkT/screens/video_point.h"
#include "platform/core/constants.h"
#include "platform/core/format.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/beep.h"
#include "platform/user/cursor.h"
#include "platform/user/styles.h"
#include "programs/stakerun/stakerun_constants.h"

namespace olza::stakerun {

using namespace olza::stake;

namespace {

std::u16string Entry(int number) {
    return format(u"%5ld:", static_cast<long>(number)) + StakePointNameText(number);
}

std::u16string CoordLines(double x, double y, double z, bool withZ) {
    std::u16string t = format(u"Ｘ座標　　:　%12.3f\n", x) + format(u"Ｙ座標　　:　%12.3f\n", y);
    if (withZ)
        t += format(u"Ｚ座標　　:　%12.3f\n", z);
    return t;
}

} // namespace

BEGIN_MESSAGE_MAP(StakerunObjDialog, TDialog)
ON_CBN_SELCHANGE(IDC_INFO_LIST, OnSelChange)
ON_BN_CLICKED(IDC_INFO_TURN, OnTurn)
END_MESSAGE_MAP()

StakerunObjDialog::StakerunObjDialog(double targetHeight, int listMode, CWnd* parent)
    : TDialog(IDD_STAKE_INFO, parent), m_targetHeight(targetHeight), m_mode(listMode) {}

std::u16string StakerunObjDialog::InfoText(int index) {
    const StakeState& s = StakeStateOf();
    double x = 0, y = 0, z = 0;
    if (index >= StakeListCount()) {
        StakePointXYZ(s.setup.backsightPoint, &x, &y, &z);
        return u"[後視点情報]\n" + CoordLines(x, y, z, StakeIs3D());
    }
    const int number = s.list.at(static_cast<size_t>(index)).pointNo;
    int ha = 0;
    double hd = 0, vd = kNoDist;
    if (StakeGroundValues(number, &ha, &hd, &vd) != 0)
        return u"";
    StakePointXYZ(number, &x, &y, &z);
    const bool withHeight = vd != kNoDist;
    WCHAR angle[64] = {}, dist[64] = {}, height[64] = {};
    TSLINKGenAngleString(ha, 9, angle);
    TSLINKGenDistString(hd, 8, dist);
    std::u16string t =
        CoordLines(x, y, z, withHeight) + u"水平角　　:　" + angle + u"\n" + u"水平距離　:　" + dist + u"m\n";
    if (withHeight) {
        TSLINKGenDistString(vd, 8, height);
        t += u"比高　　　:　" + std::u16string(height) + u"m\n";
    }
    return t;
}

BOOL StakerunObjDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    MessageBeep(MB_ICONINFORMATION);
    m_list.SubclassDlgItem(IDC_INFO_LIST, this);
    const StakeState& s = StakeStateOf();
    if (m_mode == kInfoVideoPicks) {
        HCURSOR old = SetCursor(LoadCursor(nullptr, IDC_WAIT));
        m_list.ResetContent();
        const int n = TSLINKCntSelObject();
        for (int i = 0; i < n; ++i) {
            TsPntObject p{};
            TSLINKGetSelObject(i, &p);
            int index = StakeListCount();
            int number = s.setup.backsightPoint;
            if (p.kind != 0) {
                if (p.id < 0 || p.id >= StakeListCount())
                    continue; // not a point of this list
                index = p.id;
                number = s.list[static_cast<size_t>(index)].pointNo;
            }
            const int at = m_list.AddString(Entry(number).c_str());
            m_list.SetItemData(at, static_cast<DWORD_PTR>(index));
        }
        SetCursor(old);
    } else {
        const int index = StakeGetCurrent();
        const int number =
            index >= 0 && index < StakeListCount() ? s.list[static_cast<size_t>(index)].pointNo : 0;
        const int at = m_list.AddString(Entry(number).c_str());
        m_list.SetItemData(at, static_cast<DWORD_PTR>(index));
        GetDlgItem(IDC_INFO_TURN)->EnableWindow(TSLINKGetStatus(0) != 0);
    }
    m_list.SetCurSel(0);
    ShowInfo();
    ShowWindow(5);
    return TRUE;
}

void StakerunObjDialog::ShowInfo() {
    const int sel = m_list.GetCurSel();
    m_selected = sel >= 0 ? static_cast<int>(m_list.GetItemData(sel)) : StakeListCount();
    const bool stake = m_selected < StakeListCount();
    const bool done = stake && StakeStateOf().list[static_cast<size_t>(m_selected)].done != 0;
    GetDlgItem(IDC_INFO_STAMP)->ShowWindow(done ? SW_SHOW : SW_HIDE);
    GetDlgItem(IDOK)->EnableWindow(stake);
    SetDlgItemText(IDC_INFO_TEXT, InfoText(m_selected).c_str());
}

void StakerunObjDialog::OnSelChange() {
    ShowInfo();
}

void StakerunObjDialog::OnTurn() {
    TSLINKKeybdEnable(1);
    if (m_selected < StakeListCount()) {
        int ha = 0, za = -1;
        double hd = 0, vd = 0;
        const int number = StakeStateOf().list[static_cast<size_t>(m_selected)].pointNo;
        if (StakeTargetValues(number, m_targetHeight, &ha, &za, &hd, &vd) == 0)
            TSLINKRotateAngle(ha, za);
    } else {
        TSLINKRotateAngle(0, -1);
    }
    TSLINKKeybdEnable(0);
}

void StakerunObjDialog::OnOK() {
    if (m_selected >= StakeListCount())
        return;
    StakeSetCurrent(m_selected);
    TDialog::OnOK();
}

} // namespace olza::stakerun
