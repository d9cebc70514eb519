#pragma once
// The DCs of a window. Each gives its DC back to the window when it goes (EndPaint or
// ReleaseDC), never deletes it.
//   CPaintDC   BeginPaint/EndPaint, for WM_PAINT handlers; m_ps holds the paint record.
//   CClientDC  the client area (GetDC).
//   CWindowDC  the whole window with its frame (GetWindowDC).

#include "platform/mfc/dc.h"
#include "platform/user/paint.h"

class CWnd;

class CPaintDC : public CDC {
    DECLARE_DYNAMIC(CPaintDC)
public:
    explicit CPaintDC(CWnd* pWnd);
    ~CPaintDC() override;

    PAINTSTRUCT m_ps{};

protected:
    HWND m_hWnd = nullptr;
};

class CClientDC : public CDC {
    DECLARE_DYNAMIC(CClientDC)
public:
    explicit CClientDC(CWnd* pWnd);
    ~CClientDC() override;

protected:
    HWND m_hWnd = nullptr;
};

class CWindowDC : public CDC {
    DECLARE_DYNAMIC(CWindowDC)
public:
    explicit CWindowDC(CWnd* pWnd);
    ~CWindowDC() override;

protected:
    HWND m_hWnd = nullptr;
};
