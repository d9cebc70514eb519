#pragma once
// COlzaView: the main view, a tab view with the program menu, the work records, the utilities
// and the total-station tab. It binds the instrument library to itself, so every instrument
// event and functions-menu request comes here, and it decides who gets each event: an open
// total-station function page (the sub-page), the running program, or the current tab page.

#include "shell/tab_page_view.h"

#include <memory>
#include <vector>

// Tab page ids.
inline constexpr int kPageProgramMenu = 203;
inline constexpr int kPageWorkRecords = 204;
inline constexpr int kPageUtilities = 205;
inline constexpr int kPageTotalStation = 206;

class COlzaView : public CTabPageView {
    DECLARE_DYNCREATE(COlzaView)
public:
    COlzaView();
    ~COlzaView() override;

    void OnInitialUpdate() override;
    CRuntimeClass* GetPageClass(int pageId) override;

    // The open function page; the view owns it (null when none).
    CWnd* sub_page() const { return m_subPage.get(); }
    // Makes page (a modeless window already made) the sub-page, closing the one before.
    void OpenSubPage(std::unique_ptr<CWnd> page);
    // The sub-page is hidden and given up at once; its window and object go only once the
    // handler that asked for the closing has returned.
    void CloseSubPage();

protected:
    LRESULT OnInstEvent(WPARAM wParam, LPARAM lParam);
    LRESULT OnInstFunc(WPARAM wParam, LPARAM lParam);
    LRESULT OnTsPage(WPARAM wParam, LPARAM lParam);
    LRESULT OnReleasePages(WPARAM wParam, LPARAM lParam);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void ReleaseClosedPages();

    std::unique_ptr<CWnd> m_subPage;
    std::vector<std::unique_ptr<CWnd>> m_closedPages;
};
