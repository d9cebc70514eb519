/*
 * Runs the measuring screen: instrument events come in, are compared with the current target and
 * are painted as text rows, a small plan and a ring figure. Target loads the target, station and
 * backsight and clears earlier results; Reading then gathers the link's present values, and
 * HandleResult and Update turn them into sounds, rows, the measured point and the mark that the
 * paint methods only read. HandleResult has to run before Update, because it sets the decimals
 * that Reading passes on. While a child screen is open, events go to it or are dropped, so the
 * measurement shown here stays as it was. OnDone either hands the angles to the runner's callback
 * or stores a record and moves on to the next point.
 */
#include "programs/stake-common/stake_guide_dialog.h"

#include "programs/stake-common/stake_conditions.h"
#include "programs/stake-common/stake_paint.h"
#include "programs/stake-common/stake_points.h"
#include "programs/stake-common/stake_screens_resource.h"
#include "programs/stake-common/stake_settings.h"
#include "programs/stake-common/stake_state.h"
#include "programs/stake-common/stake_work.h"

#include "libs/cogokit/cogokit.h"
#include "libs/tslink/tslink.h"
#include "outside/beeper/beeper.h"
#include "outside/mathkit/mathkit.h"
#include "platform/core/constants.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_raii.h"
#include "platform/mfc/dc.h"
#include "platform/mfc/menu.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/commctrl/imagelist.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/styles.h"
#include "programs/stake-common/stake_constants.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace olza::stake {

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255), kGreen = RGB(0, 128, 0),
                   kPurple = RGB(128, 0, 128);

int Clamp01(int v) {
    return v > 1 ? 1 : v < 0 ? 0 : v;
}

std::u16string Format(const char* format, double v) {
    char text[64] = {};
    std::snprintf(text, sizeof text, format, v);
    return std::u16string(text, text + std::char_traits<char>::length(text));
}

// Ellipse leaves out the right and bottom edges, so the extra 1 keeps the disc symmetric about x,
// y. The selections are declared after the brush and pen, so they are undone before those objects
// are deleted.
void Disc(HDC dc, int x, int y, int radius, COLORREF colour) {
    GdiObject<HBRUSH> brush(CreateSolidBrush(colour));
    GdiObject<HPEN> pen(CreatePen(PS_SOLID, 1, colour));
    DcSelect b(dc, brush.get());
    DcSelect p(dc, pen.get());
    Ellipse(dc, x - radius, y - radius, x + radius + 1, y + radius + 1);
}

// The angle marker -1 (none read) becomes 0.0, so that the marker never reaches a stored record as
// an angle.
double Dms(int arcsec) {
    if (arcsec == -1)
        return 0.0;
    double v = arcsec;
    Calc_secdms(&v);
    return v;
}

// Rounds to the nearest second instead of cutting, since converting back from degrees, minutes and
// seconds may land just below a whole second.
int Seconds(double dms) {
    Calc_dmssec(&dms);
    return static_cast<int>(std::lround(dms));
}

// Swaps the "no value" marker for 0 before a difference goes into a record. The marker is compared
// exactly, so it must arrive here without having been through any arithmetic.
double OrZero(double v) {
    return v == kGuideNone ? 0.0 : v;
}

} // namespace

BEGIN_MESSAGE_MAP(StakeGuideDialog, TDialog)
ON_BN_CLICKED(IDC_GUIDE_ABORT, OnAbort)
ON_BN_CLICKED(IDC_GUIDE_ROTATE, OnRotate)
ON_BN_CLICKED(IDC_GUIDE_INFO, OnInfo)
ON_BN_CLICKED(IDC_GUIDE_DONE, OnDone)
ON_BN_CLICKED(IDC_GUIDE_VIDEO, OnVideo)
ON_BN_CLICKED(IDC_GUIDE_TEXT_MODE, OnTextMode)
ON_BN_CLICKED(IDC_GUIDE_FIGURE_MODE, OnFigureMode)
ON_BN_CLICKED(IDC_GUIDE_COORD, OnCoord)
ON_BN_CLICKED(IDC_GUIDE_HEIGHT, OnHeight)
ON_COMMAND(IDM_STAKE_COORD_REGISTER, OnRegister)
ON_COMMAND(IDM_STAKE_COORD_OBSERVE, OnObserve)
ON_MESSAGE(WM_USER + 1, OnChildDone)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_CTLCOLOR()
ON_WM_DESTROY()
ON_MESSAGE(kEvent, OnInstrumentEvent)
END_MESSAGE_MAP()

StakeGuideDialog::StakeGuideDialog() : TDialog(IDD_STAKE_GUIDE) {}

// The image lists are raw handles owned by this object; one that failed to load is null and is
// passed over.
StakeGuideDialog::~StakeGuideDialog() {
    for (HIMAGELIST images : m_images)
        if (images)
            ImageList_Destroy(images);
}

// The order matters: the station is refreshed before Target reads it, Target clears m_last and
// m_station before the height is folded in, and only then is a reading already held by the link
// evaluated.
BOOL StakeGuideDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    m_cond2 = StakeCondition(2);
    m_cond3 = StakeCondition(3);
    m_cond4 = StakeCondition(4);
    // The setting is in centimetres and GuideAccepted wants metres: 3 becomes 0.03.
    m_tolerance = StakeCondition(5) * 0.01;
    m_decimals = 3;
    m_textMode = Clamp01(StakeModeD0());
    m_figureMode = Clamp01(StakeModeD1());
    const HWND self = GetSafeHwnd();
    m_textPanel = StakeControlRect(self, IDC_GUIDE_TEXT_PANEL);
    const RECT anchor = StakeControlRect(self, IDC_GUIDE_TEXT_ANCHOR);
    const int c = (anchor.top + anchor.bottom) / 2;
    // A runner with a stakePoint callback makes this a plan-only stakeout. The flag decides the
    // row layout, the buttons, the registration form and what is read from the link.
    m_plan = static_cast<bool>(StakeStateOf().runner.stakePoint);
    if (m_plan) {
        // In plan only there is no height row: two rows around the anchor's middle.
        m_row[0] = RECT{anchor.left, c - 26, anchor.right, c - 1};
        m_row[1] = RECT{anchor.left, c + 1, anchor.right, c + 26};
    } else {
        m_row[0] = RECT{anchor.left, c - 38, anchor.right, c - 13};
        m_row[1] = RECT{anchor.left, c - 12, anchor.right, c + 12};
        m_row[2] = RECT{anchor.left, c + 13, anchor.right, c + 38};
    }
    m_planPanel = StakeControlRect(self, IDC_GUIDE_PLAN_PANEL);
    m_planArea = StakeControlRect(self, IDC_GUIDE_PLAN_AREA);
    m_figurePanel = StakeControlRect(self, IDC_GUIDE_FIGURE_PANEL);
    const RECT area = StakeControlRect(self, IDC_GUIDE_FIGURE_AREA);
    // A sixth of the shorter side, because the outermost ring has a radius of three units: an area
    // of 130 by 120 pixels gives a unit of 20 and rings of 20, 40 and 60.
    m_unit = std::min(area.right - area.left, area.bottom - area.top) / 6;
    m_centre = POINT{(area.left + area.right) / 2, (area.top + area.bottom) / 2};
    StakeSizedFont(GetGothicFont(), 25, 0, &m_font);
    StakeSizedFont(GetFont(), 11, 700, &m_legendFont);
    StakeSizedFont(GetFont(), 10, 700, &m_ringFont);
    for (int id : {IDC_GUIDE_LEGEND_NOW, IDC_GUIDE_LEGEND_STAKE})
        ::SendMessage(::GetDlgItem(self, id), WM_SETFONT,
                      reinterpret_cast<WPARAM>(static_cast<HFONT>(m_legendFont)), 0);
    for (int id : {IDC_GUIDE_RING1, IDC_GUIDE_RING2, IDC_GUIDE_RING3})
        ::SendMessage(::GetDlgItem(self, id), WM_SETFONT,
                      reinterpret_cast<WPARAM>(static_cast<HFONT>(m_ringFont)), 0);
    // Indexed like the rows on screen: 0 for angle or lateral, 1 for distance or longitudinal, 2
    // for height. PaintText uses a row's direction code as the image number within its list.
    m_images[0] = StakeLoadGuideImages(IDB_STAKE_GUIDE_SIDEWAYS);
    m_images[1] = StakeLoadGuideImages(IDB_STAKE_GUIDE_ALONG);
    m_images[2] = StakeLoadGuideImages(IDB_STAKE_GUIDE_HEIGHT);
    StakeRefreshStation();
    Target();
    BuildInfo();
    // The instrument point's height is folded to the prism's: comparable with the measured VD.
    if (m_vd != kGuideNone) {
        // With an instrument height of 1.500 and a prism height of 1.300 the station rises by
        // 0.200, so Update needs only to add the measured VD: 10.000 + 0.200 + 0.500 = 10.700.
        // Target reloads m_station, so this has to be applied once after each call of it.
        m_station[2] +=
            StakeRoundHeight(StakeStateOf().setup.instrumentHeight) - StakeRoundHeight(StakeLoadFs());
        m_last.targetHeight = StakeLoadFs();
    }
    HandleResult();
    Update();
    // The rings are labelled for the scale in force from the start: without a first reading, or
    // with the prism 3 m or more away, that is the metre scale, not the resource's placeholder.
    ShowRingLabels();
    if (m_vd != kGuideNone)
        SetDlgItemText(IDC_GUIDE_HEIGHT, u"");
    ::ShowWindow(::GetDlgItem(self, IDC_GUIDE_VIDEO),
                 !m_plan && (TSLINKGetStatus(3) & 8) != 0 ? SW_SHOW : SW_HIDE);
    if (m_plan)
        SetDlgItemText(IDC_GUIDE_COORD, u"座標登録");
    ShowWindow(SW_SHOWNORMAL);
    return TRUE;
}

// Starts a target afresh. Resetting the rows to code -1 and the mark to zoom 3 keeps differences
// against an earlier target off the screen until a new reading comes in.
void StakeGuideDialog::Target() {
    m_rows = GuideRows{};
    const int number = StakeCurrentPointNo();
    // When no target can be worked out, the zero distance also keeps OnRotate from focusing, and
    // the missing height turns off the height rows and the measured Z.
    if (StakeCurrentTarget(&m_ha, &m_za, &m_hd, &m_vd) != 0) {
        m_ha = 0;
        m_hd = 0;
        m_za = -1;
        m_vd = kGuideNone;
    }
    double backsightZ = 0;
    StakeGetStation(&m_station[0], &m_station[1], &m_station[2], &m_backsight[0], &m_backsight[1],
                    &backsightZ);
    double y = 0;
    StakePointXY(number, &m_stake[0], &y);
    m_stake[1] = y;
    m_hasMeasured = false;
    m_measuredZ = false;
    // Azimuth from the instrument point to the backsight in whole seconds, cut from the
    // sixteenths the geometry library gives, as the target angles are.
    NCogoPoint station{}, backsight{};
    station.flags = backsight.flags = 1;
    station.X = m_station[0];
    station.Y = m_station[1];
    backsight.X = m_backsight[0];
    backsight.Y = m_backsight[1];
    NCogoAngDist ab{};
    // If no direction can be computed the azimuth falls back to 0, and Update then takes HA as if
    // it were the azimuth itself.
    m_backsightAzimuth = NCogoCoordToAngDist(&station, &backsight, &ab) == 0
                             ? TSLINKRoundAngle(ab.azimuth / 16, TSLINKGetCnfMode(11))
                             : 0;
    m_mark = GuideMark{};
    m_last = GuideLast{};
}

void StakeGuideDialog::BuildInfo() {
    const StakeSetupRecord& setup = StakeStateOf().setup;
    const int stake = StakeCurrentPointNo();
    // Opens the bracket with the number padded to five places, as in "(   12:"; the caller appends
    // the name and the closing bracket.
    auto line = [](const char* label, int number) {
        char head[64] = {};
        std::snprintf(head, sizeof head, "%s(%5d:", label, number);
        std::u16string s(head, head + std::char_traits<char>::length(head));
        return s;
    };
    m_info.clear();
    if (!m_plan) {
        m_info =
            u"器械点" + line("", setup.instrumentPoint) + StakePointNameText(setup.instrumentPoint) + u")\n";
        m_info +=
            u"後視点" + line("", setup.backsightPoint) + StakePointNameText(setup.backsightPoint) + u")\n";
    }
    m_info += u"測設点" + line("", stake) + StakePointNameText(stake) + u")\n";
    int ha = 0, za = -1;
    double hd = 0, vd = 0, x = 0, y = 0, z = 0;
    // Outside plan only the values shown come from StakeGroundValues, not from the target the
    // guidance uses. On failure the text stops after the point names, which OnInfo can still show.
    if ((m_plan ? StakeCurrentTarget(&ha, &za, &hd, &vd) : StakeGroundValues(stake, &ha, &hd, &vd)) != 0)
        return;
    StakePointXYZ(stake, &x, &y, &z);
    m_info += u"\nＸ座標　　:　" + Format("%12.3f", x);
    m_info += u"\nＹ座標　　:　" + Format("%12.3f", y);
    if (vd != kGuideNone)
        m_info += u"\nＺ座標　　:　" + Format("%12.3f", z);
    WCHAR text[64] = {};
    TSLINKGenAngleString(ha, 9, text);
    m_info += u"\n水平角　　:　" + std::u16string(text);
    TSLINKGenDistString(hd, 8, text);
    m_info += u"\n水平距離　:　" + std::u16string(text) + u"m";
    if (vd != kGuideNone) {
        TSLINKGenDistString(vd, 8, text);
        m_info += u"\n比高　　　:　" + std::u16string(text) + u"m";
    }
}

// Takes one snapshot of the link's values for the guidance rules. HandleResult and Update each
// take their own, so m_decimals must be settled before either uses it.
GuideReading StakeGuideDialog::Reading() const {
    GuideReading r;
    r.link1 = TSLINKGetStatus(0) == 1;
    const int ha = TSLINKGetAngleData(1);
    // Rounding comes before the modulo, so an angle rounded up to a full circle wraps to 0. A
    // target of 10 seconds with HA at 20 gives -10, then 1295990, which GuideUpdate shows as 10
    // seconds the other way.
    if (ha != -1) // kept in [0, 1296000), so -1 only ever means "no angle"
        r.d = ((TSLINKRoundAngle(m_ha - ha, TSLINKGetCnfMode(11)) % 1296000) + 1296000) % 1296000;
    r.hd = TSLINKGetDistData(5);
    r.vd = TSLINKGetDistData(6);
    r.targetHd = m_hd;
    r.targetVd = m_vd;
    r.decimals = m_decimals;
    return r;
}

// Handles a finished distance, apart from the display: picks the decimals, keeps what OnDone will
// store, sounds the verdict and may stop the measurement.
void StakeGuideDialog::HandleResult() {
    m_decimals = (m_cond2 != 0 && TSLINKGetDistStatus(1) == 2) ? 2 : 3;
    // In plan only nothing is stored from the measurement: the reflector and the slope stay unread.
    if (!m_plan) {
        m_last.reflectorMm = static_cast<int>(TSLINKGetCnfFactor(TSLINKGetMsrMode(2) == 0 ? 20 : 21) * 1000);
        m_last.slope = TSLINKGetDistData(4);
    }
    // Read only now, because the rounding inside GuideAccepted uses the decimals just chosen.
    const GuideReading r = Reading();
    // The beep replaces the ordinary result sound, so the surveyor can hear that the point lies
    // within tolerance without looking at the screen.
    if (m_cond4 != 0 && GuideAccepted(r, m_tolerance))
        SoundBeep(6, 0);
    else
        TSLINKPlaySound(0);
    // With condition 3 set, measuring ends after a result, unless distance status 1 is 2; then it
    // keeps running.
    if (m_cond3 != 0 && TSLINKGetDistStatus(1) != 2)
        TSLINKStopDist();
}

// Recomputes what the paint methods show, without painting. It runs for angle events as well as
// for results, so it must stay quick and make no sound.
void StakeGuideDialog::Update() {
    const GuideReading r = Reading();
    const int ha = TSLINKGetAngleData(1);
    // A missing angle leaves the last good HA and VA in m_last, which are the ones OnDone stores.
    if (ha != -1) {
        m_last.ha = ha;
        m_last.va = TSLINKGetAngleData(3);
    }
    GuideUpdate(r, &m_rows);
    m_last.lateral = m_rows.lateral;
    m_last.longitudinal = m_rows.longitudinal;
    m_last.vertical = m_rows.vertical;
    // Without both angle and distance the measured point and the mark stay as they were; only the
    // rows were updated.
    if (ha == -1 || r.hd == kGuideNone)
        return;
    // The measured point, from the station along the measured direction.
    NCogoPoint station{}, measured{};
    station.flags = 1;
    station.X = m_station[0];
    station.Y = m_station[1];
    NCogoAngDist sight{};
    // HA counts from the backsight, so adding the backsight's azimuth gives the sight's own:
    // 1295000 + 2000 wraps to 1000. The geometry library takes sixteenths of a second, hence
    // 16000.
    sight.azimuth = TSLINKRoundAngle((m_backsightAzimuth + ha) % 1296000, TSLINKGetCnfMode(11)) * 16;
    sight.horiz_dist = r.hd;
    if (NCogoAngDistToCoord(&station, &sight, &measured) == 0) {
        m_measured[0] = measured.X;
        m_measured[1] = measured.Y;
        // Z needs a height on both sides: without a target height, m_station[2] was never folded
        // to the prism and the sum would mean nothing.
        m_measuredZ = m_vd != kGuideNone && r.vd != kGuideNone;
        m_measured[2] = m_measuredZ ? StakeRoundHeight(r.vd) + m_station[2] : 0.0;
        StakeRoundCoord(&m_measured[0], &m_measured[1], &m_measured[2]);
        m_hasMeasured = true;
    }
    // The labels are rewritten only when the scale changes, which spares three control updates on
    // each angle event.
    const int zoom = m_mark.zoom;
    GuideMarkOf(r, m_unit, &m_mark);
    if (zoom != m_mark.zoom)
        ShowRingLabels();
}

// Relies on the three ring controls having consecutive ids, starting with IDC_GUIDE_RING1 for the
// innermost ring.
void StakeGuideDialog::ShowRingLabels() {
    for (int i = 0; i < 3; ++i)
        SetDlgItemText(IDC_GUIDE_RING1 + i, GuideRingLabel(m_mark.zoom, i));
}

void StakeGuideDialog::OnResult() {
    HandleResult();
    Update();
    Redraw();
}

void StakeGuideDialog::Redraw() {
    ::RedrawWindow(GetSafeHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

POINT StakeGuideDialog::IconAt(int row) const {
    return POINT{m_row[row].left + 58, m_row[row].top};
}

// Routes each event to one receiver: the height screen, the observation screen, nobody during
// registration, or this screen itself.
LRESULT StakeGuideDialog::OnInstrumentEvent(WPARAM code, LPARAM) {
    // An open child screen takes the events; the modal registration drops them.
    if (m_heightScreen) {
        ::SendMessage(m_heightScreen->GetSafeHwnd(), kEvent, code, 0);
        return 0;
    }
    if (m_observeScreen) {
        ::SendMessage(m_observeScreen->GetSafeHwnd(), kEvent, code, 0);
        return 0;
    }
    if (m_registering)
        return 0;
    switch (code) {
    // A result is judged, sounded and painted at once, unlike the angle events below.
    case 22:
        OnResult();
        break;
    case 10:
        // Angles come ten times a second, each handed over by the link while the messages behind
        // it wait: painted when the queue is idle, so that a slow device falls no further behind.
        Update();
        ::RedrawWindow(GetSafeHwnd(), nullptr, nullptr, RDW_INVALIDATE);
        break;
    // Both codes start the distance measurement; its outcome comes back later as an event of its
    // own.
    case 40:
    case 41:
        TSLINKStartDist();
        break;
    default:
        break;
    }
    return 0;
}

void StakeGuideDialog::OnAbort() {
    TSLINKStopDist();
    StakeAbortFrom(GetSafeHwnd());
}

void StakeGuideDialog::OnRotate() {
    TSLINKStopDist();
    TSLINKSttRotateAngle();
    // Focuses on the straight-line distance where a height is known: 30 m across and 40 m up give
    // 50 m. A distance of 0 means there is no target to focus on.
    if (m_hd > 0)
        TSLINKAutoFocus(m_vd == kGuideNone ? m_hd : std::sqrt(m_hd * m_hd + m_vd * m_vd));
}

void StakeGuideDialog::OnInfo() {
    TSLINKStopDist();
    TMessageBox(m_info.c_str(), u"測設点情報", MB_OK | MB_ICONINFORMATION);
}

void StakeGuideDialog::OnVideo() {
    TSLINKStopDist();
    // Asked again here because the button was shown or hidden once at the start, and the status
    // may have changed since.
    if ((TSLINKGetStatus(3) & 8) != 0)
        TSLINKDlgExecute(10);
}

// Finishes the point in one of two ways. A runner with a done callback gets the last angles, and a
// non-zero answer keeps this screen open. Otherwise the current record is filled from m_last,
// written, and the next point becomes current.
void StakeGuideDialog::OnDone() {
    TSLINKStopDist();
    if (const auto& done = StakeStateOf().runner.done) {
        if (done(GetSafeHwnd(), m_last.ha, m_last.va) == 0 && StakeStateOf().switchScreen)
            StakeStateOf().switchScreen(131);
        return;
    }
    const int index = StakeGetCurrent();
    StakeRecord r;
    if (StakeGetRecord(index, &r) != 0)
        return;
    // Copied before any field changes, so that a failed write can put the list entry back exactly
    // as it was.
    const StakeRecord before = r;
    r.done = 1;
    r.targetHeight = m_last.targetHeight;
    // A reflector constant still at -1 was never read and is stored as 0; the other fields replace
    // their own markers through Dms and OrZero.
    r.reflectorMm = m_last.reflectorMm == -1 ? 0 : m_last.reflectorMm;
    r.horizontal = Dms(m_last.ha);
    r.vertical = Dms(m_last.va);
    r.slope = OrZero(m_last.slope);
    r.longitudinal = OrZero(m_last.longitudinal);
    r.lateral = OrZero(m_last.lateral);
    r.height = OrZero(m_last.vertical);
    StakeSetRecord(index, &r);
    if (StakeWriteRecord(index) != 0) {
        // Nothing is lost: the list keeps what is stored and the screen its measurement.
        StakeSetRecord(index, &before);
        StakeShowWriteError(GetSafeHwnd());
        return;
    }
    TSLINKPlaySound(1);
    // Uses the record's angles, turned back into seconds, so the link gets what was stored. The
    // current point advances only after the write has succeeded.
    TSLINKSetFrontPointAngle(Seconds(r.horizontal), TSLINKXchgV0Dir(Seconds(r.vertical)));
    StakeSetCurrent(index + 1);
    if (StakeStateOf().switchScreen)
        StakeStateOf().switchScreen(131);
}

StakeMeasuredPoint StakeGuideDialog::MeasuredPoint() const {
    StakeMeasuredPoint p;
    if (m_hasMeasured) {
        p.x = m_measured[0];
        p.y = m_measured[1];
        p.z = m_measured[2];
        // Bit 0 stands for X and Y, bit 1 for Z, so 3 is a full point and 1 a plan point. Without
        // a measurement the flags stay 0.
        p.flags = m_measuredZ ? 3 : 1;
    }
    return p;
}

void StakeGuideDialog::OnCoord() {
    TSLINKStopDist();
    // In plan only 座標登録 registers straight away; there is no observation to choose.
    if (m_plan) {
        OnRegister();
        return;
    }
    CMenu menu;
    if (!menu.LoadMenu(IDR_STAKE_COORD_MENU))
        return;
    RECT button{};
    ::GetWindowRect(::GetDlgItem(GetSafeHwnd(), IDC_GUIDE_COORD), &button);
    // Opens with its right edge at the button's left edge. The chosen command returns as
    // WM_COMMAND to this window and reaches OnRegister or OnObserve through the message map.
    if (CMenu* popup = menu.GetSubMenu(0))
        popup->TrackPopupMenu(TPM_RIGHTALIGN | TPM_TOPALIGN, button.left, button.top, this);
}

void StakeGuideDialog::OnRegister() {
    StakeCoordRegDialog screen(MeasuredPoint(), this, m_plan ? kStakeCoordReg144 : kStakeCoordReg141);
    // DoModal runs its own message loop, so instrument events still arrive here. The flag makes
    // OnInstrumentEvent drop them until the dialog closes.
    m_registering = true;
    screen.DoModal();
    m_registering = false;
}

// Opens the observation as a modeless child and disables this window, so that it behaves like a
// modal one while events can still be passed on. OnChildDone undoes both.
void StakeGuideDialog::OnObserve() {
    if (m_heightScreen || m_observeScreen)
        return;
    TSLINKStopDist();
    StakeObserveFrom from;
    from.x = m_station[0];
    from.y = m_station[1];
    from.z = m_station[2];
    from.targetHeight = m_last.targetHeight;
    from.backsightAzimuth = m_backsightAzimuth;
    m_observeScreen = std::make_unique<ZaKanskDialog>(GetSafeHwnd(), from);
    m_observeScreen->Create(IDD_STAKE_COORD_OBS, this);
    m_observeScreen->ShowWindow(SW_SHOW);
    EnableWindow(FALSE);
}

void StakeGuideDialog::OnHeight() {
    TSLINKStopDist();
    // Only a target without a height needs this screen, and just one child may be open at a time,
    // since events are forwarded to a single one.
    if (m_vd != kGuideNone || m_heightScreen || m_observeScreen)
        return;
    m_heightScreen = std::make_unique<StakeHeightDialog>(GetSafeHwnd());
    m_heightScreen->Create(IDD_STAKE_HEIGHT, this);
    m_heightScreen->ShowWindow(SW_SHOW);
    EnableWindow(FALSE);
}

LRESULT StakeGuideDialog::OnChildDone(WPARAM, LPARAM child) {
    // Enabled before the child is destroyed; otherwise Windows would find its owner disabled and
    // could activate some other window.
    EnableWindow(TRUE);
    // Moving the pointer out empties the member first, so events arriving during the teardown are
    // no longer forwarded to the child. The object itself goes when closing leaves scope.
    std::unique_ptr<TDialog> closing;
    if (child == IDD_STAKE_HEIGHT)
        closing = std::move(m_heightScreen);
    else
        closing = std::move(m_observeScreen);
    if (closing && closing->GetSafeHwnd() != nullptr)
        closing->DestroyWindow();
    return 0;
}

void StakeGuideDialog::OnTextMode() {
    m_textMode = m_textMode == 0 ? 1 : 0;
    Redraw();
}

void StakeGuideDialog::OnFigureMode() {
    m_figureMode = m_figureMode == 0 ? 1 : 0;
    Redraw();
}

// Child windows still open go first, while their objects exist. The two display modes are saved
// here, so they are kept whichever way the screen closes.
void StakeGuideDialog::OnDestroy() {
    for (TDialog* child :
         {static_cast<TDialog*>(m_heightScreen.get()), static_cast<TDialog*>(m_observeScreen.get())})
        if (child != nullptr && child->GetSafeHwnd() != nullptr)
            child->DestroyWindow();
    StakeSaveModeD0(m_textMode);
    StakeSaveModeD1(m_figureMode);
    TDialog::OnDestroy();
}

// Colours the labels to match PaintFigure: blue for the present position and the inner ring, red
// for the stake, green and purple for the outer rings. The returned brush is a stock object and
// must not be deleted.
HBRUSH StakeGuideDialog::OnCtlColor(CDC* dc, CWnd* wnd, UINT kind) {
    if (kind == CTLCOLOR_STATIC && wnd != nullptr) {
        COLORREF colour = RGB(0, 0, 0);
        switch (wnd->GetDlgCtrlID()) {
        case IDC_GUIDE_LEGEND_NOW:
        case IDC_GUIDE_RING1:
            colour = kBlue;
            break;
        case IDC_GUIDE_LEGEND_STAKE:
            colour = kRed;
            break;
        case IDC_GUIDE_RING2:
            colour = kGreen;
            break;
        case IDC_GUIDE_RING3:
            colour = kPurple;
            break;
        default:
            return TDialog::OnCtlColor(dc, wnd, kind);
        }
        ::SetTextColor(dc->GetSafeHdc(), colour);
        ::SetBkColor(dc->GetSafeHdc(), RGB(255, 255, 255));
        return static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    }
    return TDialog::OnCtlColor(dc, wnd, kind);
}

void StakeGuideDialog::OnPaint() {
    PAINTSTRUCT ps{};
    HDC dc = ::BeginPaint(GetSafeHwnd(), &ps);
    Paint(dc);
    ::EndPaint(GetSafeHwnd(), &ps);
}

void StakeGuideDialog::Paint(HDC dc) {
    // The panels are drawn on one canvas that StakePaintOffScreen supplies, so the white boxes
    // don't flicker at the rate of the angle events.
    StakePaintOffScreen(GetSafeHwnd(), dc, [this](HDC canvas) {
        PaintText(canvas);
        PaintPlan(canvas);
        PaintFigure(canvas);
    });
}

void StakeGuideDialog::PaintText(HDC dc) {
    StakeWhiteBox(dc, m_textPanel);
    DcSelect font(dc, static_cast<HFONT>(m_font));
    // Mode 0 shows rows 0 to 2 (αHA, αHD, αVD), mode 1 rows 3 to 5 (lateral, longitudinal,
    // vertical). Plan only stops after two, which leaves out the height row of either set.
    const int first = m_textMode == 0 ? 0 : 3;
    for (int i = 0; i < (m_plan ? 2 : 3); ++i) {
        const int code = m_rows.code[first + i];
        if (code == -1)
            continue;
        StakeCentredText(dc, m_rows.text[first + i], m_row[i]);
        if (m_images[i])
            ImageList_Draw(m_images[i], code, dc, m_row[i].left + 58, m_row[i].top, ILD_TRANSPARENT);
    }
}

void StakeGuideDialog::PaintPlan(HDC dc) {
    StakeWhiteBox(dc, m_planPanel);
    if (!m_hasMeasured)
        return;
    const double xs[4] = {m_station[0], m_backsight[0], m_stake[0], m_measured[0]};
    const double ys[4] = {m_station[1], m_backsight[1], m_stake[1], m_measured[1]};
    const double minX = *std::min_element(xs, xs + 4), maxX = *std::max_element(xs, xs + 4);
    const double minY = *std::min_element(ys, ys + 4), maxY = *std::max_element(ys, ys + 4);
    const int w = m_planArea.right - m_planArea.left, h = m_planArea.bottom - m_planArea.top;
    // Metres per pixel, taken from the tighter direction so that the four points fit: 20 m over
    // 100 pixels is 0.2 and 30 m over 120 is 0.25, so 0.25 wins and k is 4 pixels per metre.
    const double s = std::max((maxX - minX) / h, (maxY - minY) / w);
    // When the points coincide the extent is 0; k = 0 then puts them at the panel's centre instead
    // of dividing by zero.
    const double k = s > 0 ? 1 / s : 0;
    const double cx = (minX + maxX) * 0.5, cy = (minY + maxY) * 0.5;
    const int px = (m_planArea.left + m_planArea.right) / 2, py = (m_planArea.top + m_planArea.bottom) / 2;
    POINT at[4];
    // Survey axes: X points up the screen and Y to the right, so Y gives the horizontal pixel and
    // X is subtracted, because pixels count downwards.
    for (int i = 0; i < 4; ++i)
        at[i] = POINT{px + static_cast<int>((ys[i] - cy) * k), py + static_cast<int>((cx - xs[i]) * k)};
    {
        GdiObject<HPEN> pen(CreatePen(PS_SOLID, 1, RGB(0, 0, 0)));
        DcSelect p(dc, pen.get());
        // Runs from the backsight through the station to the stake, showing the angle to be set
        // out at the station.
        const POINT line[3] = {at[1], at[0], at[2]};
        Polyline(dc, line, 3);
    }
    GdiObject<HBRUSH> red(CreateSolidBrush(kRed));
    GdiObject<HPEN> redPen(CreatePen(PS_SOLID, 1, kRed));
    {
        DcSelect b(dc, red.get());
        DcSelect p(dc, redPen.get());
        Rectangle(dc, at[0].x - 5, at[0].y - 5, at[0].x + 5, at[0].y + 5);
        const POINT tri[3] = {{at[1].x, at[1].y + 5}, {at[1].x + 5, at[1].y - 5}, {at[1].x - 5, at[1].y - 5}};
        Polygon(dc, tri, 3);
    }
    // The measured point is drawn last, so it stays visible when it lies on the stake.
    Disc(dc, at[2].x, at[2].y, 5, kRed);
    Disc(dc, at[3].x, at[3].y, 5, kBlue);
}

void StakeGuideDialog::PaintFigure(HDC dc) {
    StakeWhiteBox(dc, m_figurePanel);
    GdiObject<HBRUSH> white(CreateSolidBrush(RGB(255, 255, 255)));
    DcSelect b(dc, white.get());
    const COLORREF rings[3] = {kPurple, kGreen, kBlue};
    // From the largest ring inwards, because the circles are filled with white: drawn the other
    // way round, the outer one would cover the rest.
    for (int i = 0; i < 3; ++i) {
        const int radius = (3 - i) * m_unit;
        GdiObject<HPEN> pen(CreatePen(PS_SOLID, 2, rings[i]));
        DcSelect p(dc, pen.get());
        Ellipse(dc, m_centre.x - radius, m_centre.y - radius, m_centre.x + radius + 1,
                m_centre.y + radius + 1);
    }
    // In mode 0 the red stake sits at the centre and the blue present position moves; in mode 1
    // they change places and the offset is mirrored. A mark at dx = 15 thus becomes a stake at
    // -15.
    Disc(dc, m_centre.x, m_centre.y, 5, m_figureMode == 0 ? kRed : kBlue);
    // At zoom 3 the miss is beyond the outer ring and the offsets may belong to an earlier
    // reading, so no second disc is drawn.
    if (m_mark.zoom <= 2) {
        const int sign = m_figureMode == 0 ? 1 : -1;
        Disc(dc, m_centre.x + sign * m_mark.dx, m_centre.y + sign * m_mark.dy, 5,
             m_figureMode == 0 ? kBlue : kRed);
    }
}

} // namespace olza::stake
