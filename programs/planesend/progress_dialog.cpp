/*
 * Drives one transfer from timer ticks: each tick lets the send loop take one step and then
 * returns to the message loop, which keeps the cancel button usable. The dialog is also the loop's
 * host, through which the loop gets at the owner's list rows and the progress display. Finishing,
 * failing, cancelling and being destroyed all drop the loop; the window's destruction then closes
 * the converter and the device, whichever way the transfer ended.
 */
#include "programs/planesend/progress_dialog.h"

#include "programs/planesend/planesend_resource.h"
#include "programs/planesend/send_kinds.h"
#include "programs/planesend/send_settings.h"
#include "programs/planesend/send_transport.h"

#include "libs/formkit/column_sort.h"
#include "libs/pointstore/pointstore.h"
#include "outside/beeper/beeper.h"
#include "outside/charmap/charmap.h"
#include "platform/core/constants.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/commctrl/listview.h"
#include "platform/user/controls/button.h"
#include "platform/user/controls/edit.h"

#include <string>

namespace olza::planesend {

namespace {

constexpr UINT_PTR kStepTimer = 1;
constexpr UINT kStepMs = 5;

std::u16string number_text(int v) {
    const std::string digits = std::to_string(v);
    return std::u16string(digits.begin(), digits.end());
}

} // namespace

BEGIN_MESSAGE_MAP(SendProgressDialog, TDialog)
ON_WM_TIMER()
ON_WM_DESTROY()
END_MESSAGE_MAP()

SendProgressDialog::SendProgressDialog(CWnd* owner) : TDialog(IDD_SEND_PROGRESS, owner), m_owner(owner) {}

// The rows stay in the owner's window, which must therefore outlive the transfer; with no owner
// there is no list and ItemCount gives 0.
HWND SendProgressDialog::list() const {
    return m_owner != nullptr ? ::GetDlgItem(m_owner->GetSafeHwnd(), IDC_SEND_LIST) : nullptr;
}

int SendProgressDialog::ItemCount() const {
    HWND l = list();
    return l != nullptr ? static_cast<int>(::SendMessage(l, LVM_GETITEMCOUNT, 0, 0)) : 0;
}

bool SendProgressDialog::ItemTicked(int index) const {
    const auto state = static_cast<UINT>(
        ::SendMessage(list(), LVM_GETITEMSTATE, static_cast<WPARAM>(index), LVIS_STATEIMAGEMASK));
    // The state image index lies in bits 12 to 15: a ticked row holds 0x2000, which shifts down to
    // 2.
    return (state & LVIS_STATEIMAGEMASK) >> 12 == 2;
}

std::u16string SendProgressDialog::ItemText(int index) const {
    return formkit::ListItemText(list(), index, 0);
}

void SendProgressDialog::TransferStarted() {
    SetWindowText(SendKind(GetSendKind()).progressText);
    SoundBeep(48, 0);
}

void SendProgressDialog::ShowRecordPart(int workRecord) {
    WCHAR name[16] = {}, title[24] = {};
    int program = 0, value = 0;
    // When the details can't be read, the number and name shown before stay.
    if (JDbPart0inf(workRecord, name, &program, title, &value) != 0)
        return;
    SetDlgItemText(IDC_SEND_PART_NO, number_text(workRecord).c_str());
    SetDlgItemText(IDC_SEND_PART_NAME, name);
}

BOOL SendProgressDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    ShowWindow(SW_SHOW);
    SetWindowText(u"送信前処理中...");
    const int kind = GetSendKind();
    if (kind == 1) {
        SetDlgItemText(IDC_SEND_A_LABEL, u"　Ａ点");
        SetDlgItemText(IDC_SEND_B_LABEL, u"　Ｂ点");
    } else {
        SetDlgItemText(IDC_SEND_A_LABEL, u"器械点");
        SetDlgItemText(IDC_SEND_B_LABEL, kind == 6 ? u"測設点" : u"観測点");
    }
    // Made before the timer starts, since a tick that finds no loop does no step.
    m_loop = std::make_unique<SendLoop>(*this);
    m_timer = SetTimer(kStepTimer, kStepMs, nullptr) != 0;
    return TRUE;
}

void SendProgressDialog::OnTimer(UINT_PTR id) {
    // A box opened by a step runs its own loop, which hands further ticks here: they wait.
    if (id != kStepTimer || m_busy || !m_loop) {
        TDialog::OnTimer(id);
        return;
    }
    m_busy = true;
    // Done once, on the first tick; the open flag lets OnDestroy close the converter only if this
    // was reached.
    if (m_converterPending) {
        CharmapTCharToChar_Open();
        m_converterPending = false;
        m_converterOpen = true;
    }
    const LoopState state = m_loop->Step();
    // The loop is dropped before the dialog ends, so OnDestroy finds none and aborts nothing.
    if (state == LoopState::finished) {
        KillTimer(kStepTimer);
        m_timer = false;
        m_loop.reset();
        EndDialog(IDOK);
    } else if (state == LoopState::failed) {
        // The error is fetched while the loop still exists, as OnCancel drops it. m_busy stays set
        // while the box is up, so ticks arriving there start no further step.
        WCHAR text[100] = {};
        SendErrorText(m_loop->error(), text);
        TMessageBox(text, u"エラー", MB_OK | MB_ICONHAND);
        OnCancel();
    }
    m_busy = false;
}

void SendProgressDialog::OnCancel() {
    if (m_timer) {
        KillTimer(kStepTimer);
        m_timer = false;
    }
    // With the loop gone, OnDestroy does not abort a second time.
    m_loop.reset();
    AbortTransfer();
    EndDialog(IDCANCEL);
}

void SendProgressDialog::OnDestroy() {
    TDialog::OnDestroy();
    // A transfer still under way was broken off by the program's end (it ends every loop): it
    // ends as a cancel ends it, once its device is open.
    if (m_loop) {
        // Read before the loop goes; one still at step 0 is dropped without an abort.
        const bool open = m_loop->step() > 0;
        m_loop.reset();
        if (open)
            AbortTransfer();
    }
    if (m_converterOpen) {
        CharmapTCharToChar_Close();
        m_converterOpen = false;
    }
    CloseSendDevice();
    if (m_timer) {
        KillTimer(kStepTimer);
        m_timer = false;
    }
}

} // namespace olza::planesend
