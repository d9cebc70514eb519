/*
 * Lets the user edit a copy of one field-book record. Opening spreads the record over the edit
 * fields; OK copies them back into m_rec and closes with IDOK. Writing to the store is left to the
 * caller, which reads record() after that.
 */
#include "programs/tableobs/book_change.h"

#include "programs/tableobs/tableobs_resource.h"

#include "libs/prefstore/prefstore.h"
#include "platform/core/constants.h"

namespace olza::tableobs {
namespace {

constexpr DWORD kAllPopups = 0xFF;
// Stands in for an attribute below 1; it lies outside the field's 0 to 9999, so it cannot be taken
// for a real one.
constexpr int kNoInt = 999999999;
constexpr double kNoDistance = 0.001; // below it no slope distance was measured

} // namespace

YachoChg::YachoChg(const HvdRec& rec, CWnd* parent) : TDialog(IDD_TABLE_BOOK_CHANGE, parent), m_rec(rec) {}

BOOL YachoChg::OnInitDialog() {
    TDialog::OnInitDialog();
    // One setting serves both angle fields.
    const short rounding = static_cast<short>(GetIntJkn(u"AngHoho"));
    // The station is filled in for display; OnOK does not read it back.
    LinkEdit(m_station, IDC_TABLE_BOOK_STATION, m_rec.instrumentPoint, 1, 99999, 5);
    LinkEdit(m_point, IDC_TABLE_BOOK_POINT, m_rec.targetPoint, 1, 99999, 5);
    m_station.ModifyPopupStyle(kAllPopups, 0);
    m_point.ModifyPopupStyle(kAllPopups, 0);
    LinkEdit(m_horizontal, IDC_TABLE_BOOK_HORIZONTAL, m_rec.horizontal, 4, rounding, 3);
    LinkEdit(m_vertical, IDC_TABLE_BOOK_VERTICAL, m_rec.vertical, 4, rounding, 3);
    LinkEdit(m_distance, IDC_TABLE_BOOK_DISTANCE, m_rec.distance, 0.0, 9999.999, 3, 4);
    LinkEdit(m_instrument, IDC_TABLE_BOOK_INSTRUMENT, m_rec.instrumentHeight, 0.0, 9.999, 3, 1);
    LinkEdit(m_target, IDC_TABLE_BOOK_TARGET, m_rec.targetHeight, -9.999, 99.999, 3, 2);
    LinkEdit(m_attribute, IDC_TABLE_BOOK_ATTRIBUTE, m_rec.attribute >= 1 ? m_rec.attribute : kNoInt, 0, 9999,
             4);
    return TRUE;
}

void YachoChg::OnOK() {
    // An empty field keeps the dialog open without a message, and m_rec is still untouched at this
    // point.
    if (m_point.IsNull() || m_horizontal.IsNull() || m_vertical.IsNull() || m_distance.IsNull() ||
        m_instrument.IsNull() || m_target.IsNull())
        return;
    m_rec.targetPoint = m_point.GetVal();
    m_rec.horizontal = m_horizontal.GetVal();
    m_rec.vertical = m_vertical.GetVal();
    m_rec.distance = m_distance.GetVal();
    m_rec.instrumentHeight = m_instrument.GetVal();
    m_rec.targetHeight = m_target.GetVal();
    // Empty and 0 are stored alike, and OnInitDialog treats both as no attribute next time.
    m_rec.attribute = m_attribute.IsNull() ? 0 : m_attribute.GetVal();
    // Derived again from the edited distance: 0.0005 clears the flag, 0.001 sets it.
    m_rec.hasDistance = m_rec.distance < kNoDistance ? 0 : 1;
    EndDialog(IDOK);
}

} // namespace olza::tableobs
