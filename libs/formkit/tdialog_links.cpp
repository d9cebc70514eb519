// TDialog's binding of typed fields to its items.

#include "libs/formkit/point_fields.h"
#include "libs/formkit/tcombo_values.h"
#include "libs/formkit/tdialog.h"
#include "libs/formkit/tedit_dms.h"
#include "libs/formkit/tedit_number.h"
#include "libs/formkit/tedit_str.h"

#include "libs/prefstore/prefstore.h"

// Each overload passes the dialog as the parent in which item nID is looked up, so that item must
// already exist. For the integer, text and angle fields the result is that of SubclassDlgItem.
BOOL TDialog::LinkEdit(TEditInt& edit, UINT nID, int nInit, int nMin, int nMax, short nDigits) {
    return edit.Link(this, nID, nInit, nMin, nMax, nDigits);
}

BOOL TDialog::LinkEdit(TEditStr& edit, UINT nID, LPCTSTR lpszInit, UINT nMaxLength) {
    return edit.Link(this, nID, lpszInit, nMaxLength);
}

BOOL TDialog::LinkEdit(TEditDbl& edit, UINT nID, double dInit, double dMin, double dMax, short nDecimals,
                       short nDigits) {
    return edit.Link(this, nID, dInit, dMin, dMax, nDecimals, nDigits);
}

BOOL TDialog::LinkEdit(TEditDms& edit, UINT nID, double dInit, short nDecimals, short nRounding,
                       short nWidth) {
    return edit.Link(this, nID, dInit, nDecimals, nRounding, nWidth);
}

BOOL TDialog::LinkCombo(TComboStr& combo, UINT nID, LPCTSTR lpszInit, UINT nMaxLength) {
    return combo.Link(this, nID, lpszInit, nMaxLength);
}

BOOL TDialog::LinkCombo(TComboInt& combo, UINT nID, int nInit, int nMin, int nMax, short nDigits) {
    return combo.Link(this, nID, nInit, nMin, nMax, nDigits);
}

BOOL TDialog::LinkCombo(TComboDbl& combo, UINT nID, double dInit, double dMin, double dMax, short nDecimals,
                        short nDigits) {
    return combo.Link(this, nID, dInit, dMin, dMax, nDecimals, nDigits);
}

// Binds both windows before pairing them, so a failed binding returns 0 with neither field told of
// the other, although the number field may already be bound by then.
BOOL TDialog::LinkEdits(TEditPno& number, UINT nNumberID, TEditPnm& name, UINT nNameID) {
    if (!number.Link(this, nNumberID, 999999999, 1, 99999, 5))
        return 0;
    if (!name.Link(this, nNameID, u"", 16))
        return 0;
    // Any setting other than 1 counts as 0, so the pair only ever sees these two modes.
    int mode = GetIntJkn(u"InpHoho") == 1 ? 1 : 0;
    // Disabling needs a window, so it has to follow the binding above.
    if (mode == 1)
        number.EnableWindow(FALSE);
    // Each field receives the other's item ID and the same mode.
    number.Link(nNameID, mode);
    name.Link(nNumberID, mode);
    return 1;
}
