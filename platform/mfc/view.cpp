/*
 * Ties a view to its window, its document and its frame. Creation joins the document named in the
 * create context, destruction of the window gives up the frame's active view, and the end of the
 * window deletes the object, whose destructor leaves the document. An initial update invalidates
 * the view, and the WM_PAINT that follows draws it. A set of live self-deleting objects, guarded
 * by a mutex, tells a maker after a failed creation whether its pointer may still be used.
 */
#include "platform/mfc/view.h"

#include "platform/mfc/document.h"
#include "platform/mfc/frame_wnd.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/mfc/window_dc.h"

#include <mutex>
#include <unordered_set>

IMPLEMENT_DYNAMIC(CView, CWnd)

BEGIN_MESSAGE_MAP(CView, CWnd)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_PAINT()
ON_MESSAGE(WM_INITIALUPDATE, OnInitialUpdateMessage)
END_MESSAGE_MAP()

namespace {

struct SelfDeleting {
    std::mutex mutex;
    std::unordered_set<const CObject*> alive;
};

SelfDeleting& self_deleting() {
    static SelfDeleting s;
    return s;
}

BOOL CALLBACK send_to_child(HWND hwnd, LPARAM lParam) {
    const auto* msg = reinterpret_cast<const MSG*>(lParam);
    // A window without a permanent object is skipped, but returning TRUE keeps the enumeration
    // going, so its own children are still reached.
    if (CWnd::FromHandlePermanent(hwnd) != nullptr)
        ::SendMessage(hwnd, msg->message, msg->wParam, msg->lParam);
    return TRUE;
}

} // namespace

void olza::mfc_detail::note_self_deleting(CObject* object, bool alive) {
    SelfDeleting& s = self_deleting();
    std::lock_guard lock(s.mutex);
    if (alive)
        s.alive.insert(object);
    else
        s.alive.erase(object);
}

bool olza::mfc_detail::is_self_deleting_alive(CObject* object) {
    SelfDeleting& s = self_deleting();
    std::lock_guard lock(s.mutex);
    return s.alive.count(object) != 0;
}

void olza::mfc_detail::delete_failed_window_object(CWnd* wnd) {
    // The set compares addresses only, so it must be asked before m_hWnd is read: the object may
    // already be gone.
    if (wnd != nullptr && is_self_deleting_alive(wnd) && wnd->m_hWnd == nullptr)
        delete wnd; // never got a window, so PostNcDestroy will not delete it
}

void olza::mfc_detail::send_to_descendants(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // EnumChildWindows walks depth first, each parent before its children.
    MSG msg{hwnd, message, wParam, lParam, 0, {0, 0}};
    ::EnumChildWindows(hwnd, send_to_child, reinterpret_cast<LPARAM>(&msg));
}

CView::CView() {
    olza::mfc_detail::note_self_deleting(this, true);
}

CView::~CView() {
    olza::mfc_detail::note_self_deleting(this, false);
    if (m_pDocument != nullptr)
        m_pDocument->RemoveView(this);
}

CFrameWnd* CView::GetParentFrame() const {
    // The climb begins at the parent, so the view itself is not tested.
    for (HWND h = ::GetParent(m_hWnd); h != nullptr; h = ::GetParent(h)) {
        CWnd* wnd = CWnd::FromHandlePermanent(h);
        if (wnd != nullptr && wnd->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
            return static_cast<CFrameWnd*>(wnd);
    }
    return nullptr;
}

BOOL CView::PreCreateWindow(CREATESTRUCT& cs) {
    cs.style |= WS_CLIPSIBLINGS;
    return CWnd::PreCreateWindow(cs);
}

int CView::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    // The base class goes first, so a refused creation returns before the view has joined a
    // document.
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    auto* context = static_cast<CCreateContext*>(lpCreateStruct->lpCreateParams);
    if (context != nullptr && context->m_pCurrentDoc != nullptr)
        context->m_pCurrentDoc->AddView(this);
    return 0;
}

void CView::OnDestroy() {
    // During WM_DESTROY the parent chain still exists, so the frame can still be found and told to
    // drop its pointer.
    if (CFrameWnd* frame = GetParentFrame(); frame != nullptr && frame->GetActiveView() == this)
        frame->SetActiveView(nullptr, FALSE);
    CWnd::OnDestroy();
}

void CView::OnPaint() {
    CPaintDC dc(this);
    OnDraw(&dc);
}

LRESULT CView::OnInitialUpdateMessage(WPARAM, LPARAM) {
    OnInitialUpdate();
    return 0;
}

void CView::OnInitialUpdate() {
    OnUpdate(nullptr, 0, nullptr);
}

void CView::OnUpdate(CView*, LPARAM, CObject*) {
    Invalidate(TRUE);
}

void CView::OnActivateView(BOOL bActivate, CView* pActivateView, CView*) {
    if (!bActivate || pActivateView != this)
        return;
    CFrameWnd* frame = GetParentFrame();
    HWND top = frame != nullptr ? frame->m_hWnd : m_hWnd;
    // GetActiveWindow yields a top-level window, so a frame nested as a child has to be climbed
    // out of first. The WS_CHILD test stops at a popup, whose GetParent would give its owner.
    while (::GetParent(top) != nullptr && (::GetWindowLong(top, GWL_STYLE) & WS_CHILD))
        top = ::GetParent(top);
    if (::GetActiveWindow() == top)
        SetFocus();
}

BOOL CView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return m_pDocument != nullptr && m_pDocument->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CView::PostNcDestroy() {
    delete this; // a view belongs to its window
}
