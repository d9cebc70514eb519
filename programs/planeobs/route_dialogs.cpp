/*
 * Two dialogs handle the traverse route. The first loads the route record into four point fields
 * and an order field, and writes it back once the required entries are present. Its check button
 * hands the numbers now on the screen, saved or not, to the second dialog. That one works from a
 * timer: a tick tests one stored station against the wanted station and backsight pair, and a
 * match is averaged into a leg and moves the pair forward. When the chain ends, a later tick
 * computes the closures and swaps the progress texts for the results.
 */
#include "programs/planeobs/route_dialogs.h"

#include "programs/planeobs/station_entries.h"
#include "programs/planeobs/views_resource.h"

#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "outside/mathkit/mathkit.h"
#include "platform/core/constants.h"
#include "platform/core/format.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/controls/button.h"

namespace olza::planeobs {

namespace {

// Stands for an empty point in a number field. NumberOf turns it back into 0, which is what the
// route record and the tests use for no point.
constexpr int kNoEntry = 999999999;
constexpr UINT_PTR kSearchTimer = 1;
constexpr UINT kSearchMs = 60;
constexpr int kMaxLegs = 100;

// Indexed like the number and name fields and the control ids: a point's k is the same in all of
// them.
constexpr const char16_t* kPointWords[4] = {u"出発点", u"後視点", u"到着点", u"取付点"};

// The result of PointXY is not looked at here. OnCheck has already tested the start, backsight and
// arrival points with HasXY before it opens the dialog that calls this.
XY Coordinates(int number) {
    XY p;
    PointXY(number, &p.x, &p.y);
    return p;
}

// Number 0, an empty field, is turned down before the lookup.
bool HasXY(int number) {
    double x = 0, y = 0;
    return number > 0 && PointXY(number, &x, &y);
}

std::u16string Closure(double v, int digits) {
    WCHAR text[128] = {};
    Calc_fmpr(v, digits, 3, 1, text);
    return text;
}

} // namespace

BEGIN_MESSAGE_MAP(RouteInfoDialog, TDialog)
ON_BN_CLICKED(IDC_ROUTE_NO_ATTACH, OnNoAttachment)
ON_COMMAND_RANGE(IDC_ROUTE_START_BUTTON, IDC_ROUTE_START_BUTTON + 3, OnPointButton)
ON_CONTROL_RANGE(EN_CHANGE, IDC_ROUTE_START_NO, IDC_ROUTE_START_NAME + 3, OnPointChanged)
ON_BN_CLICKED(IDC_ROUTE_CHECK, OnCheck)
END_MESSAGE_MAP()

RouteInfoDialog::RouteInfoDialog(WorkRecord& work) : TDialog(IDD_ROUTE_INFO), m_work(work) {}

BOOL RouteInfoDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    ShowWindow(SW_SHOWMAXIMIZED);
    RouteRecord route;
    m_work.ReadRouteRecord(&route);
    LinkEdit(m_order, IDC_ROUTE_ORDER, route.order, 0, 99, 2);
    const int points[4] = {route.startPoint, route.backsightPoint, route.arrivalPoint, route.attachPoint};
    for (int k = 0; k < 4; ++k) {
        LinkEdits(m_no[static_cast<size_t>(k)], IDC_ROUTE_START_NO + k, m_name[static_cast<size_t>(k)],
                  IDC_ROUTE_START_NAME + k);
        // A stored number of 0 or less means no point, so the field gets the empty marker instead
        // of a literal 0.
        m_no[static_cast<size_t>(k)].SetPno(points[k] > 0 ? points[k] : kNoEntry);
    }
    // The box says "no attachment", so it is the inverse of attachUsed. It has to be set before
    // the two lines below, because AttachmentWanted reads the box and not the record.
    CheckDlgButton(IDC_ROUTE_NO_ATTACH, route.attachUsed == 0 ? BST_CHECKED : BST_UNCHECKED);
    GetDlgItem(IDC_ROUTE_START_BUTTON + 3)->EnableWindow(AttachmentWanted());
    GetDlgItem(IDC_ROUTE_START_NAME + 3)->EnableWindow(AttachmentWanted());
    for (int k = 0; k < 4; ++k)
        ShowLabel(k);
    return TRUE;
}

bool RouteInfoDialog::AttachmentWanted() const {
    return IsDlgButtonChecked(IDC_ROUTE_NO_ATTACH) != BST_CHECKED;
}

// A field can be empty in two ways, blank or holding kNoEntry, and both come back as 0. Callers
// therefore need to test only for 0.
int RouteInfoDialog::NumberOf(int k) {
    TEditPno& no = m_no[static_cast<size_t>(k)];
    if (no.IsNull())
        return 0;
    const int n = no.GetPno();
    return n == kNoEntry ? 0 : n;
}

// Three outcomes: blank for an empty field, otherwise whether the point has coordinates or not.
// The lookup is made afresh on each call.
void RouteInfoDialog::ShowLabel(int k) {
    const int n = NumberOf(k);
    SetDlgItemText(IDC_ROUTE_START_XY + k, n == 0 ? u"" : HasXY(n) ? u"座標有" : u"座標無");
}

void RouteInfoDialog::FocusPoint(int k) {
    m_no[static_cast<size_t>(k)].SetFocusPnonm();
}

// The mapped id range runs across the number fields and the name fields, so k is taken from
// whichever block the id belongs to: IDC_ROUTE_START_NAME + 2 gives 2. An id lying between the
// blocks gives 4 or more and is dropped. The window test covers changes reported before
// OnInitDialog has attached the field.
void RouteInfoDialog::OnPointChanged(UINT id) {
    const int k =
        static_cast<int>(id >= IDC_ROUTE_START_NAME ? id - IDC_ROUTE_START_NAME : id - IDC_ROUTE_START_NO);
    if (k >= 0 && k < 4 && m_no[static_cast<size_t>(k)].GetSafeHwnd() != nullptr)
        ShowLabel(k);
}

// Ticking the box clears the attachment number as well as disabling its controls, so unticking it
// later brings back an empty field, not the earlier point.
void RouteInfoDialog::OnNoAttachment() {
    const bool wanted = AttachmentWanted();
    if (!wanted) {
        m_no[3].SetPno(kNoEntry);
        SetDlgItemText(IDC_ROUTE_START_XY + 3, u"");
    }
    GetDlgItem(IDC_ROUTE_START_BUTTON + 3)->EnableWindow(wanted);
    GetDlgItem(IDC_ROUTE_START_NAME + 3)->EnableWindow(wanted);
}

// Either a number or a name is enough to go on. The label is refreshed after JZaInput returns, so
// it shows whether the point has coordinates by then.
void RouteInfoDialog::OnPointButton(UINT id) {
    const int k = static_cast<int>(id - IDC_ROUTE_START_BUTTON);
    const CString name = m_name[static_cast<size_t>(k)].GetPnm();
    if (NumberOf(k) == 0 && name.IsEmpty()) {
        TMessageBox(format(u"%lsNo/名称を入力してください。", kPointWords[k]).c_str(), u"確認", MB_ICONHAND);
        FocusPoint(k);
        return;
    }
    JZaInput(NumberOf(k), name.GetString(), 0);
    ShowLabel(k);
}

// Stops at the first missing entry and puts the focus there, leaving the record untouched.
// Coordinates are not demanded here; only OnCheck needs them.
void RouteInfoDialog::OnOK() {
    if (m_order.IsNull()) {
        TMessageBox(u"次数を入力してください。", u"入力エラー", MB_ICONHAND);
        m_order.SetFocus();
        return;
    }
    // The attachment is last in the order, so leaving it out just shortens the loop from 4 to 3.
    const int last = AttachmentWanted() ? 4 : 3;
    for (int k = 0; k < last; ++k)
        if (NumberOf(k) == 0) {
            TMessageBox(format(u"%lsを入力してください。", kPointWords[k]).c_str(), u"入力エラー",
                        MB_ICONHAND);
            FocusPoint(k);
            return;
        }
    RouteRecord route;
    route.order = static_cast<uint8_t>(m_order.GetVal());
    route.startPoint = NumberOf(0);
    route.backsightPoint = NumberOf(1);
    route.arrivalPoint = NumberOf(2);
    // The number and the flag are written from the same checkbox, so a route without an attachment
    // is stored as point 0 with flag 0.
    route.attachPoint = AttachmentWanted() ? NumberOf(3) : 0;
    route.attachUsed = AttachmentWanted() ? 1 : 0;
    // A route the store refused stays on the screen, for another try or Cancel.
    if (!m_work.WriteRouteRecord(route))
        return;
    EndDialog(1);
}

// Tests what is on the screen and saves nothing. The start, backsight and arrival points each need
// a number and coordinates, since the closure is computed from all three.
void RouteInfoDialog::OnCheck() {
    for (int k = 0; k < 3; ++k) {
        const int n = NumberOf(k);
        const char16_t* problem = n == 0      ? u"%lsを入力してください。"
                                  : !HasXY(n) ? u"%lsの座標を入力してください。"
                                              : nullptr;
        if (problem != nullptr) {
            TMessageBox(format(problem, kPointWords[k]).c_str(), u"入力エラー", MB_ICONHAND);
            FocusPoint(k);
            return;
        }
    }
    // A station yields at most one leg and Finish needs two legs, so with fewer than two stations
    // the search could not succeed.
    if (m_work.stationCount < 2) {
        TMessageBox(u"2点以上の器械点が必要です。", u"入力エラー", MB_ICONHAND);
        return;
    }
    // An attachment of 0 makes the chain end at the arrival point and leaves out the angular
    // closure.
    RouteAccuracyDialog dialog(m_work, NumberOf(0), NumberOf(1), NumberOf(2),
                               AttachmentWanted() ? NumberOf(3) : 0);
    dialog.DoModal();
}

BEGIN_MESSAGE_MAP(RouteAccuracyDialog, TDialog)
ON_WM_TIMER()
ON_WM_DESTROY()
END_MESSAGE_MAP()

RouteAccuracyDialog::RouteAccuracyDialog(const WorkRecord& work, int start, int backsight, int arrival,
                                         int attachment)
    : TDialog(IDD_ROUTE_ACCURACY), m_work(work), m_start(start), m_backsight(backsight), m_arrival(arrival),
      m_attachment(attachment) {}

BOOL RouteAccuracyDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    SetDlgItemText(IDC_ACC_PROGRESS0, u"路線データを構成中です。");
    // Relies on the result controls having consecutive ids from IDC_ACC_RESULT0 to IDC_ACC_TOTAL.
    // Finish shows the same range again.
    for (int id = IDC_ACC_RESULT0; id <= IDC_ACC_TOTAL; ++id)
        GetDlgItem(id)->ShowWindow(SW_HIDE);
    m_startXY = Coordinates(m_start);
    m_backsightXY = Coordinates(m_backsight);
    m_arrivalXY = Coordinates(m_arrival);
    m_attachmentXY = Coordinates(m_attachment);
    m_legs.clear();
    // The flag marks stations already used in the chain. It is cleared in this dialog's own copy
    // of the work, so the caller's flags keep their values.
    for (StationEntry& e : m_work.stations)
        e.routeFlag = 0;
    // The chain begins with the station set up on the start point and sighted back to the
    // backsight point. This state must be in place before the timer starts, because the ticks read
    // it.
    m_station = m_start;
    m_behind = m_backsight;
    m_search = 0;
    m_phase = 0;
    SetTimer(kSearchTimer, kSearchMs, nullptr);
    return TRUE;
}

std::u16string RouteAccuracyDialog::Station(const char16_t* tail) const {
    return format(u"器械点(%5d:%ls)\n後視点(%5d:%ls)\n", m_station, PointName(m_station).c_str(), m_behind,
                  PointName(m_behind).c_str()) +
           tail;
}

// m_busy keeps a tick from entering while another is still being worked on. m_stopped is needed
// besides KillTimer, which does not remove a timer message already in the queue. The closures are
// left to a tick of their own after the search has ended.
void RouteAccuracyDialog::OnTimer(UINT_PTR id) {
    if (id != kSearchTimer || m_busy || m_stopped)
        return;
    m_busy = true;
    if (m_phase == 0)
        SearchStep();
    else
        Finish();
    m_busy = false;
}

// Handles one station per call and keeps its place in m_search, so the dialog can repaint and be
// cancelled between ticks.
void RouteAccuracyDialog::SearchStep() {
    SetDlgItemText(1143, Station(u"を検索中です。").c_str());
    SetDlgItemText(1144, u"");
    // No further station continues the chain. Finish then decides whether the legs gathered so far
    // are enough.
    if (m_search >= m_work.stationCount) {
        m_phase = 1;
        return;
    }
    StationEntry& e = m_work.stations[static_cast<size_t>(m_search)];
    // Both points must match, because one point may be occupied several times with different
    // backsights. The flag keeps a station from being used twice, so a route that returns on
    // itself cannot circle forever.
    if (e.kind != kKindStation || e.stationPoint != m_station || e.backsightPoint != m_behind ||
        e.routeFlag != 0) {
        ++m_search;
        return;
    }
    SetDlgItemText(1143, Station(u"が見つかりました。").c_str());
    StationRecord st;
    m_work.ReadStation(m_search, &st);
    SetDlgItemText(1144, u"多角点を検索中です。");
    // Must come before the entries are read: the forward search below and AverageForward both work
    // on m_work.ctx.
    m_work.LoadStationObservations(m_search);
    const std::vector<ObsEntry>& entries = m_work.ctx.entries;
    int forward = -1;
    // The forward point is taken from the first type 0 target on face step 0. Targets of other
    // types are not part of the route.
    for (size_t i = 0; i < entries.size() && forward < 0; ++i)
        if (entries[i].kind == kKindTarget && entries[i].type == 0 && entries[i].faceStep == 0)
            forward = static_cast<int>(i);
    // A station without a forward target is passed over, and a later one with the same pair of
    // points may still match.
    if (forward < 0) {
        ++m_search;
        return;
    }
    const int f = entries[static_cast<size_t>(forward)].pointNo;
    const std::u16string name = format(u"多角点(%5d:%ls)\n", f, PointName(f).c_str());
    SetDlgItemText(1144, (name + u"を平均計算中です。").c_str());
    // A failed average ends the whole check: the timer stops, the error text stays on the screen
    // and Finish is not reached.
    if (!AverageForward(forward)) {
        SetDlgItemText(1144, (name + u"を平均計算中エラーが発生しました").c_str());
        KillTimer(kSearchTimer);
        m_stopped = true;
        return;
    }
    e.routeFlag = 1;
    // With an attachment, reaching the arrival is not the end. For arrival 5 and attachment 9,
    // station 4 sighting 5 goes on, and station 5 sighting 9 finishes. Without one, station 4
    // sighting 5 finishes.
    if (m_attachment != 0 ? m_station == m_arrival && f == m_attachment : f == m_arrival)
        m_phase = 1;
    // The present station becomes the next backsight: after station 1 sights 3, the search wants
    // station 3 sighted back to 1. It restarts at index 0 because that station may be stored
    // before this one.
    m_behind = m_station;
    m_station = f;
    m_search = 0;
}

// Collects one backsight and one forward record per face step and leaves the pairing rules to
// AverageLeg. A step with no readable record stays null.
bool RouteAccuracyDialog::AverageForward(int f) {
    const StationContext& ctx = m_work.ctx;
    const ObsEntry& target = ctx.entries[static_cast<size_t>(f)];
    // Slots 0 to 5 hold the backsights and 6 to 11 the forward sights. LegInput keeps pointers
    // into this array, so it must not move or go out of scope before AverageLeg returns.
    std::array<CheckEntry, 12> records{};
    LegInput in;
    for (int k = 0; k < 6; ++k) {
        const int bs = ctx.BacksightEntry(k);
        ObservationRecord r;
        if (bs >= 0 && m_work.ReadObservation(bs, &r)) {
            records[static_cast<size_t>(k)] = ToCheckEntry(r);
            in.backsight[static_cast<size_t>(k)] = &records[static_cast<size_t>(k)];
        }
        for (size_t i = 0; i < ctx.entries.size(); ++i) {
            const ObsEntry& e = ctx.entries[i];
            // Type and point number must both match the chosen target. The first readable entry of
            // a face step is used and later repeats are ignored.
            if (e.kind == kKindTarget && e.faceStep == k && e.type == target.type &&
                e.pointNo == target.pointNo && m_work.ReadObservation(static_cast<int>(i), &r)) {
                records[static_cast<size_t>(6 + k)] = ToCheckEntry(r);
                in.forward[static_cast<size_t>(k)] = &records[static_cast<size_t>(6 + k)];
                break;
            }
        }
    }
    in.verticalCount = ctx.VerticalCount(target.type);
    in.verticalZeroMode = ctx.verticalZeroMode;
    in.angleRounding = GetIntJkn(u"AngHoho");
    in.distanceRounding = ctx.distanceRounding;
    in.scale = ctx.scale;
    in.elevation = ctx.elevation;
    const std::optional<Leg> leg = AverageLeg(in);
    if (!leg)
        return false;
    if (static_cast<int>(m_legs.size()) < kMaxLegs)
        m_legs.push_back(*leg);
    return true;
}

void RouteAccuracyDialog::Finish() {
    KillTimer(kSearchTimer);
    m_stopped = true;
    SetDlgItemText(IDCANCEL, u"確認");
    // The result controls stay hidden in this case, and the progress fields carry the message
    // instead.
    if (m_legs.size() < 2) {
        SetDlgItemText(IDC_ACC_PROGRESS0, u"ERROR：");
        SetDlgItemText(1143, u"路線が正しく構成できていません。\n観測データを確認して下さい。");
        SetDlgItemText(1144, u"");
        return;
    }
    SetDlgItemText(IDC_ACC_PROGRESS0, u"路線精度検査中です。");
    SetDlgItemText(1143, u"");
    SetDlgItemText(1144, u"");
    // Left empty without an attachment, which makes ComputeClosure return no angular closure, and
    // dashes are shown below.
    std::optional<XY> attachment;
    if (m_attachment != 0)
        attachment = m_attachmentXY;
    const RouteClosure c = ComputeClosure(m_startXY, m_backsightXY, m_arrivalXY, attachment, m_legs);
    if (c.angular) {
        WCHAR text[128] = {};
        Calc_angpr(*c.angular, 9, 0, 1, text);
        SetDlgItemText(IDC_ACC_ANGLE, text);
    } else {
        SetDlgItemText(IDC_ACC_ANGLE, u" ------- ");
    }
    SetDlgItemText(IDC_ACC_DX, Closure(c.dx, 3).c_str());
    SetDlgItemText(IDC_ACC_DY, Closure(c.dy, 3).c_str());
    SetDlgItemText(IDC_ACC_DISTANCE, Closure(c.distance, 3).c_str());
    SetDlgItemText(IDC_ACC_TOTAL, Closure(c.total, 5).c_str());
    SetWindowText(u"路線精度検査結果");
    for (int id : {IDC_ACC_PROGRESS0, 1143, 1144, IDC_ACC_PROGRESS3})
        GetDlgItem(id)->ShowWindow(SW_HIDE);
    for (int id = IDC_ACC_RESULT0; id <= IDC_ACC_TOTAL; ++id)
        GetDlgItem(id)->ShowWindow(SW_SHOW);
}

// The dialog can be closed in the middle of a search, with the timer still running.
void RouteAccuracyDialog::OnDestroy() {
    KillTimer(kSearchTimer);
    TDialog::OnDestroy();
}

} // namespace olza::planeobs
