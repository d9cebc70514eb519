#pragma once
// CFrameWnd: the window around a document's view, and the application's main window.
//
// LoadFrame(id) takes the frame's title from string resource id (the text up to the first '\n',
// else the application's name) and makes the window; with a CCreateContext the frame makes its
// view (CreateView, pane id AFX_IDW_PANE_FIRST) while it is created. The device has no menu
// bars: menu resource id belongs to the command bar, not to the frame. A top-level frame has
// no caption either (the command bar carries the close and OK adornments) and, without a
// position, covers the work area.
//
// Layout (RecalcLayout, on every size change): the bars (children with ids 0xE800 to 0xE8FF,
// the command bar among them) stack at the top at their own height, full width; the pane takes
// the rest of the client area.
//
// Commands (WM_COMMAND from menus, the command bar and accelerators): the active view first
// (then its document and the document's template), then the frame's own map, then the
// application (ID_APP_EXIT there closes the main window).
//
// Closing (WM_CLOSE): the document's last frame asks it (CanCloseFrame); the main window closes
// every document, which destroys their frames; another frame closes its document when it is
// that document's last one, else destroys itself. The end of the main window ends the
// application's message loop.
//
// A frame belongs to its window and deletes itself after WM_NCDESTROY, as views do: make frames
// with new (RUNTIME_CLASS(...)->CreateObject()).

#include "platform/core/constants.h"
#include "platform/mfc/create_context.h"
#include "platform/mfc/geometry.h"
#include "platform/mfc/wnd.h"

class CDocument;
class CView;

// Frame styles, in the low word of the window style (free for windows of the class library).
#define FWS_ADDTOTITLE 0x00008000u
#define FWS_PREFIXTITLE 0x00004000u
#define FWS_SNAPTOBARS 0x00002000u

// The bars a frame lays out above its pane.
#define AFX_IDW_CONTROLBAR_FIRST 0xE800
#define AFX_IDW_CONTROLBAR_LAST 0xE8FF

class CFrameWnd : public CWnd {
    DECLARE_DYNCREATE(CFrameWnd)
public:
    CFrameWnd();
    ~CFrameWnd() override;

    // The default position: CW_USEDEFAULT everywhere.
    static const CRect rectDefault;

    virtual BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                           CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr);
    // lpszMenuName is accepted and not used (no menu bars on the device).
    virtual BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle = WS_OVERLAPPEDWINDOW,
                        const RECT& rect = rectDefault, CWnd* pParentWnd = nullptr,
                        LPCTSTR lpszMenuName = nullptr, DWORD dwExStyle = 0,
                        CCreateContext* pContext = nullptr);

    // Views.
    virtual CView* GetActiveView() const;
    // bNotify: tell the old and the new view (OnActivateView).
    void SetActiveView(CView* pViewNew, BOOL bNotify = TRUE);
    virtual CDocument* GetActiveDocument();
    // Makes a view of pContext->m_pNewViewClass as child nID; null when that fails.
    CWnd* CreateView(CCreateContext* pContext, UINT nID = AFX_IDW_PANE_FIRST);
    virtual void RecalcLayout(BOOL bNotify = TRUE);
    // The document is ready: the pane becomes the active view when there is none, every view
    // gets WM_INITIALUPDATE, and with bMakeVisible the frame shows (ActivateFrame).
    void InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible);
    // Shows the frame (nCmdShow -1: SW_SHOW) and brings it to the top.
    virtual void ActivateFrame(int nCmdShow = -1);
    virtual void OnUpdateFrameTitle(BOOL bAddToTitle);

    const CString& GetTitle() const { return m_strTitle; }
    void SetTitle(LPCTSTR lpszTitle) { m_strTitle = lpszTitle; }

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    UINT m_nIDHelp = 0;

protected:
    // Makes the view of the context (CreateView with AFX_IDW_PANE_FIRST); FALSE fails the frame.
    virtual BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext);

    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnSize(UINT nType, int cx, int cy);
    void OnSetFocus(CWnd* pOldWnd);
    void OnClose();
    void PostNcDestroy() override;

    CString m_strTitle;
    CView* m_pViewActive = nullptr;

    DECLARE_MESSAGE_MAP()

private:
    // The window's Create is not hidden, yet a frame call that would pick it (a 0 menu name
    // read as a control id) fails to compile rather than creating a child window.
    using CWnd::Create;
};
