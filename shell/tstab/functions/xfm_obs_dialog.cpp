/*
 * Walks the surveyor through a coordinate-transform measurement as a small state machine: 0 asks
 * for the origin height, 1 waits for the origin, 2 for the +X point, and 3 shows results.
 * Instrument events fill m_sighting and post WM_TSPAGE, whose handler calls Step; Step turns the
 * sighting into a local point and moves the state on. UpdateButtons and PaintContent both read
 * m_state, so it is changed before they run. State 3 has no exit but closing the page: each new
 * sighting replaces the displayed point while origin and axis stay.
 */
#include "shell/tstab/functions/xfm_obs_dialog.h"

#include "shell/tstab/functions/functions_resource.h"
#include "shell/tstab/functions/ofs_calc.h"
#include "shell/tstab/tgt_height_dialog.h"
#include "shell/tstab/ts_settings.h"
#include "shell/tstab/ts_shared.h"
#include "shell/tstab/tstab_resource.h"

#include "common/shell_messages.h"
#include "libs/tslink/tslink.h"

#include "platform/core/constants.h"
#include "platform/mfc/message_map_macros.h"

namespace olza::tstab {
namespace {

constexpr double kLowestStationHeight = -9999.999;
constexpr double kHighestStationHeight = 9999.999;

double g_origins[2]{}; // tab, menu

} // namespace

BEGIN_MESSAGE_MAP(XfmObsDialog, FnPage)
ON_COMMAND_RANGE(IDC_TS_FUNC1, IDC_TS_FUNC4, OnFunction)
ON_MESSAGE(WM_INSTEVENT, OnInstEvent)
ON_MESSAGE(WM_TSPAGE, OnPageRequest)
END_MESSAGE_MAP()

XfmObsDialog::XfmObsDialog() : FnPage(IDD_XFM_OBS) {}

double XfmObsDialog::KeptOriginHeight(bool fromMenu) {
    return g_origins[fromMenu ? 1 : 0];
}

void XfmObsDialog::ResetKeptOriginHeights() {
    g_origins[0] = g_origins[1] = 0.0;
}

// The state goes back to 0 before the window is made because OnInitDialog sets up the buttons from
// it. A reopened page therefore starts again at the height entry.
BOOL XfmObsDialog::CreatePage(CWnd* owner, bool fromMenu) {
    m_state = 0;
    return FnPage::CreatePage(owner, fromMenu);
}

BOOL XfmObsDialog::OnInitDialog() {
    FnPage::OnInitDialog();
    m_z0 = KeptOriginHeight(m_fromMenu);
    LinkEdit(m_heightField, IDC_FN_XFM_HEIGHT, m_z0, kLowestStationHeight, kHighestStationHeight, 3, 8);
    m_count = m_fromMenu ? GetFncAveCount() : GetAveCount();
    ReadTargetHeight();
    UpdateButtons();
    ShowWindow(SW_SHOWNORMAL);
    return TRUE;
}

void XfmObsDialog::ReadTargetHeight() {
    // The tab and the menu keep separate target heights. The value is subtracted when a sighting
    // is taken, so a change in the dialog affects later sightings and leaves an origin already
    // taken as it was.
    m_targetHeight = m_fromMenu ? GetMenuTgtHeight() : GetTargetHeight();
}

const char16_t* XfmObsDialog::Title() const {
    return u"座標変換測定";
}

void XfmObsDialog::UpdateButtons() {
    for (int id : {IDC_FN_XFM_HEIGHT, IDC_FN_XFM_LABEL, IDC_FN_XFM_UNIT})
        if (CWnd* field = GetDlgItem(id))
            field->ShowWindow(m_state == 0 ? SW_SHOW : SW_HIDE);
    if (m_state == 0)
        SetButtons(u"終了", u"", u"", u"次へ>");
    else
        SetButtons(u"終了", u"", u"目標高", m_state == 1 && m_fromMenu ? u"平均" : u"");
}

void XfmObsDialog::OnFunction(UINT nID) {
    TSLINKStopDist();
    if (nID == IDC_TS_FUNC1) {
        OnCancel();
    } else if (nID == IDC_TS_FUNC3 && m_state >= 1) {
        TgtHeightDialog dialog;
        dialog.SetOwner(m_owner);
        dialog.SetModes(0, m_fromMenu ? 1 : 0);
        // The instrument keyboard is held off while the dialog is modal and must be enabled again
        // on both OK and cancel.
        TSLINKKeybdEnable(0);
        const int result = dialog.DoModal();
        TSLINKKeybdEnable(1);
        if (result == IDOK)
            ReadTargetHeight();
    } else if (nID == IDC_TS_FUNC4 && m_state == 0) {
        Step();
    } else if (nID == IDC_TS_FUNC4 && m_state == 1 && m_fromMenu) {
        AskAveCount(&m_count);
    }
}

void XfmObsDialog::Step() {
    switch (m_state) {
    case 0:
        if (m_heightField.IsNull()) {
            HeldBox(u"原点高を入力してください。", u"入力エラー", MB_ICONSTOP);
            m_heightField.SetFocus();
            return;
        }
        m_z0 = m_heightField.GetVal();
        // Kept as soon as it is accepted, so the next page opened from the same place starts with
        // this height even if this measurement is abandoned.
        g_origins[m_fromMenu ? 1 : 0] = m_z0;
        m_state = 1;
        break;
    case 1:
        m_origin = LocalPoint(m_sighting);
        m_state = 2;
        break;
    case 2:
        // A +X point on the origin gives no direction: refused, the step is sighted again.
        if (XfmSetAxis(m_origin, LocalPoint(m_sighting), &m_axis) != 0) {
            CalcErrorBox();
            return;
        }
        // m_z0 is the height given to the origin: with 10.000 entered, a point 1.250 above the
        // origin shows PZ 11.250.
        m_point = XfmTransform(m_axis, LocalPoint(m_sighting), 0.0, 0.0, m_z0);
        m_state = 3;
        break;
    default:
        m_point = XfmTransform(m_axis, LocalPoint(m_sighting), 0.0, 0.0, m_z0);
        ShowWindow(SW_SHOW);
        Repaint();
        return;
    }
    UpdateButtons();
    Repaint();
}

LRESULT XfmObsDialog::OnInstEvent(WPARAM wParam, LPARAM) {
    const int code = static_cast<int>(wParam);
    if (code == 20 || code == 22) {
        TSLINKStopDist();
        // Distance events before the height is accepted are dropped, since state 0 has no use for
        // a sighting.
        if (m_state < 1)
            return 0;
        // Angles are scaled by 16 for NCogoAngDist. The target height comes off the vertical
        // distance here, so later steps work with the ground point: a reading of 2.000 with a
        // target height of 1.500 is kept as 0.500.
        m_sighting =
            NCogoAngDist{TSLINKGetAngleData(1) * 16, TSLINKGetAngleData(3) * 16, TSLINKGetDistData(4),
                         TSLINKGetDistData(5), TSLINKGetDistData(6) - m_targetHeight};
        // Posted, not called, so the instrument event returns before Step runs and possibly opens
        // an error box.
        PostMessage(WM_TSPAGE, 0, 0);
    } else if ((code == 40 || code == 41) && m_state >= 1) {
        TSLINKStartDistWithAve(m_count);
    }
    return 0;
}

LRESULT XfmObsDialog::OnPageRequest(WPARAM, LPARAM) {
    Step();
    return 0;
}

void XfmObsDialog::PaintContent(HDC dc) {
    if (m_state == 0)
        return;
    WhiteDisplay(dc);
    // Five equal uses of the area: the prompts take rows 1 to 3, and row 4 carries the hint under
    // the results.
    const std::vector<RECT> five = Rows(5);
    if (m_state < 3) {
        const char16_t* lines[] = {m_state == 1 ? u"原点を視準後、" : u"＋Ｘ方向を視準後、",
                                   u"[測距]または[REC]キー", u"を押してください。"};
        for (int i = 0; i < 3; ++i)
            DrawLine(dc, lines[i], five[i + 1], DT_CENTER | DT_TOP, TitleFont());
        return;
    }
    const std::vector<RECT> four = Rows(4, 10);
    const std::u16string texts[] = {u"PX:" + FnDistText(m_point.px, 9) + u"m",
                                    u"PY:" + FnDistText(m_point.py, 9) + u"m",
                                    u"PZ:" + FnDistText(m_point.pz, 9) + u"m"};
    const UINT align[] = {DT_BOTTOM, DT_VCENTER, DT_TOP};
    for (int i = 0; i < 3; ++i)
        DrawLine(dc, texts[i], four[i], DT_CENTER | align[i], ValueFont(26));
    DrawLine(dc, u"次点→[測距]または[REC]", five[4], DT_CENTER | DT_VCENTER, TitleFont());
}

} // namespace olza::tstab
