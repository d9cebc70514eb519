/*
 * Runs the satellite information dialog and the satellite detail dialog. In the first, new records
 * go to the plot and then to the list, and the check boxes write the plot's options and their
 * saved copy. In the second, a table set from outside is searched by key, the entry found is
 * copied to the current one, and the controls are filled from that copy. Requests for the mask,
 * the detail dialog or a change of a satellite's use are passed on by notification and not carried
 * out here.
 */
#include "libs/gnsslink/face/sat_dialogs.h"

#include "libs/gnsslink/face/gdi_helpers.h"
#include "libs/gnsslink/face/gnss_resource.h"
#include "platform/core/constants.h"
#include "platform/device/play_sound.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/module.h"
#include "platform/user/beep.h"
#include "platform/user/bitmap_resource.h"
#include "platform/user/commctrl/imagelist.h"
#include "platform/user/commctrl/listview.h"
#include "platform/user/controls/button.h"
#include "platform/user/controls/edit.h"
#include "platform/user/rects.h"
#include "platform/user/resource.h"
#include "platform/user/user.h"

#include <algorithm>

namespace olza::gnss {

namespace {
void show(CWnd* dialog, int id, bool on) {
    ::ShowWindow(::GetDlgItem(dialog->GetSafeHwnd(), id), on ? SW_SHOW : SW_HIDE);
}
} // namespace

SatInfoDialog::SatInfoDialog() : ChildDialog(IDD_SAT_INFO) {}

SatInfoDialog::~SatInfoDialog() {
    if (m_states != nullptr)
        ImageList_Destroy(m_states);
}

BOOL SatInfoDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    m_list.SubclassDlgItem(IDC_SI_LIST, this);
    m_plot.SubclassDlgItem(IDC_SI_PLOT, this);
    m_plot.InitPlot(&m_list);
    RECT window;
    m_list.GetWindowRect(&window); // the window's width, border and scroll bar included
    // Six columns of 3 units and one of 4 make 22 units against 14 for the window, so the list is
    // wider than its window and scrolls sideways. At a width of 280 the unit is 20 and the columns
    // are 60, the last 80.
    const int unit = (window.right - window.left) / 14;
    const char16_t* heads[] = {u" SV", u"方位", u"仰角", u"L1", u"L2", u"L2C", u"L5/L1P"};
    for (int c = 0; c < 7; ++c)
        m_list.InsertColumn(c, heads[c], c == 0 ? LVCFMT_LEFT : LVCFMT_RIGHT, (c == 6 ? 4 : 3) * unit);
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    m_states = LoadStrip(IDB_SIGNAL_STATES, 10, RGB(255, 255, 255));
    m_list.SendMessage(LVM_SETIMAGELIST, LVSIL_STATE, reinterpret_cast<LPARAM>(m_states));
    apply_view();
    // The boxes are set from the plot's options, so what is ticked agrees with what is drawn. The
    // names box is the inverse of symbols.
    const PlotOptions& o = m_plot.options;
    CheckDlgButton(IDC_SI_NAMES, o.symbols ? BST_UNCHECKED : BST_CHECKED);
    CheckDlgButton(IDC_SI_GPS, (o.shown_systems & 1) ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_SI_GLONASS, (o.shown_systems & 2) ? BST_CHECKED : BST_UNCHECKED);
    return TRUE;
}

// Only one of plot and list is visible at a time. The view button carries the name of the other
// view, the one a click leads to; the detail button goes with the list and the check boxes with
// the plot.
void SatInfoDialog::apply_view() {
    show(this, IDC_SI_PLOT, m_view_plot);
    show(this, IDC_SI_LIST, !m_view_plot);
    SetDlgItemText(IDC_SI_VIEW, m_view_plot ? u"リスト" : u"プロット");
    show(this, IDC_SI_DETAIL, !m_view_plot);
    for (int id : {IDC_SI_NAMES, IDC_SI_GPS, IDC_SI_GLONASS})
        show(this, id, m_view_plot);
}

void SatInfoDialog::apply_checks() {
    PlotOptions& o = m_plot.options;
    o.symbols = IsDlgButtonChecked(IDC_SI_NAMES) != BST_CHECKED;
    // Bit 1 stands for GPS and bit 2 for GLONASS, so both boxes ticked give 3 and none gives 0.
    o.shown_systems = (IsDlgButtonChecked(IDC_SI_GPS) == BST_CHECKED ? 1 : 0) +
                      (IsDlgButtonChecked(IDC_SI_GLONASS) == BST_CHECKED ? 2 : 0);
    SavedPlotOptions() = o;
    m_plot.RepaintNow();
}

void SatInfoDialog::EnableDetail(bool enable) {
    ::EnableWindow(::GetDlgItem(GetSafeHwnd(), IDC_SI_DETAIL), enable);
}

void SatInfoDialog::EnableGlonass(bool enable) {
    HWND box = ::GetDlgItem(GetSafeHwnd(), IDC_SI_GLONASS);
    // CheckDlgButton sends no click notification, so the options must be applied by hand here;
    // otherwise the plot would keep showing GLONASS with its box cleared. Enabling the box again
    // does not restore the tick.
    if (!enable && IsDlgButtonChecked(IDC_SI_GLONASS) == BST_CHECKED) {
        CheckDlgButton(IDC_SI_GLONASS, BST_UNCHECKED);
        apply_checks();
    }
    ::EnableWindow(box, enable);
}

void SatInfoDialog::UpdateSatellites(const std::vector<SatelliteRecord>& satellites) {
    // The plot's entries are updated outside the visibility test, so a hidden dialog keeps up with
    // the receiver; only the sound depends on the dialog being visible.
    const bool changed = m_plot.UpdateEntries(satellites);
    if (IsWindowVisible() && changed)
        PlaySound(MAKEINTRESOURCE(IDW_SATELLITES_CHANGED), FaceModule(), SND_RESOURCE | SND_ASYNC);
    m_plot.RepaintNow();
    UpdateSatelliteList(m_list, satellites);
}

BOOL SatInfoDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam), code = HIWORD(wParam);
    if (code == BN_CLICKED) {
        switch (id) {
        case IDC_SI_VIEW:
            m_view_plot = !m_view_plot;
            apply_view();
            return TRUE;
        case IDC_SI_PLOT:
            // A click on the plot itself toggles its plain mode, and the choice is stored at once
            // like those of the check boxes.
            m_plot.options.plain = m_plot.options.plain != 0 ? 0 : 1;
            SavedPlotOptions().plain = m_plot.options.plain;
            m_plot.RepaintNow();
            return TRUE;
        case IDC_SI_NAMES:
        case IDC_SI_GPS:
        case IDC_SI_GLONASS:
            apply_checks();
            return TRUE;
        case IDC_SI_MASK:
            NotifyWindow(IDC_SI_MASK);
            return TRUE;
        case IDC_SI_DETAIL:
            if (::IsWindowEnabled(::GetDlgItem(GetSafeHwnd(), IDC_SI_DETAIL)))
                NotifyWindow(IDC_SI_DETAIL);
            return TRUE;
        default:
            break;
        }
    }
    return ChildDialog::OnCommand(wParam, lParam);
}

BOOL SatInfoDialog::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header->idFrom == IDC_SI_LIST && header->code == static_cast<UINT>(NM_DBLCLK)) {
        // A double click on a row stands in for the detail button, so it has to respect that
        // button's disabled state itself.
        if (::IsWindowEnabled(::GetDlgItem(GetSafeHwnd(), IDC_SI_DETAIL)))
            NotifyWindow(IDC_SI_DETAIL);
        return TRUE;
    }
    return ChildDialog::OnNotify(wParam, lParam, pResult);
}

// The key moves before it is tested, so the current satellite is tried last: a table holding only
// that one steps back onto it. With keys 3 and 70, going back from 3 passes 2 and 1, wraps to 75
// and stops at 70.
std::optional<int> StepKey(const std::vector<TrackedSatellite>& table, int current, int direction) {
    int key = current;
    // One full turn is enough: a table without a satellite keyed 1..75 never yields one.
    for (int turn = 0; turn < kLastDetailKey; ++turn) {
        key += direction;
        if (key < 1)
            key = kLastDetailKey;
        else if (key > kLastDetailKey)
            key = 1;
        if (std::any_of(table.begin(), table.end(), [key](const TrackedSatellite& s) { return s.id == key; }))
            return key;
    }
    return std::nullopt;
}

SatDetailDialog::SatDetailDialog() : ChildDialog(IDD_SAT_DETAIL) {}

// Controls do not take ownership of a font given by WM_SETFONT, so the dialog deletes it.
SatDetailDialog::~SatDetailDialog() {
    if (m_bold != nullptr)
        DeleteObject(m_bold);
}

BOOL SatDetailDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    m_name.SubclassDlgItem(IDC_SD_NAME, this);
    m_name.LimitText(10);
    m_bold = DialogFont(GetSafeHwnd(), 700);
    for (int id : {IDC_SD_NAME, IDC_SD_HEALTH, IDC_SD_L1, IDC_SD_L2, IDC_SD_L2C, IDC_SD_L5, IDC_SD_USED,
                   IDC_SD_STATE, IDC_SD_CHANNEL})
        ::SendMessage(::GetDlgItem(GetSafeHwnd(), id), WM_SETFONT, reinterpret_cast<WPARAM>(m_bold), TRUE);
    return TRUE;
}

// Both -1 and the 0 of an empty table leave the current entry as it was. As 0 is also the index of
// the first row, a caller must check for an empty table separately.
int SatDetailDialog::FindSatellite(int key) {
    if (m_table.empty())
        return 0;
    for (size_t i = 0; i < m_table.size(); ++i)
        if (m_table[i].id == key) {
            m_current = m_table[i];
            return static_cast<int>(i);
        }
    return -1;
}

void SatDetailDialog::ShowSatellite(int key) {
    // Clearing the entry first keeps the previous satellite from staying on show when the search
    // finds nothing. The search does not wrap: with keys 3 and 9, a start at 5 shows 9, but a
    // start at 10 finds none.
    m_current = TrackedSatellite{};
    if (!m_table.empty())
        for (int k = std::max(key, 0); k <= kLastDetailKey; ++k)
            if (FindSatellite(k) >= 0 && m_current.id == k)
                break;
    Refresh(true);
}

void SatDetailDialog::Refresh(bool with_edit) {
    // Without with_edit the name field keeps its text, selection and focus, so a name being typed
    // is not overwritten.
    if (with_edit) {
        SetControlText(this, IDC_SD_NAME, DetailText(m_current, 0), false);
        HWND edit = ::GetDlgItem(GetSafeHwnd(), IDC_SD_NAME);
        ::SetFocus(edit);
        ::SendMessage(edit, EM_SETSEL, 0, -1);
    }
    // The order must match fields 1 to 9 of DetailText, because the loop pairs them by position.
    // Field 10 is the label of the enable button.
    constexpr int kFields[] = {IDC_SD_HEALTH, IDC_SD_L1,    IDC_SD_L2,   IDC_SD_L2C,    IDC_SD_L5,
                               IDC_SD_USED,   IDC_SD_STATE, IDC_SD_FDMA, IDC_SD_CHANNEL};
    for (int f = 1; f <= 9; ++f)
        SetControlText(this, kFields[f - 1], DetailText(m_current, f), false);
    SetControlText(this, IDC_SD_ENABLE, DetailText(m_current, 10), false);
}

void SatDetailDialog::step(int direction) {
    const std::optional<int> key = StepKey(m_table, m_current.id, direction);
    // When no key is found the current entry and the controls stay untouched.
    if (!key) {
        MessageBeep(0);
        return;
    }
    FindSatellite(*key);
    Refresh(true);
}

void SatDetailDialog::name_left() {
    // Only leaving by Enter accepts the typed name. Any other loss of focus discards it and puts
    // back the name of the current satellite.
    if (!m_name.EnterFlag()) {
        SetControlText(this, IDC_SD_NAME, DetailText(m_current, 0), false);
        return;
    }
    const int key = KeyFromSatelliteName(ControlText(this, IDC_SD_NAME));
    // FindSatellite returns 0 for an empty table, which would pass as found, hence the last test.
    // After a failed search the refresh restores the current satellite's name over the typed text.
    if (key == 0 || FindSatellite(key) < 0 || m_table.empty())
        MessageBeep(0);
    Refresh(true);
}

BOOL SatDetailDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam), code = HIWORD(wParam);
    if (code == BN_CLICKED) {
        switch (id) {
        case IDC_SD_PREV:
            step(-1);
            return TRUE;
        case IDC_SD_NEXT:
            step(1);
            return TRUE;
        case IDC_SD_ENABLE:
            NotifyWindow(0);
            return TRUE;
        default:
            break;
        }
    }
    if (id == IDC_SD_NAME && code == EN_KILLFOCUS)
        name_left();
    return ChildDialog::OnCommand(wParam, lParam);
}

} // namespace olza::gnss
