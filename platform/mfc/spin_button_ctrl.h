#pragma once
// CSpinButtonCtrl: a "msctls_updown32" control (platform/user/commctrl/updown.h), each member
// one UDM_ message.

#include "platform/mfc/wnd.h"
#include "platform/user/commctrl/updown.h"

class CSpinButtonCtrl : public CWnd {
    DECLARE_DYNAMIC(CSpinButtonCtrl)
public:
    CSpinButtonCtrl() = default;

    using CWnd::Create; // the window's Create stays callable beside this one

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // 10 or 16; the previous base, 0 when nBase is neither.
    int SetBase(int nBase);
    UINT GetBase() const;
    // The previous buddy (a temporary wrapper when nobody attached it), or nullptr.
    CWnd* SetBuddy(CWnd* pWndBuddy);
    CWnd* GetBuddy() const;
    // 16-bit ends.
    void SetRange(short nLower, short nUpper);
    void GetRange(int& lower, int& upper) const;
    void SetRange32(int nLower, int nUpper);
    void GetRange32(int& lower, int& upper) const;
    // The previous position.
    int SetPos(int nPos);
    // The position in the low word; the high word is non-zero when the buddy's text was no
    // number in range (the position is then the last good one).
    int GetPos() const;
    int SetPos32(int nPos);
    int GetPos32(LPBOOL lpbError = nullptr) const;
};
