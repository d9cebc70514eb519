/*
 * Edits the elements of the one-sided method, each a straight, an arc or a clothoid with the main
 * point at its end. The chosen kind steers everything: Layout enables and labels the fields it
 * uses, Register demands exactly those, and ValuesFor reads them with unused ones as 0. Text left
 * in a disabled field therefore stays on the screen but is neither stored nor counted as pending.
 */
#include "programs/routecalc/kata_screens.h"

#include "programs/routecalc/route_calc.h"
#include "programs/routecalc/route_points.h"
#include "programs/routecalc/routecalc_resource.h"
#include "programs/routecalc/search_dialog.h"

#include "platform/mfc/message_map_macros.h"

#include <cmath>

namespace olza::routecalc {

namespace {
constexpr int kMaxElements = 100;
// The order is fixed: the list index is stored as the element's kind and also picks the row of
// required fields in Register.
constexpr const char16_t* kKinds[] = {u"直線", u"円弧", u"クロソイド"};
} // namespace

BEGIN_MESSAGE_MAP(KataElemDialog, ElemScreen)
ON_CBN_SELCHANGE(IDC_KIND, OnKind)
ON_EN_KILLFOCUS(IDC_POINT_NO, OnPointLeft)
ON_EN_KILLFOCUS(IDC_POINT_NAME, OnPointLeft)
END_MESSAGE_MAP()

KataElemDialog::KataElemDialog(RouteState& route) : ElemScreen(IDD_KATA_ELEM, route, kMaxElements) {}

BOOL KataElemDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    m_kind.SubclassDlgItem(IDC_KIND, this);
    for (const char16_t* k : kKinds)
        m_kind.AddString(k);
    m_kind.SetCurSel(0);
    LinkEdit(m_v1, IDC_VALUE1, kNoValue, -kValueLimit, kValueLimit, 4, 5);
    LinkEdit(m_v2, IDC_VALUE2, kNoValue, -kValueLimit, kValueLimit, 4, 5);
    LinkEdit(m_v3, IDC_VALUE3, kNoValue, -kValueLimit, kValueLimit, 4, 5);
    LinkEdits(m_no, IDC_POINT_NO, m_name, IDC_POINT_NAME);
    // Needed before Show, because ShowNew does not set the layout and an empty list would
    // otherwise start without one.
    Layout(0);
    Show(0);
    ShowWindow(SW_SHOWNORMAL);
    return TRUE;
}

int KataElemDialog::SearchKind() const {
    return kSearchKata;
}

int KataElemDialog::Kind() const {
    const int k = m_kind.GetCurSel();
    // No selection gives -1 and is taken as a straight, which also keeps the table index in
    // Register within range.
    return k < 0 ? 0 : k;
}

void KataElemDialog::Layout(int kind) {
    // The second value is in use for every kind, as length or parameter, so its field is never
    // disabled and only its label changes.
    GetDlgItem(IDC_VALUE1)->EnableWindow(kind >= 1);
    GetDlgItem(IDC_VALUE3)->EnableWindow(kind == 2);
    // A disabled label keeps its last text.
    if (kind >= 1)
        SetDlgItemText(IDC_LABEL1, kind == 1 ? u"半径" : u"開始半径");
    GetDlgItem(IDC_LABEL1)->EnableWindow(kind >= 1);
    SetDlgItemText(IDC_LABEL2, kind == 0 ? u"直線長" : kind == 1 ? u"円弧長" : u"ﾊﾟﾗﾒｰﾀ(A)");
    if (kind == 2)
        SetDlgItemText(IDC_LABEL3, u"終了半径");
    GetDlgItem(IDC_LABEL3)->EnableWindow(kind == 2);
}

bool KataElemDialog::ShowStored(int p) {
    KataElement e{};
    if (m_route.ReadKata(p, &e) != 0)
        return false;
    m_kind.SetCurSel(e.kind);
    // Setting the selection from code sends no change notification, so OnKind does not run and the
    // layout has to follow here. Kind() is read back, so a stored kind outside the list gets the
    // layout of a straight.
    Layout(Kind());
    m_v1.SetVal(e.radius1);
    m_v2.SetVal(e.lengthOrA);
    m_v3.SetVal(e.radius2);
    m_no.SetPno(e.pointNo);
    return true;
}

void KataElemDialog::ShowNew(int p) {
    // The kind is left as it was, so a new element starts with the kind and layout shown last.
    m_v1.SetVal(kNoValue);
    m_v2.SetVal(kNoValue);
    m_v3.SetVal(kNoValue);
    const int n = Count();
    KataElement last{};
    if (n >= 1 && p == n && m_route.ReadKata(n - 1, &last) == 0) {
        int no = last.pointNo;
        std::u16string name;
        PointName(no, &name);
        NextIpPoint(&no, &name);
        m_no.SetPnonm(no, name.c_str());
    } else {
        m_no.SetPno(kNoNumber);
    }
}

void KataElemDialog::EmptyForInsert() {
    m_v1.SetVal(kNoValue);
    m_v2.SetVal(kNoValue);
    m_v3.SetVal(kNoValue);
    m_no.SetPno(kNoNumber);
}

// For an arc with 50, 20 and a leftover 80 in the third field this gives 50, 20 and 0; for a
// straight with the same fields it gives 0, 20 and 0.
void KataElemDialog::ValuesFor(int kind, double* r1, double* lengthOrA, double* r2) {
    *r1 = kind >= 1 ? ValueOrZero(m_v1) : 0;
    *lengthOrA = ValueOrZero(m_v2);
    *r2 = kind == 2 ? ValueOrZero(m_v3) : 0;
}

bool KataElemDialog::Register() {
    if (m_no.IsNull()) {
        InputError(u"主要点を指示してください。");
        m_no.SetFocusPnonm();
        return false;
    }
    const int k = Kind();
    struct Need {
        TEditDbl* field;
        const char16_t* text;
    };
    const Need straight[] = {{&m_v2, u"直線長を入力してください。"}};
    const Need arc[] = {{&m_v1, u"半径を入力してください。"}, {&m_v2, u"円弧長を入力してください。"}};
    const Need clothoid[] = {{&m_v1, u"開始半径を入力してください。"},
                             {&m_v2, u"ﾊﾟﾗﾒｰﾀを入力してください。"},
                             {&m_v3, u"終了半径を入力してください。"}};
    // The rows are in the order of the kinds, and each count must match its array. The first empty
    // field in a row gets the message and the focus, and nothing is stored.
    const std::pair<const Need*, size_t> needs[] = {{straight, 1}, {arc, 2}, {clothoid, 3}};
    for (size_t i = 0; i < needs[k].second; ++i) {
        const Need& need = needs[k].first[i];
        if (need.field->IsNull()) {
            InputError(need.text);
            need.field->SetFocus();
            return false;
        }
    }
    KataElement e{};
    e.pointNo = m_no.GetPno();
    e.kind = static_cast<int16_t>(k);
    ValuesFor(k, &e.radius1, &e.lengthOrA, &e.radius2);
    const int result = m_insert ? m_route.InsertIp(m_pos, &e) : m_route.PutIp(m_pos, &e);
    return StoreDone(result, u"新規に役杭データを\n登録できません。", u"最大役杭データ数まで\n登録しました。");
}

bool KataElemDialog::Pending() {
    const int k = Kind();
    // Only fields the kind uses count as entered: a radius left over from an arc does not make an
    // empty straight pending.
    const bool entered = k == 0   ? !m_v2.IsNull()
                         : k == 1 ? !m_v1.IsNull() || !m_v2.IsNull()
                                  : !m_v1.IsNull() || !m_v2.IsNull() || !m_v3.IsNull();
    if (!entered)
        return false;
    double r1 = 0, la = 0, r2 = 0;
    ValuesFor(k, &r1, &la, &r2);
    KataElement e{};
    // The values go through ValuesFor as in Register, so an element just stored compares equal.
    // Unlike on the IP screens, values without a point number are pending here.
    const bool same = m_route.ReadKata(m_pos, &e) == 0 && !m_no.IsNull() && e.pointNo == m_no.GetPno() &&
                      e.kind == k && std::fabs(e.radius1 - r1) < 1e-7 && std::fabs(e.lengthOrA - la) < 1e-7 &&
                      std::fabs(e.radius2 - r2) < 1e-7;
    return !same;
}

int KataElemDialog::RunCalculation() {
    return CalcKata(m_route);
}

void KataElemDialog::OnKind() {
    Layout(Kind());
}

void KataElemDialog::OnPointLeft() {
    m_no.PutPnonm();
}

} // namespace olza::routecalc
