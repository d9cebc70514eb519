#pragma once
// The typed combo boxes: TComboStr (text), TComboInt and TComboDbl (numbers with inclusive
// limits; 999999999 and 1.0e9 for no value, as the edit fields).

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

    CString m_strValue;
    CString m_strInit;
    UINT m_nMaxLength = 0;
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
    int m_nValue = 999999999;
    int m_nInit = 999999999;
    int m_nMin = 0;
    int m_nMax = 0;
    short m_nWidth = 1;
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
    double m_dValue = 1.0e9;
    double m_dInit = 1.0e9;
    double m_dMin = 0.0;
    double m_dMax = 0.0;
    short m_nWidth = 1;
    short m_nDecimals = 0;
};
