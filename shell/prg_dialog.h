#pragma once
// PrgDialog: the program menu tab. Six buttons of the current menu page in their group colours,
// page keys, the site name and the page number. A button starts its program with this page as
// the program's host window; a hidden program is started by an access code typed after a tap
// on an empty button.

#include "shell/page_style.h"

#include "platform/mfc/form_view.h"

#include <string>

class PrgDialog : public CFormView {
    DECLARE_DYNCREATE(PrgDialog)
public:
    PrgDialog();
    ~PrgDialog() override;

    void OnInitialUpdate() override;
    void OnDraw(CDC* pDC) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // The access code of the hidden program: the setting "AccessCode" beside the page's "Def",
    // four characters, else the default.
    static std::u16string AccessCode();

protected:
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    void OnProgramButton(UINT nID);
    void OnPrevPage();
    void OnNextPage();
    LRESULT OnInstEvent(WPARAM wParam, LPARAM lParam);
    LRESULT OnProgDone(WPARAM wParam, LPARAM lParam);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void RefreshPage();

    CBrush m_cellBrush;
    olza::shell::PageStyle m_style;
    int m_keyPosition = -1;
};
