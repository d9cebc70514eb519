/*
 * Runs the dialog in which the next point and the target height are entered. OnInitDialog fills
 * the fields from the stored settings and lays the window out for the two modes, which therefore
 * have to be set before the dialog opens. OnOK leaves the work to Apply, which checks the visible
 * fields before it stores anything, so an input error changes no setting and keeps the dialog
 * open. In list mode Apply also saves the height history and tells the owner window.
 */
#include "shell/tstab/tgt_height_dialog.h"

#include "shell/tstab/ts_settings.h"
#include "shell/tstab/ts_shared.h"
#include "shell/tstab/tstab_resource.h"

#include "common/shell_messages.h"
#include "libs/prefstore/prefstore.h"

#include "platform/core/constants.h"
#include "platform/user/window.h"

#include <string>
#include <vector>

using namespace olza::tstab;

namespace {

constexpr int kSharedProgram = 99999;
constexpr int kHistory = 5;
constexpr double kLowest = -9.999;
constexpr double kHighest = 99.999;

// Gives Fs0 to Fs4 for the history; the single digit limits i to 0 to 9.
std::u16string history_name(int i) {
    return u"Fs" + std::u16string(1, static_cast<char16_t>(u'0' + i));
}

} // namespace

TgtHeightDialog::TgtHeightDialog() : TDialog(IDD_TGT_HEIGHT) {}

BOOL TgtHeightDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    LinkEdits(m_number, IDC_TS_POINT_NO, m_name, IDC_TS_POINT_NAME);
    LinkCombo(m_list, IDC_TS_HEIGHT_LIST, GetTargetHeight(), kLowest, kHighest, 3, 6);
    LinkEdit(m_plain, IDC_TS_HEIGHT_PLAIN, GetMenuTgtHeight(), kLowest, kHighest, 3, 6);
    int number = 0;
    std::u16string name;
    GetNextPoint(&number, &name);
    m_number.SetPnonm(number, name.c_str());
    for (int i = 0; i < kHistory; ++i) {
        WCHAR text[MAX_PATH] = {};
        // A history entry that cannot be read is skipped, so the list may hold fewer than five
        // heights.
        if (GetAppJkn(kSharedProgram, history_name(i).c_str(), text) == 0)
            m_list.AddString(text);
    }
    SetWindowText(m_showPoint != 0 ? u"設定" : u"目標高設定");
    if (m_showPoint == 0) {
        // Everything moves up by the point row; what would leave the top is hidden.
        RECT row{};
        ::GetWindowRect(m_number.m_hWnd, &row);
        // The height of the number field is the distance everything moves up. With a shift of 20,
        // a control at y = 40 goes to 20, while one at y = 15 would land at -5 and is hidden.
        const int shift = row.bottom - row.top;
        // The handles are gathered first, so the loop that moves and hides the windows does not
        // walk the live child list.
        std::vector<HWND> children;
        for (HWND c = ::GetWindow(m_hWnd, GW_CHILD); c != nullptr; c = ::GetWindow(c, GW_HWNDNEXT))
            children.push_back(c);
        for (HWND c : children) {
            RECT r{};
            ::GetWindowRect(c, &r);
            POINT top_left{r.left, r.top};
            ::ScreenToClient(m_hWnd, &top_left);
            const int top = top_left.y - shift;
            if (top < 1)
                ::ShowWindow(c, SW_HIDE);
            else
                ::MoveWindow(c, top_left.x, top, r.right - r.left, r.bottom - r.top, TRUE);
        }
        RECT frame{};
        GetWindowRect(&frame);
        MoveWindow(frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top - shift);
    }
    m_list.ShowWindow(m_plainMode != 0 ? SW_HIDE : SW_SHOW);
    m_plain.ShowWindow(m_plainMode != 0 ? SW_SHOW : SW_HIDE);
    return TRUE;
}

int TgtHeightDialog::Apply() {
    // The fields take what is typed in them now, not only when the focus leaves them.
    m_list.GetVal();
    m_plain.GetVal();
    if (m_showPoint != 0 && m_number.IsNull()) {
        TMessageBox(u"登録点を入力してください。", u"入力エラー", MB_ICONSTOP);
        m_number.SetFocusPnonm();
        return -1;
    }
    // Only the field of the current mode is checked, because the other one is hidden and the user
    // could not fill it.
    if (m_plainMode != 0 ? m_plain.IsNull() != FALSE : m_list.IsNull() != FALSE) {
        TMessageBox(u"目標高を入力してください。", u"入力エラー", MB_ICONSTOP);
        if (m_plainMode != 0)
            m_plain.SetFocus();
        else
            m_list.SetFocus();
        return -1;
    }
    if (m_showPoint != 0) {
        m_number.PutPnonm();
        SetNextPoint(m_number.GetPno(), std::u16string(m_name.GetPnm().GetString()));
    }
    // Plain mode ends here: the stored target height and the history stay untouched and the owner
    // gets no message.
    if (m_plainMode != 0) {
        SetMenuTgtHeight(m_plain.GetVal());
        return 0;
    }
    SetTargetHeight(m_list.GetVal());
    // Saves the list's entries in their present order. If there are fewer than five, the remaining
    // stored names keep their old texts.
    for (int i = 0; i < kHistory && i < m_list.GetCount(); ++i) {
        CString entry;
        m_list.GetLBText(i, entry);
        SetAppJkn(kSharedProgram, history_name(i).c_str(), entry.GetString());
    }
    // SendMessage returns only after the owner has handled the message, so the height must already
    // be stored by now. The owner is optional and its window may be gone.
    if (m_owner != nullptr && m_owner->m_hWnd != nullptr)
        m_owner->SendMessage(WM_TSPAGE, 0, 0);
    return 0;
}

void TgtHeightDialog::OnOK() {
    if (Apply() == 0)
        EndDialog(IDOK);
}
