// The data exchange routines that check input and tell the user what is wrong.

#include "platform/mfc/data_exchange.h"
#include "platform/mfc/dialog.h"
#include "platform/user/controls/combobox.h"
#include "platform/user/controls/edit.h"

namespace {

// Tells the user what is wrong and ends the exchange.
[[noreturn]] void fail_with(CDataExchange* pDX, const CString& text) {
    // The message comes first because Fail does not return; the focus is set once the box is
    // closed.
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
    pDX->Fail();
}

// A whole decimal number with an optional sign and blanks around it.
bool parse_int(const CString& text, int& value) {
    CString t(text);
    t.TrimLeft();
    t.TrimRight();
    if (t.IsEmpty())
        return false;
    int i = 0;
    bool negative = false;
    if (t[0] == u'-' || t[0] == u'+') {
        negative = t[0] == u'-';
        ++i;
    }
    // A sign alone is not a number.
    if (i >= t.GetLength())
        return false;
    long long n = 0;
    for (; i < t.GetLength(); ++i) {
        const TCHAR c = t[i];
        if (c < u'0' || c > u'9')
            return false;
        n = n * 10 + (c - u'0');
        // The limit is one above the largest int so that the digits of -2147483648 pass. Leaving
        // here also keeps n from overflowing on long input.
        if (n > 2147483648LL)
            return false;
    }
    if (negative)
        n = -n;
    // Now the sign counts: "2147483648" is refused, "-2147483648" accepted.
    if (n > 2147483647LL || n < -2147483648LL)
        return false;
    value = static_cast<int>(n);
    return true;
}

} // namespace

void DDX_Text(CDataExchange* pDX, int nIDC, int& value) {
    HWND control = pDX->PrepareEditCtrl(nIDC);
    CWnd* wnd = CWnd::FromHandle(control);
    if (pDX->m_bSaveAndValidate) {
        CString text;
        wnd->GetWindowText(text);
        int parsed = 0;
        // fail_with throws, so value keeps its old content on bad input.
        if (!parse_int(text, parsed))
            fail_with(pDX, u"整数を入力してください。");
        value = parsed;
    } else {
        CString text;
        text.Format(u"%d", value);
        wnd->SetWindowText(text);
    }
}

void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index) {
    HWND control = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        index = static_cast<int>(::SendMessage(control, CB_GETCURSEL, 0, 0));
    else
        ::SendMessage(control, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars) {
    if (!pDX->m_bSaveAndValidate) {
        // Uses the control remembered from the last DDX_ call, so this check must directly follow
        // the DDX_Text of its field.
        if (pDX->m_idLastControl != nullptr && pDX->m_bEditLastControl)
            ::SendMessage(pDX->m_idLastControl, EM_LIMITTEXT, static_cast<WPARAM>(nChars), 0);
        return;
    }
    // Counts UTF-16 units; exactly nChars is still accepted.
    if (value.GetLength() > nChars) {
        CString text;
        text.Format(u"%d 文字以内で入力してください。", nChars);
        fail_with(pDX, text);
    }
}

void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal) {
    // Both bounds belong to the range. Loading checks nothing, so a value outside it can still be
    // shown.
    if (!pDX->m_bSaveAndValidate || (value >= minVal && value <= maxVal))
        return;
    CString text;
    text.Format(u"%d から %d までの整数を入力してください。", minVal, maxVal);
    fail_with(pDX, text);
}
