/*
 * Edits the route's IPs one at a time for both the coordinate and the angle method; m_byAngle,
 * fixed at construction, picks the record list, the extra fields and the calculation. ShowStored
 * and ShowNew fill the fields for a position, Register checks them and writes the record, and
 * Pending tells whether they differ from what is stored. Curve values left empty are stored as 0,
 * so Register and Pending must convert them in the same way.
 */
#include "programs/routecalc/ip_elem_screen.h"

#include "programs/routecalc/route_calc.h"
#include "programs/routecalc/route_points.h"
#include "programs/routecalc/routecalc_resource.h"
#include "programs/routecalc/search_dialog.h"

#include "libs/prefstore/prefstore.h"
#include "platform/core/constants.h"
#include "platform/mfc/message_map_macros.h"

#include <cmath>

namespace olza::routecalc {

namespace {
constexpr int kMaxIps = 100;
constexpr double kSame = 1e-7;
} // namespace

BEGIN_MESSAGE_MAP(IpElemScreen, ElemScreen)
ON_BN_CLICKED(IDC_POINT_BUTTON, OnPointButton)
ON_EN_KILLFOCUS(IDC_POINT_NO, OnPointLeft)
ON_EN_KILLFOCUS(IDC_POINT_NAME, OnPointLeft)
ON_EN_SETFOCUS(IDC_POINT_NAME, OnNameFocus)
END_MESSAGE_MAP()

IpElemScreen::IpElemScreen(UINT id, RouteState& route, bool byAngle)
    : ElemScreen(id, route, kMaxIps), m_byAngle(byAngle) {}

IpXyElemDialog::IpXyElemDialog(RouteState& route) : IpElemScreen(IDD_IPXY_ELEM, route, false) {}

IpAngElemDialog::IpAngElemDialog(RouteState& route) : IpElemScreen(IDD_IPANG_ELEM, route, true) {}

BOOL IpElemScreen::OnInitDialog() {
    TDialog::OnInitDialog();
    LinkEdits(m_no, IDC_POINT_NO, m_name, IDC_POINT_NAME);
    LinkEdit(m_a1, IDC_A1, kNoValue, -kValueLimit, kValueLimit, 4, 5);
    LinkEdit(m_r, IDC_RADIUS, kNoValue, 0, kValueLimit, 4, 5);
    LinkEdit(m_a2, IDC_A2, kNoValue, -kValueLimit, kValueLimit, 4, 5);
    if (m_byAngle) {
        LinkEdit(m_ia, IDC_IA, kNoValue, 4, static_cast<short>(GetIntJkn(u"AngHoho")), 4);
        LinkEdit(m_dist, IDC_NEXT_DIST, kNoValue, 0, kValueLimit, 4, 5);
    }
    // All fields must be linked by now, because showing a position writes into them.
    Show(0);
    ShowWindow(SW_SHOWNORMAL);
    return TRUE;
}

int IpElemScreen::SearchKind() const {
    return m_byAngle ? kSearchIpAng : kSearchIpXy;
}

bool IpElemScreen::ReadAt(int p, IpRecord* out) const {
    return (m_byAngle ? m_route.ReadIpAng(p, out) : m_route.ReadIpXy(p, out)) == 0;
}

// A failed read returns before any field is touched, so the fields keep what they showed.
bool IpElemScreen::ShowStored(int p) {
    IpRecord r{};
    if (!ReadAt(p, &r))
        return false;
    m_no.SetPno(r.ipNo);
    m_a1.SetVal(r.a1);
    m_r.SetVal(r.radius);
    m_a2.SetVal(r.a2);
    if (m_byAngle) {
        m_ia.SetVal(r.ia);
        m_dist.SetVal(r.nextDistance);
    }
    return true;
}

void IpElemScreen::ShowNew(int p) {
    EmptyForInsert();
    const int n = Count();
    IpRecord last{};
    // A number is offered only at the position right after the last IP: with 3 IPs, p = 3
    // continues from the IP at index 2. In an empty list, or when that IP cannot be read, the
    // fields stay empty.
    if (n >= 1 && p == n && ReadAt(n - 1, &last)) {
        int no = last.ipNo;
        std::u16string lastName;
        PointName(no, &lastName);
        std::u16string name = lastName;
        NextIpPoint(&no, &name);
        // The next number may be the route's own end point (or BP, counting down): an IP stored
        // there would be the route's end taken for a bend. The number after it is offered
        // instead, its name made from the last IP's as for the next number.
        for (int tries = 2; tries > 0 && RouteEnd(no); --tries) {
            // Two passes are enough because only BP and EP are skipped: after IP 5 with EP 6 and
            // BP 7, counting up by one, 6 and 7 are passed over and 8 is offered.
            name = lastName;
            NextIpPoint(&no, &name);
        }
        m_no.SetPnonm(no, name.c_str());
    }
}

bool IpElemScreen::RouteEnd(int pointNo) const {
    if (m_byAngle) {
        records::RouteStartAng start{};
        // Without a readable start record no number counts as an end, so the offered number stands
        // as it is.
        return m_route.GetStartAng(&start) == 0 && (pointNo == start.bpNo || pointNo == start.epNo);
    }
    records::RouteStartXy start{};
    return m_route.GetStartXy(&start) == 0 && (pointNo == start.bpNo || pointNo == start.epNo);
}

void IpElemScreen::EmptyForInsert() {
    m_no.SetPno(kNoNumber);
    m_a1.SetVal(kNoValue);
    m_r.SetVal(kNoValue);
    m_a2.SetVal(kNoValue);
    if (m_byAngle) {
        m_ia.SetVal(kNoValue);
        m_dist.SetVal(kNoValue);
    }
}

bool IpElemScreen::Register() {
    if (m_no.IsNull()) {
        InputError(u"IP点を指示してください。");
        m_no.SetFocusPnonm();
        return false;
    }
    if (m_byAngle) {
        if (m_ia.IsNull()) {
            InputError(u"IAを入力してください。");
            m_ia.SetFocus();
            return false;
        }
        if (m_dist.IsNull()) {
            InputError(u"距離を入力してください。");
            m_dist.SetFocus();
            return false;
        }
    } else if (!m_no.HasXY()) {
        InputError(u"IP点座標が未登録です。");
        return false;
    }
    // Only a wholly empty curve makes the IP a plain bend and needs the user's consent. One value
    // is enough to pass without the question, and the empty ones are then stored as 0.
    if (m_a1.IsNull() && m_r.IsNull() && m_a2.IsNull()) {
        if (TMessageBox(u"折れ点として登録します。", u"登録確認", MB_YESNO | MB_ICONINFORMATION) != IDYES) {
            m_a1.SetFocus();
            return false;
        }
    }
    IpRecord r{};
    r.ipNo = m_no.GetPno();
    r.a1 = ValueOrZero(m_a1);
    r.radius = ValueOrZero(m_r);
    r.a2 = ValueOrZero(m_a2);
    if (m_byAngle) {
        r.ia = m_ia.GetVal();
        r.nextDistance = m_dist.GetVal();
    }
    // InsertIp is used in insert mode alone; a new position after the last IP goes through PutIp,
    // just like a changed one.
    const int result = m_insert ? m_route.InsertIp(m_pos, &r) : m_route.PutIp(m_pos, &r);
    return StoreDone(result, u"新規にIPデータを\n登録できません。", u"最大IPデータ数まで\n登録しました。");
}

// A point number alone is not pending, so the number that ShowNew offers at a new position does
// not lead to a question before the calculation. Values without a point number do not count
// either.
bool IpElemScreen::Pending() {
    if (m_no.IsNull())
        return false;
    const bool curve = !m_a1.IsNull() || !m_r.IsNull() || !m_a2.IsNull();
    const bool angle = m_byAngle && (!m_ia.IsNull() || !m_dist.IsNull());
    if (!curve && !angle)
        return false;
    IpRecord r{};
    // A position without a record, or a record with another point number, makes the entered values
    // pending whatever they are.
    if (!ReadAt(m_pos, &r) || r.ipNo != m_no.GetPno())
        return true;
    // The tolerance keeps rounding from looking like an edit: 50 against 50.00000001 differs by
    // 1e-8 and counts as unchanged, while 50 against 50.0001 is pending.
    auto differs = [](double a, double b) { return std::fabs(a - b) > kSame; };
    if (differs(ValueOrZero(m_a1), r.a1) || differs(ValueOrZero(m_r), r.radius) || differs(ValueOrZero(m_a2), r.a2))
        return true;
    // IA and distance compare as they are: an empty one holds the no-value mark.
    return m_byAngle && (differs(m_ia.GetVal(), r.ia) || differs(m_dist.GetVal(), r.nextDistance));
}

int IpElemScreen::RunCalculation() {
    return m_byAngle ? CalcIpAng(m_route) : CalcIpXy(m_route);
}

void IpElemScreen::OnPointButton() {
    if (!m_byAngle)
        CoordinateInput(m_no, m_name);
}

void IpElemScreen::OnPointLeft() {
    m_no.PutPnonm();
}

void IpElemScreen::OnNameFocus() {
    // The default name is put in only when the field is empty, so a name already there survives a
    // return of the focus.
    if (m_name.GetPnm().IsEmpty())
        m_name.SetVal(m_route.GetDefaultIpName().c_str());
}

} // namespace olza::routecalc
