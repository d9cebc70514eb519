/*
 * Runs two dialogs: one edits a paged menu of six buttons, the other picks a program number for a
 * button. Edits go straight into the shared program table, and the buttons are redrawn from it; OK
 * saves the layout, while cancel rebuilds the table. Pen messages are watched before the buttons
 * receive them, so one press can end as a tap that opens the selection, a drag that swaps two
 * cells, or a long press that opens a menu. The press state set on pen down links the timer, the
 * move check and the lift.
 */
#include "shell/menu_editor.h"

#include "shell/resource.h"

#include "libs/formkit/column_width.h"

#include "platform/core/constants.h"
#include "platform/core/format.h"
#include "platform/mfc/combo_box.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/commctrl/listview.h"
#include "platform/user/controls/button.h"
#include "platform/user/controls/combobox.h"
#include "platform/user/menu.h"
#include "platform/user/user.h"

namespace olza::shell {
namespace {

constexpr UINT_PTR kLongPressTimer = 1;
constexpr UINT kLongPressMs = 500;

// The six ids must stay consecutive and in button order, because cell numbers are computed from
// them: IDC_EDIT_BUTTON1 + 3 is button 4.
bool is_cell_button(int id) {
    return id >= IDC_EDIT_BUTTON1 && id <= IDC_EDIT_BUTTON6;
}

} // namespace

BEGIN_MESSAGE_MAP(ProgramSelect, TDialog)
ON_BN_CLICKED(IDC_SELECT_EMPTY, OnEmpty)
ON_NOTIFY(NM_DBLCLK, IDC_SELECT_LIST, OnDoubleTap)
END_MESSAGE_MAP()

ProgramSelect::ProgramSelect(const ProgramTable& table, int selection, CWnd* parent)
    : TDialog(IDD_PROGRAM_SELECT, parent), m_table(table), m_selection(selection) {}

// Fills the list until the table has no further entry. The program number is stored as item data,
// so OnOK can read the choice back without relying on the row position.
BOOL ProgramSelect::OnInitDialog() {
    TDialog::OnInitDialog();
    m_list.SubclassDlgItem(IDC_SELECT_LIST, this);
    m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    m_list.InsertColumn(0, u"プログラム名", LVCFMT_LEFT, m_list.GetStringWidth(u"プログラム名　　　　") + 12);
    m_list.InsertColumn(1, u"パッケージ名", LVCFMT_LEFT, m_list.GetStringWidth(u"パッケージ名") + 12);
    ProgramRow row;
    for (size_t i = 0; m_table.GetProgramListEntry(i, &row); ++i) {
        int item = m_list.InsertItem(LVIF_TEXT | LVIF_PARAM, static_cast<int>(i), row.title.c_str(), 0, 0, 0,
                                     row.number);
        m_list.SetItemText(item, 1, m_table.GetGroupName(row.group).c_str());
        // The selected count is checked so that only the first matching row is selected if a
        // program number occurs in several rows.
        if (row.number == m_selection && m_list.GetSelectedCount() == 0) {
            m_list.SetItemState(item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
            m_list.EnsureVisible(item, FALSE);
        }
    }
    ModifyStyleEx(0, WS_EX_CAPTIONOKBTN);
    return TRUE;
}

void ProgramSelect::OnOK() {
    int item = m_list.GetNextItem(-1, LVNI_SELECTED);
    // With no row selected the dialog stays open; an empty button is chosen through OnEmpty
    // instead. A double tap comes through here too, so it needs a selected row as well.
    if (item < 0)
        return;
    m_selection = static_cast<int>(m_list.GetItemData(item));
    EndDialog(IDOK);
}

void ProgramSelect::OnEmpty() {
    m_selection = 0;
    EndDialog(IDOK);
}

void ProgramSelect::OnDoubleTap(NMHDR*, LRESULT* pResult) {
    OnOK();
    *pResult = 0;
}

BEGIN_MESSAGE_MAP(MenuEditor, TDialog)
ON_CONTROL_RANGE(BN_CLICKED, IDC_EDIT_BUTTON1, IDC_EDIT_BUTTON6, OnCellButton)
ON_BN_CLICKED(IDC_EDIT_MAX_PAGES, OnMaxPages)
ON_CBN_SELCHANGE(IDC_EDIT_PAGE_COUNT, OnPageCount)
ON_BN_CLICKED(IDC_EDIT_PREV, OnPrev)
ON_BN_CLICKED(IDC_EDIT_NEXT, OnNext)
ON_BN_CLICKED(IDC_EDIT_CLEAR, OnClearAll)
ON_BN_CLICKED(IDC_EDIT_ARRANGE, OnArrangeAll)
ON_WM_TIMER()
ON_WM_DESTROY()
END_MESSAGE_MAP()

MenuEditor::MenuEditor(ProgramTable& table, CWnd* parent)
    : TDialog(IDD_MENU_EDITOR, parent), m_table(table) {}

MenuEditor::~MenuEditor() = default;

BOOL MenuEditor::OnInitDialog() {
    TDialog::OnInitDialog();
    // Kept so that OnCancel can return to the page that was showing when the editor opened.
    m_openedPage = m_table.current_page();
    m_pressed = -1;
    m_pressedProgram = 0;
    m_clipboard = 0;
    Refresh();
    m_holdMenu.LoadMenu(IDR_HOLD_MENU);
    CWnd* combo = GetDlgItem(IDC_EDIT_PAGE_COUNT);
    for (int pages = 1; pages <= kMaxMenuPages; ++pages)
        combo->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(format(u"　%2d頁", pages).c_str()));
    combo->SendMessage(CB_SETITEMHEIGHT, 0, olza::formkit::RowHeight(15));
    // The list index is one less than the page count: 3 pages select index 2. OnPageCount adds the
    // one back.
    combo->SendMessage(CB_SETCURSEL, m_table.max_pages() - 1, 0);
    ModifyStyleEx(0, WS_EX_CAPTIONOKBTN);
    TDialog::ShowWindow(SW_SHOWMAXIMIZED);
    return TRUE;
}

void MenuEditor::Refresh() {
    for (int button = 1; button <= kButtonsPerPage; ++button)
        RefreshButton(button);
    SetDlgItemText(IDC_EDIT_PAGE_TEXT,
                   format(u"頁:%2d/%2d", m_table.current_page(), m_table.max_pages()).c_str());
}

void MenuEditor::RefreshButton(int button) {
    SetDlgItemText(IDC_EDIT_BUTTON1 + button - 1,
                   m_table.GetCellTitle(m_table.current_page(), button).c_str());
    // Repaints even if the title is unchanged, so the cell colours are asked for again through
    // WM_CTLCOLORBTN.
    if (CWnd* wnd = GetDlgItem(IDC_EDIT_BUTTON1 + button - 1))
        wnd->Invalidate();
}

LRESULT MenuEditor::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CTLCOLORBTN) {
        int id = ::GetDlgCtrlID(reinterpret_cast<HWND>(lParam));
        COLORREF text = 0;
        COLORREF back = 0;
        if (is_cell_button(id) &&
            m_table.GetCellColours(m_table.current_page(), id - IDC_EDIT_BUTTON1 + 1, &text, &back)) {
            HDC dc = reinterpret_cast<HDC>(wParam);
            SetTextColor(dc, text);
            SetBkMode(dc, TRANSPARENT);
            // The button paints with the brush after this handler has returned, so it is held in a
            // member, not a local. The previous brush is deleted first, because the CBrush must be
            // empty before a new one is created in it.
            m_cellBrush.DeleteObject();
            m_cellBrush.CreateSolidBrush(back);
            return reinterpret_cast<LRESULT>(m_cellBrush.GetSafeHandle());
        }
    }
    return TDialog::WindowProc(message, wParam, lParam);
}

void MenuEditor::ChooseProgram(int button) {
    int current = 0;
    m_table.GetMenuCell(m_table.current_page(), button, &current);
    ProgramSelect select(m_table, current, this);
    // The selection may come back as 0, which empties the cell. On cancel the cell is left
    // untouched.
    if (select.DoModal() == IDOK) {
        m_table.SetMenuCell(m_table.current_page(), button, select.selection());
        RefreshButton(button);
    }
}

void MenuEditor::OnCellButton(UINT nID) {
    ChooseProgram(static_cast<int>(nID) - IDC_EDIT_BUTTON1 + 1);
}

void MenuEditor::OnMaxPages() {
    CWnd* combo = GetDlgItem(IDC_EDIT_PAGE_COUNT);
    combo->SendMessage(CB_SETCURSEL, m_table.max_pages() - 1, 0);
    combo->SendMessage(CB_SHOWDROPDOWN, TRUE, 0);
    combo->SetFocus();
}

void MenuEditor::OnPageCount() {
    LRESULT selected = GetDlgItem(IDC_EDIT_PAGE_COUNT)->SendMessage(CB_GETCURSEL, 0, 0);
    // CB_GETCURSEL gives a negative value when nothing is selected.
    if (selected < 0)
        return;
    m_table.set_max_pages(static_cast<int>(selected) + 1);
    Refresh();
}

void MenuEditor::OnPrev() {
    // Wraps around: from page 1 of 4 this goes to page 4, and OnNext goes from page 4 back to page
    // 1.
    m_table.set_current_page(m_table.current_page() == 1 ? m_table.max_pages() : m_table.current_page() - 1);
    Refresh();
}

void MenuEditor::OnNext() {
    m_table.set_current_page(m_table.current_page() == m_table.max_pages() ? 1 : m_table.current_page() + 1);
    Refresh();
}

void MenuEditor::OnClearAll() {
    if (TMessageBox(u"すべてのプログラムを\nメニューから削除します。\nよろしいですか？", u"全プログラム削除",
                    MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return;
    m_table.ClearMenuLayout();
    m_table.set_current_page(1);
    Refresh();
}

void MenuEditor::OnArrangeAll() {
    if (TMessageBox(u"現在の配置を破棄し\n登録されているすべての\nプログラムをメニューに\n配置します。\nよろ"
                    u"しいですか？",
                    u"全プログラム配置", MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return;
    m_table.ArrangeAllPrograms();
    m_table.set_current_page(1);
    Refresh();
}

int MenuEditor::ButtonUnder(HWND source, LPARAM position) const {
    // The position is relative to the source window and must be read as signed: while a button
    // holds the capture, a point left of it is negative, so 0xFFFB means -5, not 65531.
    POINT pt{static_cast<short>(LOWORD(position)), static_cast<short>(HIWORD(position))};
    ::MapWindowPoints(source, m_hWnd, &pt, 1);
    // Compares in the dialog's client coordinates. Right and bottom edges are excluded, so a point
    // on the border of two adjoining buttons matches one of them at most.
    for (int id = IDC_EDIT_BUTTON1; id <= IDC_EDIT_BUTTON6; ++id) {
        HWND button = ::GetDlgItem(m_hWnd, id);
        RECT r{};
        ::GetWindowRect(button, &r);
        ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&r), 2);
        if (::IsWindowVisible(button) && pt.x >= r.left && pt.x < r.right && pt.y >= r.top && pt.y < r.bottom)
            return id;
    }
    return -1;
}

// Sees pen messages meant for the child buttons before they are dispatched. Except for the lift
// after a long press, they go on to the base class, so a plain tap still reaches OnCellButton as a
// click.
BOOL MenuEditor::PreTranslateMessage(MSG* pMsg) {
    switch (pMsg->message) {
    case WM_LBUTTONDOWN: {
        int id = ::GetDlgCtrlID(pMsg->hwnd);
        if (::GetParent(pMsg->hwnd) == m_hWnd && is_cell_button(id)) {
            m_pressed = id;
            m_heldOpen = false;
            // The program is noted at pen down; the swap, the cut command and the greying of menu
            // items use this value.
            m_table.GetMenuCell(m_table.current_page(), id - IDC_EDIT_BUTTON1 + 1, &m_pressedProgram);
            SetTimer(kLongPressTimer, kLongPressMs, nullptr);
        }
        break;
    }
    case WM_MOUSEMOVE:
        // Leaving the pressed button ends the wait for a long press, and sliding back does not
        // restart it. The press itself stays recorded, so the lift can still complete a drag.
        if (m_pressed != -1 && ButtonUnder(pMsg->hwnd, pMsg->lParam) != m_pressed)
            KillTimer(kLongPressTimer);
        break;
    case WM_LBUTTONUP: {
        KillTimer(kLongPressTimer);
        if (m_pressed == -1)
            break;
        int pressed = m_pressed;
        m_pressed = -1;
        if (m_heldOpen) {
            // The long press has been answered by its menu: this lift is no tap.
            m_heldOpen = false;
            ::ReleaseCapture();
            ::SendMessage(::GetDlgItem(m_hWnd, pressed), BM_SETSTATE, FALSE, 0);
            // The button never gets this lift, so it sends no click; that is why its capture and
            // pushed look are cleared by hand above.
            return TRUE;
        }
        int target = ButtonUnder(pMsg->hwnd, pMsg->lParam);
        // Swaps the two cells: if button 2 holds program 7 and the pen lifts on button 5 holding
        // 9, button 2 gets 9 and button 5 gets 7. A lift outside the buttons or on the pressed one
        // changes nothing here.
        if (target != -1 && target != pressed) {
            int page = m_table.current_page();
            int target_program = 0;
            m_table.GetMenuCell(page, target - IDC_EDIT_BUTTON1 + 1, &target_program);
            m_table.SetMenuCell(page, pressed - IDC_EDIT_BUTTON1 + 1, target_program);
            m_table.SetMenuCell(page, target - IDC_EDIT_BUTTON1 + 1, m_pressedProgram);
            RefreshButton(pressed - IDC_EDIT_BUTTON1 + 1);
            RefreshButton(target - IDC_EDIT_BUTTON1 + 1);
        }
        break;
    }
    default:
        break;
    }
    return TDialog::PreTranslateMessage(pMsg);
}

void MenuEditor::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent != kLongPressTimer)
        return;
    // A window timer repeats until killed, and one long press should open one menu.
    KillTimer(kLongPressTimer);
    // A timer message already queued can still arrive after the lift has killed the timer.
    if (m_pressed == -1)
        return;
    // Set before the menu opens, because TrackPopupMenu does not return until the menu is closed.
    m_heldOpen = true;
    CMenu* popup = m_holdMenu.GetSubMenu(0);
    if (popup == nullptr)
        return;
    bool has_program = m_pressedProgram != 0;
    popup->EnableMenuItem(ID_HOLD_DELETE, MF_BYCOMMAND | (has_program ? MF_ENABLED : MF_GRAYED));
    popup->EnableMenuItem(ID_HOLD_CUT, MF_BYCOMMAND | (has_program ? MF_ENABLED : MF_GRAYED));
    popup->EnableMenuItem(ID_HOLD_PASTE, MF_BYCOMMAND | (m_clipboard != 0 ? MF_ENABLED : MF_GRAYED));
    RECT r{};
    HWND pressed = ::GetDlgItem(m_hWnd, m_pressed);
    ::GetWindowRect(pressed, &r);
    // The menu takes the pen over from the button.
    if (::GetCapture() == pressed)
        ::ReleaseCapture();
    ::SendMessage(pressed, BM_SETSTATE, FALSE, 0);
    // The choice is carried out here, for the button pressed now, whatever the pen does next.
    int button = m_pressed - IDC_EDIT_BUTTON1 + 1;
    // TPM_RETURNCMD makes the call return the chosen id, or 0 if the menu was dismissed. The menu
    // opens at the button's top right corner.
    UINT chosen = static_cast<UINT>(::TrackPopupMenu(popup->GetSafeHmenu(),
                                                     TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD, r.right,
                                                     r.top, 0, m_hWnd, nullptr));
    if (chosen != 0)
        HoldCommand(chosen, button);
}

void MenuEditor::HoldCommand(UINT nID, int button) {
    int page = m_table.current_page();
    switch (nID) {
    case ID_HOLD_DELETE:
        m_table.SetMenuCell(page, button, 0);
        break;
    case ID_HOLD_CUT:
        // The clipboard holds a program number, not a cell, so it can be pasted on another page.
        // Pasting does not empty it and can be repeated.
        m_clipboard = m_pressedProgram;
        m_table.SetMenuCell(page, button, 0);
        break;
    case ID_HOLD_PASTE:
        m_table.SetMenuCell(page, button, m_clipboard);
        break;
    case ID_HOLD_LIST:
        ChooseProgram(button);
        // ChooseProgram has already redrawn the button if the choice was confirmed.
        return;
    default:
        return;
    }
    RefreshButton(button);
}

void MenuEditor::OnOK() {
    if (!m_table.SaveMenuLayout()) {
        // The layout stays in memory; the user may free space and try again, or cancel.
        TMessageBox(u"プログラムメニューを保存できませんでした。\n本機のメモリ残量を確認してください。",
                    u"書き込みエラー", MB_OK | MB_ICONSTOP);
        return;
    }
    EndDialog(IDOK);
}

void MenuEditor::OnCancel() {
    m_table.BuildProgramTable();
    // Set after the rebuild, so the opening page is current whatever page the rebuild leaves.
    m_table.set_current_page(m_openedPage);
    EndDialog(IDCANCEL);
}

void MenuEditor::OnDestroy() {
    KillTimer(kLongPressTimer);
    TDialog::OnDestroy();
}

} // namespace olza::shell
