#include "libs/formkit/point_fields.h"

#include "libs/formkit/field_text.h"
#include "libs/formkit/hold_menu.h"
#include "libs/formkit/point_store_link.h"

#include "platform/core/constants.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/user.h"

#include <algorithm>
#include <climits>

namespace point_store = olza::formkit::point_store;
using olza::formkit::k_no_int;

IMPLEMENT_DYNAMIC(TEditPno, TEditInt)
IMPLEMENT_DYNAMIC(TEditPnm, TEditStr)

BEGIN_MESSAGE_MAP(TEditPno, TEditInt)
ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(TEditPnm, TEditStr)
ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

namespace {

// The partner of a field: the dialog item with the stored id in the field's parent, when it
// is bound to a field of the expected class.
template <typename Field>
Field* field_in_parent(const CWnd& self, UINT id, const CRuntimeClass* field_class) {
    if (self.m_hWnd == nullptr || id == 0)
        return nullptr;
    HWND item = ::GetDlgItem(::GetParent(self.m_hWnd), static_cast<int>(id));
    CWnd* wnd = item != nullptr ? CWnd::FromHandlePermanent(item) : nullptr;
    if (wnd == nullptr || !wnd->IsKindOf(field_class))
        return nullptr;
    return static_cast<Field*>(wnd);
}

// The blank-padded name of a record, or empty when it cannot be read.
CString record_name(int record) {
    WCHAR name[17] = {};
    point_store::JZaGetName(record, name);
    return CString(name);
}

// The number of a record in use, 0 for a free one.
long long record_number(int record) {
    int number = 0;
    return point_store::JZaGetNo(record, &number) == 0 ? number : 0;
}

// The number a field's text gives (999999999 for an empty text), as leaving the field reads it.
long long typed_number(const CString& text) {
    std::u16string_view view(static_cast<LPCTSTR>(text), static_cast<size_t>(text.GetLength()));
    return olza::formkit::is_blank(view) ? k_no_int : olza::formkit::leading_integer(view);
}

int clamp_to_int(long long n) {
    return static_cast<int>(std::clamp<long long>(n, INT_MIN, INT_MAX));
}

} // namespace

// TEditPno

TEditPno::TEditPno() = default;

TEditPno::~TEditPno() = default;

void TEditPno::Link(UINT nNameID, int nMode) {
    ModifyPopupStyle(0, olza::formkit::k_popup_point_list | olza::formkit::k_popup_coordinate_input);
    m_nNameID = nNameID;
    m_nMode = nMode;
}

TEditPnm* TEditPno::partner() const {
    return field_in_parent<TEditPnm>(*this, m_nNameID, RUNTIME_CLASS(TEditPnm));
}

void TEditPno::SetPno(long nNumber) {
    TEditPnm* name = partner();
    if (nNumber == k_no_int) {
        m_nRecord = -1;
        SetVal(k_no_int);
        if (name != nullptr)
            name->SetInfo(u"", -1);
        return;
    }
    int number = clamp_to_int(nNumber);
    m_nRecord = point_store::JZaSearchNo(number);
    if (m_nRecord == -1) {
        SetVal(number);
        if (name != nullptr)
            name->SetInfo(u"", -1);
        return;
    }
    CString stored = record_name(m_nRecord);
    SetVal(number);
    if (name != nullptr)
        name->SetInfo(stored, m_nRecord);
}

void TEditPno::SetPnonm(long nNumber, LPCTSTR lpszName) {
    SetPno(nNumber);
    if (m_nRecord == -1)
        if (TEditPnm* name = partner())
            name->SetInfo(lpszName, -1);
}

int TEditPno::SetInfo(long nNumber, int nRecord) {
    m_nRecord = nRecord;
    SetVal(clamp_to_int(nNumber));
    return 0;
}

int TEditPno::SetZADDR(int nRecord) {
    if (nRecord == -1) {
        SetPno(k_no_int);
        return 0;
    }
    int number = 0;
    if (int rc = point_store::JZaGetNo(nRecord, &number); rc != 0)
        return rc;
    WCHAR name[17] = {};
    if (int rc = point_store::JZaGetName(nRecord, name); rc != 0)
        return rc;
    m_nRecord = nRecord;
    SetVal(number);
    if (TEditPnm* partner_field = partner())
        partner_field->SetInfo(name, nRecord);
    return 0;
}

void TEditPno::take_typed_number(bool leaving) {
    if (m_hWnd == nullptr)
        return;
    long long n = typed_number(WindowText());
    // Leaving an empty field always clears the pair; otherwise only a changed number counts.
    if ((leaving && n == k_no_int) || n != m_value.value) {
        SetPno(static_cast<long>(clamp_to_int(n)));
        return;
    }
    // The value may have been read already (GetVal reads the text), or the list changed since:
    // the record must carry the shown number, else the number is looked up again. Without a
    // number there is no record; the name stays as shown.
    if (n == k_no_int) {
        m_nRecord = -1;
        return;
    }
    if (m_nRecord != -1 && record_number(m_nRecord) == n)
        return;
    int found = point_store::JZaSearchNo(clamp_to_int(n));
    TEditPnm* name = partner();
    if (found != -1) {
        m_nRecord = found;
        if (name != nullptr)
            name->SetInfo(record_name(found), found);
    } else if (m_nRecord != -1) {
        // The name shown is another point's.
        m_nRecord = -1;
        if (name != nullptr)
            name->SetInfo(u"", -1);
    }
}

void TEditPno::follow_fields() {
    if (m_nMode == 1) {
        if (TEditPnm* name = partner())
            name->take_typed_name();
    } else {
        take_typed_number(false);
    }
}

int TEditPno::GetPno() {
    follow_fields();
    return GetVal();
}

int TEditPno::GetZADDR() {
    follow_fields();
    return m_nRecord;
}

int TEditPno::HasXY() {
    int record = GetZADDR();
    return record != -1 && point_store::JZaHasXY(record) == 0 ? 1 : 0;
}

int TEditPno::HasZ() {
    int record = GetZADDR();
    return record != -1 && point_store::JZaHasZ(record) == 0 ? 1 : 0;
}

int TEditPno::GetXY(double* pX, double* pY) {
    int record = GetZADDR();
    return record == -1 ? -1 : point_store::JZaGetXY(record, pX, pY);
}

int TEditPno::GetZ(double* pZ) {
    int record = GetZADDR();
    return record == -1 ? -1 : point_store::JZaGetZ(record, pZ);
}

int TEditPno::ReadPnonm(int* pNumber, CString* pName) {
    TEditPnm* name_field = partner();
    follow_fields();
    *pNumber = clamp_to_int(typed_number(WindowText()));
    *pName = name_field != nullptr ? olza::formkit::to_cstring(olza::formkit::trim_right(
                                         olza::formkit::to_u16(name_field->WindowText())))
                                   : CString();
    if (m_nMode == 1 && pName->IsEmpty())
        return -2;
    if (m_nMode == 0 && *pNumber == k_no_int)
        return -1;
    return 0;
}

int TEditPno::PutPnonm() {
    TEditPnm* name_field = partner();
    int number = 0;
    CString name;
    if (const int read = ReadPnonm(&number, &name); read != 0)
        return read;
    // The record was just looked up: -1 means the list does not hold the number.
    if (m_nRecord == -1) {
        int record = point_store::JZaAppendNoName(number, name);
        if (record < 0) {
            m_nRecord = -1;
            return -3;
        }
        m_nRecord = record;
        if (name_field != nullptr)
            name_field->SetInfo(name, record);
        return 0;
    }
    return point_store::JZaPutNoName(m_nRecord, number, name) == 0 ? 0 : -3;
}

void TEditPno::SetFocusPnonm() {
    if (m_nMode == 1) {
        if (TEditPnm* name = partner())
            name->SetFocus();
    } else if (m_hWnd != nullptr) {
        SetFocus();
    }
}

void TEditPno::EnablePnonm(int nEnable) {
    if (TEditPnm* name = partner())
        name->EnableWindow(nEnable);
    if (m_nMode == 0 && m_hWnd != nullptr)
        EnableWindow(nEnable);
}

int TEditPno::OnSelectZahyo(int nRecord) {
    SetZADDR(nRecord);
    return 1;
}

void TEditPno::OnKillFocus(CWnd* pNewWnd) {
    take_typed_number(true);
    // A stored point's name is already filled in: Enter skips over it.
    if (m_nRecord != -1 && EnterFocus())
        if (TEditPnm* name = partner())
            name->PostMessage(WM_KEYDOWN, VK_TAB, 1);
    TEditInt::OnKillFocus(pNewWnd);
}

// TEditPnm

TEditPnm::TEditPnm() = default;

TEditPnm::~TEditPnm() = default;

void TEditPnm::Link(UINT nNumberID, int nMode) {
    ModifyPopupStyle(0, olza::formkit::k_popup_point_list | olza::formkit::k_popup_coordinate_input);
    m_nNumberID = nNumberID;
    m_nMode = nMode;
}

TEditPno* TEditPnm::partner() const {
    return field_in_parent<TEditPno>(*this, m_nNumberID, RUNTIME_CLASS(TEditPno));
}

void TEditPnm::SetPnm(LPCTSTR lpszName) {
    std::u16string name = olza::formkit::trim_right(lpszName != nullptr ? lpszName : u"");
    TEditPno* number_field = partner();
    if (name.empty()) {
        m_nRecord = -1;
        SetVal(u"");
        if (number_field != nullptr)
            number_field->SetInfo(k_no_int, -1);
        return;
    }
    int record = point_store::JZaSearchName(name.c_str());
    int number = 0;
    if (record == -1 || point_store::JZaGetNo(record, &number) != 0)
        number = point_store::JZaNewNo();
    m_nRecord = record;
    SetVal(name.c_str());
    if (number_field != nullptr)
        number_field->SetInfo(number, record);
}

int TEditPnm::SetInfo(LPCTSTR lpszName, int nRecord) {
    m_nRecord = nRecord;
    SetVal(lpszName);
    return 0;
}

void TEditPnm::take_typed_name() {
    if (m_nMode != 1 || m_hWnd == nullptr)
        return;
    std::u16string typed = olza::formkit::trim_right(olza::formkit::to_u16(WindowText()));
    if (typed == olza::formkit::to_u16(m_value.value)) {
        // Taken already: the record must still carry the name (a new name may have been stored
        // since, and its number taken by another point).
        if (typed.empty() ? m_nRecord == -1
                          : m_nRecord != -1 && olza::formkit::trim_right(
                                                   olza::formkit::to_u16(record_name(m_nRecord))) == typed)
            return;
    }
    SetPnm(typed.c_str());
}

CString TEditPnm::GetPnm() {
    if (TEditPno* number = partner())
        number->follow_fields();
    return GetVal();
}

int TEditPnm::OnSelectZahyo(int nRecord) {
    if (TEditPno* number = partner())
        number->SetZADDR(nRecord);
    return 1;
}

void TEditPnm::OnKillFocus(CWnd* pNewWnd) {
    take_typed_name();
    TEditStr::OnKillFocus(pNewWnd);
}
