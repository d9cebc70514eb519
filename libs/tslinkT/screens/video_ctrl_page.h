#pragma once
// CtrlPage: what the control screen's two pages share: made as a child of the screen, painted
// through a memory bitmap on the dialog colour, Enter and Escape closing the screen.

#include "libs/tslinkT/screens/ts_dialog.h"

#include <functional>

// BeginPaint, draw, EndPaint.
void PaintWindow(HWND hwnd, const std::function<void(HDC)>& draw);

class CtrlPage : public TsDialog {
public:
    explicit CtrlPage(UINT id) : TsDialog(id), m_id(id) {}
    BOOL CreatePage(CWnd* parent) { return Create(m_id, parent); }
    void Repaint();

protected:
    // Draws the page's pictures over the background into dc (the page's client size).
    virtual void Draw(HDC dc) = 0;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void paint(HDC target);
    UINT m_id;
};
