#pragma once
// CTabPageView: a view that is a tab control with a child frame ("TabFrame") below its tab row.
// Selecting a tab makes the page of its page id afresh as a view of that frame and destroys the
// page before it, so a page keeps nothing in memory between visits.

#include "platform/mfc/ctrl_view.h"
#include "platform/mfc/frame_wnd.h"

class CTabPageView : public CCtrlView {
    DECLARE_DYNAMIC(CTabPageView)
public:
    CTabPageView();

    // 1 when the tab has an item (its page is made when it has a class), 0 otherwise.
    virtual BOOL SelectTab(int index);
    // The page class of a page id; null for an id without a page.
    virtual CRuntimeClass* GetPageClass(int pageId);

    int current_tab() const { return m_nCurrentTab; }
    CView* current_page() const { return m_pCurrentPage; }
    CFrameWnd* inner_frame() const { return m_pInnerFrame; }

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    // The inner frame keeps the view's width and the room below the tab row.
    void OnSize(UINT nType, int cx, int cy);
    void OnSelChange(NMHDR* pNotify, LRESULT* pResult);
    void OnSelChanging(NMHDR* pNotify, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

protected:
    CFrameWnd* m_pInnerFrame = nullptr;
    int m_nCurrentTab = -1;
    CView* m_pCurrentPage = nullptr;
};
