/*
 * Shows stored connection points as list rows and as a drawn figure, tied together by point
 * number. OnInitDialog prepares the list and opens the figure, fills one row per point in stored
 * order, then draws the same vector. A pick in the figure comes back through OnCommand as a number
 * counted from 1, so rows must stay in the stored order. OnDestroy removes the figure.
 */
#include "programs/xsecobs/connect_list_screen.h"

#include "programs/xsecobs/xsecobs_resource.h"

#include "libs/formkit/list_handlers.h"
#include "libs/prefstore/prefstore.h"
#include "libs/tslink/tslink.h"
#include "outside/beeper/beeper.h"
#include "outside/mathkit/mathkit.h"
#include "outside/resultwin/resultwin.h"
#include "platform/core/format.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/commctrl/listview.h"
#include "platform/user/cursor.h"

#include <algorithm>
#include <string>

namespace olza::xsecobs {

namespace {

// Calc_fmpr writes into the local buffer, and the return copies the text into a string before the
// buffer goes.
std::u16string Formatted(double v, int digits, int method) {
    WCHAR out[128] = {};
    Calc_fmpr(v, 0, digits, method, out);
    return out;
}

} // namespace

BEGIN_MESSAGE_MAP(ConnectListScreen, TDialog)
ON_WM_DESTROY()
END_MESSAGE_MAP()

ConnectListScreen::ConnectListScreen(std::vector<records::XsecConnPoint> stored, CWnd* parent)
    : TDialog(IDD_XSEC_CONNECT_LIST, parent), m_stored(std::move(stored)) {}

BOOL ConnectListScreen::OnInitDialog() {
    TDialog::OnInitDialog();
    ShowWindow(SW_SHOWNORMAL);
    HCURSOR previous = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    // Processing is held off while the list and figure are built; the matching call with 1 follows
    // the drawing, so a return added in between must restore it and the cursor.
    TSLINKProcessEnable(0);
    m_list.SubclassDlgItem(IDC_XSEC_CONNECT_LIST, this);
    struct Column {
        const char16_t* title;
        const char16_t* sample;
        int format;
    };
    static constexpr Column kColumns[7] = {
        {u"Seq", u"999999", LVCFMT_LEFT},          {u"点名", u"999999", LVCFMT_LEFT},
        {u"距離", u"999999999999", LVCFMT_RIGHT},  {u"地盤高", u"999999999999", LVCFMT_RIGHT},
        {u"杭標高", u"999999999999", LVCFMT_RIGHT}, {u"線種", u"999999999", LVCFMT_LEFT},
        {u"区分", u"99999999999", LVCFMT_LEFT}};
    // Column widths come from measuring a sample text in the list, so they follow its font.
    for (int i = 0; i < 7; ++i)
        m_list.InsertColumn(i, kColumns[i].title, kColumns[i].format, m_list.GetStringWidth(kColumns[i].sample));
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    // The figure must be open before DrawStoredSection below draws into it.
    OpenSectionFigure(GetSafeHwnd(), IDC_XSEC_FIG_AREA, IDC_XSEC_FIG_PICK);

    const int higKeta = GetIntJkn(u"HigKeta"), higHoho = GetIntJkn(u"HigHoho");
    const int disKeta = GetIntJkn(u"DisKeta"), disHoho = GetIntJkn(u"DisHoho");
    static const char16_t* const kClasses[] = {u"既知点", u"観測点", u"計算点", u"メモ展開点"};
    m_list.SetRedraw(FALSE);
    for (int i = 0; i < static_cast<int>(m_stored.size()); ++i) {
        const records::XsecConnPoint& p = m_stored[static_cast<size_t>(i)];
        m_list.InsertItem(i, format(u"%3d", i + 1).c_str());
        // The search stops after seven characters, so a name that fills the array without a
        // terminator is still read within bounds.
        m_list.SetItemText(i, 1, std::u16string(p.name, std::find(p.name, p.name + 7, u'\0')).c_str());
        m_list.SetItemText(i, 2, Formatted(p.crossDistance, disKeta, disHoho).c_str());
        m_list.SetItemText(i, 3, Formatted(p.groundHeight, higKeta, higHoho).c_str());
        m_list.SetItemText(i, 4, Formatted(p.pileElevation, higKeta, higHoho).c_str());
        m_list.SetItemText(i, 5, p.section == 0 ? u"主断面" : p.section == 1 ? u"補助" : u"");
        // Classes of 4 and above have no caption; the test keeps the index inside kClasses and
        // leaves the cell blank.
        m_list.SetItemText(i, 6, p.pointClass < 4 ? kClasses[p.pointClass] : u"");
    }
    m_list.SetRedraw(TRUE);
    DrawStoredSection(m_stored, &m_picks);
    TSLINKProcessEnable(1);
    SetCursor(previous);
    return TRUE;
}

BOOL ConnectListScreen::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) != IDC_XSEC_FIG_PICK)
        return TDialog::OnCommand(wParam, lParam);
    SoundBeep(1, 0);
    // Picks count from 1 like the Seq column, rows from 0: pick 3 shows row 2.
    formkit::ListShowRow(m_list.GetSafeHwnd(), static_cast<int>(lParam) - 1);
    return TRUE;
}

void ConnectListScreen::OnDestroy() {
    // The figure is taken down while the dialog's window still exists, before the base class
    // handles the destruction.
    KakWin_Del();
    TDialog::OnDestroy();
}

} // namespace olza::xsecobs
