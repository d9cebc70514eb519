#pragma once
// TEditDms: an angle field in degrees, minutes and seconds written as ddd.mmss. Typed angles
// must lie strictly between -1800 and 1800; they are normalised into a full circle and rounded
// at the field's decimals with the rounding method given at linking.

#include "libs/formkit/tedit.h"

class FORMKIT_API TEditDms : public TEdit {
    DECLARE_DYNAMIC(TEditDms)
public:
    TEditDms();
    ~TEditDms() override;

    // An initial value outside (-1800, 1800) is no value (1.0e9); width at least 4.
    int Link(CWnd* pDialog, UINT nID, double dInit, short nDecimals, short nRounding, short nWidth);
    double GetVal();
    // Stored unchanged, without a range test.
    void SetVal(double dValue);
    // Arc-seconds; a value above 999999998 is no value.
    void SetSec(int nSeconds);
    // Reads the window text first; 999999999 when there is no value.
    int GetSec();

    UINT GetLimitValText() const override;
    BOOL IsValidChar(UINT nChar) const override;
    void UpdateValText(LPCTSTR lpszText) override;
    void GetValText(CString& rString) const override;
    void RevertVal() override;

protected:
    void _GetValText(CString& rString) const override;

    DECLARE_MESSAGE_MAP()

protected:
    double m_dValue = 1.0e9;
    double m_dInit = 1.0e9;
    short m_nDecimals = 4;
    short m_nRounding = 0;
    short m_nWidth = 4;
};
