#pragma once
// TEditInt and TEditDbl: numeric fields with inclusive limits. An empty field has no value
// (999999999 for integers, 1.0e9 for doubles, shown empty from 999999999.0 on); a typed value
// outside the limits is refused and the previous value shown again. An integer field of
// 1..99999 with 5 digits is a point-number field and offers the point list and the coordinate
// input in its hold menu.

#include "libs/formkit/field_value.h"
#include "libs/formkit/tedit.h"

class FORMKIT_API TEditInt : public TEdit {
    DECLARE_DYNAMIC(TEditInt)
public:
    TEditInt();
    ~TEditInt() override;

    // The initial value is taken without a range test.
    int Link(CWnd* pDialog, UINT nID, int nInit, int nMin, int nMax, short nDigits);
    // Reads the window text into the value first.
    int GetVal();
    // 999999999 (no value), or a value within the limits; others are ignored.
    void SetVal(int nValue);
    // Non-zero: the display form is zero-padded to the width.
    void SetFormat(int nFormat);

    UINT GetLimitValText() const override;
    BOOL IsValidChar(UINT nChar) const override;
    void UpdateValText(LPCTSTR lpszText) override;
    void GetValText(CString& rString) const override;
    void RevertVal() override;

protected:
    void _GetValText(CString& rString) const override;
    // The record's number, within the limits.
    int OnSelectZahyo(int nRecord) override;

    DECLARE_MESSAGE_MAP()

protected:
    olza::formkit::IntValue m_value;
    int m_nFormat = 0;
};

class FORMKIT_API TEditDbl : public TEdit {
    DECLARE_DYNAMIC(TEditDbl)
public:
    TEditDbl();
    ~TEditDbl() override;

    // An initial value above 999999998.0 is no value (1.0e9).
    int Link(CWnd* pDialog, UINT nID, double dInit, double dMin, double dMax, short nDecimals, short nDigits);
    double GetVal();
    // Above 999999998.0: no value; otherwise only within the limits.
    void SetVal(double dValue);
    void SetFormat(int nFormat);

    UINT GetLimitValText() const override;
    BOOL IsValidChar(UINT nChar) const override;
    void UpdateValText(LPCTSTR lpszText) override;
    void GetValText(CString& rString) const override;
    void RevertVal() override;

protected:
    void _GetValText(CString& rString) const override;

    DECLARE_MESSAGE_MAP()

protected:
    olza::formkit::DoubleValue m_value;
    int m_nFormat = 0;
};
