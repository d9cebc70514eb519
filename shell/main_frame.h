#pragma once
// The main window: a single-document frame whose command bar carries the "システム" menu and
// five buttons (free space, menu editor, coordinate input, field-book input, version).

#include "platform/mfc/document.h"
#include "platform/mfc/frame_wnd.h"

class CMainFrame : public CFrameWnd {
    DECLARE_DYNCREATE(CMainFrame)
public:
    CMainFrame() = default;
    HWND command_bar() const { return m_commandBar; }
    // Lays the command bar out once the frame is visible (a hidden bar takes no room).
    void ActivateFrame(int nCmdShow = -1) override;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    // The instrument library's shutdown message, should it reach the frame: nothing to do.
    LRESULT OnApp(WPARAM, LPARAM) { return 0; }
    DECLARE_MESSAGE_MAP()

private:
    HWND m_commandBar = nullptr;
};

// The document carries no data: a new one is made at start and never saved.
class COlzaDoc : public CDocument {
    DECLARE_DYNCREATE(COlzaDoc)
public:
    COlzaDoc() = default;
};
