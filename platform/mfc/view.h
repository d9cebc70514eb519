#pragma once
// CView: a child window of a frame that shows a document.
//
// A view made for a document (the CCreateContext in WM_CREATE's lpCreateParams, as
// CFrameWnd::CreateView passes it) joins that document; it leaves it when the object goes.
// WM_INITIALUPDATE (sent by the frame once the document is ready) calls OnInitialUpdate, which
// by default calls OnUpdate, which repaints. WM_PAINT calls OnDraw with a paint DC.
//
// Commands: the view's map first, then its document (and the document's template).
//
// A view belongs to its window: it deletes itself after WM_NCDESTROY (PostNcDestroy), so views
// are made with new (RUNTIME_CLASS(...)->CreateObject()) and never deleted by their makers.

#include "platform/mfc/create_context.h"
#include "platform/mfc/wnd.h"

class CDC;
class CDocument;
class CFrameWnd;

// Sent to the views of a frame (and their descendants) when their document is ready.
#define WM_INITIALUPDATE 0x0364

// The style CFrameWnd::CreateView gives a view.
#define AFX_WS_DEFAULT_VIEW (WS_CHILD | WS_VISIBLE | WS_BORDER)

class CView : public CWnd {
    DECLARE_DYNAMIC(CView)
public:
    ~CView() override;

    CDocument* GetDocument() const { return m_pDocument; }
    // The nearest ancestor that is a frame, or null.
    CFrameWnd* GetParentFrame() const;

    virtual void OnInitialUpdate();
    // Repaints the whole view.
    virtual void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint);
    virtual void OnDraw(CDC* pDC) = 0;
    // The frame made this view its active one (bActivate) or another one; an activated view
    // takes the focus when its frame is the active window.
    virtual void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView);

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

protected:
    CView();

    // Joins the document of the create context.
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    // Stops being the frame's active view.
    void OnDestroy();
    void OnPaint();
    LRESULT OnInitialUpdateMessage(WPARAM, LPARAM);
    void PostNcDestroy() override;

    CDocument* m_pDocument = nullptr;

    DECLARE_MESSAGE_MAP()

private:
    friend class CDocument;
};

namespace olza::mfc_detail {

// Sends the message to every descendant of hwnd that has an object of the class library, parents
// before their children (what the frame does with WM_INITIALUPDATE).
void send_to_descendants(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Windows whose objects delete themselves in PostNcDestroy (views, frames) are registered while
// they live, so that a maker whose Create failed before any window existed can tell whether the
// object is still there to delete.
void note_self_deleting(CObject* object, bool alive);
bool is_self_deleting_alive(CObject* object);
// Deletes an object of that kind whose creation failed without a window; nothing when it has
// deleted itself already.
void delete_failed_window_object(CWnd* wnd);

} // namespace olza::mfc_detail
