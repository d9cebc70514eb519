#pragma once
// TEditStr: a text field. A field of maximum length 16 is a point-name field and offers the
// point list, the coordinate input and the branch-number search in its hold menu.

#include "libs/formkit/field_value.h"
#include "libs/formkit/tedit.h"

class FORMKIT_API TEditStr : public TEdit {
    DECLARE_DYNAMIC(TEditStr)
public:
    TEditStr();
    ~TEditStr() override;

    // Binds the dialog item; the subclassing result.
    int Link(CWnd* pDialog, UINT nID, LPCTSTR lpszInit, UINT nMaxLength);
    // Reads the window text into the value first.
    CString GetVal();
    // Trailing white space removed; the initial value stays.
    void SetVal(LPCTSTR lpszValue);

    UINT GetLimitValText() const override;
    BOOL IsValidChar(UINT nChar) const override;
    void UpdateValText(LPCTSTR lpszText) override;
    void GetValText(CString& rString) const override;
    void RevertVal() override;

protected:
    void _GetValText(CString& rString) const override;
    // The record's name, without its blank padding.
    int OnSelectZahyo(int nRecord) override;

    olza::formkit::TextValue m_value;
};
