/*
 * Makes a document together with its frame and view from runtime classes, and keeps hold of the
 * document made. OpenDocumentFile drives the sequence: CreateNewDocument registers the new object
 * through the virtual AddDocument, CreateNewFrame builds the window around it, then the document
 * is initialised and the frame updated. The link runs both ways, m_pOnlyDoc in the template and
 * m_pDocTemplate in the document, and the document's destructor undoes it through RemoveDocument.
 */
#include "platform/mfc/doc_template.h"

#include "platform/kernel/module.h"
#include "platform/mfc/document.h"
#include "platform/mfc/frame_wnd.h"
#include "platform/mfc/resource_chain.h"
#include "platform/mfc/view.h"
#include "platform/mfc/win_app.h"

using namespace olza::mfc_detail;

IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)
IMPLEMENT_DYNAMIC(CSingleDocTemplate, CDocTemplate)

CDocTemplate::CDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                           CRuntimeClass* pViewClass, HMODULE hCreator)
    : m_nIDResource(nIDResource), m_pDocClass(pDocClass), m_pFrameClass(pFrameClass),
      m_pViewClass(pViewClass), m_hCreator(hCreator) {
    // While this constructor runs, the virtual call reaches CDocTemplate's own LoadTemplate, not a
    // derived override.
    LoadTemplate();
}

CDocTemplate::~CDocTemplate() = default;

void CDocTemplate::LoadTemplate() {
    // Text already loaded is kept; only an empty string is looked up again.
    if (m_strDocStrings.IsEmpty())
        load_chain_string(m_nIDResource, m_strDocStrings, {m_hCreator});
}

// Skips index separators, then takes the text up to the next one or to the end. With
// "App\nDoc\n\nText", docName gives start 4 and end 7, so "Doc"; fileNewName gives start 8 and end
// 8, an empty part, which returns FALSE just like a missing one.
BOOL CDocTemplate::GetDocString(CString& rString, enum DocStringIndex index) const {
    rString.Empty();
    int start = 0;
    for (int i = 0; i < static_cast<int>(index); ++i) {
        int end = m_strDocStrings.Find(u'\n', start);
        if (end < 0)
            return FALSE;
        start = end + 1;
    }
    int end = m_strDocStrings.Find(u'\n', start);
    rString = end < 0 ? m_strDocStrings.Mid(start) : m_strDocStrings.Mid(start, end - start);
    return !rString.IsEmpty();
}

void CDocTemplate::AddDocument(CDocument* pDoc) {
    pDoc->m_pDocTemplate = this;
}

void CDocTemplate::RemoveDocument(CDocument* pDoc) {
    if (pDoc->m_pDocTemplate == this)
        pDoc->m_pDocTemplate = nullptr;
}

CDocument* CDocTemplate::CreateNewDocument() {
    if (m_pDocClass == nullptr)
        return nullptr;
    CObject* object = m_pDocClass->CreateObject();
    if (object == nullptr)
        return nullptr;
    // The runtime class may name some other CObject class, so the kind is checked before the
    // static_cast.
    if (!object->IsKindOf(RUNTIME_CLASS(CDocument))) {
        delete object; // just made, owned by nobody else
        return nullptr;
    }
    auto* doc = static_cast<CDocument*>(object);
    AddDocument(doc);
    return doc;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther) {
    if (m_pFrameClass == nullptr)
        return nullptr;
    // The context is a local passed by address, so it is valid only until this method returns.
    CCreateContext context;
    context.m_pCurrentFrame = pOther;
    context.m_pCurrentDoc = pDoc;
    context.m_pNewViewClass = m_pViewClass;
    context.m_pNewDocTemplate = this;
    CObject* object = m_pFrameClass->CreateObject();
    if (object == nullptr)
        return nullptr;
    if (!object->IsKindOf(RUNTIME_CLASS(CFrameWnd))) {
        delete object; // just made, owned by nobody else
        return nullptr;
    }
    auto* frame = static_cast<CFrameWnd*>(object);
    if (!frame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context)) {
        // A frame whose window came and went has deleted itself already.
        delete_failed_window_object(frame);
        return nullptr;
    }
    return frame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible) {
    pFrame->InitialUpdateFrame(pDoc, bMakeVisible);
}

BOOL CDocTemplate::SaveAllModified() {
    POSITION pos = GetFirstDocPosition();
    // GetNextDoc moves pos on, and the first refusal ends the walk: later documents are not asked.
    while (pos != nullptr)
        if (!GetNextDoc(pos)->SaveModified())
            return FALSE;
    return TRUE;
}

void CDocTemplate::CloseAllDocuments(BOOL) {
    // Each close takes the document out of the template (and usually deletes it).
    while (POSITION pos = GetFirstDocPosition()) {
        CDocument* doc = GetNextDoc(pos);
        doc->OnCloseDocument();
        // doc may be deleted by now, so its address is only compared until the template is seen to
        // list it still. Without the removal, a document that survives its closing would keep this
        // loop running for ever.
        if (POSITION again = GetFirstDocPosition(); again != nullptr && GetNextDoc(again) == doc)
            RemoveDocument(doc); // kept alive by its owner: no longer the template's
    }
}

CSingleDocTemplate::CSingleDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                                       CRuntimeClass* pViewClass, const void* module_anchor)
    : CDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass,
                   olza::module_from_address(module_anchor)) {}

CSingleDocTemplate::~CSingleDocTemplate() {
    // Closing has to happen here: walking the documents needs this class's overrides, which no
    // longer apply once the base destructor runs.
    if (m_pOnlyDoc != nullptr)
        CloseAllDocuments(TRUE);
    if (m_pOnlyDoc != nullptr)
        m_pOnlyDoc->m_pDocTemplate = nullptr;
}

// The position is only a marker for "one document ahead"; GetNextDoc sets it to null, so a walk
// ends after one step.
POSITION CSingleDocTemplate::GetFirstDocPosition() const {
    return m_pOnlyDoc != nullptr ? BEFORE_START_POSITION : nullptr;
}

CDocument* CSingleDocTemplate::GetNextDoc(POSITION& rPos) const {
    CDocument* doc = rPos == BEFORE_START_POSITION ? m_pOnlyDoc : nullptr;
    rPos = nullptr;
    return doc;
}

// Overwrites m_pOnlyDoc without detaching an earlier document; OpenDocumentFile makes a new one
// only when there is none.
void CSingleDocTemplate::AddDocument(CDocument* pDoc) {
    CDocTemplate::AddDocument(pDoc);
    m_pOnlyDoc = pDoc;
}

void CSingleDocTemplate::RemoveDocument(CDocument* pDoc) {
    CDocTemplate::RemoveDocument(pDoc);
    if (m_pOnlyDoc == pDoc)
        m_pOnlyDoc = nullptr;
}

void CSingleDocTemplate::SetDefaultTitle(CDocument* pDocument) {
    CString title;
    if (!GetDocString(title, docName))
        title = u"Untitled";
    pDocument->SetTitle(title);
}

CDocument* CSingleDocTemplate::OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible) {
    if (lpszPathName != nullptr && *lpszPathName != u'\0')
        return nullptr; // no document files here
    if (m_pOnlyDoc != nullptr) {
        // The one document starts over in its frame.
        CDocument* doc = m_pOnlyDoc;
        if (!doc->SaveModified())
            return nullptr;
        SetDefaultTitle(doc);
        if (!doc->OnNewDocument())
            return nullptr;
        return doc;
    }
    CDocument* doc = CreateNewDocument();
    if (doc == nullptr)
        return nullptr;
    // While the frame is made, an early failure must not close the document behind our back.
    BOOL auto_delete = doc->m_bAutoDelete;
    doc->m_bAutoDelete = FALSE;
    CFrameWnd* frame = CreateNewFrame(doc, nullptr);
    // Restored before OnNewDocument, because the failure path below relies on the document
    // deleting itself with its last view.
    doc->m_bAutoDelete = auto_delete;
    if (frame == nullptr) {
        // The destructor also calls RemoveDocument, which clears m_pOnlyDoc, so the next call
        // starts afresh.
        delete doc; // made above; its frame never came
        return nullptr;
    }
    SetDefaultTitle(doc);
    if (!doc->OnNewDocument()) {
        // The frame goes, and its last view closes the document.
        frame->DestroyWindow();
        return nullptr;
    }
    CWinApp* app = AfxGetApp();
    if (app != nullptr && app->m_pMainWnd == nullptr)
        app->m_pMainWnd = frame;
    // Comes after OnNewDocument, so the views' first update finds an initialised document.
    InitialUpdateFrame(frame, doc, bMakeVisible);
    return doc;
}
