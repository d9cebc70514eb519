#pragma once
// The program menu editor and the program selection. The editor works on the program table
// directly: OK saves the layout file, cancel rebuilds the table from the files. Buttons are
// chosen from the list, swapped by dragging one onto another, and cut, pasted or cleared from
// the menu a long press opens.

#include "shell/program_table.h"

#include "libs/formkit/tdialog.h"

#include "platform/mfc/list_ctrl.h"
#include "platform/mfc/menu.h"

namespace olza::shell {

class ProgramSelect : public TDialog {
public:
    ProgramSelect(const ProgramTable& table, int selection, CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
    void OnOK() override;
    // The chosen program number; 0 for an empty button.
    int selection() const { return m_selection; }

protected:
    void OnEmpty();
    void OnDoubleTap(NMHDR* pNotify, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    const ProgramTable& m_table;
    CListCtrl m_list;
    int m_selection;
};

class MenuEditor : public TDialog {
public:
    explicit MenuEditor(ProgramTable& table, CWnd* parent = nullptr);
    ~MenuEditor() override;
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnOK() override;
    void OnCancel() override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnCellButton(UINT nID);
    void OnMaxPages();
    void OnPageCount();
    void OnPrev();
    void OnNext();
    void OnClearAll();
    void OnArrangeAll();
    void OnTimer(UINT_PTR nIDEvent);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void Refresh();
    void RefreshButton(int button);
    // A choice of the long-press menu for the button pressed.
    void HoldCommand(UINT nID, int button);
    void ChooseProgram(int button);
    int ButtonUnder(HWND source, LPARAM position) const;

    ProgramTable& m_table;
    int m_openedPage = 1;
    CMenu m_holdMenu;
    int m_pressed = -1;
    int m_pressedProgram = 0;
    int m_clipboard = 0;
    bool m_heldOpen = false;
    CBrush m_cellBrush;
};

} // namespace olza::shell
