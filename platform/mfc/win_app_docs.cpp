// CWinApp's document side: the templates it owns, the start command and the exit command.

#include "platform/mfc/doc_template.h"
#include "platform/mfc/document.h"
#include "platform/mfc/win_app.h"
#include "platform/mfc/wnd.h"

void CWinApp::AddDocTemplate(CDocTemplate* pTemplate) {
    // The vector's unique_ptr becomes the owner, so adding the same template twice would delete it
    // twice.
    if (pTemplate != nullptr)
        m_docTemplates.emplace_back(pTemplate);
}

// A position is the index + 1 of the template, so that null ends the walk.
POSITION CWinApp::GetFirstDocTemplatePosition() const {
    return m_docTemplates.empty() ? nullptr : reinterpret_cast<POSITION>(static_cast<uintptr_t>(1));
}

CDocTemplate* CWinApp::GetNextDocTemplate(POSITION& pos) const {
    auto index = reinterpret_cast<uintptr_t>(pos);
    // Zero would underflow the index below, and a position past the end has no template, so both
    // end the walk.
    if (index == 0 || index > m_docTemplates.size()) {
        pos = nullptr;
        return nullptr;
    }
    // With two templates, position 1 returns the first and moves to 2; position 2 returns the
    // second and becomes null.
    pos = index < m_docTemplates.size() ? reinterpret_cast<POSITION>(index + 1) : nullptr;
    return m_docTemplates[index - 1].get();
}

void CWinApp::ParseCommandLine(CCommandLineInfo& rCmdInfo) {
    rCmdInfo.m_nShellCommand = CCommandLineInfo::FileNew;
}

BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& rCmdInfo) {
    switch (rCmdInfo.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
        OnFileNew();
        // The result reflects the main window alone, not whether this document opened.
        return m_pMainWnd != nullptr;
    case CCommandLineInfo::FileNothing:
        return TRUE;
    default:
        return FALSE;
    }
}

BOOL CWinApp::SaveAllModified() {
    // The first template that refuses ends the loop, and later ones are not asked.
    for (const auto& t : m_docTemplates)
        if (!t->SaveAllModified())
            return FALSE;
    return TRUE;
}

void CWinApp::CloseAllDocuments(BOOL bEndSession) {
    for (const auto& t : m_docTemplates)
        t->CloseAllDocuments(bEndSession);
}

void CWinApp::OnFileNew() {
    // The template added first serves new documents; without templates the command does nothing.
    if (!m_docTemplates.empty())
        m_docTemplates.front()->OpenDocumentFile(nullptr);
}

void CWinApp::OnAppExit() {
    if (m_pMainWnd != nullptr)
        m_pMainWnd->SendMessage(WM_CLOSE);
}
