/*
 * Runs a screen that stores points one after another. Leaving the number or name field looks the
 * point up and fills in the rest, a commit hands the fields to put_point, and propose_next then
 * loads the following point. m_name_input, read when the screen opens, decides whether the number
 * or the name leads and which of them gets the focus after a commit. The height is stored only
 * while its box is ticked, though a lookup fills that field even when it is hidden.
 */
#include "libs/pointstore/za_free_input_dialog.h"

#include "libs/formkit/hold_menu.h"
#include "libs/pointstore/point_put.h"
#include "libs/pointstore/pointstore.h"
#include "libs/pointstore/pointstore_resource.h"
#include "libs/pointstore/screen_values.h"
#include "platform/core/constants.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/controls/button.h"
#include "platform/user/position.h"

#include <algorithm>
#include <array>

namespace olza::pointstore {
namespace {

using formkit::k_popup_coordinate_input;
using formkit::k_popup_point_list;

constexpr int kFreeInputNameLength = 16;

} // namespace

BEGIN_MESSAGE_MAP(ZaZhyInputDialog, TDialog)
ON_BN_CLICKED(IDC_ZA_Z_INPUT, OnZInputClicked)
ON_EN_KILLFOCUS(IDC_ZA_NUMBER, OnNumberKillFocus)
ON_EN_KILLFOCUS(IDC_ZA_NAME, OnNameKillFocus)
ON_BN_CLICKED(IDC_COMMIT, OnCommit)
END_MESSAGE_MAP()

ZaZhyInputDialog::ZaZhyInputDialog() : TDialog(IDD_ZA_FREE_INPUT) {}

BOOL ZaZhyInputDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    m_name_input = setting(u"InpHoho") == 1;
    LinkEdit(m_number, IDC_ZA_NUMBER, kNoNumber, 1, 99999, 5);
    LinkEdit(m_name, IDC_ZA_NAME, u"", kFreeInputNameLength);
    LinkEdit(m_x, IDC_ZA_X, kNoValue, kCoordinateMin, kCoordinateMax, kCoordinateDecimals, kCoordinateDigits);
    LinkEdit(m_y, IDC_ZA_Y, kNoValue, kCoordinateMin, kCoordinateMax, kCoordinateDecimals, kCoordinateDigits);
    LinkEdit(m_z, IDC_ZA_Z, kNoValue, kCoordinateMin, kCoordinateMax, kCoordinateDecimals, kCoordinateDigits);
    // The coordinate input of the hold menus is this screen itself, so neither field offers it;
    // the point list stays with the field that names the point, the branch-number search with
    // the name.
    if (m_name_input) {
        m_number.ModifyPopupStyle(k_popup_point_list | k_popup_coordinate_input, 0);
        m_name.ModifyPopupStyle(k_popup_coordinate_input, 0);
    } else {
        m_number.ModifyPopupStyle(k_popup_coordinate_input, 0);
        m_name.ModifyPopupStyle(k_popup_point_list | k_popup_coordinate_input, 0);
    }
    bool with_z = common_flag(u"Zflg", 0) == 1;
    CheckDlgButton(IDC_ZA_Z_INPUT, with_z ? BST_CHECKED : BST_UNCHECKED);
    // CheckDlgButton sends no click notification, so the height field is matched to the box by
    // hand.
    show_z(with_z);
    if (m_name_input)
        m_number.EnableWindow(FALSE);
    ShowWindow(SW_SHOW);
    return TRUE;
}

bool ZaZhyInputDialog::z_ticked() const {
    return IsDlgButtonChecked(IDC_ZA_Z_INPUT) == BST_CHECKED;
}

void ZaZhyInputDialog::show_z(bool show) {
    m_z.ShowWindow(show ? SW_SHOW : SW_HIDE);
    GetDlgItem(IDC_ZA_Z_LABEL)->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

// The flag is stored at the click, not at the commit, so the choice is kept even when no point is
// stored.
void ZaZhyInputDialog::OnZInputClicked() {
    bool ticked = z_ticked();
    show_z(ticked);
    set_common_flag(u"Zflg", ticked ? 1 : 0);
}

void ZaZhyInputDialog::clear_coordinates() {
    m_x.SetVal(kNoValue);
    m_y.SetVal(kNoValue);
    m_z.SetVal(kNoValue);
}

// A result of 0 from JZaHasXY or JZaHasZ means the value is there. All three fields are written
// either way, so a record without a height clears the one left by the point before.
void ZaZhyInputDialog::show_coordinates(int record) {
    double x = kNoValue, y = kNoValue, z = kNoValue;
    if (JZaHasXY(record) == 0)
        JZaGetXY(record, &x, &y);
    if (JZaHasZ(record) == 0)
        JZaGetZ(record, &z);
    m_x.SetVal(x);
    m_y.SetVal(y);
    m_z.SetVal(z);
}

// An unknown number leaves the name and coordinates as typed, ready to be stored as a new point.
void ZaZhyInputDialog::OnNumberKillFocus() {
    int number = m_number.GetVal();
    if (number == kNoNumber)
        return;
    int record = JZaSearchNo(number);
    if (record < 0)
        return;
    WCHAR name[kFreeInputNameLength + 1] = {};
    if (JZaGetName(record, name) == 0)
        m_name.SetVal(name);
    show_coordinates(record);
}

// In name input the number is derived here. An empty name empties it, which makes OnCommit refuse
// the entry; an unknown name takes a number from JZaNewNo and keeps the typed coordinates; a
// listed name brings its own number and coordinates.
void ZaZhyInputDialog::OnNameKillFocus() {
    if (!m_name_input)
        return;
    CString name = m_name.GetVal();
    if (name.IsEmpty()) {
        m_number.SetVal(kNoNumber);
        return;
    }
    int record = JZaSearchName(name);
    if (record < 0) {
        m_number.SetVal(JZaNewNo());
        return;
    }
    int number = kNoNumber;
    JZaGetNo(record, &number);
    m_number.SetVal(number);
    show_coordinates(record);
}

void ZaZhyInputDialog::OnCommit() {
    const int number = m_number.GetVal();
    const double x = m_x.GetVal();
    const double y = m_y.GetVal();
    const bool with_z = z_ticked();
    const double z = with_z ? m_z.GetVal() : kNoValue;
    const CString name = m_name.GetVal();
    // An incomplete entry returns without a message and leaves the fields as typed.
    if (number == kNoNumber || is_empty(x) || is_empty(y) || (with_z && is_empty(z)) ||
        (m_name_input && name.IsEmpty()))
        return;
    PointValues values{std::array{x, y}, std::nullopt};
    if (with_z)
        values.z = z;
    // The coordinates go in before the name: a declined overwrite leaves the point as it was,
    // name and all; it is said and goes on to the next point. A refused or failed write keeps
    // the entry on the screen.
    if (const int put = put_point(number, name, values); put < 0) {
        explain_unstored_point(*this, number, put);
        if (put != JZA_REFUSED_OVERWRITE)
            return;
    }
    propose_next(number);
}

void ZaZhyInputDialog::propose_next(int number) {
    const int step = setting(u"NoMov");
    // With number 12 and a step of 1 the next is 13, or 11 when "NoCount" is not 0.
    const int next = setting(u"NoCount") != 0 ? number - step : number + step;
    WCHAR name[kFreeInputNameLength + 1] = {};
    CString typed = m_name.GetVal();
    // The buffer starts as zeros and at most 16 of its 17 units are filled, so the name stays
    // terminated.
    std::copy_n(typed.GetString(), std::min(typed.GetLength(), kFreeInputNameLength), name);
    JZaMakeName(name);
    // Counting up by 1 from 99999 gives 100000, outside the number field's range: the fields then
    // keep the point just committed and only the focus moves.
    if (next >= 1 && next <= 99999) {
        m_number.SetVal(next);
        clear_coordinates();
        int record = JZaSearchNo(next);
        // A next point that is listed already shows its stored name instead of the made one, and
        // its coordinates fill the fields just cleared.
        if (record >= 0) {
            WCHAR stored[kFreeInputNameLength + 1] = {};
            if (JZaGetName(record, stored) == 0)
                std::copy(std::begin(stored), std::end(stored), std::begin(name));
            show_coordinates(record);
        }
        m_name.SetVal(name);
    }
    // In name input the number field is disabled: the name is where the next point is typed.
    GotoDlgCtrl(m_name_input ? static_cast<CWnd*>(&m_name) : static_cast<CWnd*>(&m_number));
}

} // namespace olza::pointstore
