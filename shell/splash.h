#pragma once
// The splash window: full screen and topmost, showing the picture beside the program (its path
// with ".bmp" for ".exe") for 2000 ms, then hidden; it stays created until the program ends.
// Without a picture it is an empty window for the same time.

#include "platform/mfc/dialog.h"

#include "platform/core/types.h"

class CSplashWnd : public CDialog {
public:
    CSplashWnd();
    ~CSplashWnd() override;

    BOOL OnInitDialog() override;
    // Whether the picture was there when the window was made.
    bool HasPicture() const { return m_picture != nullptr; }
    // The splash is closed only by its timer.
    void OnOK() override {}
    void OnCancel() override {}

protected:
    void OnPaint();
    void OnTimer(UINT_PTR nIDEvent);
    DECLARE_MESSAGE_MAP()

private:
    HBITMAP m_picture = nullptr;
};
