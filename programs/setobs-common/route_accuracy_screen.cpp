/*
 * Runs a dialog that walks the stored route on a timer and then shows its closures against the
 * limits. OnInitDialog reads the conditions and the known points, and only then builds the walk
 * and starts the timer. Each tick goes through OnTimer to Step, which advances the walk by one
 * position and rewrites the progress lines. Once the walk has ended on the route's last link with
 * at least two legs, ShowResults passes legs, points and limits to ComputeRouteClosures and swaps
 * the progress lines for the result controls. A failed or incomplete walk stops the timer and
 * leaves its message standing.
 */
#include "programs/setobs-common/route_accuracy_screen.h"

#include "programs/setobs-common/context.h"
#include "programs/setobs-common/reductions.h"
#include "programs/setobs-common/route_conditions.h"
#include "programs/setobs-common/setobs_resource.h"
#include "programs/setobs-common/work_record.h"

#include "libs/formkit/point_lookup.h"
#include "platform/core/constants.h"
#include "platform/core/format.h"
#include "platform/mfc/message_map_macros.h"

namespace olza::setobs {

namespace {

constexpr UINT_PTR kWalkTimer = 1;
constexpr UINT kWalkMs = 60;

// Revealed together by ShowResults after their texts are set. A new result control that starts
// hidden has to be listed here to appear.
constexpr int kResultControls[] = {
    IDC_RA_N_LABEL,
    IDC_RA_ANGLE_LABEL,
    IDC_RA_COORD_LABEL,
    IDC_RA_X_LABEL,
    IDC_RA_Y_LABEL,
    IDC_RA_LINEAR_LABEL,
    IDC_RA_LENGTH_LABEL,
    IDC_RA_MARK_HEAD,
    IDC_RA_LIMIT_HEAD,
    IDC_RA_N,
    IDC_RA_ANGLE,
    IDC_RA_X,
    IDC_RA_Y,
    IDC_RA_LINEAR,
    IDC_RA_LENGTH,
    IDC_RA_ANGLE_MARK,
    IDC_RA_X_MARK,
    IDC_RA_Y_MARK,
    IDC_RA_ANGLE_LIMIT,
    IDC_RA_X_LIMIT,
    IDC_RA_Y_LIMIT,
};

// The number is padded to five columns: point 12 named "A" gives "   12:A".
std::u16string Named(int point) {
    return format(u"%5d:%s", point, PointNameOf(point).c_str());
}

} // namespace

BEGIN_MESSAGE_MAP(RouteAccuracyScreen, TDialog)
ON_WM_TIMER()
ON_WM_DESTROY()
END_MESSAGE_MAP()

RouteAccuracyScreen::RouteAccuracyScreen() : TDialog(IDD_ROUTE_ACCURACY) {}

BOOL RouteAccuracyScreen::OnInitDialog() {
    TDialog::OnInitDialog();
    ShowWindow(SW_SHOW);
    SetDlgItemText(IDC_RA_LINE1, u"路線データを構成中です。");
    RouteConditionsRecord conditions;
    ReadRouteConditions(&conditions);
    m_limits = RouteLimitsOf(conditions.observationClass, conditions.accuracyClass);
    // kSurveyGrades has six entries, so a class above 5 falls back to entry 0. RouteLimitsOf takes
    // such a grade as 0 too, which keeps the shown name and the limits in step: class 7 shows 甲一
    // with the limits of grade 0.
    const int grade = conditions.accuracyClass <= 5 ? conditions.accuracyClass : 0;
    // Every non-zero kind shows the second name, the same split RouteLimitsOf makes.
    SetDlgItemText(IDC_RA_KIND,
                   format(u" %s", kObservationKinds[conditions.observationClass == 0 ? 0 : 1]).c_str());
    SetDlgItemText(IDC_RA_GRADE, format(u" %s", kSurveyGrades[grade]).c_str());
    SetDlgItemText(IDC_RA_ANGLE_FORMULA,
                   format(u" %d秒+%d秒√n", m_limits.angleBase, m_limits.angleFactor).c_str());
    SetDlgItemText(IDC_RA_COORD_FORMULA,
                   format(u" %dmm+%dmm√s", m_limits.coordBase, m_limits.coordFactor).c_str());
    // TakeRoute has already told the user what is missing; the dialog ends here before a walk or a
    // timer exists.
    if (!TakeRoute()) {
        EndDialog(IDCANCEL);
        return TRUE;
    }
    // Constructing the walk clears the accuracy flag of every slot, so the station table changes
    // as soon as this line runs. The walk must exist before ticks can do anything, because OnTimer
    // ignores them while m_walk is empty.
    m_walk.emplace(m_definition, Ctx().settings.verticalZeroMode);
    m_busy = false;
    SetTimer(kWalkTimer, kWalkMs, nullptr);
    return TRUE;
}

// Fills m_definition and m_points. Coordinates are written through the pointers of the table
// below, so after a refusal the points ahead of the failing one are already filled in.
bool RouteAccuracyScreen::TakeRoute() {
    if (!ReadRouteDefinition(&m_definition)) {
        ShowBox(u"路線データが未登録です。", u"エラー", MB_ICONHAND);
        return false;
    }
    RoutePoints& p = m_points;
    // The attach point counts as used when its number is positive; attachUsed is not consulted
    // here.
    p.attach = m_definition.attachPoint > 0;
    struct Known {
        int point;
        double *x, *y;
        const char16_t* missing;
    };
    const Known known[] = {
        {m_definition.startPoint, &p.startX, &p.startY, u"出発点の座標を入力してください。"},
        {m_definition.backsightPoint, &p.backX, &p.backY, u"後視点の座標を入力してください。"},
        {m_definition.arrivalPoint, &p.arrivalX, &p.arrivalY, u"到着点の座標を入力してください。"},
        {p.attach ? m_definition.attachPoint : -1, &p.attachX, &p.attachY,
         u"取付点の座標を入力してください。"},
    };
    for (const Known& k : known) {
        // -1 marks the attach row of a route without an attach point. Any other number that is
        // zero or negative gets the row's message without a lookup.
        if (k.point == -1)
            continue;
        if (k.point <= 0 || formkit::PointXY(k.point, k.x, k.y) != 0) {
            ShowBox(k.missing, u"エラー", MB_ICONHAND);
            return false;
        }
    }
    return true;
}

// Covers closing the dialog in the middle of the walk; after a finished or failed walk the timer
// is already stopped.
void RouteAccuracyScreen::OnDestroy() {
    KillTimer(kWalkTimer);
    TDialog::OnDestroy();
}

void RouteAccuracyScreen::Lines(const std::u16string& l1, const std::u16string& l2,
                                const std::u16string& l3) {
    SetDlgItemText(IDC_RA_LINE1, l1.c_str());
    SetDlgItemText(IDC_RA_LINE2, l2.c_str());
    SetDlgItemText(IDC_RA_LINE3, l3.c_str());
}

// A tick that arrives while Step is still running is dropped, so the walk is never advanced from
// inside itself.
void RouteAccuracyScreen::OnTimer(UINT_PTR id) {
    if (id != kWalkTimer || m_busy || !m_walk)
        return;
    m_busy = true;
    Step();
    m_busy = false;
}

void RouteAccuracyScreen::Step() {
    RouteWalk& w = *m_walk;
    // Built before Next(), which may move on to another pair: the lines must name the pair this
    // tick looked for. The foresight is read after Next(), since that call sets it.
    const std::u16string pair =
        format(u"器械点(%s)\n後視点(%s)\n", Named(w.station()).c_str(), Named(w.backsight()).c_str());
    SetDlgItemText(IDC_RA_LINE2, (pair + u"を検索中です。").c_str());
    SetDlgItemText(IDC_RA_LINE3, u"");
    switch (w.Next()) {
    case RouteWalk::Step::Searching:
        return;
    case RouteWalk::Step::Unsighted:
        // Shown until the next tick goes on searching.
        SetDlgItemText(IDC_RA_LINE2, (pair + u"が見つかりました。").c_str());
        SetDlgItemText(IDC_RA_LINE3, u"図根点を検索中です。");
        return;
    case RouteWalk::Step::Reduced:
        SetDlgItemText(IDC_RA_LINE2, (pair + u"が見つかりました。").c_str());
        SetDlgItemText(IDC_RA_LINE3,
                       format(u"図根点(%s)\nを平均計算中です。", Named(w.foresight()).c_str()).c_str());
        return;
    case RouteWalk::Step::Failed:
        // The walk stops here with its lines shown.
        KillTimer(kWalkTimer);
        SetDlgItemText(IDC_RA_LINE2, (pair + u"が見つかりました。").c_str());
        SetDlgItemText(
            IDC_RA_LINE3,
            format(u"図根点(%s)\nを平均計算中エラーが発生しました", Named(w.foresight()).c_str()).c_str());
        return;
    case RouteWalk::Step::Finished:
        break;
    }
    // Stopped before the outcome is shown, so that no later tick calls Next() again or overwrites
    // the lines.
    KillTimer(kWalkTimer);
    // A route that does not reach its end, or has one station or none, is not judged.
    if (!w.complete() || w.legs().size() < 2) {
        Lines(u"ERROR：", u"路線が正しく構成できていません。\n観測データを確認して下さい。", u"");
        return;
    }
    ShowResults();
}

void RouteAccuracyScreen::ShowResults() {
    Lines(u"路線精度検査中です。", u"", u"");
    const RouteClosures c = ComputeRouteClosures(m_walk->legs(), m_points, m_limits);
    const RouteClosureTexts t = TextsOf(c, m_points.attach);
    // The single coordinate limit goes to both the X and the Y control. The pointers refer to t,
    // which outlives the loop below.
    const std::pair<int, const std::u16string*> texts[] = {
        {IDC_RA_N, &t.n},
        {IDC_RA_ANGLE, &t.angle},
        {IDC_RA_ANGLE_MARK, &t.angleMark},
        {IDC_RA_ANGLE_LIMIT, &t.angleLimit},
        {IDC_RA_X, &t.dx},
        {IDC_RA_X_MARK, &t.xMark},
        {IDC_RA_X_LIMIT, &t.coordLimit},
        {IDC_RA_Y, &t.dy},
        {IDC_RA_Y_MARK, &t.yMark},
        {IDC_RA_Y_LIMIT, &t.coordLimit},
        {IDC_RA_LINEAR, &t.linear},
        {IDC_RA_LENGTH, &t.length},
    };
    for (const auto& [id, text] : texts)
        SetDlgItemText(id, text->c_str());
    SetWindowText(u"路線精度検査結果");
    for (int id : {IDC_RA_LINE1, IDC_RA_LINE2, IDC_RA_LINE3})
        GetDlgItem(id)->ShowWindow(SW_HIDE);
    for (int id : kResultControls)
        GetDlgItem(id)->ShowWindow(SW_SHOW);
}

} // namespace olza::setobs
