/*
 * Common behaviour of the screens that step through a route's list one position at a time.
 * Positions below Count() are stored elements, and the one equal to it is the empty place for a
 * new one. Moves go through Show, which ends insert mode and refreshes the six command keys, whose
 * meaning depends on m_page2 and m_insert. Storing, deleting and filling the fields are left to
 * calls such as Register, DeleteAt and ShowStored; StoreDone turns a store result into messages
 * and the move onward.
 */
#include "programs/routecalc/elem_screen.h"

#include "programs/routecalc/calc_dialog.h"
#include "programs/routecalc/figure_dialog.h"
#include "programs/routecalc/routecalc_resource.h"
#include "programs/routecalc/search_dialog.h"

#include "libs/tslink/tslink.h"
#include "platform/core/constants.h"
#include "platform/core/format.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/cursor.h"

namespace olza::routecalc {

BEGIN_MESSAGE_MAP(ElemScreen, RouteScreen)
ON_COMMAND_RANGE(IDC_CMD1, IDC_CMD6, OnCommandKey)
END_MESSAGE_MAP()

void ElemScreen::Show(int p) {
    m_pos = p;
    m_insert = false;
    const int n = Count();
    // Positions count from 0 but are shown from 1: position 2 of 5 reads [3/5], and the new place
    // after the last reads [6/5].
    SetDlgItemText(IDC_COUNTER, format(u"[%d/%d]", p + 1, n).c_str());
    // A stored element that cannot be shown falls back to the display for a new one.
    if (!(p < n && ShowStored(p)))
        ShowNew(p);
    UpdateColumn();
}

// Must run after each change of page, position, insert mode or count, since labels and enabling
// are worked out from all four.
void ElemScreen::UpdateColumn() {
    const int n = Count();
    struct Button {
        const char16_t* text;
        bool enabled;
    };
    Button buttons[6];
    if (!m_page2) {
        buttons[0] = {u"P2→", true};
        buttons[1] = {u"終了", !m_insert};
        buttons[2] = {u"検索", !m_insert};
        buttons[3] = {u"計算", !m_insert};
        buttons[4] = {u"<前へ", !m_insert};
        // Stays enabled during an insertion because this key registers it.
        buttons[5] = {u"次へ>", true};
    } else {
        buttons[0] = {u"P1→", true};
        buttons[1] = buttons[2] = buttons[3] = {u"", true};
        // One key starts and cancels an insertion. Starting needs a stored element at this
        // position and room in the list; cancelling is possible at any time.
        buttons[4] = {m_insert ? u"取消" : u"挿入", m_insert || (m_pos < n && n < m_limit)};
        buttons[5] = {u"削除", m_pos < n && !m_insert};
    }
    for (int i = 0; i < 6; ++i) {
        CWnd* button = GetDlgItem(IDC_CMD1 + i);
        button->SetWindowText(buttons[i].text);
        button->EnableWindow(buttons[i].enabled);
    }
}

// Returns true only if the element was stored. kListFull means it was refused, whereas kListFilled
// means it went in and took the last place, so the screen still moves on.
bool ElemScreen::StoreDone(int result, const char16_t* fullText, const char16_t* filledText) {
    if (result == kListFull) {
        TMessageBox(fullText, u"登録エラー", MB_ICONHAND);
        return false;
    }
    if (result == kListFilled) {
        TMessageBox(filledText, u"登録確認", MB_ICONEXCLAMATION);
    } else if (result != 0) {
        // A refused write is no registration: the position stays with the fields on display.
        WriteError();
        return false;
    }
    Show(m_pos + 1);
    FocusAfterMove();
    return true;
}

void ElemScreen::OnCommandKey(UINT id) {
    const int n = Count();
    if (id == IDC_CMD1) {
        m_page2 = !m_page2;
        UpdateColumn();
        return;
    }
    if (!m_page2) {
        switch (id) {
        case IDC_CMD2:
            // The checks on m_insert repeat the disabling in UpdateColumn, so the rule does not
            // depend on the state of the buttons.
            if (!m_insert)
                EndDialog(kEnd);
            break;
        case IDC_CMD3:
            if (!m_insert) {
                int index = m_pos;
                RouteSearchDialog search(m_route, SearchKind(), &index, SearchFlag());
                if (search.DoModal() == 1)
                    Show(index);
            }
            break;
        case IDC_CMD4:
            if (!m_insert)
                OnCalculate();
            break;
        case IDC_CMD5:
            if (m_insert)
                break;
            // There is nothing before the first position, so going back from it leaves the screen
            // with its own end code.
            if (m_pos == 0) {
                EndDialog(kBack);
            } else {
                Show(m_pos - 1);
                FocusAfterMove();
            }
            break;
        case IDC_CMD6:
            Register();
            break;
        default:
            break;
        }
        return;
    }
    if (id == IDC_CMD5) {
        if (m_insert) {
            // Showing the position again brings back the stored element and clears insert mode.
            Show(m_pos);
        } else if (m_pos < n && n < m_limit) {
            // Set before UpdateColumn, which reads it to turn the insert key into the cancel key.
            m_insert = true;
            UpdateColumn();
            EmptyForInsert();
            FocusAfterMove();
        }
    } else if (id == IDC_CMD6 && m_pos < n && !m_insert) {
        if (TMessageBox(DeleteQuestion(), u"削除確認", MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK)
            return;
        if (DeleteAt(m_pos) != 0)
            WriteError();
        // The same position now holds the element that followed. After deleting position 4 of 5
        // elements it equals the new count, and the empty place is shown.
        Show(m_pos);
        FocusPoint();
    }
}

void ElemScreen::OnCalculate() {
    // Input not yet stored is registered first, because the calculation reads the route and not
    // the fields. If it is declined or cannot be stored, nothing is calculated.
    if (Pending()) {
        if (!AskCalc(PendingQuestion()))
            return;
        if (!Register())
            return;
    } else if (!AskCalc(u"計算を開始します。\nよろしいですか？")) {
        return;
    }
    TSLINKProcessEnable(0);
    HCURSOR cursor = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    const int result = RunCalculation();
    // Cursor and link processing are restored before the outcome is shown, since its message or
    // figure waits for the user.
    SetCursor(cursor);
    TSLINKProcessEnable(1);
    ShowCalcOutcome(*this, m_route, result);
}

void ShowCalcOutcome(TDialog& screen, RouteState& route, int result) {
    if (result != 0) {
        // A failed calculation shows why and no figure: the figure would show old main points
        // as if they were the result.
        const char16_t* text = CalcMessage(route.GetHeader().method, result);
        // CalcMessage has no text for some pairs of method and result, so a general one makes sure
        // the failure is still reported.
        screen.TMessageBox(text != nullptr ? text : u"計算できませんでした。", u"座標エラー", MB_ICONHAND);
        return;
    }
    RouteFigureDialog figure(route);
    figure.DoModal();
}

} // namespace olza::routecalc
