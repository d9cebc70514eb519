/*
 * Runs two screens that take the angles and slope distance of a field book set: one for three
 * points given by the caller, one where the points are typed too and entry goes on set after set.
 * Both fetch what the book holds through stored_values, read the fields through typed_values and
 * save through store_set. The second looks the values up again whenever a point field loses focus.
 * After a commit it either moves on to the next sighted point or clears the fields that are not
 * fixed.
 */
#include "libs/pointstore/field_book_dialogs.h"

#include "libs/pointstore/pointstore.h"
#include "libs/pointstore/pointstore_resource.h"
#include "libs/pointstore/screen_values.h"
#include "platform/core/constants.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/controls/button.h"
#include "platform/user/position.h"

#include <algorithm>
#include <iterator>

namespace olza::pointstore {
namespace {

constexpr short kAngleDecimals = 4;
constexpr short kAngleWidth = 0;
constexpr double kSlopeMin = 0.0;
constexpr double kSlopeMax = 9999.999;
constexpr short kSlopeDecimals = 3;
constexpr short kSlopeDigits = 4;
constexpr int kBookNameLength = 16;

constexpr SetValues kNoValues{kNoValue, kNoValue, kNoValue};

SetValues stored_values(int record) {
    // Any failure gives three empty values, never a mix. A record of -1, from a search that found
    // nothing, ends here as well, and asking JYaHasAVD first spares the file reads for a set
    // without values.
    SetValues values = kNoValues;
    if (record < 0 || JYaHasAVD(record) != 0 ||
        JYaGetAVD(record, &values.horizontal, &values.vertical, &values.slope) != 0)
        return kNoValues;
    return values;
}

bool any_empty(const SetValues& v) {
    return is_empty(v.horizontal) || is_empty(v.vertical) || is_empty(v.slope);
}

void link_values(TDialog& screen, TEditDms& horizontal, TEditDms& vertical, TEditDbl& slope,
                 const SetValues& values) {
    const auto rounding = static_cast<short>(setting(u"AngHoho"));
    screen.LinkEdit(horizontal, IDC_YA_HORIZONTAL, values.horizontal, kAngleDecimals, rounding, kAngleWidth);
    screen.LinkEdit(vertical, IDC_YA_VERTICAL, values.vertical, kAngleDecimals, rounding, kAngleWidth);
    screen.LinkEdit(slope, IDC_YA_SLOPE, values.slope, kSlopeMin, kSlopeMax, kSlopeDecimals, kSlopeDigits);
}

SetValues typed_values(TEditDms& horizontal, TEditDms& vertical, TEditDbl& slope) {
    return SetValues{horizontal.GetVal(), vertical.GetVal(), slope.GetVal()};
}

// Stores the values in the set's record, appending the set when the book does not hold it;
// false (after telling why) when the book refused.
bool store_set(CWnd& screen, int station, int backsight, int sighted, const SetValues& v) {
    // Searching first makes a second entry of the same three points overwrite the values of the
    // existing set. It also covers a retry: if the set was appended but its values could not be
    // written, the next attempt finds that record and does not append another.
    int record = JYaSearchNo(station, backsight, sighted);
    if (record < 0)
        record = JYaAppendNo(station, backsight, sighted);
    if (record < 0) {
        explain_refused_set(screen, station, backsight, sighted);
        return false;
    }
    if (JYaPutAVD(record, v.horizontal, v.vertical, v.slope) != 0) {
        explain_failed_set_write(screen);
        return false;
    }
    return true;
}

} // namespace

// YaInputDialog

BEGIN_MESSAGE_MAP(YaInputDialog, TDialog)
ON_EN_KILLFOCUS(IDC_YA_SLOPE, OnSlopeKillFocus)
END_MESSAGE_MAP()

YaInputDialog::YaInputDialog(int station, int backsight, int sighted)
    : TDialog(IDD_YA_INPUT), m_station(station), m_backsight(backsight), m_sighted(sighted) {}

BOOL YaInputDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    ShowWindow(SW_RESTORE);
    link_values(*this, m_horizontal, m_vertical, m_slope,
                stored_values(JYaSearchNo(m_station, m_backsight, m_sighted)));
    return TRUE;
}

void YaInputDialog::OnSlopeKillFocus() {
    // Leaving the slope field can finish the screen without a button: when EnterFocus answers
    // true, the same path as OK runs, with its checks.
    if (m_slope.EnterFocus())
        OnOK();
}

void YaInputDialog::OnOK() {
    SetValues values = typed_values(m_horizontal, m_vertical, m_slope);
    // With a value missing the screen simply stays open; EndDialog is reached only after the set
    // has been stored.
    if (any_empty(values))
        return;
    // A set the book could not take keeps the screen open with the typed values.
    if (!store_set(*this, m_station, m_backsight, m_sighted, values))
        return;
    EndDialog(IDOK);
}

// YaTrvInputDialog

BEGIN_MESSAGE_MAP(YaTrvInputDialog, TDialog)
ON_EN_KILLFOCUS(IDC_YA_STATION_NO, OnPointKillFocus)
ON_EN_KILLFOCUS(IDC_YA_STATION_NAME, OnPointKillFocus)
ON_EN_KILLFOCUS(IDC_YA_BACKSIGHT_NO, OnPointKillFocus)
ON_EN_KILLFOCUS(IDC_YA_BACKSIGHT_NAME, OnPointKillFocus)
ON_EN_KILLFOCUS(IDC_YA_SIGHTED_NO, OnPointKillFocus)
ON_EN_KILLFOCUS(IDC_YA_SIGHTED_NAME, OnPointKillFocus)
ON_BN_CLICKED(IDC_YA_STATION_FIXED, OnStationFixedClicked)
ON_BN_CLICKED(IDC_YA_BACKSIGHT_FIXED, OnBacksightFixedClicked)
ON_BN_CLICKED(IDC_COMMIT, OnCommit)
END_MESSAGE_MAP()

YaTrvInputDialog::YaTrvInputDialog() : TDialog(IDD_YA_TRV_INPUT) {}

BOOL YaTrvInputDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    ShowWindow(SW_RESTORE);
    LinkEdits(m_station_no, IDC_YA_STATION_NO, m_station_name, IDC_YA_STATION_NAME);
    LinkEdits(m_backsight_no, IDC_YA_BACKSIGHT_NO, m_backsight_name, IDC_YA_BACKSIGHT_NAME);
    LinkEdits(m_sighted_no, IDC_YA_SIGHTED_NO, m_sighted_name, IDC_YA_SIGHTED_NAME);
    link_values(*this, m_horizontal, m_vertical, m_slope, kNoValues);
    // The two ticks are kept outside the screen: they are read from the common flags here and
    // written back at each click, so they carry over to the next time it opens.
    CheckDlgButton(IDC_YA_STATION_FIXED, common_flag(u"Kflg", 1) != 0 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_YA_BACKSIGHT_FIXED, common_flag(u"Bflg", 1) != 0 ? BST_CHECKED : BST_UNCHECKED);
    return TRUE;
}

bool YaTrvInputDialog::ticked(int id) const {
    return IsDlgButtonChecked(id) == BST_CHECKED;
}

void YaTrvInputDialog::show_values(const SetValues& values) {
    m_horizontal.SetVal(values.horizontal);
    m_vertical.SetVal(values.vertical);
    m_slope.SetVal(values.slope);
}

void YaTrvInputDialog::show_stored_values() {
    int station = m_station_no.GetPno();
    int backsight = m_backsight_no.GetPno();
    int sighted = m_sighted_no.GetPno();
    // Until all three points are there, no set can be looked up and the value fields keep what
    // they show. Once they are, the fields follow the book, and a set without stored values
    // empties them.
    if (station == kNoNumber || backsight == kNoNumber || sighted == kNoNumber)
        return;
    show_values(stored_values(JYaSearchNo(station, backsight, sighted)));
}

void YaTrvInputDialog::OnPointKillFocus() {
    show_stored_values();
}

void YaTrvInputDialog::OnStationFixedClicked() {
    set_common_flag(u"Kflg", ticked(IDC_YA_STATION_FIXED) ? 1 : 0);
}

void YaTrvInputDialog::OnBacksightFixedClicked() {
    set_common_flag(u"Bflg", ticked(IDC_YA_BACKSIGHT_FIXED) ? 1 : 0);
}

void YaTrvInputDialog::OnCommit() {
    const int station = m_station_no.GetPno();
    const int backsight = m_backsight_no.GetPno();
    const int sighted = m_sighted_no.GetPno();
    const SetValues values = typed_values(m_horizontal, m_vertical, m_slope);
    // A set needs three different points and all three values. Otherwise nothing is stored and the
    // fields stay as typed.
    if (station == kNoNumber || backsight == kNoNumber || sighted == kNoNumber || any_empty(values) ||
        station == backsight || station == sighted || backsight == sighted)
        return;
    // A set the book refused (full) keeps everything typed on the screen.
    if (!store_set(*this, station, backsight, sighted, values))
        return;
    // With station and backsight both fixed, the next set differs only in its sighted point, so
    // that alone moves on. In the other cases at least one of the two has to be entered anew.
    if (ticked(IDC_YA_STATION_FIXED) && ticked(IDC_YA_BACKSIGHT_FIXED))
        next_sighted_point(sighted);
    else
        clear_for_next_set();
}

void YaTrvInputDialog::next_sighted_point(int sighted) {
    const int step = setting(u"NoMov");
    // A non-zero NoCount counts downwards: from point 12 with a step of 1 the next is 11,
    // otherwise 13.
    const int next = setting(u"NoCount") != 0 ? sighted - step : sighted + step;
    // Past either end of the range, as with point 3 counting down by 5 to -2, the number, name and
    // values stay and only the focus moves.
    if (next >= 1 && next <= 99999) {
        WCHAR name[kBookNameLength + 1] = {};
        CString typed = m_sighted_name.GetVal();
        // At most 16 characters are copied into a zeroed buffer of 17, so the name stays
        // terminated however long the typed one was.
        std::copy_n(typed.GetString(), std::min(typed.GetLength(), kBookNameLength), name);
        JZaMakeName(name);
        // The stored name of the next point when the list holds it, else the made one.
        m_sighted_no.SetPnonm(next, name);
        // After the new number is in place, since the lookup reads the point fields: it shows the
        // next set's stored values or empties the fields of those just saved.
        show_stored_values();
    }
    m_sighted_no.SetFocusPnonm();
}

void YaTrvInputDialog::clear_for_next_set() {
    const bool station_fixed = ticked(IDC_YA_STATION_FIXED);
    const bool backsight_fixed = ticked(IDC_YA_BACKSIGHT_FIXED);
    show_values(kNoValues);
    m_sighted_no.SetPno(kNoNumber);
    if (!backsight_fixed)
        m_backsight_no.SetPno(kNoNumber);
    if (!station_fixed)
        m_station_no.SetPno(kNoNumber);
    // Focus goes to the first point that has to be typed. OnCommit does not come here with both
    // ticks set, so in the other branch the station is not fixed and has just been cleared.
    if (station_fixed && !backsight_fixed)
        m_backsight_no.SetFocusPnonm();
    else
        m_station_no.SetFocusPnonm();
}

} // namespace olza::pointstore
