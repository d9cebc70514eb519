/*
 * Lets the user enter a route as main points, each with its distance and the element beginning
 * there. ShowStored, ShowNew and EmptyForInsert fill the controls; Register checks them, builds a
 * MainPoint and stores it at m_pos. The flag m_stationMode says which distance fields hold the
 * current value: ShowDistance, EmptyDistance and Register go by it, and OnMode converts the value
 * whenever it flips the flag. Code that changes the kind in the combo box also has to call Layout,
 * which enables the matching value fields.
 */
#include "programs/routecalc/yoso_screen.h"

#include "programs/routecalc/figure_dialog.h"
#include "programs/routecalc/route_calc.h"
#include "programs/routecalc/route_points.h"
#include "programs/routecalc/routecalc_resource.h"
#include "programs/routecalc/search_dialog.h"

#include "platform/core/constants.h"
#include "platform/mfc/message_map_macros.h"

namespace olza::routecalc {

namespace {
constexpr int kMaxMainPoints = 500;
// The order is the stored code: the combo index goes into MainPoint::kind and comes back through
// SetCurSel. Moving an entry would change what stored elements mean, and Layout and Register test
// 1 and 2 by number.
constexpr const char16_t* kYosoKinds[] = {u"直線", u"円弧", u"クロソイド", u"最終点"};
} // namespace

BEGIN_MESSAGE_MAP(YosoElemDialog, ElemScreen)
ON_CBN_SELCHANGE(IDC_KIND, OnKind)
ON_BN_CLICKED(IDC_DIST_MODE, OnMode)
ON_BN_CLICKED(IDC_CALC_ADD, OnCalcAdd)
ON_BN_CLICKED(IDC_POINT_BUTTON, OnPointButton)
ON_EN_KILLFOCUS(IDC_POINT_NO, OnPointLeft)
ON_EN_KILLFOCUS(IDC_POINT_NAME, OnPointLeft)
END_MESSAGE_MAP()

YosoElemDialog::YosoElemDialog(RouteState& route) : ElemScreen(IDD_YOSO_ELEM, route, kMaxMainPoints) {}

BOOL YosoElemDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    LinkEdits(m_no, IDC_POINT_NO, m_name, IDC_POINT_NAME);
    // Fields start as null, through kNoValue or kNoNumber, which the input checks tell apart from
    // an entered 0.
    LinkEdit(m_add, IDC_START_ADD, kNoValue, m_route.MinAddDist(), m_route.MaxAddDist(), 4, 6);
    LinkEdit(m_station, IDC_STATION_NO, kNoNumber, -999, 9999, 4);
    LinkEdit(m_plus, IDC_PLUS, kNoValue, 0, m_route.MaxPlus(), 4, 3);
    m_kind.SubclassDlgItem(IDC_KIND, this);
    for (const char16_t* k : kYosoKinds)
        m_kind.AddString(k);
    m_kind.SetCurSel(0);
    LinkEdit(m_v1, IDC_VALUE1, kNoValue, -kValueLimit, kValueLimit, 4, 5);
    LinkEdit(m_v2, IDC_VALUE2, kNoValue, -kValueLimit, kValueLimit, 4, 5);
    LinkEdit(m_v3, IDC_VALUE3, kNoValue, -kValueLimit, kValueLimit, 4, 5);
    Layout(0);
    ShowMode();
    // Comes after the linking, because ShowStored and ShowNew write through the linked members.
    Show(0);
    ShowWindow(SW_SHOWNORMAL);
    return TRUE;
}

int YosoElemDialog::SearchKind() const {
    return kSearchMainPoints;
}

// An arc (1) uses the first value, a clothoid (2) uses three; a straight, the last point or no
// selection (-1) uses none. Unused labels are disabled but keep their last wording.
void YosoElemDialog::Layout(int kind) {
    const bool radius = kind == 1 || kind == 2, clothoid = kind == 2;
    GetDlgItem(IDC_VALUE1)->EnableWindow(radius);
    GetDlgItem(IDC_VALUE2)->EnableWindow(clothoid);
    GetDlgItem(IDC_VALUE3)->EnableWindow(clothoid);
    if (radius)
        SetDlgItemText(IDC_LABEL1, kind == 1 ? u"半径" : u"開始半径");
    if (clothoid) {
        SetDlgItemText(IDC_LABEL2, u"ﾊﾟﾗﾒｰﾀ(A)");
        SetDlgItemText(IDC_LABEL3, u"終了半径");
    }
    GetDlgItem(IDC_LABEL1)->EnableWindow(radius);
    GetDlgItem(IDC_LABEL2)->EnableWindow(clothoid);
    GetDlgItem(IDC_LABEL3)->EnableWindow(clothoid);
}

// Switches visibility and the button text, not values; OnMode has already moved the distance to
// the other fields.
void YosoElemDialog::ShowMode() {
    const int add = m_stationMode ? SW_HIDE : SW_SHOW, station = m_stationMode ? SW_SHOW : SW_HIDE;
    GetDlgItem(IDC_START_ADD)->ShowWindow(add);
    GetDlgItem(IDC_ADD_UNIT)->ShowWindow(add);
    GetDlgItem(IDC_STATION_NO)->ShowWindow(station);
    GetDlgItem(IDC_PLUS_SIGN)->ShowWindow(station);
    GetDlgItem(IDC_PLUS)->ShowWindow(station);
    SetDlgItemText(IDC_DIST_MODE, m_stationMode ? u"ｽﾃｰｼｮﾝ" : u"追加距離");
}

// Writes just the fields of the current mode; the hidden ones keep old content until OnMode
// converts.
void YosoElemDialog::ShowDistance(double addDist) {
    if (!m_stationMode) {
        m_add.SetVal(addDist);
        return;
    }
    int32_t station = 0;
    double plus = 0;
    AddDistToStation(m_route, addDist, &station, &plus);
    m_station.SetVal(station);
    m_plus.SetVal(plus);
}

void YosoElemDialog::EmptyDistance() {
    if (m_stationMode) {
        m_station.SetVal(kNoNumber);
        m_plus.SetVal(kNoValue);
    } else {
        m_add.SetVal(kNoValue);
    }
}

void YosoElemDialog::EmptyElement() {
    m_kind.SetCurSel(0);
    // SetCurSel sends no CBN_SELCHANGE, so OnKind does not run and Layout is called by hand.
    Layout(0);
    m_v1.SetVal(kNoValue);
    m_v2.SetVal(kNoValue);
    m_v3.SetVal(kNoValue);
}

bool YosoElemDialog::ShowStored(int p) {
    MainPoint mp{};
    // A failed read returns before a control is touched.
    if (m_route.ReadMainPoint(p, &mp) != 0)
        return false;
    m_no.SetPno(mp.pointNo);
    ShowDistance(mp.addDist);
    m_kind.SetCurSel(mp.kind);
    Layout(mp.kind);
    // Values the kind does not use were stored as 0 by Register and are shown as 0 in their
    // disabled fields.
    m_v1.SetVal(mp.startRadius);
    m_v2.SetVal(mp.paramA);
    m_v3.SetVal(mp.endRadius);
    return true;
}

void YosoElemDialog::ShowNew(int) {
    m_no.SetPno(kNoNumber);
    EmptyDistance();
    EmptyElement();
}

void YosoElemDialog::EmptyForInsert() {
    // Only the number: the name field keeps the text of the element that was on display.
    m_no.SetVal(kNoNumber);
    EmptyDistance();
    EmptyElement();
}

void YosoElemDialog::OnMode() {
    if (!m_stationMode) {
        // The added distance is read before the flag flips, since ShowDistance and EmptyDistance
        // choose their fields by the flag.
        const bool empty = m_add.IsNull();
        const double addDist = m_add.GetVal();
        m_stationMode = true;
        if (empty)
            EmptyDistance();
        else
            ShowDistance(addDist);
    } else {
        // Only two empty fields mean no distance. One empty field counts as 0, so station 5 with
        // an empty remainder converts as 5 + 0. Register follows the same rule.
        if (m_station.IsNull() && m_plus.IsNull()) {
            m_add.SetVal(kNoValue);
        } else {
            const int32_t station = m_station.IsNull() ? 0 : m_station.GetVal();
            const double plus = m_plus.IsNull() ? 0 : m_plus.GetVal();
            double addDist = 0;
            StationToAddDist(m_route, station, plus, &addDist);
            // Set directly: the flag still says station mode here, so ShowDistance would write to
            // the station fields.
            m_add.SetVal(addDist);
        }
        m_stationMode = false;
    }
    ShowMode();
}

bool YosoElemDialog::CheckPoint() {
    if (m_no.IsNull()) {
        InputError(u"主要点を指示してください。");
        m_no.SetFocusPnonm();
        return false;
    }
    if (!m_no.HasXY()) {
        InputError(u"主要点座標が未登録です。");
        return false;
    }
    return true;
}

// Works out the distance from the point's coordinates and the position in the route. The result
// only fills the field; it reaches the route when Register runs.
void YosoElemDialog::OnCalcAdd() {
    if (!CheckPoint())
        return;
    double x = 0, y = 0, addDist = 0;
    PointXY(m_no.GetPno(), &x, &y);
    AddDistOfPoint(m_route, m_pos, x, y, &addDist);
    ShowDistance(addDist);
}

// Each failed check shows its message and returns before the route is touched, so an incomplete
// element is not stored.
bool YosoElemDialog::Register() {
    if (!CheckPoint())
        return false;
    double addDist = 0;
    if (!m_stationMode) {
        if (m_add.IsNull()) {
            InputError(u"追加距離を入力してください。");
            m_add.SetFocus();
            return false;
        }
        addDist = m_add.GetVal();
    } else {
        if (m_station.IsNull() && m_plus.IsNull()) {
            InputError(u"追加距離を入力してください。");
            m_station.SetFocus();
            return false;
        }
        const int32_t station = m_station.IsNull() ? 0 : m_station.GetVal();
        StationToAddDist(m_route, station, ValueOrZero(m_plus), &addDist);
    }
    // GetCurSel gives -1 without a selection, which is stored as a straight.
    const int k = m_kind.GetCurSel() < 0 ? 0 : m_kind.GetCurSel();
    // Starts zeroed, so radii and parameter that the kind does not use are stored as 0, even if a
    // disabled field still holds a number.
    MainPoint mp{};
    mp.pointNo = m_no.GetPno();
    mp.addDist = addDist;
    mp.kind = static_cast<int16_t>(k);
    if (k == 1 || k == 2) {
        const char16_t* text = k == 1 ? u"半径を入力してください。" : u"開始半径を入力してください。";
        if (m_v1.IsNull()) {
            InputError(text);
            m_v1.SetFocus();
            return false;
        }
        mp.startRadius = m_v1.GetVal();
    }
    // A clothoid passes both blocks: its start radius is taken above, its parameter and end radius
    // here.
    if (k == 2) {
        if (m_v2.IsNull()) {
            InputError(u"ﾊﾟﾗﾒｰﾀを入力してください。");
            m_v2.SetFocus();
            return false;
        }
        if (m_v3.IsNull()) {
            InputError(u"終了半径を入力してください。");
            m_v3.SetFocus();
            return false;
        }
        mp.paramA = m_v2.GetVal();
        mp.endRadius = m_v3.GetVal();
    }
    // In insert mode a new point goes in at m_pos; otherwise the point is put at that position.
    // StoreDone turns the result code into the return value.
    const int result = m_insert ? m_route.InsertMainPoint(m_pos, mp) : m_route.PutMainPoint(m_pos, mp);
    return StoreDone(result, u"新規に主要点を\n登録できません。", u"最大主要点数まで\n登録しました。");
}

// Nothing is computed here; after the question is accepted, the figure is drawn from the route as
// registered.
void YosoElemDialog::OnCalculate() {
    if (!AskCalc(u"計算を開始します。\nよろしいですか？"))
        return;
    RouteFigureDialog figure(m_route);
    figure.DoModal();
}

void YosoElemDialog::OnKind() {
    Layout(m_kind.GetCurSel());
}

void YosoElemDialog::OnPointButton() {
    CoordinateInput(m_no, m_name);
}

// Serves both the number and the name field, so leaving either one runs the same update.
void YosoElemDialog::OnPointLeft() {
    m_no.PutPnonm();
}

} // namespace olza::routecalc
