#pragma once
// The typed combo boxes: TComboStr (text), TComboInt and TComboDbl (numbers with inclusive
// limits; 999999999 and 1.0e9 for no value, as the edit fields).

#include "libs/formkit/field_value.h"
#include "libs/formkit/tcombo.h"

class FORMKIT_API TComboStr : public TCombo {
    DECLARE_DYNAMIC(TComboStr)
public:
    TComboStr();
    ~TComboStr() override;

    int Link(CWnd* pDialog, UINT nID, LPCTSTR lpszInit, UINT nMaxLength);
    CString GetVal();
    void SetVal(LPCTSTR lpszValue);

    UINT GetLimitValText() const override;
    BOOL IsValidChar(UINT nChar) const override;
    void UpdateValText(LPCTSTR lpszText) override;
    void GetValText(CString& rString) const override;
    void RevertVal() override;

protected:
    void _GetValText(CString& rString) const override;

    olza::formkit::TextValue m_value;
};

class FORMKIT_API TComboInt : public TCombo {
    DECLARE_DYNAMIC(TComboInt)
public:
    TComboInt();
    ~TComboInt() override;

    int Link(CWnd* pDialog, UINT nID, int nInit, int nMin, int nMax, short nDigits);
    int GetVal();
    void SetVal(int nValue);
    // "%d" of v within the limits, else empty; the stored value is not touched.
    CString GetStr(int nValue) const;

    UINT GetLimitValText() const override;
    BOOL IsValidChar(UINT nChar) const override;
    void UpdateValText(LPCTSTR lpszText) override;
    void GetValText(CString& rString) const override;
    void RevertVal() override;

protected:
    void _GetValText(CString& rString) const override;

    DECLARE_MESSAGE_MAP()

protected:
    olza::formkit::IntValue m_value;
};

class FORMKIT_API TComboDbl : public TCombo {
    DECLARE_DYNAMIC(TComboDbl)
public:
    TComboDbl();
    ~TComboDbl() override;

    int Link(CWnd* pDialog, UINT nID, double dInit, double dMin, double dMax, short nDecimals, short nDigits);
    double GetVal();
    void SetVal(double dValue);
    // The display text of v within the limits, else empty.
    CString GetStr(double dValue) const;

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
};
