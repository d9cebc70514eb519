/*
 * Lets points be keyed into the coordinate list one after the other. Leaving the number or name
 * field looks the point up and fills in the other fields; storing checks the fields, writes
 * through pointstore::put_point and then prepares the next number and name. In by-name mode the
 * number field is disabled and its value follows from the name. Empty fields carry marker values,
 * which have to be tested before a value is used.
 */
#include "utilities/filexfer/input_screen.h"

#include "utilities/filexfer/edit_runs.h"
#include "utilities/filexfer/filexfer_resource.h"

#include "libs/formkit/hold_menu.h"
#include "libs/pointstore/point_put.h"
#include "libs/pointstore/pointstore.h"
#include "libs/pointstore/unstored_box.h"
#include "libs/prefstore/prefstore.h"
#include "platform/core/constants.h"
#include "platform/core/format.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/controls/button.h"

#include <array>
#include <string>

namespace olza::filexfer {
namespace {

constexpr int kNoInput = 999999999;
// Above the highest coordinate the fields take (99999999.9999), so no typed value can be mistaken
// for an empty field.
constexpr double kNoValue = 999999999.0;
// Both limits of a coordinate field are above 999999998.0 as text of an empty field.
constexpr double kEmptyFrom = 999999998.0;
constexpr int kCommonKeys = 99999;

int ReadZFlag() {
    WCHAR text[261] = {};
    if (GetAppJkn(kCommonKeys, u"Zflg", text) != 0)
        return 0;
    // Only the exact text "1" switches Z on; "10" or a failed read counts as off.
    return text[0] == u'1' && text[1] == 0 ? 1 : 0;
}

} // namespace

BEGIN_MESSAGE_MAP(ZhyInputDialog, TDialog)
ON_BN_CLICKED(IDC_INPUT_ZFLAG, OnZFlag)
ON_BN_CLICKED(IDC_INPUT_STORE, OnStore)
ON_EN_KILLFOCUS(IDC_INPUT_NO, OnNumberLeft)
ON_EN_KILLFOCUS(IDC_INPUT_NAME, OnNameLeft)
END_MESSAGE_MAP()

ZhyInputDialog::ZhyInputDialog() : TDialog(IDD_ZHY_INPUT) {}

BOOL ZhyInputDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    LinkEdit(m_no, IDC_INPUT_NO, kNoInput, 1, 99999, 5);
    LinkEdit(m_name, IDC_INPUT_NAME, u"", 16);
    for (auto [field, id] : {std::pair{&m_x, IDC_INPUT_X}, {&m_y, IDC_INPUT_Y}, {&m_z, IDC_INPUT_Z}})
        LinkEdit(*field, static_cast<UINT>(id), kNoValue, -9999999.9999, 99999999.9999, 4, 8);
    m_byName = GetIntJkn(u"InpHoho") != 0;
    using formkit::k_popup_coordinate_input;
    using formkit::k_popup_point_list;
    if (m_byName) {
        m_no.ModifyPopupStyle(k_popup_point_list | k_popup_coordinate_input, 0);
        m_name.ModifyPopupStyle(k_popup_coordinate_input, 0);
    } else {
        m_no.ModifyPopupStyle(k_popup_coordinate_input, 0);
        m_name.ModifyPopupStyle(k_popup_point_list | k_popup_coordinate_input, 0);
    }
    // Setting the check mark from code raises no click, so OnZFlag does not run and the Z field
    // has to be shown or hidden here as well.
    const bool z = ReadZFlag() == 1;
    CheckDlgButton(IDC_INPUT_ZFLAG, z ? BST_CHECKED : BST_UNCHECKED);
    ShowZ(z);
    if (m_byName)
        ::EnableWindow(::GetDlgItem(GetSafeHwnd(), IDC_INPUT_NO), FALSE);
    ShowWindow(SW_SHOWNORMAL);
    return TRUE;
}

void ZhyInputDialog::ShowZ(bool on) {
    for (int id : {IDC_INPUT_Z, IDC_INPUT_Z_LABEL})
        ::ShowWindow(::GetDlgItem(GetSafeHwnd(), id), on ? SW_SHOW : SW_HIDE);
}

// The choice is saved at once. Hiding Z does not empty its field; OnStore leaves the value out
// while the box is unchecked.
void ZhyInputDialog::OnZFlag() {
    const bool on = IsDlgButtonChecked(IDC_INPUT_ZFLAG) == BST_CHECKED;
    ShowZ(on);
    SetAppJkn(kCommonKeys, u"Zflg", format(u"%d", on ? 1 : 0).c_str());
}

void ZhyInputDialog::EmptyCoordinates() {
    m_x.SetVal(kNoValue);
    m_y.SetVal(kNoValue);
    m_z.SetVal(kNoValue);
}

void ZhyInputDialog::ShowPoint(int record) {
    m_name.SetVal(PointName(record).c_str());
    // Emptied first, so that a record without XY or Z does not keep the values of the point shown
    // before it.
    EmptyCoordinates();
    double x = 0, y = 0, z = 0;
    // The Has calls answer 0 when the value is there.
    if (JZaHasXY(record) == 0 && JZaGetXY(record, &x, &y) >= 0) {
        m_x.SetVal(x);
        m_y.SetVal(y);
    }
    if (JZaHasZ(record) == 0 && JZaGetZ(record, &z) >= 0)
        m_z.SetVal(z);
    for (TEdit* f : {static_cast<TEdit*>(&m_name), static_cast<TEdit*>(&m_x), static_cast<TEdit*>(&m_y),
                     static_cast<TEdit*>(&m_z)})
        f->DisplayValText();
}

void ZhyInputDialog::OnNumberLeft() {
    const int no = m_no.GetVal();
    if (no == kNoInput)
        return;
    const int record = JZaSearchNo(no);
    // A number not in the list leaves the name and coordinates as they are, ready for a new point.
    if (record >= 0)
        ShowPoint(record);
}

void ZhyInputDialog::OnNameLeft() {
    // In by-number mode the name is free text and must not change the number.
    if (!m_byName)
        return;
    const CString name = m_name.GetVal();
    if (name.IsEmpty()) {
        m_no.SetVal(kNoInput);
        m_no.DisplayValText();
        return;
    }
    const int record = JZaSearchName(static_cast<LPCTSTR>(name));
    if (record >= 0) {
        int no = 0;
        JZaGetNo(record, &no);
        m_no.SetVal(no);
        m_no.DisplayValText();
        ShowPoint(record);
        return;
    }
    // A name not in the list becomes a new point under a number from the store.
    m_no.SetVal(JZaNewNo());
    m_no.DisplayValText();
}

void ZhyInputDialog::OnStore() {
    const bool withZ = IsDlgButtonChecked(IDC_INPUT_ZFLAG) == BST_CHECKED;
    const int no = m_no.GetVal();
    const CString typed = m_name.GetVal();
    const double x = m_x.GetVal();
    const double y = m_y.GetVal();
    const double z = m_z.GetVal();
    // Compared with a threshold instead of for equality, since these are doubles. An empty Z
    // matters only when Z is switched on, an empty name only in by-name mode.
    if (no == kNoInput || x > kEmptyFrom || y > kEmptyFrom || (withZ && z > kEmptyFrom) ||
        (m_byName && typed.IsEmpty()))
        return;
    const std::u16string name(static_cast<LPCTSTR>(typed));
    // The store asks itself before it overwrites XY; a point it did not take is said, and the
    // screen stays on it.
    pointstore::PointValues values{std::array{x, y}, std::nullopt};
    if (withZ)
        values.z = z;
    if (const int stored = pointstore::put_point(no, name.c_str(), values); stored < 0) {
        if (stored != -1) // the list tells its own refusals
            pointstore::tell_point_not_stored(GetSafeHwnd(), no, stored);
        return;
    }

    const int step = GetIntJkn(u"NoMov");
    // With NoMov 10, number 25 is followed by 35, or by 15 when NoCount is not 0.
    const int next = GetIntJkn(u"NoCount") != 0 ? no - step : no + step;
    // Past either end (99995 + 10 = 100005) nothing is advanced and the stored point stays in the
    // fields.
    if (next >= 1 && next <= 99999) {
        WCHAR advanced[17] = {};
        // copy() adds no terminator; the 17th element, zero from the initializer, ends a name of
        // 16 characters. JZaMakeName then changes the buffer in place.
        name.substr(0, 16).copy(advanced, 16);
        JZaMakeName(advanced);
        m_no.SetVal(next);
        m_no.DisplayValText();
        m_name.SetVal(advanced);
        m_name.DisplayValText();
        EmptyCoordinates();
        for (TEdit* f : {&m_x, &m_y, &m_z})
            f->DisplayValText();
        // When the next number is already taken, its own name and coordinates replace the advanced
        // name and the emptied fields.
        const int existing = JZaSearchNo(next);
        if (existing >= 0)
            ShowPoint(existing);
    }
    GotoDlgCtrl(GetDlgItem(m_byName ? IDC_INPUT_NAME : IDC_INPUT_NO));
}

} // namespace olza::filexfer
