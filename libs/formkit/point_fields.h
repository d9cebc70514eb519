#pragma once
// The point number and point name fields, used as a pair bound to the site's coordinate list:
// a number the list holds fills in its name (and Enter then skips the name field), a name looks
// up or assigns a number, a point chosen from the point list fills both, and the pair stores
// itself as a new coordinate record or updates the known one. The shared setting "InpHoho"
// chooses number input (0, the default) or name input (1; the number field is then disabled).
// Bind a pair with TDialog::LinkEdits.
//
// The pair's record follows what the fields show on every read and store, as leaving the field
// does: a number or name typed but not yet taken over (the focus never left the field: the
// caption's OK button, the strip's REC and the hot keys take no focus), or one the screen read
// already, is looked up before the pair is read or stored, so a typed stored number finds its
// record and name, and the pair never appends a second record for it nor stores a new number or
// name into the record of the previous one.

#include "libs/formkit/tedit_number.h"
#include "libs/formkit/tedit_str.h"

class TEditPnm;

class FORMKIT_API TEditPno : public TEditInt {
    DECLARE_DYNAMIC(TEditPno)
public:
    TEditPno();
    ~TEditPno() override;

    using TEditInt::Link;
    // Pairs with the name field nNameID; nMode 0 number input, 1 name input.
    void Link(UINT nNameID, int nMode);
    // The shown number, its record and name looked up first.
    int GetPno();
    // Whether points are entered by number.
    bool InputMode() const { return m_nMode == 0; }

    // The number and, from the coordinate list, its name (999999999: neither).
    void SetPno(long nNumber);
    // As SetPno; a number the list does not hold shows the given name.
    void SetPnonm(long nNumber, LPCTSTR lpszName);
    // The number (stored like SetVal) and its record, without asking the list; 0.
    int SetInfo(long nNumber, int nRecord);
    // Both fields from a record (-1: cleared); 0, or the store's error with nothing changed.
    int SetZADDR(int nRecord);
    // The record of the shown number (-1 none), looked up when not known yet.
    int GetZADDR();
    int HasXY();
    int HasZ();
    // 0 with the point's coordinates, -1 when it has none or is not in the list.
    int GetXY(double* pX, double* pY);
    int GetZ(double* pZ);
    // Stores the pair: 0; -1 no number (number input); -2 no name (name input); -3 the store
    // refused. A new point gets a new record, which the pair then carries.
    int PutPnonm();
    // The number and name PutPnonm would store, storing nothing (a screen that stores the point
    // with its coordinates, values before the name): 0, or -1 / -2 as PutPnonm.
    int ReadPnonm(int* pNumber, CString* pName);
    void SetFocusPnonm();
    void EnablePnonm(int nEnable);

protected:
    int OnSelectZahyo(int nRecord) override;
    void OnKillFocus(CWnd* pNewWnd);

    DECLARE_MESSAGE_MAP()

private:
    friend class TEditPnm;

    TEditPnm* partner() const;
    // What leaving the field does with a typed number (leaving: also an empty text clears the
    // pair); a number typed but not yet taken over is taken the same way before the pair is read.
    // The record then carries the shown number: else it is looked up again.
    void take_typed_number(bool leaving);
    // The record and name following the typed number, or in name input the typed name.
    void follow_fields();

    int m_nRecord = -1;
    UINT m_nNameID = 0;
    int m_nMode = 0;
};

class FORMKIT_API TEditPnm : public TEditStr {
    DECLARE_DYNAMIC(TEditPnm)
public:
    TEditPnm();
    ~TEditPnm() override;

    using TEditStr::Link;
    // Pairs with the number field nNumberID; nMode as TEditPno::Link.
    void Link(UINT nNumberID, int nMode);
    // The shown name, after the pair followed what its fields show.
    CString GetPnm();
    // Whether points are entered by name.
    bool InputMode() const { return m_nMode == 1; }

    // The name and its number: the stored point of that name, else the lowest free number.
    void SetPnm(LPCTSTR lpszName);
    // The name and its record, without asking the list; 0.
    int SetInfo(LPCTSTR lpszName, int nRecord);

protected:
    int OnSelectZahyo(int nRecord) override;
    void OnKillFocus(CWnd* pNewWnd);

    DECLARE_MESSAGE_MAP()

private:
    friend class TEditPno;

    TEditPno* partner() const;
    // In name input, what leaving the field does with a typed name; also a name whose record is
    // unknown or no longer carries it is looked up again.
    void take_typed_name();

    int m_nRecord = -1;
    UINT m_nNumberID = 0;
    int m_nMode = 0;
};
