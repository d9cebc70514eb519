/*
 * Lets the surveyor edit the start and end of the period held in the shared Selection(). One table
 * drives both halves: rows 0 to 4 are the start, rows 5 to 9 the end, and the row modulo 5 picks
 * the member from year to minute. OnInitDialog links the edits to the selection; OnOK reads them
 * into a local array and copies them back once the whole range has passed its checks.
 */
#include "programs/restorer/range_dialog.h"

#include "programs/restorer/log_range_text.h"
#include "programs/restorer/recovery_kinds.h"
#include "programs/restorer/restorer_resource.h"

#include "libs/formkit/recovery_period.h"

#include "platform/core/constants.h"

namespace olza::restorer {
namespace {

struct Field {
    int id, min, max;
    short digits;
};

// The order matters: year, month, day, hour, minute, start before end, as field_of and the
// RecoveryTime values in OnOK expect. Row 7 is the end's day, because 7 % 5 is 2.
constexpr Field kFields[10] = {
    {IDC_REC_START_YEAR, 2008, 9999, 4}, {IDC_REC_START_MONTH, 1, 12, 2},  {IDC_REC_START_DAY, 1, 31, 2},
    {IDC_REC_START_HOUR, 0, 23, 2},      {IDC_REC_START_MINUTE, 0, 59, 2}, {IDC_REC_END_YEAR, 2008, 9999, 4},
    {IDC_REC_END_MONTH, 1, 12, 2},       {IDC_REC_END_DAY, 1, 31, 2},      {IDC_REC_END_HOUR, 0, 23, 2},
    {IDC_REC_END_MINUTE, 0, 59, 2},
};

constexpr int kEmpty = 999999999;

int* field_of(RecoveryDateTime& t, int i) {
    int* f[5] = {&t.year, &t.month, &t.day, &t.hour, &t.minute};
    return f[i];
}

} // namespace

RecoveryRangeDialog::RecoveryRangeDialog(CWnd* parent) : TDialog(IDD_REC_RANGE, parent) {}

BOOL RecoveryRangeDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    RecoverySelection& s = Selection();
    for (int i = 0; i < 10; ++i) {
        RecoveryDateTime& t = i < 5 ? s.start : s.end;
        const Field& f = kFields[i];
        LinkEdit(m_fields[static_cast<size_t>(i)], static_cast<UINT>(f.id), *field_of(t, i % 5), f.min, f.max,
                 f.digits);
    }
    SetDlgItemText(IDC_REC_LOG_RANGE, LogRangeText().c_str());
    ShowWindow(SW_MAXIMIZE);
    return TRUE;
}

void RecoveryRangeDialog::OnOK() {
    int values[10];
    for (int i = 0; i < 10; ++i) {
        values[i] = m_fields[static_cast<size_t>(i)].GetVal();
        if (values[i] == kEmpty) {
            ::SetFocus(::GetDlgItem(GetSafeHwnd(), kFields[i].id));
            return;
        }
    }
    // An end before the start selects nothing: said here, the focus where the two first differ.
    const formkit::RecoveryTime start{values[0], values[1], values[2], values[3], values[4]};
    const formkit::RecoveryTime end{values[5], values[6], values[7], values[8], values[9]};
    // A negative result means the range is usable. Otherwise the index is a row of kFields and
    // leads straight to the edit to correct.
    if (const int first = formkit::EndBeforeStart(start, end); first >= 0) {
        formkit::EndBeforeStartBox(GetSafeHwnd());
        ::SetFocus(::GetDlgItem(GetSafeHwnd(), kFields[first].id));
        return;
    }
    RecoverySelection& s = Selection();
    for (int i = 0; i < 10; ++i)
        *field_of(i < 5 ? s.start : s.end, i % 5) = values[i];
    EndDialog(IDOK);
}

} // namespace olza::restorer
