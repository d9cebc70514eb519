/*
 * Runs the remote-height page as a small state machine: 0 chooses the method, 1 takes the origin
 * height, 2 and 3 wait for sightings, 4 shows the live result. Buttons move it through the first
 * states and instrument events through the rest. A sighting becomes the base or one of the plane's
 * two points, SetBase hands these to the calculation, and Calc then turns the current angles into
 * m_pz and m_px. After a change of state UpdateButtons and Repaint must run, since controls and
 * display both follow m_state.
 */
#include "shell/tstab/functions/rem_dialog.h"

#include "shell/tstab/functions/fn_pictures.h"
#include "shell/tstab/functions/functions_resource.h"
#include "shell/tstab/functions/local_calc.h"
#include "shell/tstab/functions/ofs_calc.h"
#include "shell/tstab/ts_paint.h"
#include "shell/tstab/ts_settings.h"
#include "shell/tstab/tstab_resource.h"

#include "common/shell_messages.h"
#include "libs/tslink/tslink.h"

#include "platform/core/constants.h"
#include "platform/mfc/message_map_macros.h"

namespace olza::tstab {
namespace {

constexpr int kPicture = 45;
constexpr double kLowestHeight = -9999.999;
constexpr double kHighestHeight = 9999.999;

// One slot per m_mode, held outside the object, so a new page starts with the height last
// confirmed in the same mode.
double g_originHeights[3]{};

} // namespace

BEGIN_MESSAGE_MAP(RemDialog, FnPage)
ON_COMMAND_RANGE(IDC_TS_FUNC1, IDC_TS_FUNC4, OnFunction)
ON_COMMAND_RANGE(IDC_FN_METHOD1, IDC_FN_METHOD2, OnMethod)
ON_MESSAGE(WM_INSTEVENT, OnInstEvent)
ON_MESSAGE(WM_TSPAGE, OnPageRequest)
END_MESSAGE_MAP()

RemDialog::RemDialog() : FnPage(IDD_REM) {}

double RemDialog::KeptOriginHeight(int mode) {
    return g_originHeights[mode];
}

void RemDialog::ResetKeptOriginHeights() {
    for (double& h : g_originHeights)
        h = 0.0;
}

BOOL RemDialog::CreatePage(CWnd* owner, int type) {
    // Type -1 gives mode 0, type 0 gives mode 1, and types 1 and 2 give mode 2. Only mode 2 skips
    // state 0, because the type has already settled the method: type 2 means two points, so it
    // starts at state 1 with m_method 1.
    m_mode = type < 0 ? 0 : type == 0 ? 1 : 2;
    m_state = m_mode == 2 ? 1 : 0;
    m_method = type == 2 ? 1 : 0;
    return FnPage::CreatePage(owner, m_mode != 0);
}

BOOL RemDialog::OnInitDialog() {
    FnPage::OnInitDialog();
    m_originHeight = g_originHeights[m_mode];
    LinkEdit(m_originField, IDC_FN_ORIGIN, m_originHeight, kLowestHeight, kHighestHeight, 3, 8);
    m_count = m_mode != 0 ? GetFncAveCount() : GetAveCount();
    UpdateButtons();
    ShowWindow(SW_SHOWNORMAL);
    return TRUE;
}

const char16_t* RemDialog::Title() const {
    if (m_mode == 2)
        return m_method == 1 ? u"遠隔測高測定（２点）" : u"遠隔測高測定（１点）";
    return u"遠隔測高測定";
}

void RemDialog::UpdateButtons() {
    for (int id : {IDC_FN_METHOD1, IDC_FN_METHOD2})
        if (CWnd* button = GetDlgItem(id))
            button->ShowWindow(m_state == 0 ? SW_SHOW : SW_HIDE);
    for (int id : {IDC_FN_ORIGIN_LABEL, IDC_FN_ORIGIN, IDC_FN_ORIGIN_UNIT})
        if (CWnd* field = GetDlgItem(id))
            field->ShowWindow(m_state == 1 ? SW_SHOW : SW_HIDE);
    const char16_t* fourth = m_state == 1 ? u"次へ" : m_state == 2 && m_mode != 0 ? u"平均" : u"";
    SetButtons(u"終了", u"", u"", fourth);
    // The focus moves only after the loop above has made the field visible.
    if (m_state == 1)
        m_originField.SetFocus();
    if (m_state == 4)
        ShowWindow(SW_SHOW);
}

void RemDialog::OnMethod(UINT nID) {
    if (m_state != 0)
        return;
    m_method = nID == IDC_FN_METHOD1 ? 0 : 1;
    m_state = 1;
    UpdateButtons();
    Repaint();
}

void RemDialog::OnFunction(UINT nID) {
    if (nID == IDC_TS_FUNC1) {
        OnCancel();
    } else if (nID == IDC_TS_FUNC4 && m_state == 1) {
        if (m_originField.IsNull()) {
            HeldBox(u"原点高を入力してください。", u"入力エラー", MB_ICONSTOP);
            m_originField.SetFocus();
            return;
        }
        m_originHeight = m_originField.GetVal();
        // The height is kept on confirmation, so leaving the page earlier keeps the previous one.
        g_originHeights[m_mode] = m_originHeight;
        m_state = 2;
        UpdateButtons();
        Repaint();
    } else if (nID == IDC_TS_FUNC4 && m_state == 2 && m_mode != 0) {
        AskAveCount(&m_count);
    }
}

// Reads m_planeUsed together with m_base or m_p0 and m_p1, so TakeDistance fills these before it
// calls here.
bool RemDialog::SetBase() {
    return m_planeUsed ? RemSetBasePlane(m_p0, m_p1) : RemSetBaseSighting(m_base);
}

void RemDialog::Calc() {
    // Takes the angles as they are now but the base as last set, so SetBase must have succeeded
    // first; afterwards this can run on each angle event without a new distance.
    RemCalc(m_planeUsed, TSLINKGetAngleData(1), TSLINKGetAngleData(3), m_originHeight, InstrumentReductions(),
            &m_pz, &m_px);
}

void RemDialog::TakeDistance() {
    if (m_mode == 0)
        TSLINKSetFrontPointAngle(TSLINKGetAngleData(1), TSLINKGetAngleData(3));
    // The records count angles in sixteenths of an arc-second, hence the factor: 90 degrees is
    // 324000 seconds and becomes 5184000.
    const NCogoAngDist sighting{TSLINKGetAngleData(1) * 16, TSLINKGetAngleData(3) * 16, TSLINKGetDistData(4),
                                TSLINKGetDistData(5), TSLINKGetDistData(6)};
    // With two points the first sighting is only stored, and state 3 waits for the second. With
    // one point state 2 goes straight to 4, the sighting itself being the base.
    if (m_state == 2 && m_method == 1) {
        m_p0 = LocalPoint(sighting);
        m_state = 3;
    } else {
        if (m_state == 2) {
            m_base = sighting;
            m_planeUsed = false;
        } else {
            m_p1 = LocalPoint(sighting);
            m_planeUsed = true;
        }
        if (!SetBase()) {
            // The failure is posted rather than handled here, so the error box and the closing of
            // the page in OnPageRequest run after this event has returned. The state stays as it
            // was and no result is shown.
            PostMessage(WM_TSPAGE, 0, 0);
            return;
        }
        Calc();
        m_state = 4;
    }
    UpdateButtons();
    Repaint();
}

LRESULT RemDialog::OnInstEvent(WPARAM wParam, LPARAM) {
    const int code = static_cast<int>(wParam);
    if (code == 10 && m_state == 4) {
        Calc();
        Repaint();
    } else if (code == 20 || code == 22) {
        // Measuring is stopped in every state, but the readings are taken only while a sighting is
        // awaited.
        TSLINKStopDist();
        if (m_state == 2 || m_state == 3)
            TakeDistance();
    } else if ((code == 40 || code == 41) && (m_state == 2 || m_state == 3)) {
        // Starts a measurement with the chosen average count only in states 2 and 3, so the same
        // codes cannot disturb a result in state 4.
        TSLINKStartDistWithAve(m_count);
    }
    return 0;
}

LRESULT RemDialog::OnPageRequest(WPARAM, LPARAM) {
    CalcErrorBox(u"遠隔測高測定");
    OnCancel();
    return 0;
}

void RemDialog::PaintContent(HDC dc) {
    const std::vector<RECT> rows = Rows(5);
    if (m_state == 0) {
        const FnPicture pictures[] = {FnPicture::HeightOnePoint, FnPicture::HeightTwoPoint};
        // Relies on the two method buttons having consecutive ids, in the order of the pictures.
        for (int i = 0; i < 2; ++i)
            DrawFnPicture(dc, pictures[i],
                          PictureOver(ControlRect(this, IDC_FN_METHOD1 + i), kPicture, kPicture));
        return;
    }
    if (m_state == 1)
        return;
    WhiteDisplay(dc);
    // States 0 and 1 have returned above, so this is 2 or 3 and only the second line of the prompt
    // differs.
    if (m_state < 4) {
        const char16_t* lines[] = {u"", m_state == 2 ? u"原点を視準後、" : u"＋Ｘ軸方向を視準後、",
                                   u"[測距]または[REC]キー", u"を押してください。"};
        for (int i = 0; i < 4; ++i)
            DrawLine(dc, lines[i], rows[i], DT_CENTER | DT_TOP, TitleFont());
        return;
    }
    // Without a result the lines stay empty rather than showing the no-result value.
    const bool shown = m_pz != kRemNoResult;
    const std::u16string texts[] = {
        u"", u"PZ:" + (shown ? FnDistText(m_pz, 9) : std::u16string(9, u' ')) + u"m",
        u"PX:" + (shown ? FnDistText(m_px, 9) : std::u16string(9, u' ')) + u"m", u""};
    for (int i = 0; i < 4; ++i)
        DrawLine(dc, texts[i], rows[i], DT_CENTER | DT_BOTTOM, ValueFont(26));
}

} // namespace olza::tstab
