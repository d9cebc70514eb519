/*
 * Holds the list of views on one document and ties the document's lifetime to it. AddView and
 * RemoveView keep the list and each view's m_pDocument in step, then report to OnChangedViewList,
 * which closes an auto-delete document once the list is empty. OnCloseDocument works from the
 * other end, destroying windows until no view is left, and m_closing keeps the two paths from
 * running into each other.
 */
#include "platform/mfc/document.h"

#include "platform/mfc/doc_template.h"
#include "platform/mfc/frame_wnd.h"
#include "platform/mfc/view.h"

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

CDocument::CDocument() = default;

// Clears the back pointers directly instead of calling RemoveView, whose OnChangedViewList could
// start a close, and a second delete, in the middle of destruction.
CDocument::~CDocument() {
    POSITION pos = m_viewList.GetHeadPosition();
    while (pos != nullptr)
        static_cast<CView*>(m_viewList.GetNext(pos))->m_pDocument = nullptr;
    m_viewList.RemoveAll();
    if (m_pDocTemplate != nullptr)
        m_pDocTemplate->RemoveDocument(this);
}

void CDocument::SetTitle(LPCTSTR lpszTitle) {
    m_strTitle = lpszTitle ? lpszTitle : u"";
}

// The title is what follows the last backslash: for "\Docs\a.txt" slash is 5 and Mid(6) gives
// "a.txt". Without a backslash the whole path becomes the title, and null empties both.
void CDocument::SetPathName(LPCTSTR lpszPathName, BOOL) {
    m_strPathName = lpszPathName ? lpszPathName : u"";
    int slash = m_strPathName.ReverseFind(u'\\');
    SetTitle(slash >= 0 ? static_cast<LPCTSTR>(m_strPathName.Mid(slash + 1))
                        : static_cast<LPCTSTR>(m_strPathName));
}

BOOL CDocument::IsModified() {
    return m_bModified;
}

void CDocument::SetModifiedFlag(BOOL bModified) {
    m_bModified = bModified;
}

void CDocument::AddView(CView* pView) {
    if (pView == nullptr || pView->m_pDocument == this)
        return;
    // A view has one document at a time. Leaving the old one may close and delete that document if
    // this was its last view.
    if (pView->m_pDocument != nullptr)
        pView->m_pDocument->RemoveView(pView);
    m_viewList.AddTail(pView);
    pView->m_pDocument = this;
    OnChangedViewList();
}

void CDocument::RemoveView(CView* pView) {
    if (pView == nullptr || pView->m_pDocument != this)
        return;
    if (POSITION pos = m_viewList.Find(pView))
        m_viewList.RemoveAt(pos);
    pView->m_pDocument = nullptr;
    // Must stay the last step: it can end in "delete this", after which no member may be touched.
    OnChangedViewList();
}

POSITION CDocument::GetFirstViewPosition() const {
    return m_viewList.GetHeadPosition();
}

CView* CDocument::GetNextView(POSITION& rPosition) const {
    return static_cast<CView*>(m_viewList.GetNext(rPosition));
}

void CDocument::UpdateAllViews(CView* pSender, LPARAM lHint, CObject* pHint) {
    POSITION pos = GetFirstViewPosition();
    while (pos != nullptr) {
        // pos already stands on the next view when OnUpdate runs.
        CView* view = GetNextView(pos);
        if (view != pSender)
            view->OnUpdate(pSender, lHint, pHint);
    }
}

void CDocument::OnChangedViewList() {
    // The last view gone: the document goes with it, unless it is being closed already.
    if (m_viewList.IsEmpty() && m_bAutoDelete && !m_closing)
        OnCloseDocument();
}

BOOL CDocument::OnNewDocument() {
    DeleteContents();
    m_strPathName.Empty();
    SetModifiedFlag(FALSE);
    return TRUE;
}

void CDocument::OnCloseDocument() {
    // Guards against re-entry while the windows below are being destroyed.
    if (m_closing)
        return;
    m_closing = true;
    // Destroying a frame destroys its views, which leave the list; a view without a frame goes
    // on its own.
    while (!m_viewList.IsEmpty()) {
        // Starts from the head each time, since one frame can take several views with it and a
        // stored position could go stale.
        auto* view = static_cast<CView*>(m_viewList.GetHead());
        CFrameWnd* frame = view->GetParentFrame();
        size_t before = static_cast<size_t>(m_viewList.GetCount());
        if (frame != nullptr) {
            PreCloseFrame(frame);
            frame->DestroyWindow();
        } else {
            view->DestroyWindow();
        }
        // A view that did not leave (no window to destroy) is let go here, so the loop ends.
        if (static_cast<size_t>(m_viewList.GetCount()) == before && !m_viewList.IsEmpty() &&
            m_viewList.GetHead() == view)
            RemoveView(view);
    }
    // Cleared so that a document that is not auto-deleted can be closed again later.
    m_closing = false;
    DeleteContents();
    if (m_bAutoDelete)
        delete this; // documents of a template are made with new (CreateObject) and close themselves
}

void CDocument::DeleteContents() {}

BOOL CDocument::SaveModified() {
    return TRUE;
}

// Another view in a different frame means the document stays open, so nothing is asked. Views
// without a frame do not count.
BOOL CDocument::CanCloseFrame(CFrameWnd* pFrame) {
    POSITION pos = GetFirstViewPosition();
    while (pos != nullptr) {
        CFrameWnd* other = GetNextView(pos)->GetParentFrame();
        if (other != nullptr && other != pFrame)
            return TRUE; // not the last frame
    }
    return SaveModified();
}

void CDocument::PreCloseFrame(CFrameWnd*) {}

BOOL CDocument::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    if (CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return m_pDocTemplate != nullptr && m_pDocTemplate->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}
