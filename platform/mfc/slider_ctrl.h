#pragma once
// CSliderCtrl: a "msctls_trackbar32" control (platform/user/commctrl/trackbar.h), each member
// one TBM_ message (SetRange sends two, so the ends are not cut to 16 bits).

#include "platform/mfc/wnd.h"
#include "platform/user/commctrl/trackbar.h"

class CSliderCtrl : public CWnd {
    DECLARE_DYNAMIC(CSliderCtrl)
public:
    CSliderCtrl() = default;

    using CWnd::Create; // the window's Create stays callable beside this one

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    int GetRangeMin() const;
    int GetRangeMax() const;
    void GetRange(int& nMin, int& nMax) const;
    void SetRangeMin(int nMin, BOOL bRedraw = FALSE);
    void SetRangeMax(int nMax, BOOL bRedraw = FALSE);
    void SetRange(int nMin, int nMax, BOOL bRedraw = FALSE);
    int GetPos() const;
    // Clamped into the range; the parent is not told.
    void SetPos(int nPos);
    int GetLineSize() const;
    // The previous size.
    int SetLineSize(int nSize);
    int GetPageSize() const;
    int SetPageSize(int nSize);
    // Ticks every nFreq steps (with TBS_AUTOTICKS).
    void SetTicFreq(int nFreq);
    // FALSE outside the range.
    BOOL SetTic(int nTic);
    void ClearTics(BOOL bRedraw = FALSE);
    // Both ends included.
    UINT GetNumTics() const;
    void GetThumbRect(LPRECT lprc) const;
    void GetChannelRect(LPRECT lprc) const;
};
