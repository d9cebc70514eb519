/*
 * Fills the tab row, maps tabs to page classes and routes instrument messages. A function page
 * opened from the menu becomes the sub-page and stands first in line for events, before the loaded
 * program and the current tab page. Closing it happens in two steps: it is hidden and moved to
 * m_closedPages at once, and a posted message destroys it later, when the handler that asked for
 * the closing is off the stack. Destroying the view empties that list directly, then shuts the
 * instrument link and ends the program.
 */
#include "shell/olza_view.h"

#include "shell/dat_dialog.h"
#include "shell/olza_app.h"
#include "shell/prg_dialog.h"
#include "shell/tstab/functions/function_pages.h"
#include "shell/tstab/inst_fnc_dialog.h"
#include "shell/tstab/svy_dialog.h"
#include "shell/utl_dialog.h"

#include "common/shell_messages.h"
#include "libs/tslink/tslink.h"

#include "platform/mfc/message_map_macros.h"
#include "platform/user/commctrl/tab.h"

namespace {

// Posted to itself: function pages closed meanwhile can now be destroyed.
constexpr UINT WM_RELEASEPAGES = WM_USER + 201;
// The functions menu's request for the instrument-function page.
constexpr WPARAM kInstFunctionPage = 71;

// The page id travels in the tab item's lParam and must be one that GetPageClass knows, or the tab
// has no page class.
struct Tab {
    const char16_t* label;
    int page;
};
constexpr Tab kTabs[] = {
    {u"プログラム選択", kPageProgramMenu},
    {u"  作業記録  ", kPageWorkRecords},
    {u"   ＵＴＬ   ", kPageUtilities},
    {u"    ＴＳ    ", kPageTotalStation},
};

} // namespace

IMPLEMENT_DYNCREATE(COlzaView, CTabPageView)

BEGIN_MESSAGE_MAP(COlzaView, CTabPageView)
ON_WM_DESTROY()
ON_MESSAGE(WM_INSTEVENT, OnInstEvent)
ON_MESSAGE(WM_INSTFUNC, OnInstFunc)
ON_MESSAGE(WM_TSPAGE, OnTsPage)
ON_MESSAGE(WM_RELEASEPAGES, OnReleasePages)
END_MESSAGE_MAP()

COlzaView::COlzaView() = default;

COlzaView::~COlzaView() = default;

void COlzaView::OnInitialUpdate() {
    CTabPageView::OnInitialUpdate();
    m_subPage.reset();
    TSLINKInit(m_hWnd);
    // A repeated initial update finds the tabs in place and stops here, so the row is not doubled.
    if (SendMessage(TCM_GETITEMCOUNT, 0, 0) > 0)
        return;
    for (const Tab& tab : kTabs) {
        TCITEM item{};
        item.mask = TCIF_TEXT | TCIF_PARAM;
        item.pszText = const_cast<LPWSTR>(reinterpret_cast<LPCWSTR>(tab.label));
        item.lParam = tab.page;
        // The present item count is the index just past the last tab, so the tabs keep the order
        // of kTabs.
        SendMessage(TCM_INSERTITEM, SendMessage(TCM_GETITEMCOUNT, 0, 0), reinterpret_cast<LPARAM>(&item));
    }
    // The tab row has its height now: the inner frame goes below it.
    CRect client;
    GetClientRect(&client);
    OnSize(SIZE_RESTORED, client.Width(), client.Height());
    SelectTab(0);
}

CRuntimeClass* COlzaView::GetPageClass(int pageId) {
    switch (pageId) {
    case kPageProgramMenu:
        return RUNTIME_CLASS(PrgDialog);
    case kPageWorkRecords:
        return RUNTIME_CLASS(DatDialog);
    case kPageUtilities:
        return RUNTIME_CLASS(UtlDialog);
    case kPageTotalStation:
        return RUNTIME_CLASS(SvyDialog);
    default:
        return nullptr;
    }
}

// An open sub-page takes an event and ends the routing, with two exceptions. INSTEVENT_CONNECTED
// goes past it untouched, and for INSTEVENT_PASSTHROUGH the port is drained first and the event
// then goes on. What goes on is offered to the program host, whose 0 means a program is loaded and
// the event is used up, even if that program has no event entry point. The current tab page gets
// it when no program is loaded.
LRESULT COlzaView::OnInstEvent(WPARAM wParam, LPARAM lParam) {
    int code = static_cast<int>(wParam);
    if (m_subPage != nullptr && m_subPage->m_hWnd != nullptr && code != INSTEVENT_CONNECTED) {
        if (code != INSTEVENT_PASSTHROUGH)
            return m_subPage->SendMessage(WM_INSTEVENT, wParam, lParam);
        olza::shell::DrainPassThroughPort();
    }
    if (COlzaApp* app = OlzaApp();
        app != nullptr && app->host().PassProgramEvent(code, static_cast<int>(lParam)) == 0)
        return 0;
    if (m_pCurrentPage != nullptr)
        return m_pCurrentPage->SendMessage(WM_INSTEVENT, wParam, lParam);
    return 0;
}

LRESULT COlzaView::OnInstFunc(WPARAM wParam, LPARAM lParam) {
    // Function 71 of type 0 opens the instrument-function page, 72 to 75 the measuring pages;
    // any other request only closes the open one.
    CloseSubPage();
    if (wParam == kInstFunctionPage && lParam == 0) {
        auto page = std::make_unique<InstFncDialog>(this);
        // A page whose window cannot be made is dropped with its pointer, and the view is left
        // without a sub-page.
        if (page->CreatePage())
            OpenSubPage(std::move(page));
    } else if (auto page = olza::tstab::MakeMenuFunctionPage(this, static_cast<int>(wParam),
                                                             static_cast<int>(lParam))) {
        OpenSubPage(std::move(page));
    }
    return 0;
}

LRESULT COlzaView::OnTsPage(WPARAM wParam, LPARAM) {
    // 231 and 232 open the offset observation's next page; every value closes the open one.
    CloseSubPage();
    if (auto page = olza::tstab::MakeMenuOffsetPage(this, static_cast<int>(wParam)))
        OpenSubPage(std::move(page));
    return 0;
}

void COlzaView::OpenSubPage(std::unique_ptr<CWnd> page) {
    CloseSubPage();
    m_subPage = std::move(page);
}

void COlzaView::CloseSubPage() {
    if (m_subPage == nullptr)
        return;
    // A page that asked for its own closing is still inside its handler: it is only hidden now.
    if (m_subPage->m_hWnd != nullptr)
        m_subPage->ShowWindow(SW_HIDE);
    // The move leaves m_subPage null, so events stop reaching the closed page from here on, while
    // its object lives on in the list.
    m_closedPages.push_back(std::move(m_subPage));
    if (m_hWnd != nullptr)
        PostMessage(WM_RELEASEPAGES, 0, 0);
}

LRESULT COlzaView::OnReleasePages(WPARAM, LPARAM) {
    ReleaseClosedPages();
    return 0;
}

void COlzaView::ReleaseClosedPages() {
    // The list is taken over before the loop: a page closed while another is being destroyed goes
    // into the emptied member and cannot disturb the iteration. After several closings the first
    // message clears them all and later ones find nothing.
    std::vector<std::unique_ptr<CWnd>> pages = std::move(m_closedPages);
    for (auto& page : pages)
        if (page->m_hWnd != nullptr)
            page->DestroyWindow();
}

void COlzaView::OnDestroy() {
    SendMessage(TCM_DELETEALLITEMS, 0, 0);
    CTabPageView::OnDestroy();
    CloseSubPage();
    // Called directly, because a message posted to a window under destruction cannot be counted on
    // to arrive.
    ReleaseClosedPages();
    TSLINKFini();
    if (COlzaApp* app = OlzaApp())
        app->host().EndProgram();
}
