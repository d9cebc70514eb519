// Page 143 of the calculator (逆幅杭点): the feet of the perpendiculars from a passing point.

#include "programs/alignstake/align_program.h"
#include "programs/alignstake/alignstake_resource.h"
#include "programs/alignstake/calc_screen.h"

#include "programs/stake-common/stake_points.h"

#include "outside/alignkit/alignkit.h"

#include "libs/pointstore/pointstore.h"
#include "platform/core/format.h"
#include "platform/user/styles.h"

#include <algorithm>

namespace olza::align {

namespace {

// What the point number field returns while it names no point; both Compute and the coordinate
// button test for it.
constexpr int kNone = 999999999;

} // namespace

FeetPage::FeetPage(CWnd* calculator) : PositionPage(IDD_ALIGN_CALC_FEET, calculator) {}

BOOL FeetPage::OnInitDialog() {
    PositionPage::OnInitDialog();
    LinkEdits(m_passNo, IDC_ACALC_PASS_NO, m_passName, IDC_ACALC_PASS_NAME);
    ShowFoot();
    return TRUE;
}

void FeetPage::FocusFirst() {
    m_passNo.SetFocusPnonm();
}

// Shows the foot at m_shown, or the empty state when there is none. It also serves as ShowMode, so
// a mode switch rewrites the position text of the same foot.
void FeetPage::ShowFoot() {
    SetDlgItemText(IDC_ACALC_MODE, AlignModeCaption(m_mode));
    SetDlgItemText(IDC_ACALC_FEET_COUNT, format(u"垂点は、%d点算出されました。", m_count).c_str());
    // The minimum matters when there are no feet: m_shown is 0 and the text is [0/0], not [1/0].
    // With three feet and m_shown 2 it is [3/3].
    SetDlgItemText(IDC_ACALC_FOOT_INDEX, format(u"[%d/%d]", std::min(m_shown + 1, m_count), m_count).c_str());
    if (m_count <= 0) {
        SetDlgItemText(IDC_ACALC_FOOT_AT, u"");
        ClearResult();
        return;
    }
    const auto i = static_cast<size_t>(m_shown);
    SetDlgItemText(IDC_ACALC_FOOT_AT, AlignPositionText(m_add[i], m_mode).c_str());
    SetResult(m_x[i], m_y[i], false);
}

BOOL FeetPage::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam), code = HIWORD(wParam);
    if (code == EN_KILLFOCUS && (id == IDC_ACALC_PASS_NO || id == IDC_ACALC_PASS_NAME)) {
        TDialog::OnCommand(wParam, lParam);
        m_passNo.PutPnonm();
        // The number or name may now mean another point, so remembered points are dropped before
        // Compute asks for its coordinates.
        stake::StakeForgetPoints();
        return TRUE;
    }
    if (code != BN_CLICKED)
        return PositionPage::OnCommand(wParam, lParam);
    if (id == IDC_ACALC_NEXT_FOOT) {
        if (m_count > 0) {
            // Steps round in a ring: with three feet, index 2 goes back to 0. The test above keeps
            // the remainder from dividing by zero.
            m_shown = (m_shown + 1) % m_count;
            ShowFoot();
        }
        return TRUE;
    }
    if (id == IDC_ACALC_PASS_XY) {
        if (m_passNo.GetPno() != kNone) {
            JZaInput(m_passNo.GetPno(), m_passName.GetPnm().GetString(), 0);
            stake::StakeForgetPoints();
        }
        return TRUE;
    }
    return PositionPage::OnCommand(wParam, lParam);
}

// Goes from point number to coordinates, then to the count of feet, then to the feet themselves.
// Each step needs the one before, and the first that fails ends the calculation.
int FeetPage::Compute() {
    if (m_passNo.GetPno() == kNone) {
        Fail(u"通過点を指示してください。", nullptr);
        m_passNo.SetFocusPnonm();
        return -1;
    }
    double x = 0, y = 0;
    if (stake::StakePointXY(m_passNo.GetPno(), &x, &y) != 0)
        return Fail(u"通過点の座標が未登録です。", nullptr);
    int32_t count = 0;
    if (Rsn_GyaCnt(x, y, &count) != 0 || count <= 0)
        return Fail(u"垂点が計算できません。", nullptr);
    // Trimmed before the next call, which is given this count to fill three arrays of kMaxFeet
    // entries. If the library finds 130 feet, 100 are fetched and the page reports 100.
    m_count = std::min(static_cast<int>(count), kMaxFeet);
    Rsn_GetGya(m_count, m_add.data(), m_x.data(), m_y.data());
    // Must be reset before ShowFoot: an index left from a longer earlier list could lie past the
    // new count.
    m_shown = 0;
    ShowFoot();
    RegNo().SetFocusPnonm();
    return 0;
}

} // namespace olza::align
