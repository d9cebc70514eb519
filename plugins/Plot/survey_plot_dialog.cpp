/*
 * Lets the user copy coordinate list points onto the map, all at once or by number range, and
 * remembers the choices between uses. OnInitDialog restores mode and overwrite from the settings,
 * and OnDestroy saves them. Plot reads the controls, runs the matching copy function and reports
 * refused writes. A run over all points then asks the host to close the plug-in, while a range run
 * empties the fields for the next one.
 */
#include "plugins/Plot/survey_plot_dialog.h"

#include "plugins/Plot/plot_resource.h"
#include "plugins/Plot/plugin_state.h"
#include "plugins/Plot/survey_plot.h"

#include "libs/formkit/message_box.h"
#include "libs/formkit/write_error_box.h"
#include "libs/geopane/geopane_window.h"
#include "libs/tableprefs/tableprefs.h"
#include "platform/core/constants.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/controls/button.h"
#include "plugins/Plot/plot_constants.h"

#include <cstdlib>
#include <string>

namespace olza::plot {
namespace {

// An absent or empty setting yields the given default, whereas text that does not start with a
// number yields 0 through atoi.
int setting(const char16_t* key, int missing) {
    WCHAR text[260]{};
    if (GetCmdJkn(key, text) != 0 || text[0] == u'\0')
        return missing;
    // Narrowing character by character is enough for the plain digits that save writes.
    const std::string digits(text, text + std::char_traits<char16_t>::length(text));
    return std::atoi(digits.c_str());
}

void save(const char16_t* key, int value) {
    const std::string digits = std::to_string(value);
    const std::u16string text(digits.begin(), digits.end());
    SetCmdJkn(key, text.c_str());
}

} // namespace

BEGIN_MESSAGE_MAP(SurveyPlotDialog, TDialog)
ON_WM_ACTIVATE()
ON_WM_DESTROY()
END_MESSAGE_MAP()

SurveyPlotDialog::SurveyPlotDialog(CWnd* owner) : TDialog(IDD_PLOT_SURVEY, owner) {}

BOOL SurveyPlotDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    LinkEdit(m_start, IDC_PLOT_START, kNoInt, 1, 99999, 5);
    LinkEdit(m_end, IDC_PLOT_END, kNoInt, 1, 99999, 5);
    // Only the point list: no coordinate input on a number of the range.
    m_start.ModifyPopupStyle(2, 0);
    m_end.ModifyPopupStyle(2, 0);
    // Any stored value other than 1 selects all points.
    const bool range = setting(u"PlotMode", 0) == 1;
    CheckRadioButton(IDC_PLOT_ALL, IDC_PLOT_RANGE, range ? IDC_PLOT_RANGE : IDC_PLOT_ALL);
    CheckDlgButton(IDC_PLOT_OVERWRITE, setting(u"OverWrite", 1) != 0 ? BST_CHECKED : BST_UNCHECKED);
    // Checking a radio button from code sends no BN_CLICKED, so the fields have to be switched
    // here.
    ShowRange(range);
    return TRUE;
}

void SurveyPlotDialog::Open() {
    ShowWindow(SW_SHOW);
    // This dialog takes no picks from the map, so it leaves no window registered for them.
    MapWin_EvtWnd(nullptr);
    if (RangeMode())
        m_start.SetFocus();
    else
        SetFocus();
}

bool SurveyPlotDialog::RangeMode() const {
    return IsDlgButtonChecked(IDC_PLOT_RANGE) == BST_CHECKED;
}

void SurveyPlotDialog::ShowRange(bool on) {
    // The number fields and their dashes replace each other: one pair is visible while the other
    // is hidden.
    for (int id : {IDC_PLOT_START, IDC_PLOT_END})
        if (CWnd* w = GetDlgItem(id))
            w->ShowWindow(on ? SW_SHOW : SW_HIDE);
    for (int id : {IDC_PLOT_START_DASH, IDC_PLOT_END_DASH})
        if (CWnd* w = GetDlgItem(id))
            w->ShowWindow(on ? SW_HIDE : SW_SHOW);
    if (on)
        m_start.SetFocus();
}

void SurveyPlotDialog::OnActivate(UINT state, CWnd*, BOOL) {
    if (state != WA_INACTIVE)
        MapWin_EvtWnd(nullptr);
}

BOOL SurveyPlotDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
    case IDC_PLOT_ALL:
    case IDC_PLOT_RANGE:
        if (HIWORD(wParam) == BN_CLICKED)
            ShowRange(LOWORD(wParam) == IDC_PLOT_RANGE);
        return TRUE;
    case IDC_PLOT_STORE:
        Plot();
        return TRUE;
    default:
        return TDialog::OnCommand(wParam, lParam);
    }
}

void SurveyPlotDialog::Plot() {
    const bool overwrite = IsDlgButtonChecked(IDC_PLOT_OVERWRITE) == BST_CHECKED;
    if (!RangeMode()) {
        // The error box comes before the close request, while the dialog is still there to own it.
        TellRefused(plot_all_survey_points(overwrite));
        post_close();
        return;
    }
    if (m_start.IsNull()) {
        TMessageBox(u"開始Noを指示してください。", u"入力エラー", MB_ICONHAND);
        return;
    }
    const int first = m_start.GetVal();
    // An empty end means a single point: start 12 alone plots 12 to 12. The ends may come in
    // either order, since plot_survey_range swaps 20 and 5 to 5 and 20.
    TellRefused(plot_survey_range(first, m_end.IsNull() ? first : m_end.GetVal(), overwrite));
    m_start.SetVal(kNoInt);
    m_end.SetVal(kNoInt);
    m_start.SetFocus();
}

// Points the map store would not take are missing from the map: the surveyor is told once a run.
void SurveyPlotDialog::TellRefused(const PlotResult& result) {
    if (result.refused > 0)
        formkit::WriteErrorBox(m_hWnd);
}

void SurveyPlotDialog::OnCancel() {
    post_close();
}

void SurveyPlotDialog::OnDestroy() {
    // Saved before the base class runs, while the buttons can still be read. Cancelling passes
    // through here too, so it keeps the choices as well.
    save(u"PlotMode", RangeMode() ? 1 : 0);
    save(u"OverWrite", IsDlgButtonChecked(IDC_PLOT_OVERWRITE) == BST_CHECKED ? 1 : 0);
    MapWin_EvtWnd(nullptr);
    TDialog::OnDestroy();
}

} // namespace olza::plot
