/*
 * Hosts one page at a time in a frame window below a row of tabs. OnCreate builds the frame and
 * OnSize keeps it fitted. A user's tap arrives as OnSelChange, which calls SelectTab, the same
 * entry that code uses; it turns the tab's stored id into a class through GetPageClass and swaps
 * the pages. A derived class supplies the pages by overriding GetPageClass, as the base knows
 * none.
 */
#include "shell/tab_page_view.h"

#include "platform/mfc/message_map_macros.h"
#include "platform/user/commctrl/tab.h"

IMPLEMENT_DYNAMIC(CTabPageView, CCtrlView)

BEGIN_MESSAGE_MAP(CTabPageView, CCtrlView)
ON_WM_CREATE()
ON_WM_SIZE()
ON_NOTIFY_REFLECT(TCN_SELCHANGE, OnSelChange)
ON_NOTIFY_REFLECT(TCN_SELCHANGING, OnSelChanging)
END_MESSAGE_MAP()

CTabPageView::CTabPageView() : CCtrlView(u"SysTabControl32", WS_CHILD | WS_VISIBLE | WS_BORDER) {}

int CTabPageView::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CCtrlView::OnCreate(lpCreateStruct) == -1)
        return -1;
    // The frame deletes itself with its window.
    m_pInnerFrame = static_cast<CFrameWnd*>(RUNTIME_CLASS(CFrameWnd)->CreateObject());
    if (m_pInnerFrame == nullptr)
        return -1;
    RECT item{};
    SendMessage(TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item));
    CRect view;
    GetClientRect(&view);
    int tab_height = item.bottom - item.top;
    if (tab_height <= 0) {
        // No item yet: a row of the control's own height.
        RECT probe{0, 0, view.Width(), view.Height()};
        // FALSE turns a window rectangle into the display area inside it, so the returned top is
        // the height the tab row takes.
        SendMessage(TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&probe));
        tab_height = probe.top;
    }
    CRect rect(0, tab_height, view.Width(), view.Height());
    if (!m_pInnerFrame->Create(nullptr, u"TabFrame", WS_CHILD | WS_VISIBLE, rect, this)) {
        // Cleared so that OnSize and SelectTab see that there is no frame.
        m_pInnerFrame = nullptr;
        return -1;
    }
    return 0;
}

void CTabPageView::OnSize(UINT nType, int cx, int cy) {
    CCtrlView::OnSize(nType, cx, cy);
    // WM_SIZE can arrive before OnCreate has made the frame or given it a window.
    if (m_pInnerFrame == nullptr || m_pInnerFrame->m_hWnd == nullptr)
        return;
    RECT item{};
    SendMessage(TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item));
    int top = item.bottom > 0 ? item.bottom : 0;
    // With a tab row ending at 24, a height of 200 leaves the frame 176; a height of 10 leaves 0,
    // never a negative one.
    m_pInnerFrame->MoveWindow(0, top, cx, cy > top ? cy - top : 0);
    m_pInnerFrame->RecalcLayout();
}

CRuntimeClass* CTabPageView::GetPageClass(int) {
    return nullptr;
}

BOOL CTabPageView::SelectTab(int index) {
    TCITEM item{};
    item.mask = TCIF_PARAM;
    // The item's lParam is the page id, so a tab's position and its id may differ. An index
    // without an item changes nothing.
    if (!SendMessage(TCM_GETITEM, index, reinterpret_cast<LPARAM>(&item)))
        return FALSE;
    if (m_nCurrentTab >= 0)
        SendMessage(TCM_HIGHLIGHTITEM, m_nCurrentTab, FALSE);
    m_nCurrentTab = index;
    SendMessage(TCM_HIGHLIGHTITEM, index, TRUE);
    // TCM_SETCURSEL sends no TCN_SELCHANGE, so this does not call SelectTab again.
    SendMessage(TCM_SETCURSEL, index, 0);

    CView* previous = m_pCurrentPage;
    CView* page = nullptr;
    if (CRuntimeClass* page_class = GetPageClass(static_cast<int>(item.lParam));
        page_class != nullptr && m_pInnerFrame != nullptr) {
        CCreateContext context;
        context.m_pNewViewClass = page_class;
        context.m_pCurrentDoc = GetDocument();
        page = static_cast<CView*>(m_pInnerFrame->CreateView(&context, AFX_IDW_PANE_FIRST));
    }
    if (previous != nullptr) {
        // Cleared first, so current_page() does not return a page that is being destroyed.
        m_pCurrentPage = nullptr;
        previous->DestroyWindow();
    }
    m_pCurrentPage = page;
    if (page != nullptr) {
        page->ShowWindow(SW_SHOW);
        // Sent after m_pCurrentPage is set, so the page's first update already finds itself as the
        // current page.
        page->SendMessage(WM_INITIALUPDATE, 0, 0);
        m_pInnerFrame->SetActiveView(page);
        m_pInnerFrame->RecalcLayout();
    }
    return TRUE;
}

void CTabPageView::OnSelChange(NMHDR*, LRESULT* pResult) {
    // The control has already moved its selection when this notification comes, so the index read
    // is the new tab.
    SelectTab(static_cast<int>(SendMessage(TCM_GETCURSEL, 0, 0)));
    *pResult = 0;
}

// FALSE lets the change go ahead; TRUE would hold the old tab.
void CTabPageView::OnSelChanging(NMHDR*, LRESULT* pResult) {
    *pResult = FALSE;
}
