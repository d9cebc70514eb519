/*
 * Runs the live observation screen. Codes from the GNSS link arrive in OnGnss, which switches the
 * fix icons, refreshes the shown position and passes a record request to AcceptRecordRequest. If
 * the point number passes its checks, recording is switched on, and code 321 then leads to
 * Register, which stores the observation, adds the point to the list and the diagram and loads the
 * next number. m_busy makes OnGnss drop position codes while Register is at work. The button
 * handlers do nothing while the diagram is visible.
 */
#include "programs/kinobs/wizard/obs_step.h"

#include "programs/kinobs/check_list_dialog.h"
#include "programs/kinobs/gnss_link.h"
#include "programs/kinobs/kinobs_resource.h"
#include "programs/kinobs/obs_rules.h"
#include "programs/kinobs/obs_store.h"
#include "programs/kinobs/observation_record.h"
#include "programs/kinobs/program.h"
#include "programs/kinobs/settings.h"
#include "programs/kinobs/wizard/position_fields.h"
#include "programs/kinobs/work_record.h"

#include "programs/gnss-common/formats.h"
#include "programs/gnss-common/point_helpers.h"
#include "programs/gnss-common/pos_convert.h"

#include "libs/prefstore/prefstore.h"
#include "outside/beeper/beeper.h"
#include "outside/gnsscalc/gnsscalc.h"
#include "platform/mfc/message_map_macros.h"

#include <cstdlib>
#include <string>

namespace olza::kinobs {

namespace {

constexpr UINT_PTR kHintTimer = 1;
constexpr UINT kHintPeriod = 10000;
// With 499 observations stored, one more is accepted and becomes the 500th; with 500 the request
// is refused.
constexpr int kLimit = 500;

// OnTimer flips the index between 0 and 1, so a third text here would not be shown.
constexpr const char16_t* kHints[] = {
    u"左記のアイコン表示が\n青になれば[GPS-REC]\nボタンを押してデータ\nを記録します。",
    u"アイコンの赤表示が\n数分続く場合は、\n[再初期化]ボタンを\n押してください。",
};

} // namespace

BEGIN_MESSAGE_MAP(WizObsDialog, WizPage)
ON_BN_CLICKED(IDC_WIZ_DISPLAY, OnDisplaySwitch)
ON_BN_CLICKED(IDC_WIZ_POINT_LIST, OnPointList)
ON_BN_CLICKED(IDC_WIZ_RESTART, OnRestart)
ON_BN_CLICKED(IDC_PAGE_BACK, OnBackButton)
ON_BN_CLICKED(IDC_PAGE_NEXT, OnEndObservation)
ON_BN_CLICKED(IDC_WIZ_DIAGRAM, OnDiagramButton)
ON_WM_TIMER()
ON_WM_DESTROY()
END_MESSAGE_MAP()

WizObsDialog::WizObsDialog() : WizPage(IDD_WIZ_OBS, kSlotWizObs) {}

BOOL WizObsDialog::OnInitDialog() {
    WizPage::OnInitDialog();
    // Undone by setMode(0, 0) in OnDestroy.
    Link().setMode(2, 1);
    m_date = gnsscommon::TodayYmd();
    m_diagram.CreateFor(this);
    m_diagram.SetLineText(0);
    m_diagram.SetGuidance(0);
    records::BaseStationRec base;
    // A negative chosenBase means that no base is chosen. In that case, or when the record cannot
    // be read, the page still opens, but the diagram gets no base point and a VRS link gets no
    // position.
    if (Work().job.chosenBase >= 0 && Work().ReadBase(Work().job.chosenBase, &base) == 0) {
        const auto geo = Settings().Geo();
        const auto p = gnsscommon::PositionOf(base);
        if (Program().vrs) {
            double lat = 0, lon = 0, h = 0;
            gnsscommon::ToGnssLatLon(geo, p, &lat, &lon, &h);
            Link().vrsMode(2, lat, lon, h);
        }
        double x = 0, y = 0, e = 0;
        gnsscommon::ToPlaneCoord(geo, p, &x, &y, &e);
        std::u16string name;
        gnsscommon::GetPointName(base.number, &name);
        m_diagram.SetBasePoint(base.number, name, x, y);
    }
    BoldPositionValues(*this, m_bold);
    LinkEdits(m_no, IDC_WIZ_NO, m_name, IDC_WIZ_NAME);
    LoadNextPoint();
    SetTimer(kHintTimer, kHintPeriod, nullptr);
    m_hint = 0;
    SetDlgItemText(IDC_WIZ_HINT, kHints[0]);
    // The page starts with the red icon; code 303 from the link brings the blue one.
    ShowFixed(false);
    ShowValues();
    return TRUE;
}

void WizObsDialog::OnDestroy() {
    KillTimer(kHintTimer);
    if (m_diagram.GetSafeHwnd())
        m_diagram.DestroyWindow();
    Link().setMode(0, 0);
    WizPage::OnDestroy();
}

// Returns 0 when no base is chosen or readable. AcceptRecordRequest refuses numbers below 1 before
// it compares, so this 0 cannot match an entered point number.
int32_t WizObsDialog::BaseNumber() const {
    records::BaseStationRec base;
    if (Work().job.chosenBase < 0 || Work().ReadBase(Work().job.chosenBase, &base) != 0)
        return 0;
    return base.number;
}

// A number below 1 is put in as kNoValue, which AcceptRecordRequest refuses until the surveyor
// enters a number.
void WizObsDialog::LoadNextPoint() {
    int32_t number = 0;
    std::u16string name;
    GetNextPoint(0, &number, &name);
    m_no.SetPnonm(number < 1 ? kNoValue : number, name.c_str());
}

bool WizObsDialog::DiagramShown() const {
    return m_diagram.GetSafeHwnd() && m_diagram.IsWindowVisible();
}

void WizObsDialog::ShowFixed(bool fixed) {
    GetDlgItem(IDC_WIZ_RED)->ShowWindow(fixed ? SW_HIDE : SW_SHOW);
    GetDlgItem(IDC_WIZ_BLUE)->ShowWindow(fixed ? SW_SHOW : SW_HIDE);
}

void WizObsDialog::ShowValues() {
    const bool plane = Settings().planeDisplay != 0;
    // Before the first position the values are blanked and the diagram's marker stays where it is.
    if (!m_pos.known) {
        ShowPositionFields(*this, plane, nullptr);
        return;
    }
    const auto geo = Settings().Geo();
    ShownPosition p;
    gc_GnssToPlane(geo.datum, geo.zone, m_pos.lat, m_pos.lon, m_pos.height, &p.x, &p.y, &p.elevation);
    double h = 0;
    gc_GnssToDatum(geo.datum, m_pos.lat, m_pos.lon, m_pos.height, &p.lat, &p.lon, &h);
    // Has to follow gc_GnssToPlane, which has already written p.elevation: with the geoid on, the
    // elevation worked out from the datum's latitude, longitude and height replaces it.
    if (Settings().geoid == 1)
        gc_Elevation(p.lat, p.lon, h, &p.elevation);
    ShowPositionFields(*this, plane, &p);
    m_diagram.MoveMarker(p.x, p.y);
}

void WizObsDialog::OnTimer(UINT_PTR id) {
    if (id != kHintTimer)
        return;
    m_hint = 1 - m_hint;
    SetDlgItemText(IDC_WIZ_HINT, kHints[m_hint]);
}

LRESULT WizObsDialog::OnGnss(WPARAM code) {
    switch (code) {
    case 1:
    case 2:
    case 302:
        ShowFixed(false);
        break;
    case 303:
        ShowFixed(true);
        break;
    case 301:
        // Not reset after a registration, so each record carries the running total since the page
        // was opened.
        ++m_fixCount;
        break;
    case 12:
    case 321: {
        // Register can put up a message box, and codes may arrive while it is open; dropping them
        // here keeps a second registration from starting inside the first.
        if (m_busy)
            break;
        // Code 321 refreshes the display as well, before the observation is registered; code 12
        // ends with a beep instead.
        if (m_pos.Update())
            ShowValues();
        if (code == 321)
            Register();
        else
            SoundBeep(1, 0);
        break;
    }
    case 322:
        AcceptRecordRequest();
        break;
    default:
        break;
    }
    return 0;
}

// The checks run in order and the first failure decides the message. Recording is switched on only
// at the end, so a refused request leaves the link as it was.
void WizObsDialog::AcceptRecordRequest() {
    const int number = m_no.GetPno();
    const char16_t* refusal = nullptr;
    if (number == kNoValue || number < 1)
        refusal = u"観測点Noを入力してください。";
    else if (number == BaseNumber())
        refusal = u"基準局と同一Noです。";
    else if (Work().PointObserved(number))
        refusal = u"観測済みです。";
    if (refusal) {
        Box(refusal, u"入力エラー", MB_ICONHAND);
        m_no.SetFocusPnonm();
        return;
    }
    if (Work().ObservationCount() >= kLimit) {
        Box(u"制限登録点数を超えるため登録できません。", u"エラー", MB_ICONHAND);
        return;
    }
    Link().recOn();
}

void WizObsDialog::Register() {
    m_busy = true;
    RoverWork& w = Work();
    gnss::GpsPosRec pos{};
    // Without a position record nothing is stored and the same number stays in the edit. Each
    // early return has to clear m_busy, or later positions would be ignored.
    if (Link().getPosRec(&pos) != 0) {
        m_busy = false;
        return;
    }
    const int32_t number = m_no.GetPno();
    const std::u16string name = m_name.GetPnm().GetString();
    ObservationInputs in;
    in.runId = static_cast<int16_t>(w.LastId());
    WCHAR model[64] = {}, serial[64] = {};
    Link().getRecvInfo(model, serial);
    in.receiverModel = model;
    in.receiverSerial = serial;
    in.antennaMm = RoverAntennaSetting(u"RovAntenaHigt");
    in.point = number;
    in.inPointList = true;
    in.fixCount = m_fixCount;
    const auto geo = Settings().Geo();
    const bool geoid = Settings().geoid == 1;
    in.geoid = RecordGeoidHeight(geo, geoid, pos.latitude, pos.longitude, pos.height);
    in.initSats = GetIntJkn(u"InitEisei");
    in.initElevation = GetIntJkn(u"InitGyokaku");
    in.saveEpochs = GetIntJkn(u"SaveEpoc");
    in.saveEpochsOn = GetIntJkn(u"SaveEpocFlg") == 1;
    in.date = gnsscommon::TodayYmd();
    records::RtkObsRec rec = BuildObservation(pos, in);

    if (!AppendObservation(*this, w, rec, &m_date)) {
        // Nothing stored: the number is kept for another try.
        m_busy = false;
        return;
    }
    // The listed point is worked out from the stored record, not from the live position on the
    // screen, so list and observation agree.
    const PlanePoint p =
        StoredPlanePoint(geo, geoid, rec.latitude, rec.longitude, rec.height, GetIntJkn(u"ZhyHoho"));
    // The observation stays stored; a point the list did not take is said.
    TellNotStored(number, gnsscommon::PutPointXYZ(number, name, p.x, p.y, p.elevation));
    m_diagram.AddPoint(number, name, p.x, p.y, 0);
    // The used number is handed over before LoadNextPoint asks for the next one.
    PutNextPoint(0, number, name);
    LoadNextPoint();
    // m_busy stays true on this path, so a position code that arrives while the box is open or the
    // page is being left registers nothing more.
    if (w.ObservationCount() >= kLimit) {
        Link().recOff();
        Box(u"制限登録点数まで登録しました。\n観測を終了します。", u"確認", MB_ICONINFORMATION);
        Nav(kNavNext);
        return;
    }
    m_busy = false;
}

// Recording is switched off before the base class asks for confirmation, so it stays off even when
// the surveyor chooses to stay.
void WizObsDialog::OnAbort() {
    if (DiagramShown())
        return;
    Link().recOff();
    WizPage::OnAbort();
}

void WizObsDialog::OnDisplaySwitch() {
    if (DiagramShown())
        return;
    Settings().planeDisplay = Settings().planeDisplay ? 0 : 1;
    ShowValues();
}

// pauseWin(1) and pauseWin(0) bracket the modal dialog and have to stay paired. Recording is
// switched off first, so a registration under way is given up.
void WizObsDialog::OnPointList() {
    if (DiagramShown())
        return;
    Link().recOff();
    Link().pauseWin(1);
    InspectDialog(this).DoModal();
    Link().pauseWin(0);
}

void WizObsDialog::OnRestart() {
    if (DiagramShown())
        return;
    Link().recOff();
    Link().pauseWin(1);
    Link().roverRestart(1);
    Link().pauseWin(0);
}

void WizObsDialog::OnBackButton() {
    if (DiagramShown())
        return;
    Link().recOff();
    Nav(kNavBack);
}

void WizObsDialog::OnEndObservation() {
    if (DiagramShown())
        return;
    Link().recOff();
    Nav(kNavNext);
}

void WizObsDialog::OnDiagramButton() {
    if (DiagramShown())
        return;
    m_diagram.SetOpenedFromGuidance(0);
    m_diagram.Show(1);
}

} // namespace olza::kinobs
