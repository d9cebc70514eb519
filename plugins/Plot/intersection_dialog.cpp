/*
 * Computes where two base lines or two circles meet, draws the figures and the crossing as
 * temporary map elements, and stores the crossing on OK. Everything passes through Calculate: it
 * clears the old drawing, lets CalculateLines or CalculateCircles set m_valid and the results from
 * the shared picks, and has Mark show the crossing. Open, a value confirmed with Enter and OK all
 * call it, while the radio buttons need only Mark, since both crossings are already held.
 */
#include "plugins/Plot/intersection_dialog.h"

#include "plugins/Plot/computed_point.h"
#include "plugins/Plot/plot_resource.h"
#include "plugins/Plot/plugin_state.h"

#include "libs/geopane/geopane_window.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/controls/button.h"
#include "platform/user/messages.h"
#include "platform/user/styles.h"

#include <cmath>

namespace olza::plot {
namespace {

constexpr char16_t kNotFound[] = u"交点が見つかりません";

bool picked(MapElementId id, Xy* at) {
    MapPntRec p{};
    if (MapdbPnt_Get(id, &p) != 0)
        return false;
    *at = round3(Xy{p.x, p.y});
    return true;
}

// An id of 0 stands for nothing drawn, here and in new_temporary, so an element can be forgotten
// twice and drawing is skipped when none could be made.
void forget(MapElementId* element) {
    if (*element != 0)
        MapdbTmp_Del(*element);
    *element = 0;
}

MapElementId new_temporary() {
    MapElementId id = 0;
    return MapdbTmp_Put(&id) == 0 ? id : 0;
}

} // namespace

BEGIN_MESSAGE_MAP(IntersectionDialog, TDialog)
ON_WM_DESTROY()
END_MESSAGE_MAP()

IntersectionDialog::IntersectionDialog(CWnd* owner) : TDialog(IDD_PLOT_INTERSECTION, owner) {}

BOOL IntersectionDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    LinkEdit(m_value1, IDC_PLOT_VALUE1, 0.0, -9999.999, 9999.999, 3, 8);
    LinkEdit(m_value2, IDC_PLOT_VALUE2, 0.0, -9999.999, 9999.999, 3, 8);
    ModifyStyleEx(0, WS_EX_CAPTIONOKBTN);
    return TRUE;
}

void IntersectionDialog::Open() {
    m_valid = false;
    m_first = m_second = Xy{};
    // The ids are only zeroed, as OnOK has already deleted the elements before hiding the dialog.
    m_figure1 = m_figure2 = m_mark1 = m_mark2 = 0;
    const bool circles = plugin().mode == kTwoCircle;
    SetWindowText(circles ? u"２円交点" : u"４点交点");
    SetDlgItemText(IDC_PLOT_LABEL1, circles ? u"円１の半径" : u"基線１離れ");
    SetDlgItemText(IDC_PLOT_LABEL2, circles ? u"円２の半径" : u"基線２離れ");
    for (int id : {IDC_PLOT_CROSS1, IDC_PLOT_CROSS2})
        if (CWnd* w = GetDlgItem(id))
            w->ShowWindow(circles ? SW_SHOW : SW_HIDE);
    CheckRadioButton(IDC_PLOT_CROSS1, IDC_PLOT_CROSS2, IDC_PLOT_CROSS1);
    // The value fields are not reset, so the first result uses whatever they still hold.
    Calculate();
    ShowWindow(SW_SHOW);
    SetFocus();
}

BOOL IntersectionDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    if ((id == IDC_PLOT_VALUE1 || id == IDC_PLOT_VALUE2) && code == EN_KILLFOCUS) {
        TDialog::OnCommand(wParam, lParam);
        // Only a value confirmed with Enter recalculates; OK calculates anyway.
        const TEditDbl& field = id == IDC_PLOT_VALUE1 ? m_value1 : m_value2;
        if (field.EnterFocus() != 0)
            Calculate();
        return TRUE;
    }
    if ((id == IDC_PLOT_CROSS1 || id == IDC_PLOT_CROSS2) && code == BN_CLICKED) {
        Mark();
        return TRUE;
    }
    return TDialog::OnCommand(wParam, lParam);
}

bool IntersectionDialog::SecondChosen() const {
    return plugin().mode == kTwoCircle && IsDlgButtonChecked(IDC_PLOT_CROSS2) == BST_CHECKED;
}

void IntersectionDialog::DeleteTemporaries() {
    for (MapElementId* e : {&m_figure1, &m_figure2, &m_mark1, &m_mark2})
        forget(e);
}

void IntersectionDialog::Calculate() {
    // Must come before the drawing, which overwrites the ids needed to delete the old elements.
    DeleteTemporaries();
    const double e1 = m_value1.IsNull() ? 0.0 : m_value1.GetVal();
    const double e2 = m_value2.IsNull() ? 0.0 : m_value2.GetVal();
    // Stays false unless a calculation reaches its end, so a missing pick, parallel lines and
    // circles that do not meet all give the same message.
    m_valid = false;
    if (plugin().mode == kTwoCircle)
        CalculateCircles(e1, e2);
    else
        CalculateLines(e1, e2);
    SetDlgItemText(IDC_PLOT_MESSAGE, m_valid ? u"" : kNotFound);
    Mark();
}

void IntersectionDialog::CalculateLines(double e1, double e2) {
    const PluginState& s = plugin();
    Xy a, b, c, d;
    if (!picked(s.picks[0], &a) || !picked(s.picks[1], &b) || !picked(s.picks[2], &c) ||
        !picked(s.picks[3], &d))
        return;
    const auto line1 = shifted_line(a, b, e1);
    const auto line2 = shifted_line(c, d, e2);
    auto draw = [](MapElementId* figure, const std::pair<Xy, Xy>& l) {
        *figure = new_temporary();
        if (*figure != 0)
            MapdbTmp_Lin(*figure, 5, 1, 1, l.first.x, l.first.y, l.second.x, l.second.y);
    };
    // An offset of 0 leaves the picked line as it is, so nothing is drawn for it. Shifted lines
    // are drawn before the crossing is sought and stay visible even when there is none.
    if (line1 && e1 != 0.0)
        draw(&m_figure1, *line1);
    if (line2 && e2 != 0.0)
        draw(&m_figure2, *line2);
    if (!line1 || !line2)
        return;
    if (const auto at = line_crossing(line1->first, line1->second, line2->first, line2->second)) {
        m_first = *at;
        m_valid = true;
    }
}

void IntersectionDialog::CalculateCircles(double e1, double e2) {
    const PluginState& s = plugin();
    Xy o1, o2;
    if (!picked(s.picks[0], &o1) || !picked(s.picks[1], &o2))
        return;
    // A negative entry counts by its size, so -5 is a radius of 5. Centres (0, 0) and (6, 0) with
    // radii of 5 each give the crossings (3, 4) and (3, -4).
    const double r1 = std::fabs(e1), r2 = std::fabs(e2);
    const auto crossings = circle_crossings(o1, r1, o2, r2);
    if (r1 > 0 && (m_figure1 = new_temporary()) != 0)
        MapdbTmp_Cir(m_figure1, 2, 1, 1, o1.x, o1.y, r1);
    if (r2 > 0 && (m_figure2 = new_temporary()) != 0)
        MapdbTmp_Cir(m_figure2, 2, 1, 1, o2.x, o2.y, r2);
    if (!crossings)
        return;
    m_first = crossings->first;
    m_second = crossings->second;
    m_valid = true;
}

void IntersectionDialog::Mark() {
    // Both marks go, as the choice may have moved from one crossing to the other.
    forget(&m_mark1);
    forget(&m_mark2);
    if (!m_valid)
        return;
    if (plugin().mode != kTwoCircle) {
        if ((m_mark1 = new_temporary()) != 0)
            MapdbTmp_Pnt(m_mark1, 3, 1, 10, m_first.x, m_first.y);
    } else if (!SecondChosen()) {
        if ((m_mark1 = new_temporary()) != 0)
            MapdbTmp_Pnt(m_mark1, 2, 3, 10, m_first.x, m_first.y);
    } else if ((m_mark2 = new_temporary()) != 0) {
        MapdbTmp_Pnt(m_mark2, 2, 3, 10, m_second.x, m_second.y);
    }
}

void IntersectionDialog::OnOK() {
    Calculate();
    if (!m_valid)
        return;
    const Xy at = SecondChosen() ? m_second : m_first;
    // If storing fails, the dialog stays open with its drawing, so OK can be pressed again.
    if (!store_computed_point(m_hWnd, ComputedPoint{at.x, at.y, 0.0, false}))
        return;
    DeleteTemporaries();
    ShowWindow(SW_HIDE);
    post_event(1);
}

void IntersectionDialog::OnCancel() {
    post_close();
}

void IntersectionDialog::OnDestroy() {
    MapdbTmp_DelAll();
    MapWin_ClrSelId();
    TDialog::OnDestroy();
}

} // namespace olza::plot
