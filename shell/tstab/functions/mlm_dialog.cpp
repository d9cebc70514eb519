/*
 * Runs the missing-line page as a small state machine driven by buttons and instrument events.
 * State 0 offers the two methods, 1 and 2 wait for the first and second point, and 3 shows the
 * latest line. Instrument events 40 and 41 start a distance measurement, and 20 and 22 deliver
 * one, whose point goes through MlmChain into m_line. Each step then refreshes the buttons and
 * repaints, and PaintContent draws purely from the state.
 */
#include "shell/tstab/functions/mlm_dialog.h"

#include "shell/tstab/functions/fn_pictures.h"
#include "shell/tstab/functions/functions_resource.h"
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

} // namespace

BEGIN_MESSAGE_MAP(MlmDialog, FnPage)
ON_COMMAND_RANGE(IDC_TS_FUNC1, IDC_TS_FUNC4, OnFunction)
ON_COMMAND_RANGE(IDC_FN_METHOD1, IDC_FN_METHOD2, OnMethod)
ON_MESSAGE(WM_INSTEVENT, OnInstEvent)
END_MESSAGE_MAP()

MlmDialog::MlmDialog() : FnPage(IDD_MLM) {}

BOOL MlmDialog::CreatePage(CWnd* owner, int type) {
    // Type -1 gives mode 0 (tab), 0 gives mode 1 (menu, method to choose), and 1 or 2 give mode 2,
    // which starts at state 1 with the method already fixed. Type 2 thus ends as mode 2, state 1,
    // method 1. The fields are set before the window is made because OnInitDialog reads them.
    m_mode = type < 0 ? 0 : type == 0 ? 1 : 2;
    m_state = m_mode == 2 ? 1 : 0;
    m_method = type == 2 ? 1 : 0;
    return FnPage::CreatePage(owner, m_mode != 0);
}

BOOL MlmDialog::OnInitDialog() {
    FnPage::OnInitDialog();
    // Menu pages and the tab keep separate averaging counts.
    m_count = m_mode != 0 ? GetFncAveCount() : GetAveCount();
    m_chain = MlmChain(m_method == 1);
    UpdateButtons();
    ShowWindow(SW_SHOWNORMAL);
    return TRUE;
}

const char16_t* MlmDialog::Title() const {
    if (m_mode == 2)
        return m_method == 1 ? u"対辺測定（放射）" : u"対辺測定（連続）";
    return u"対辺測定";
}

void MlmDialog::UpdateButtons() {
    for (int id : {IDC_FN_METHOD1, IDC_FN_METHOD2})
        if (CWnd* button = GetDlgItem(id))
            button->ShowWindow(m_state == 0 ? SW_SHOW : SW_HIDE);
    // The averaging label shows only while the first point is awaited on a menu page; OnFunction
    // tests the same condition, as a blank button can still send its command.
    SetButtons(u"終了", u"", u"", m_state == 1 && m_mode != 0 ? u"平均" : u"");
    if (m_state == 3)
        ShowWindow(SW_SHOW);
}

void MlmDialog::OnMethod(UINT nID) {
    if (m_state != 0)
        return;
    m_method = nID == IDC_FN_METHOD1 ? 0 : 1;
    m_chain = MlmChain(m_method == 1);
    m_state = 1;
    UpdateButtons();
    Repaint();
}

void MlmDialog::OnFunction(UINT nID) {
    if (nID == IDC_TS_FUNC1) {
        OnCancel();
    } else if (nID == IDC_TS_FUNC4 && m_state == 1 && m_mode != 0) {
        AskAveCount(&m_count);
    }
}

LRESULT MlmDialog::OnInstEvent(WPARAM wParam, LPARAM) {
    const int code = static_cast<int>(wParam);
    if (code == 20 || code == 22) {
        // The measurement is stopped even in state 0, where its point is then dropped because no
        // method has been chosen.
        TSLINKStopDist();
        if (m_state < 1)
            return 0;
        const NCogoPoint p{TSLINKGetDistData(8), TSLINKGetDistData(9), TSLINKGetDistData(10), NCOGO_XYZ};
        if (m_mode == 0)
            TSLINKSetFrontPointAngle(TSLINKGetAngleData(1), TSLINKGetAngleData(3));
        // The point about to be taken is the first, so the chain starts empty with the chosen
        // method.
        if (m_state == 1)
            m_chain = MlmChain(m_method == 1);
        // The return value is not needed: the first point only moves the state to 2, and m_line is
        // shown from state 3, after the second.
        m_chain.Take(p, InstrumentReductions(), &m_line);
        ++m_taken;
        // Stops at 3, so every further point simply replaces the line on show.
        if (m_state < 3)
            ++m_state;
        UpdateButtons();
        Repaint();
    } else if ((code == 40 || code == 41) && m_state >= 1) {
        TSLINKStartDistWithAve(m_count);
    }
    return 0;
}

void MlmDialog::PaintContent(HDC dc) {
    const std::vector<RECT> rows = Rows(5);
    if (m_state == 0) {
        const FnPicture pictures[] = {FnPicture::LineChain, FnPicture::LineRadial};
        // Relies on the two method buttons having consecutive ids, in the same order as the
        // pictures.
        for (int i = 0; i < 2; ++i)
            DrawFnPicture(dc, pictures[i],
                          PictureOver(ControlRect(this, IDC_FN_METHOD1 + i), kPicture, kPicture));
        return;
    }
    WhiteDisplay(dc);
    if (m_state < 3) {
        const char16_t* lines[] = {u"", m_state == 1 ? u"１点目を視準後、" : u"２点目を視準後、",
                                   u"[測距]または[REC]キー", u"を押してください。"};
        for (int i = 0; i < 4; ++i)
            DrawLine(dc, lines[i], rows[i], DT_CENTER | DT_TOP, TitleFont());
        return;
    }
    const std::u16string texts[] = {
        u"rSD:" + FnDistText(m_line.sd, 8) + u"m", u"rHD:" + FnDistText(m_line.hd, 8) + u"m",
        u"rVD:" + FnDistText(m_line.vd, 8) + u"m", u"rV%:" + FnPercentText(m_line.grade, 7) + u" %"};
    for (int i = 0; i < 4; ++i)
        DrawLine(dc, texts[i], rows[i], DT_CENTER | DT_BOTTOM, ValueFont(26));
    DrawLine(dc, u"次点→[測距]または[REC]", rows[4], DT_CENTER | DT_VCENTER, TitleFont());
}

} // namespace olza::tstab
