#pragma once
// CProgressCtrl: a "msctls_progress32" control (platform/user/commctrl/progress.h), each member
// one PBM_ message; the setters answer the previous value.

#include "platform/mfc/wnd.h"
#include "platform/user/commctrl/progress.h"

class CProgressCtrl : public CWnd {
    DECLARE_DYNAMIC(CProgressCtrl)
public:
    CProgressCtrl() = default;

    using CWnd::Create; // the window's Create stays callable beside this one

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // 0 to 65535 each; a range whose lower end is not below its upper end is refused.
    void SetRange(short nLower, short nUpper);
    void SetRange32(int nLower, int nUpper);
    void GetRange(int& nLower, int& nUpper) const;
    int GetPos() const;
    int SetPos(int nPos);
    int OffsetPos(int nPos);
    int SetStep(int nStep);
    int StepIt();
};
