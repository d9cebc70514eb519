/*
 * Shows live angles and distances in one of three modes and starts averaged measurements from the
 * instrument's keys. OnInstEvent is the source of change: a reading triggers Repaint, which draws
 * through the same buffered Paint as OnPaint, and a distance event also stores the horizontal
 * angle it was taken at. Paint compares that angle with the present one, through DistanceStale, to
 * mark the distance line. The mode is written to the settings on each selection, so the next
 * opening starts from it.
 */
#include "shell/tstab/inst_fnc_dialog.h"

#include "shell/tstab/ts_display.h"
#include "shell/tstab/ts_mode_dialog.h"
#include "shell/tstab/ts_paint.h"
#include "shell/tstab/ts_settings.h"
#include "shell/tstab/ts_shared.h"
#include "shell/tstab/tstab_resource.h"

#include "common/shell_messages.h"
#include "libs/tslink/tslink.h"

#include "platform/core/constants.h"
#include "platform/gdi/gdi.h"
#include "platform/mfc/dc.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/mfc/window_dc.h"

#include <algorithm>

using namespace olza::tstab;

namespace {

constexpr int kFirstMode = IDC_TS_INST_AVD;
constexpr int kLastMode = IDC_TS_INST_LE;

} // namespace

BEGIN_MESSAGE_MAP(InstFncDialog, TDialog)
ON_WM_PAINT()
ON_WM_CTLCOLOR()
ON_COMMAND_RANGE(IDC_TS_INST_AVD, IDC_TS_INST_LE, OnModeButton)
ON_COMMAND_RANGE(IDC_TS_FUNC1, IDC_TS_FUNC4, OnFunction)
ON_MESSAGE(WM_INSTEVENT, OnInstEvent)
END_MESSAGE_MAP()

InstFncDialog::InstFncDialog(CWnd* owner) : TDialog(IDD_INST_FNC), m_owner(owner) {}

BOOL InstFncDialog::CreatePage() {
    return Create(IDD_INST_FNC, nullptr);
}

BOOL InstFncDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    m_count = GetFncAveCount();
    m_brushSelected.CreateSolidBrush(kTsModeSelected);
    m_brushMode.CreateSolidBrush(kTsModeNormal);
    m_brushFunction.CreateSolidBrush(kTsTitleAmber);
    // The stored mode is forced into the range of the three buttons, so a value left unset or out
    // of range still selects a valid one.
    const int mode = std::clamp(GetTsDispMode(), kFirstMode, kLastMode);
    m_display = ControlRect(this, kDisplayAreaId);
    m_lines = AngleLineRects(m_display);
    LOGFONT lf{};
    if (CFont* font = GetFont())
        font->GetLogFont(&lf);
    m_fontLarge.CreateFont(32, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, u"ＭＳ ゴシック");
    // One LOGFONT serves both fonts: the button font changes only the height to 14 and keeps the
    // weight of 800 set for the title.
    lf.lfHeight = 16;
    lf.lfWeight = 800;
    m_fontTitle.CreateFontIndirect(&lf);
    lf.lfHeight = 14;
    m_fontButton.CreateFontIndirect(&lf);
    for (int id : {IDC_TS_INST_AVD, IDC_TS_INST_AEH, IDC_TS_INST_LE, IDC_TS_FUNC1, IDC_TS_FUNC2, IDC_TS_FUNC3,
                   IDC_TS_FUNC4})
        if (CWnd* button = GetDlgItem(id))
            button->SetFont(&m_fontButton);
    m_mode = 0;
    // Comes after the fonts, brushes and line rectangles because selecting a mode paints at once.
    SelectMode(mode);
    m_haLastDistance = -1;
    ShowWindow(SW_SHOWNORMAL);
    return TRUE;
}

// Ids outside the three mode buttons are ignored and leave the current mode alone. The mode is
// stored before the buttons are invalidated, since OnCtlColor picks the highlighted one by
// comparing ids with m_mode.
void InstFncDialog::SelectMode(int id) {
    if (id < kFirstMode || id > kLastMode)
        return;
    m_mode = id;
    CheckRadioButton(kFirstMode, kLastMode, id);
    SetTsDispMode(id);
    for (int b = kFirstMode; b <= kLastMode; ++b)
        if (CWnd* button = GetDlgItem(b))
            button->Invalidate();
    Repaint();
}

void InstFncDialog::OnModeButton(UINT nID) {
    SelectMode(static_cast<int>(nID));
}

void InstFncDialog::OnFunction(UINT nID) {
    // Any function button stops a running measurement first, whatever it then does.
    TSLINKStopDist();
    if (nID == IDC_TS_FUNC1) {
        OnCancel();
    } else if (nID == IDC_TS_FUNC4) {
        AveCountDialog dialog(this);
        // The instrument keyboard is off only while the modal dialog runs; the count is read again
        // only after OK.
        TSLINKKeybdEnable(0);
        const int result = dialog.DoModal();
        TSLINKKeybdEnable(1);
        if (result == IDOK)
            m_count = GetFncAveCount();
    }
}

// Does not call the base class, so the window is not destroyed here: the owner is told with a sent
// message, and this call waits until the owner has handled it.
void InstFncDialog::OnCancel() {
    TSLINKStopDist();
    if (m_owner != nullptr && m_owner->m_hWnd != nullptr)
        m_owner->SendMessage(WM_TSPAGE, 0, 0);
}

bool InstFncDialog::IsDistanceStale() const {
    return DistanceStale(m_haLastDistance);
}

LRESULT InstFncDialog::OnInstEvent(WPARAM wParam, LPARAM) {
    const int code = static_cast<int>(wParam);
    // The angle is taken only on distance events. Turning the instrument afterwards changes the
    // present angle but not this one, which is how the distance becomes stale.
    if (code == 20 || code == 21 || code == 22)
        m_haLastDistance = TSLINKGetAngleData(1);
    if (code == 0 || code == 10 || code == 20 || code == 21 || code == 22)
        Repaint();
    if (code == 40 || code == 41)
        TSLINKStartDistWithAve(m_count);
    return 0;
}

HBRUSH InstFncDialog::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    // A missing or windowless control gives id 0, which matches no button range and falls through
    // to the base class.
    const int id = pWnd != nullptr && pWnd->m_hWnd != nullptr ? pWnd->GetDlgCtrlID() : 0;
    if (id >= kFirstMode && id <= kLastMode) {
        pDC->SetBkMode(TRANSPARENT);
        pDC->SetTextColor(id == m_mode ? kTsSelectedText : RGB(0, 0, 0));
        return static_cast<HBRUSH>((id == m_mode ? m_brushSelected : m_brushMode).GetSafeHandle());
    }
    if (id >= IDC_TS_FUNC1 && id <= IDC_TS_FUNC4) {
        pDC->SetBkMode(TRANSPARENT);
        pDC->SetTextColor(RGB(0, 0, 0));
        return static_cast<HBRUSH>(m_brushFunction.GetSafeHandle());
    }
    return TDialog::OnCtlColor(pDC, pWnd, nCtlColor);
}

void InstFncDialog::Paint(HDC dc) {
    DrawTitleArea(this, dc, kTsTitleCyan, u"測機機能", static_cast<HFONT>(m_fontTitle.GetSafeHandle()));
    const int old_mode = SetBkMode(dc, TRANSPARENT);
    const bool stale = IsDistanceStale();
    // The mode id becomes an index from 0 for the line table. Only the third line can be flagged
    // stale.
    PaintLines(dc, m_display, m_lines, AngleModeLines(m_mode - kFirstMode), {false, false, stale},
               static_cast<HFONT>(m_fontLarge.GetSafeHandle()));
    SetBkMode(dc, old_mode);
}

void InstFncDialog::OnPaint() {
    CPaintDC dc(this);
    PaintPage(this, m_pageBuffer, dc.GetSafeHdc(), [this](HDC memory) { Paint(memory); });
}

// Draws straight to the client area without waiting for WM_PAINT, so a reading shows at once.
// Without a window there is nothing to draw on and the call does nothing.
void InstFncDialog::Repaint() {
    if (m_hWnd == nullptr)
        return;
    CClientDC dc(this);
    PaintPage(this, m_pageBuffer, dc.GetSafeHdc(), [this](HDC memory) { Paint(memory); });
}
