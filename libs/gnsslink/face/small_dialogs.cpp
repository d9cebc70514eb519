/*
 * Fills the receiver information, edits the four reception masks and shows a job's progress.
 * OnInitDialog binds the list, edits, spins and bar to their windows, so the setters need an
 * initialised dialog. A mask typed by the user is read from its edit, held to range by LimitMask
 * and written back through set_position, which moves the spin and shows its position. The mask
 * dialog's OK and the progress dialog's Cancel both report through NotifyWindow.
 */
#include "libs/gnsslink/face/small_dialogs.h"

#include "libs/gnsslink/face/dialog_rules.h"
#include "libs/gnsslink/face/gnss_resource.h"
#include "libs/gnsslink/face/recv_texts.h"
#include "platform/core/constants.h"
#include "platform/core/format.h"
#include "platform/user/commctrl/listview.h"
#include "platform/user/commctrl/updown.h"
#include "platform/user/metrics.h"
#include "platform/user/rects.h"
#include "platform/user/resource.h"
#include "platform/user/user.h"

#include <algorithm>

namespace olza::gnss {

namespace {
// Parallel tables: one index picks the edit, its spin, and the range in MaskRangeOf and LimitMask.
// The order is elevation, PDOP, satellites, age, and SetMasks relies on it.
constexpr int kMaskEdits[4] = {IDC_MK_ELEVATION, IDC_MK_PDOP, IDC_MK_SATS, IDC_MK_AGE};
constexpr int kMaskSpins[4] = {IDC_MK_ELEVATION_SPIN, IDC_MK_PDOP_SPIN, IDC_MK_SATS_SPIN, IDC_MK_AGE_SPIN};
} // namespace

RecvInfoDialog::RecvInfoDialog() : ChildDialog(IDD_RECV_INFO) {}

BOOL RecvInfoDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    m_options.SubclassDlgItem(IDC_RI_OPTIONS, this);
    RECT client;
    m_options.GetClientRect(&client);
    // Leaves room for a vertical scroll bar, so that its appearance does not force sideways
    // scrolling. A client width of 220 and a bar of 20 give columns of 80 and 120.
    const int width = client.right - client.left - GetSystemMetrics(SM_CXVSCROLL);
    m_options.InsertColumn(0, u"項目", LVCFMT_LEFT, width * 4 / 10);
    m_options.InsertColumn(1, u"搭載オプション", LVCFMT_LEFT, width * 6 / 10);
    return TRUE;
}

void RecvInfoDialog::SetReceiverTexts(const std::u16string& type, const std::u16string& serial,
                                      const std::u16string& version) {
    SetControlText(this, IDC_RI_TYPE, type, false);
    SetControlText(this, IDC_RI_SERIAL, serial, false);
    SetControlText(this, IDC_RI_VERSION, VersionText(version), false);
}

void RecvInfoDialog::SetPower(const std::u16string& battery) {
    SetControlText(this, IDC_RI_POWER, PowerText(battery), false);
}

void RecvInfoDialog::SetMemory(int32_t total_kb, int32_t percent_used) {
    SetControlText(this, IDC_RI_MEMORY, MemoryText(total_kb, percent_used), false);
}

// Old rows are cleared before the null check, so a receiver without a report does not keep the
// previous one's options.
void RecvInfoDialog::FillOptions(const std::span<const uint8_t>* options, std::span<const uint8_t> extended) {
    m_options.DeleteAllItems();
    if (options == nullptr)
        return;
    int row = 0;
    for (const auto& [item, value] : OptionRows(*options, extended)) {
        m_options.InsertItem(row, item.c_str());
        m_options.SetItemText(row, 1, value.c_str());
        ++row;
    }
    FitOptionColumns();
}

// The shares of the list's width, unless a text ("RTCM入力Version", "GLONASS受信機能") needs more
// at the screen's font: the items are shown whole, the options take the rest of the width, or
// their own width where an option is longer (the list then scrolls sideways).
void RecvInfoDialog::FitOptionColumns() {
    // On a later fill this is the width left by the earlier one, so the column may grow but does
    // not shrink back.
    const int share = m_options.GetColumnWidth(0);
    m_options.SetColumnWidth(0, LVSCW_AUTOSIZE_USEHEADER);
    // With a share of 80, texts needing 110 widen the column to 110, while texts needing 60 leave
    // it at 80.
    m_options.SetColumnWidth(0, std::max(share, m_options.GetColumnWidth(0)));
    m_options.SetColumnWidth(1, LVSCW_AUTOSIZE_USEHEADER);
}

MaskDialog::MaskDialog() : ChildDialog(IDD_MASK) {}

BOOL MaskDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    for (int i = 0; i < 4; ++i) {
        m_edits[i].SubclassDlgItem(kMaskEdits[i], this);
        // Limits typing, not text set by the program, so range checks are still needed.
        m_edits[i].LimitText(2);
        m_spins[i].SubclassDlgItem(kMaskSpins[i], this);
        m_spins[i].SetBase(10);
        const MaskRange r = MaskRangeOf(i);
        m_spins[i].SetRange(static_cast<short>(r.low), static_cast<short>(r.high));
        m_spins[i].SetBuddy(GetDlgItem(kMaskEdits[i]));
    }
    return TRUE;
}

void MaskDialog::set_position(int which, int value) {
    m_spins[which].SetPos(value);
    // Shows what the spin reports back, not the value passed in, so both controls agree when the
    // spin limits it.
    SetControlText(this, kMaskEdits[which], olza::format(u"%d", m_spins[which].GetPos()), false);
}

void MaskDialog::SetMasks(int elevation, int dop, int satellites, uint32_t age) {
    set_position(0, elevation);
    set_position(1, dop);
    set_position(2, satellites);
    // Keeps the low 16 bits: 0x10005 becomes 5 before the spin applies its range.
    set_position(3, static_cast<int>(age & 0xFFFF));
    HWND edit = ::GetDlgItem(GetSafeHwnd(), IDC_MK_ELEVATION);
    ::SetFocus(edit);
    ::SendMessage(edit, EM_SETSEL, 0, -1);
}

// Satellites and age stay editable in both cases. The focus moves to the first usable edit, so it
// does not remain on a disabled control.
void MaskDialog::EnableMasks(bool enable) {
    for (int id : {IDC_MK_ELEVATION, IDC_MK_ELEVATION_SPIN, IDC_MK_PDOP, IDC_MK_PDOP_SPIN})
        ::EnableWindow(::GetDlgItem(GetSafeHwnd(), id), enable);
    HWND edit = ::GetDlgItem(GetSafeHwnd(), enable ? IDC_MK_ELEVATION : IDC_MK_SATS);
    ::SetFocus(edit);
    ::SendMessage(edit, EM_SETSEL, 0, -1);
}

// Reads the edit, not the spin, so a number still being typed counts, held to its range.
int MaskDialog::Position(int which) const {
    return LimitMask(which, ControlText(this, kMaskEdits[which]));
}

BOOL MaskDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam), code = HIWORD(wParam);
    // Presets three masks and leaves the age as it was.
    if (id == IDC_MK_PUBLIC && code == BN_CLICKED) {
        set_position(0, 15);
        set_position(1, 7);
        set_position(2, 5);
        return TRUE;
    }
    // An entry is corrected when its edit loses the focus, not while typing, where a first digit
    // may still be out of range.
    if (code == EN_KILLFOCUS) {
        for (int i = 0; i < 4; ++i)
            if (id == kMaskEdits[i])
                set_position(i, LimitMask(i, ControlText(this, id)));
    }
    return ChildDialog::OnCommand(wParam, lParam);
}

void MaskDialog::OnOK() {
    // The edit left by OK's own tap is held to its range first.
    for (int i = 0; i < 4; ++i)
        set_position(i, LimitMask(i, ControlText(this, kMaskEdits[i])));
    // Sent after the values are limited and before the base class ends the dialog, while the edits
    // can still be read.
    NotifyWindow(0);
    ChildDialog::OnOK();
}

ProgressDialog::ProgressDialog() : ChildDialog(IDD_PROGRESS) {}

BOOL ProgressDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    m_bar.SubclassDlgItem(IDC_PG_BAR, this);
    m_bar.SetRange(0, 100);
    return TRUE;
}

void ProgressDialog::OnCancel() {
    NotifyWindow(0); // the window ends the job and closes the dialog
}

void ProgressDialog::SetBar(int position) {
    m_bar.SetPos(position);
}

int ProgressDialog::Bar() const {
    return m_bar.GetPos();
}

} // namespace olza::gnss
