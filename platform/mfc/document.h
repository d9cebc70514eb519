#pragma once
// CDocument: the data behind the views of one document, and the command target after them.
//
// A document knows its views (AddView, RemoveView, GetFirstViewPosition/GetNextView) and tells
// them of changes (UpdateAllViews calls OnUpdate of every view but the sender). Commands a view
// does not handle come here, then go to the document's template. A document made by a template
// belongs to it and deletes itself (m_bAutoDelete) when it is closed: OnCloseDocument destroys
// the frames of its views, and the removal of the last view closes it too.
//
// Documents of this platform are never written to files: there is no serialisation, and
// SaveModified has nothing to offer, so closing never asks.

#include "platform/mfc/cmd_target.h"
#include "platform/mfc/cstring.h"
#include "platform/mfc/list.h"
#include "platform/mfc/position.h"

class CDocTemplate;
class CFrameWnd;
class CView;

class CDocument : public CCmdTarget {
    DECLARE_DYNAMIC(CDocument)
public:
    CDocument();
    // Leaves its template; views still attached forget it.
    ~CDocument() override;

    const CString& GetTitle() const { return m_strTitle; }
    virtual void SetTitle(LPCTSTR lpszTitle);
    const CString& GetPathName() const { return m_strPathName; }
    virtual void SetPathName(LPCTSTR lpszPathName, BOOL bAddToMRU = TRUE);
    CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }

    virtual BOOL IsModified();
    virtual void SetModifiedFlag(BOOL bModified = TRUE);

    // Views.
    void AddView(CView* pView);
    void RemoveView(CView* pView);
    virtual POSITION GetFirstViewPosition() const;
    virtual CView* GetNextView(POSITION& rPosition) const;
    // OnUpdate of every view except pSender.
    void UpdateAllViews(CView* pSender, LPARAM lHint = 0L, CObject* pHint = nullptr);
    // After a view came or went: a document without views closes (when m_bAutoDelete).
    virtual void OnChangedViewList();

    // Life.
    // A fresh, unmodified document: DeleteContents, no path, not modified.
    virtual BOOL OnNewDocument();
    // Destroys the frames of its views, DeleteContents, and deletes itself when m_bAutoDelete.
    virtual void OnCloseDocument();
    virtual void DeleteContents();
    // TRUE: there is nothing to save on this platform.
    virtual BOOL SaveModified();
    // Whether the frame may close now: the document's last frame asks SaveModified.
    virtual BOOL CanCloseFrame(CFrameWnd* pFrame);
    virtual void PreCloseFrame(CFrameWnd* pFrame);

    // The document's map, then its template's.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    BOOL m_bAutoDelete = TRUE;
    CDocTemplate* m_pDocTemplate = nullptr;

protected:
    CString m_strTitle;
    CString m_strPathName;
    BOOL m_bModified = FALSE;
    CPtrList m_viewList;

private:
    bool m_closing = false;
};
