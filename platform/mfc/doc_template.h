#pragma once
// Document templates: which document, frame and view classes make up one kind of document, and
// the making of them.
//
// The template's string resource (its id, also the frame's) holds up to seven texts separated
// by '\n': window title, document name, file-new name, filter name, filter extension, registry
// file type id and its name (GetDocString). OpenDocumentFile(nullptr) makes a new document:
// the document object, then the frame (LoadFrame with a CCreateContext naming the view class and
// the document, so the frame makes the view), OnNewDocument, and the frame's initial update.
// The first frame made becomes the application's main window when it has none.
//
// CSingleDocTemplate keeps one document: a second OpenDocumentFile(nullptr) renews that document
// (OnNewDocument) in its frame. There are no document files on this platform: a path name fails.

#include "platform/kernel/module_anchor.h"
#include "platform/mfc/cmd_target.h"
#include "platform/mfc/cstring.h"
#include "platform/mfc/position.h"

class CDocument;
class CFrameWnd;

#ifndef ID_FILE_NEW
#define ID_FILE_NEW 0xE100
#endif

class CDocTemplate : public CCmdTarget {
    DECLARE_DYNAMIC(CDocTemplate)
public:
    enum DocStringIndex {
        windowTitle,
        docName,
        fileNewName,
        filterName,
        filterExt,
        regFileTypeId,
        regFileTypeName,
    };

    ~CDocTemplate() override;

    // FALSE (and an empty string) when the resource has no such part.
    virtual BOOL GetDocString(CString& rString, enum DocStringIndex index) const;
    // Reads the string resource; the constructor calls it.
    virtual void LoadTemplate();

    virtual POSITION GetFirstDocPosition() const = 0;
    virtual CDocument* GetNextDoc(POSITION& rPos) const = 0;
    virtual void AddDocument(CDocument* pDoc);
    virtual void RemoveDocument(CDocument* pDoc);

    // A new document object of the template's class, added to the template; null when the class
    // cannot be made.
    virtual CDocument* CreateNewDocument();
    // A new frame with its view for pDoc; null (and no frame left behind) when that fails.
    virtual CFrameWnd* CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther);
    virtual void InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible = TRUE);
    // The title of a new document: the document name, else "Untitled".
    virtual void SetDefaultTitle(CDocument* pDocument) = 0;
    virtual CDocument* OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible = TRUE) = 0;
    // Asks each document (SaveModified); FALSE when one refuses.
    virtual BOOL SaveAllModified();
    // Closes every document (OnCloseDocument).
    virtual void CloseAllDocuments(BOOL bEndSession);

    UINT m_nIDResource;
    CRuntimeClass* m_pDocClass;
    CRuntimeClass* m_pFrameClass;
    CRuntimeClass* m_pViewClass;
    CString m_strDocStrings;

protected:
    CDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                 CRuntimeClass* pViewClass, HMODULE hCreator);

    // The module of the code that made the template: its strings are looked up there first.
    HMODULE m_hCreator;
};

class CSingleDocTemplate : public CDocTemplate {
    DECLARE_DYNAMIC(CSingleDocTemplate)
public:
    // The constructing code's module is asked first for the template's strings.
    OLZA_MODULE_LOCAL CSingleDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass,
                                         CRuntimeClass* pFrameClass, CRuntimeClass* pViewClass)
        : CSingleDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass, &olza::module_anchor) {}
    // Closes its document when one is still open.
    ~CSingleDocTemplate() override;

    POSITION GetFirstDocPosition() const override;
    CDocument* GetNextDoc(POSITION& rPos) const override;
    void AddDocument(CDocument* pDoc) override;
    void RemoveDocument(CDocument* pDoc) override;
    void SetDefaultTitle(CDocument* pDocument) override;
    CDocument* OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible = TRUE) override;

protected:
    CDocument* m_pOnlyDoc = nullptr;

private:
    // module_anchor: an address in the constructing module (module_anchor.h).
    CSingleDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                       CRuntimeClass* pViewClass, const void* module_anchor);
};

// What the program was asked to do at its start. Only the default, a new document, and
// "nothing" exist here: the command line never names a document.
class CCommandLineInfo : public CObject {
public:
    enum {
        FileNew,
        FileOpen,
        FilePrint,
        FilePrintTo,
        FileDDE,
        AppUnregister,
        FileNothing = -1
    } m_nShellCommand = FileNew;
    BOOL m_bShowSplash = TRUE;
    BOOL m_bRunEmbedded = FALSE;
    BOOL m_bRunAutomated = FALSE;
    CString m_strFileName;

    CCommandLineInfo() = default;
};
