/*
 * Runs a window that holds a view below a stack of bars. LoadFrame picks the title and calls
 * Create; while the window is being created, OnCreate makes the view from the creation context and
 * lays it out. InitialUpdateFrame then picks the active view, updates the views and can show the
 * frame. m_pViewActive steers what follows: commands and focus go to that view first, and OnClose
 * reaches the document through it. The object deletes itself once its window is gone.
 */
#include "platform/mfc/frame_wnd.h"

#include "platform/kernel/module.h"
#include "platform/mfc/document.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/mfc/module_state.h"
#include "platform/mfc/resource_chain.h"
#include "platform/mfc/view.h"
#include "platform/mfc/win_app.h"

#include <algorithm>
#include <typeinfo>

using namespace olza::mfc_detail;

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_SETFOCUS()
ON_WM_CLOSE()
END_MESSAGE_MAP()

const CRect CFrameWnd::rectDefault(CW_USEDEFAULT, CW_USEDEFAULT, 0, 0);

CFrameWnd::CFrameWnd() {
    // The destructor takes this note back, so it lasts just as long as the object.
    note_self_deleting(this, true);
}

CFrameWnd::~CFrameWnd() {
    note_self_deleting(this, false);
}

BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd,
                          CCreateContext* pContext) {
    m_nIDHelp = nIDResource;
    CString full;
    CString title;
    if (load_chain_string(nIDResource, full, {olza::module_from_address(&typeid(*this))})) {
        // For "Log\nText" the newline is at index 3 and the title is "Log"; a string without a
        // newline is used whole.
        int end = full.Find(u'\n');
        title = end >= 0 ? full.Left(end) : full;
    }
    // Also true when the string exists but begins with a newline, so the application's name covers
    // that case too.
    if (title.IsEmpty()) {
        LPCTSTR app_name = AfxGetAppName();
        title = app_name ? app_name : u"";
    }
    // A failed creation may have deleted the object already (PostNcDestroy): touch nothing after.
    if (!Create(nullptr, title, dwDefaultStyle, rectDefault, pParentWnd, nullptr, 0, pContext))
        return FALSE;
    // With a context the initial update is left to InitialUpdateFrame; without one it is sent
    // here.
    if (pContext == nullptr)
        send_to_descendants(m_hWnd, WM_INITIALUPDATE, 0, 0);
    return TRUE;
}

BOOL CFrameWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                       CWnd* pParentWnd, LPCTSTR, DWORD dwExStyle, CCreateContext* pContext) {
    m_strTitle = lpszWindowName ? lpszWindowName : u"";
    // Only a match on all four edges counts as the default. CW_USEDEFAULT is then passed for the
    // position and the size alike, although rectDefault holds 0 in right and bottom.
    const bool by_default = rect.left == rectDefault.left && rect.top == rectDefault.top &&
                            rect.right == rectDefault.right && rect.bottom == rectDefault.bottom;
    if (by_default)
        return CreateEx(dwExStyle, lpszClassName, m_strTitle, dwStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                        CW_USEDEFAULT, CW_USEDEFAULT, pParentWnd ? pParentWnd->m_hWnd : nullptr, nullptr,
                        pContext);
    return CreateEx(dwExStyle, lpszClassName, m_strTitle, dwStyle, rect, pParentWnd, 0, pContext);
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& cs) {
    // Device frames have no caption: the command bar carries the title's buttons.
    if (!(cs.style & WS_CHILD))
        cs.style &= ~(WS_CAPTION | WS_SYSMENU | WS_THICKFRAME);
    // Keeps the frame's own painting from drawing over the bars and the pane.
    cs.style |= WS_CLIPCHILDREN;
    return CWnd::PreCreateWindow(cs);
}

// Returning -1 makes the window's creation fail. The view is made before RecalcLayout because the
// layout moves only children that already exist.
int CFrameWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    if (!OnCreateClient(lpCreateStruct, static_cast<CCreateContext*>(lpCreateStruct->lpCreateParams)))
        return -1;
    RecalcLayout();
    return 0;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext) {
    // A frame without a view class is legitimate, so this is success and not a failed creation.
    if (pContext == nullptr || pContext->m_pNewViewClass == nullptr)
        return TRUE;
    return CreateView(pContext, AFX_IDW_PANE_FIRST) != nullptr;
}

CWnd* CFrameWnd::CreateView(CCreateContext* pContext, UINT nID) {
    if (pContext == nullptr || pContext->m_pNewViewClass == nullptr)
        return nullptr;
    CObject* object = pContext->m_pNewViewClass->CreateObject();
    if (object == nullptr)
        return nullptr;
    // The class comes from the context and could be anything, so the type is checked before the
    // cast below.
    if (!object->IsKindOf(RUNTIME_CLASS(CWnd))) {
        delete object; // made above, no window will ever own it
        return nullptr;
    }
    auto* view = static_cast<CWnd*>(object);
    // Worked out before Create, because after a failed Create the object may be gone and could not
    // be asked.
    const bool self_deleting =
        view->IsKindOf(RUNTIME_CLASS(CView)) || view->IsKindOf(RUNTIME_CLASS(CFrameWnd));
    // The empty rectangle is only a placeholder: RecalcLayout gives the pane its real size. Create
    // is virtual, so a form view loads its template here.
    if (!view->Create(nullptr, nullptr, AFX_WS_DEFAULT_VIEW, CRect(0, 0, 0, 0), this, nID, pContext)) {
        // A view whose window came and went has deleted itself; one that never had a window has not.
        if (self_deleting)
            delete_failed_window_object(view);
        else if (view->m_hWnd == nullptr)
            delete view;
        return nullptr;
    }
    return view;
}

CView* CFrameWnd::GetActiveView() const {
    return m_pViewActive;
}

void CFrameWnd::SetActiveView(CView* pViewNew, BOOL bNotify) {
    CView* old = m_pViewActive;
    if (pViewNew == old)
        return;
    // Stored before the notifications, so that a handler calling GetActiveView already gets the
    // new view.
    m_pViewActive = pViewNew;
    if (!bNotify)
        return;
    if (old != nullptr)
        old->OnActivateView(FALSE, pViewNew, old);
    if (pViewNew != nullptr)
        pViewNew->OnActivateView(TRUE, pViewNew, old);
}

CDocument* CFrameWnd::GetActiveDocument() {
    return m_pViewActive != nullptr ? m_pViewActive->GetDocument() : nullptr;
}

// Walks the children from the top of the Z order, which is therefore the order of the bars from
// top to bottom. With a client area of 240 by 320 and one visible bar 26 high, the bar takes rows
// 0 to 25 and the pane starts at 26 with height 294.
void CFrameWnd::RecalcLayout(BOOL) {
    if (m_hWnd == nullptr)
        return;
    CRect client;
    GetClientRect(&client);
    LONG top = client.top;
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child != nullptr;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        int id = ::GetDlgCtrlID(child);
        // A hidden bar is skipped and takes up no room, so the pane moves up into its place.
        if (id < AFX_IDW_CONTROLBAR_FIRST || id > AFX_IDW_CONTROLBAR_LAST || !::IsWindowVisible(child))
            continue;
        RECT bar{};
        ::GetWindowRect(child, &bar);
        // The rectangle is in screen coordinates, which does not matter here because only its
        // height is used.
        LONG height = bar.bottom - bar.top;
        ::MoveWindow(child, client.left, top, client.Width(), height, TRUE);
        top += height;
    }
    // The height is held at 0 when the bars are taller than the client area: with 20 rows and a
    // bar of 26 the pane gets 0, not -6.
    if (HWND pane = ::GetDlgItem(m_hWnd, AFX_IDW_PANE_FIRST))
        ::MoveWindow(pane, client.left, top, client.Width(), std::max<LONG>(0, client.bottom - top), TRUE);
}

void CFrameWnd::InitialUpdateFrame(CDocument*, BOOL bMakeVisible) {
    if (m_pViewActive == nullptr) {
        CWnd* pane = CWnd::FromHandlePermanent(::GetDlgItem(m_hWnd, AFX_IDW_PANE_FIRST));
        // No notification yet: the view is told further down, after the frame has been shown.
        if (pane != nullptr && pane->IsKindOf(RUNTIME_CLASS(CView)))
            SetActiveView(static_cast<CView*>(pane), FALSE);
    }
    // Sent before the frame is shown, so that the views are up to date when they first appear.
    send_to_descendants(m_hWnd, WM_INITIALUPDATE, 0, 0);
    RecalcLayout();
    if (bMakeVisible) {
        // -1 leaves the choice to ActivateFrame, which then uses SW_SHOW.
        int show = -1;
        CWinApp* app = AfxGetApp();
        if (app != nullptr && app->m_pMainWnd == this) {
            show = app->m_nCmdShow;
            app->m_nCmdShow = -1; // the start's show command is for the first frame only
        }
        ActivateFrame(show);
        if (m_pViewActive != nullptr)
            m_pViewActive->OnActivateView(TRUE, m_pViewActive, m_pViewActive);
    }
    OnUpdateFrameTitle(TRUE);
}

void CFrameWnd::ActivateFrame(int nCmdShow) {
    ShowWindow(nCmdShow == -1 ? SW_SHOW : nCmdShow);
    if (!(GetStyle() & WS_CHILD))
        BringWindowToTop();
}

void CFrameWnd::OnUpdateFrameTitle(BOOL) {
    // The frame shows its own title only; the document's name is not added on the device.
    if (GetStyle() & FWS_ADDTOTITLE) {
        CString shown;
        GetWindowText(shown);
        // The window text is set only when it differs, which spares a needless caption update.
        if (shown != m_strTitle)
            SetWindowText(m_strTitle);
    }
}

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    if (m_pViewActive != nullptr && m_pViewActive->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    CWinApp* app = AfxGetApp();
    return app != nullptr && app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CFrameWnd::OnSize(UINT nType, int cx, int cy) {
    CWnd::OnSize(nType, cx, cy);
    RecalcLayout();
}

void CFrameWnd::OnSetFocus(CWnd* pOldWnd) {
    // A view without a live window cannot take the focus, so the frame falls back to the default
    // handling.
    if (m_pViewActive != nullptr && ::IsWindow(m_pViewActive->m_hWnd))
        m_pViewActive->SetFocus();
    else
        CWnd::OnSetFocus(pOldWnd);
}

// Any refusal, from CanCloseFrame or SaveAllModified, returns with the window still open. The main
// window closes all documents; another frame deals with its own document only.
void CFrameWnd::OnClose() {
    CDocument* doc = GetActiveDocument();
    if (doc != nullptr && !doc->CanCloseFrame(this))
        return;
    // Copied to a local because closing the documents may delete this object. Afterwards only the
    // copy can be tested, and members are used again only if the window still exists.
    HWND self = m_hWnd;
    CWinApp* app = AfxGetApp();
    if (app != nullptr && app->m_pMainWnd == this) {
        if (!app->SaveAllModified())
            return;
        // Closing the documents destroys their frames, this one among them (and deletes it).
        app->CloseAllDocuments(FALSE);
        if (!::IsWindow(self))
            return;
        DestroyWindow();
        return;
    }
    if (doc != nullptr) {
        // Looks for a view of the document that sits in another frame and stops at the first one.
        // With two frames on a document, closing one destroys just that window; closing the second
        // finds no other and closes the document.
        bool other_frame = false;
        POSITION pos = doc->GetFirstViewPosition();
        while (pos != nullptr && !other_frame) {
            CFrameWnd* frame = doc->GetNextView(pos)->GetParentFrame();
            other_frame = frame != nullptr && frame != this;
        }
        if (!other_frame) {
            // Closing the document can delete this frame, so nothing of the object is used after
            // it.
            doc->OnCloseDocument();
            return;
        }
    }
    DestroyWindow();
}

void CFrameWnd::PostNcDestroy() {
    delete this; // a frame belongs to its window
}
