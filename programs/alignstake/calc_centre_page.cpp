// Page 141 of the calculator: the centre point at an added distance or a station and plus.

#include "programs/alignstake/align_program.h"
#include "programs/alignstake/align_route.h"
#include "programs/alignstake/align_server.h"
#include "programs/alignstake/alignstake_resource.h"
#include "programs/alignstake/calc_screen.h"

#include "outside/alignkit/alignkit.h"

#include "platform/core/format.h"
#include "platform/user/styles.h"

namespace olza::align {

namespace {

// Handed to LinkEdit ahead of each field's range. The page itself asks a field IsNull and compares
// no value with these two.
constexpr double kNoValue = 1.0e9;
constexpr int kNoInt = 999999999;

} // namespace

CentrePage::CentrePage(CWnd* calculator) : PositionPage(IDD_ALIGN_CALC_CENTRE, calculator) {}

// The limits of the fields come from the loaded route, so the route must be loaded before the page
// opens.
BOOL CentrePage::OnInitDialog() {
    PositionPage::OnInitDialog();
    const AlignRoute& route = AlignRouteOf();
    const int pitch = route.header.pitch;
    int32_t first = 0, last = 0;
    double plus = 0;
    // Only the station numbers are wanted here, as the range of the station field; plus is a
    // throwaway that the second call reuses.
    AlignStationPlus(route.smallestAdd, &first, &plus);
    AlignStationPlus(route.largestAdd, &last, &plus);
    LinkEdit(m_add, IDC_ACALC_ADD, kNoValue, route.smallestAdd, route.largestAdd, 4, 6);
    LinkEdit(m_station, IDC_ACALC_STATION, kNoInt, first, last, 4);
    // A plus of a whole pitch would be the next station, so the range ends one step of the fourth
    // decimal short of it: a pitch of 20 allows up to 19.9999. A pitch of zero or less leaves only
    // 0.0.
    LinkEdit(m_plus, IDC_ACALC_PLUS, kNoValue, 0.0, pitch > 0 ? pitch - 0.0001 : 0.0, 4, 3);
    SetDlgItemText(IDC_ACALC_PITCH, format(u"%3ld", static_cast<long>(pitch)).c_str());
    SetDlgItemText(IDC_ACALC_SMALLEST, format(u"%.4f", route.smallestAdd).c_str());
    SetDlgItemText(IDC_ACALC_LARGEST, format(u"%.4f", route.largestAdd).c_str());
    ShowMode();
    return TRUE;
}

// Only visibility changes with the mode. The hidden fields keep their values, which Compute relies
// on.
void CentrePage::ShowMode() {
    const bool byAdd = m_mode == kShowAddDistance;
    SetDlgItemText(IDC_ACALC_MODE, AlignModeCaption(m_mode));
    for (int id : {IDC_ACALC_ADD, IDC_ACALC_ADD_UNIT})
        GetDlgItem(id)->ShowWindow(byAdd ? SW_SHOW : SW_HIDE);
    for (int id : {IDC_ACALC_STATION, IDC_ACALC_PLUS, IDC_ACALC_PLUS_TEXT})
        GetDlgItem(id)->ShowWindow(byAdd ? SW_HIDE : SW_SHOW);
}

void CentrePage::FocusFirst() {
    GetDlgItem(m_mode == kShowAddDistance ? IDC_ACALC_ADD : IDC_ACALC_STATION)->SetFocus();
}

// Keeps the two ways of naming a position in step: leaving the distance converts it to station and
// plus, leaving either of those converts them back to a distance.
BOOL CentrePage::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam), code = HIWORD(wParam);
    if (code == EN_KILLFOCUS && id == IDC_ACALC_ADD) {
        // TDialog handles the notice before the field is read, so that what was just typed is what
        // gets converted.
        TDialog::OnCommand(wParam, lParam);
        int32_t station = 0;
        double plus = 0;
        // A blank or unconvertible distance leaves the station and plus as they were.
        if (!m_add.IsNull() && AlignStationPlus(m_add.GetVal(), &station, &plus) == 0) {
            m_station.SetVal(station);
            m_plus.SetVal(plus);
        }
        return TRUE;
    }
    if (code == EN_KILLFOCUS && (id == IDC_ACALC_STATION || id == IDC_ACALC_PLUS)) {
        TDialog::OnCommand(wParam, lParam);
        double add = 0;
        if (!m_station.IsNull() && !m_plus.IsNull() &&
            AlignAddDistance(m_station.GetVal(), m_plus.GetVal(), &add) == 0)
            m_add.SetVal(add);
        return TRUE;
    }
    return PositionPage::OnCommand(wParam, lParam);
}

// Reads the added distance in both modes, since OnCommand has already turned a station and plus
// into one. A blank distance gives -1 without a message.
int CentrePage::Compute() {
    if (m_add.IsNull())
        return -1;
    double x = 0, y = 0;
    uint8_t work[36] = {};
    // Works on the alignment that AlignCalcScreen::OnInitDialog opened. The work bytes are
    // demanded by the call and not read afterwards.
    if (Rsn_GetCyu(m_add.GetVal(), &x, &y, work) != 0)
        return Fail(u"中心点が計算できません。", nullptr);
    SetResult(x, y);
    return 0;
}

} // namespace olza::align
