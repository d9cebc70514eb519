/*
 * Runs the stored calculations one by one from a timer, so the dialog still handles messages, such
 * as a press on its cancel button, between two entries. OnInitDialog resets the run state, takes
 * the hold on the coordinate list and starts the timer. Each tick then passes the entry at m_next
 * to Step, which has RecalcEntry do the work and turns its result into a message box, a stop or
 * the next entry. A tick that finds no entry left, or whose step failed, goes through End.
 */
#include "programs/crosscalc/recalc_dialog.h"

#include "programs/crosscalc/crosscalc_resource.h"
#include "programs/crosscalc/recalc_entry.h"

#include "libs/formkit/write_error_box.h"
#include "libs/prefstore/prefstore.h"
#include "platform/core/constants.h"
#include "platform/core/format.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/beep.h"

#include <string>

namespace olza::crosscalc {

namespace {

constexpr UINT_PTR kTickTimer = 1;
constexpr UINT kTickMs = 5;

} // namespace

BEGIN_MESSAGE_MAP(RecalcDialog, TDialog)
ON_WM_TIMER()
ON_WM_DESTROY()
END_MESSAGE_MAP()

RecalcDialog::RecalcDialog(const EntryList& entries, const Rounding& rounding)
    : TDialog(IDD_RECALC), m_entries(entries), m_rounding(rounding) {}

BOOL RecalcDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    const CalcWorkHeader header = m_entries.GetWorkHeader();
    SetWindowText(header.title);
    SetDlgItemText(IDC_RECALC_PART, format(u"%3d：%-12s", header.part, header.name).c_str());
    for (int id = IDC_RECALC_VALUE1; id <= IDC_RECALC_VALUE4; ++id)
        SetGothicFont(GetDlgItem(id));
    TDialog::ShowWindow(SW_SHOW);
    m_next = 0;
    m_busy = false;
    m_ended = false;
    m_pointsHeld.emplace();
    SetTimer(kTickTimer, kTickMs, nullptr);
    return TRUE;
}

void RecalcDialog::OnDestroy() {
    TDialog::OnDestroy();
    KillTimer(kTickTimer);
    // The cancel button closes the dialog without End, so the hold is released here too; after End
    // the optional is already empty and nothing happens.
    m_pointsHeld.reset();
}

void RecalcDialog::OnTimer(UINT_PTR id) {
    // A tick that arrives while a step shows a box (its own modal loop) starts nothing.
    if (id != kTickTimer || m_busy || m_ended) {
        TDialog::OnTimer(id);
        return;
    }
    // m_next moves on only after Step returns, so a nested tick let through here would run the
    // same entry a second time.
    m_busy = true;
    // The end is noticed one tick after the last entry: with 3 entries, three ticks run steps and
    // the fourth ends with IDOK. An empty list ends with IDOK on its first tick.
    if (m_next >= m_entries.GetEntryCount())
        End(IDOK);
    else if (!Step(m_next))
        End(IDCANCEL);
    ++m_next;
    m_busy = false;
    TDialog::OnTimer(id);
}

// No tick after the end may run another step or change the result.
void RecalcDialog::End(int result) {
    m_ended = true;
    KillTimer(kTickTimer);
    m_pointsHeld.reset();
    EndDialog(result);
}

bool RecalcDialog::Fail(const char16_t* text, const char16_t* caption) {
    TMessageBox(text, caption, MB_ICONHAND);
    return false;
}

bool RecalcDialog::Step(int index) {
    StepDisplay display;
    display.view = [this](const MethodView& view) {
        SetDlgItemText(IDC_RECALC_METHOD, view.name);
        for (int i = 0; i < 4; ++i) {
            SetDlgItemText(IDC_RECALC_LABEL1 + i, view.labels[i]);
            // Clears what the previous entry left, because a missing point stops RecalcEntry
            // before the later fields are filled.
            SetDlgItemText(IDC_RECALC_VALUE1 + i, u"");
        }
    };
    display.value = [this](int field, const std::u16string& text) {
        SetDlgItemText(IDC_RECALC_VALUE1 + field, text.c_str());
    };
    switch (RecalcEntry(m_entries, index, m_rounding, GetIntJkn(u"NoMov"), GetIntJkn(u"NoCount"), display)) {
    case StepResult::Done:
    // A record of an unknown method counts as success here, so it does not end the run.
    case StepResult::Skipped:
        return true;
    case StepResult::MissingPoint:
        return Fail(u"座標が存在しません。", u"座標エラー");
    case StepResult::NoResult:
        return Fail(u"計算ができません。", u"エラー");
    case StepResult::WriteFailed:
        formkit::WriteErrorBox(GetSafeHwnd());
        return false;
    default:
        // An entry the store cannot give back stops the run as a failed registration does.
        return false;
    }
}

} // namespace olza::crosscalc
