#pragma once
// CCreateContext: what a frame and its view are being made for. A document template hands it to
// the frame's creation (lpCreateParams of WM_CREATE); the frame passes it on to the view it
// makes, and the view joins the document named here.

class CDocument;
class CDocTemplate;
class CFrameWnd;
class CView;
struct CRuntimeClass;

struct CCreateContext {
    CRuntimeClass* m_pNewViewClass = nullptr; // the view the frame makes, null for none
    CDocument* m_pCurrentDoc = nullptr;       // the document the view joins
    CDocTemplate* m_pNewDocTemplate = nullptr;
    CView* m_pLastView = nullptr;
    CFrameWnd* m_pCurrentFrame = nullptr;
};
