/*
 * Shows one entry of the station table for editing and leads on to its observations. ShowStation
 * fills the fields and sets the buttons from the entry's kind and from whether its record could be
 * read. Store checks the fields and writes the record, and only OnNext calls it, so going back,
 * searching, inserting or deleting does not save edits to the shown record. m_index is the entry
 * on display; work.currentStation follows it only on a search or on Next. Between button taps, a
 * timer runs the clock and an instrument event can fill in the pressure.
 */
#include "programs/planeobs/station_screen.h"

#include "programs/planeobs/planeobs_resource.h"
#include "programs/planeobs/program.h"
#include "programs/planeobs/search_dialogs.h"

#include "common/shell_messages.h"
#include "libs/pointstore/pointstore.h"
#include "libs/tslink/tslink.h"
#include "platform/core/constants.h"
#include "platform/core/format.h"
#include "platform/kernel/time.h"
#include "platform/mfc/message_map_macros.h"

namespace olza::planeobs {

namespace {

constexpr UINT_PTR kClockTimer = 1;

std::u16string Clock(int h, int m, int s) {
    return format(u"[%02d:%02d:%02d]", h, m, s);
}

} // namespace

BEGIN_MESSAGE_MAP(StationScreen, ProgramScreen)
ON_MESSAGE(WM_INSTEVENT, OnInstrumentEvent)
ON_WM_TIMER()
ON_BN_CLICKED(IDC_BUTTON0, OnEnd)
ON_BN_CLICKED(IDC_BUTTON1, OnSearch)
ON_BN_CLICKED(IDC_BUTTON2, OnDelete)
ON_BN_CLICKED(IDC_BUTTON3, OnInsert)
ON_BN_CLICKED(IDC_BUTTON4, OnBack)
ON_BN_CLICKED(IDC_BUTTON5, OnNext)
ON_BN_CLICKED(IDC_STATION_INPUT, OnStationInput)
ON_EN_KILLFOCUS(IDC_TEMPERATURE, OnMeteoLeft)
ON_EN_KILLFOCUS(IDC_PRESSURE, OnMeteoLeft)
ON_EN_SETFOCUS(IDC_STATION_NAME, OnNameEnter)
ON_EN_KILLFOCUS(IDC_STATION_NAME, OnNameLeft)
END_MESSAGE_MAP()

StationScreen::StationScreen() : ProgramScreen(IDD_STATION) {}

BOOL StationScreen::OnInitDialog() {
    TSLINKSetBackSight(-1);
    TSLINKClrAppNoNm();
    ProgramScreen::OnInitDialog();
    LinkEdits(m_no, IDC_STATION_NO, m_name, IDC_STATION_NAME);
    LinkEdit(m_height, IDC_INSTRUMENT_HEIGHT, 1.0e9, 0, 9.999, 3, 1);
    LinkEdit(m_scale, IDC_SCALE, 1.0e9, 0.8, 1.2, 6, 1);
    LinkEdit(m_elevation, IDC_ELEVATION, 1.0e9, -9999.999, 9999.999, 3, 4);
    LinkEdit(m_temperature, IDC_TEMPERATURE, 1.0e9, -70.0, 70.0, 1, 2);
    LinkEdit(m_pressure, IDC_PRESSURE, 1.0e9, 500.0, 1200.0, 2, 4);
    m_weather.SubclassDlgItem(IDC_WEATHER, this);
    m_wind.SubclassDlgItem(IDC_WIND, this);
    for (const char16_t* w : {u"晴れ", u"曇り", u"雨", u"雪", u"霧"})
        m_weather.AddString(w);
    for (const char16_t* w : {u"無風", u"軟風", u"和風", u"疾風", u"強風"})
        m_wind.AddString(w);
    // Store later looks at whether the temperature field is enabled to decide if both values are
    // required.
    if (TSLINKGetCnfMode(0) == 0) {
        Enable(IDC_TEMPERATURE, false);
        Enable(IDC_PRESSURE, false);
    }
    m_index = Program::Get().work.currentStation;
    ShowStation(m_index);
    SetTimer(kClockTimer, 60, nullptr);
    // Opened last, so that OnInstrumentEvent ignores events arriving while the fields are still
    // being set up.
    m_gate = true;
    // FALSE because ShowStation has already placed the focus; TRUE would let the dialog move it to
    // its first control.
    return FALSE;
}

void StationScreen::ShowStation(int index) {
    WorkRecord& w = Program::Get().work;
    m_index = index;
    StationRecord r;
    // The fields are filled from r whether or not the read succeeded; the dates, times and some
    // buttons depend on the result.
    bool stored = w.ReadStation(index, &r) == 1;
    const int kind = w.stations[static_cast<size_t>(index)].kind;
    m_weather.SetCurSel(r.weather);
    m_wind.SetCurSel(r.wind);
    m_scale.SetVal(r.scale);
    m_elevation.SetVal(r.elevation);
    SetDlgItemText(IDC_PPM, format(u"%.1f", r.ppm).c_str());
    m_temperature.SetVal(r.temperature);
    m_pressure.SetVal(r.pressure);
    // A point number of 0 means none chosen yet. The field then takes 999999999, which Store and
    // OnStationInput treat as empty.
    if (r.stationPoint != 0)
        m_no.SetPno(r.stationPoint);
    else
        m_no.SetPno(999999999);
    m_height.SetVal(r.instrumentHeight);
    SYSTEMTIME now{};
    GetLocalTime(&now);
    if (stored) {
        SetDlgItemText(IDC_DATE, format(u"[%02d/%02d/%02d]", r.start[0], r.start[1], r.start[2]).c_str());
        SetDlgItemText(IDC_START_TIME, Clock(r.start[3], r.start[4], r.start[5]).c_str());
        SetDlgItemText(IDC_END_TIME,
                       r.endWritten != 0 ? Clock(r.end[0], r.end[1], r.end[2]).c_str() : u"[--:--:--]");
    } else {
        // The start time is left out here because OnTimer keeps writing the running clock for an
        // entry that is not yet a station.
        SetDlgItemText(IDC_DATE, format(u"[%02d/%02d/%02d]", now.wYear % 100, now.wMonth, now.wDay).c_str());
        SetDlgItemText(IDC_END_TIME, u"[--:--:--]");
    }
    // While an inserted entry is shown, End, search and Back are disabled, and the delete button
    // becomes the one that cancels the insertion.
    const bool inserted = kind == kEntryInserted;
    Enable(IDC_BUTTON0, !inserted);
    Enable(IDC_BUTTON1, !inserted);
    Enable(IDC_BUTTON4, !inserted);
    SetCaption(IDC_BUTTON2, inserted ? u"解除" : u"削除");
    Enable(IDC_BUTTON2, stored || inserted);
    Enable(IDC_BUTTON3, stored);
    if (stored)
        GetDlgItem(IDC_BUTTON5)->SetFocus();
    else
        m_no.SetFocusPnonm();
}

LRESULT StationScreen::OnInstrumentEvent(WPARAM code, LPARAM) {
    if (!m_gate || code != 41 || TSLINKGetCnfMode(0) == 0 || TSLINKGetStatus(1) != 0)
        return 0;
    m_pressure.SetVal(TSLINKGetDistData(13));
    ShowPpm();
    m_pressure.SetFocus();
    return 0;
}

void StationScreen::OnTimer(UINT_PTR id) {
    // m_ticking drops a tick that arrives while another is still being handled.
    if (id != kClockTimer || m_ticking)
        return;
    m_ticking = true;
    if (Program::Get().work.stations[static_cast<size_t>(m_index)].kind != kKindStation) {
        SYSTEMTIME now{};
        GetLocalTime(&now);
        SetDlgItemText(IDC_START_TIME, Clock(now.wHour, now.wMinute, now.wSecond).c_str());
    }
    m_ticking = false;
}

// With a value missing or no instrument connected the old figure stays on display. Store works out
// the ppm again instead of reading it from this text.
void StationScreen::ShowPpm() {
    if (m_temperature.IsNull() || m_pressure.IsNull() || !Connected())
        return;
    SetDlgItemText(IDC_PPM,
                   format(u"%.1f", TSLINKCalcPPM(m_temperature.GetVal(), m_pressure.GetVal())).c_str());
}

void StationScreen::OnMeteoLeft() {
    ShowPpm();
}

// The false result ends the || chain in Store, so only the first empty field is reported.
bool StationScreen::Required(TEdit& edit, const char16_t* message) {
    if (!edit.IsNull())
        return true;
    Box(message, u"入力エラー", MB_ICONHAND);
    edit.SetFocus();
    return false;
}

bool StationScreen::Store() {
    // Temperature and pressure are asked for only where they can be typed: without the
    // instrument's meteorological input their fields are disabled.
    const bool meteo = m_temperature.IsWindowEnabled() != FALSE;
    if (!Required(m_scale, u"縮尺係数を入力してください。") ||
        !Required(m_elevation, u"標高を入力してください。") ||
        (meteo && (!Required(m_temperature, u"気温を入力してください。") ||
                   !Required(m_pressure, u"気圧を入力してください。"))))
        return false;
    if (m_no.IsNull() || m_no.GetPno() == 999999999) {
        Box(u"器械点を入力してください。", u"入力エラー", MB_ICONHAND);
        m_no.SetFocusPnonm();
        return false;
    }
    if (!Required(m_height, u"器械高を入力してください。"))
        return false;
    WorkRecord& w = Program::Get().work;
    StationRecord r;
    // The old record is read first, so that values this screen does not edit, such as the start
    // and end times, are handed back to WriteStation as they were.
    bool stored = w.ReadStation(m_index, &r) == 1;
    // GetCurSel gives -1 without a selection, which would turn into 255 in a uint8_t; the first
    // list entry is stored instead.
    r.weather = static_cast<uint8_t>(std::max(0, m_weather.GetCurSel()));
    r.wind = static_cast<uint8_t>(std::max(0, m_wind.GetCurSel()));
    r.scale = m_scale.GetVal();
    r.elevation = m_elevation.GetVal();
    // Without fresh input a stored station keeps its earlier ppm, and only a new one gets 0.
    if (Connected() && !m_temperature.IsNull() && !m_pressure.IsNull())
        r.ppm = TSLINKCalcPPM(m_temperature.GetVal(), m_pressure.GetVal());
    else if (!stored)
        r.ppm = 0;
    if (!m_temperature.IsNull())
        r.temperature = m_temperature.GetVal();
    if (!m_pressure.IsNull())
        r.pressure = m_pressure.GetVal();
    r.stationPoint = m_no.GetPno();
    r.instrumentHeight = m_height.GetVal();
    // The limit applies to a new entry at an empty place. A stored station can still be rewritten
    // when the list is full, and OnInsert has made its own test for an inserted one.
    if (!stored && w.stations[static_cast<size_t>(m_index)].kind == kEntryEmpty &&
        w.stationCount >= kMaxStations) {
        Box(u"最大器械点数の制限を超える為、登録できません。", u"制限オーバー", MB_ICONHAND);
        return false;
    }
    if (w.WriteStation(m_index, r) < 0)
        return false;
    // Comes after the write, so a refused store leaves the instrument's factors unchanged.
    if (TSLINKGetCnfMode(0) == 1) {
        TSLINKSetCnfFactor(0, r.temperature);
        TSLINKSetCnfFactor(1, r.pressure);
        TSLINKSetCnfFactor(3, r.ppm);
    }
    return true;
}

void StationScreen::OnEnd() {
    GateClosed gate(m_gate);
    Program::Get().RequestEnd();
}

void StationScreen::OnSearch() {
    GateClosed gate(m_gate);
    int index = m_index;
    WorkRecord& w = Program::Get().work;
    // For a new station the dialog answers the station count. On a full list that is kMaxStations,
    // one past the last index, and the clamp below brings it back to the last entry.
    StationSearchDialog dialog(w, &index);
    if (dialog.DoModal() != 1)
        return;
    // The chosen station is the current one: the screen opens on it again after the work menu.
    w.currentStation = std::clamp(index, 0, kMaxStations - 1);
    ShowStation(w.currentStation);
}

void StationScreen::OnDelete() {
    GateClosed gate(m_gate);
    WorkRecord& w = Program::Get().work;
    // An inserted entry goes without the question, which warns about losing stored data.
    if (w.stations[static_cast<size_t>(m_index)].kind != kEntryInserted &&
        Box(u"現在の器械点データを削除します。\n削除後はデータを戻す事はできません。\nよろしいですか？",
            u"確認", MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return;
    if (!w.DeleteStation(m_index))
        return;
    // The index is held to the new count: with 3 stations left, index 4 becomes 3, the place for a
    // new station.
    ShowStation(std::min(m_index, std::max(0, w.stationCount)));
}

void StationScreen::OnInsert() {
    GateClosed gate(m_gate);
    // A full list takes no further station: said before the surveyor is asked to confirm.
    if (Program::Get().work.stationCount >= kMaxStations) {
        Box(u"最大器械点数の制限を超える為、登録できません。", u"制限オーバー", MB_ICONHAND);
        return;
    }
    if (Box(u"現在の器械点の前にデータを\n挿入します。\nよろしいですか？", u"確認",
            MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return;
    Program::Get().work.InsertStation(m_index);
    // The same index is shown again because the insertion is made in front of the station that
    // held it.
    ShowStation(m_index);
}

void StationScreen::OnBack() {
    GateClosed gate(m_gate);
    Program::Get().ShowScreen(IDD_WORK_SELECT);
}

void StationScreen::OnNext() {
    GateClosed gate(m_gate);
    WorkRecord& w = Program::Get().work;
    // Set before Store, so this entry becomes the current one even if a missing field stops the
    // move.
    w.currentStation = m_index;
    if (!Store())
        return;
    m_no.PutPnonm();
    // Loaded before the screen changes, so that the observation screen opens with this station's
    // list.
    w.LoadStationObservations(m_index);
    Program::Get().ShowScreen(IDD_OBSERVATION);
}

void StationScreen::OnNameEnter() {
    // Kept so that OnNameLeft can tell a changed name from a mere pass through the field.
    m_nameOnEntry = m_name.GetPnm();
}

void StationScreen::OnNameLeft() {
    // A name typed for the station point goes into the coordinate list at once.
    if (m_name.GetPnm() != m_nameOnEntry)
        m_no.PutPnonm();
}

void StationScreen::OnStationInput() {
    GateClosed gate(m_gate);
    CString name = m_name.GetPnm();
    // Either a number or a name is enough, so with a name alone JZaInput may be handed 999999999
    // as the number.
    if ((m_no.IsNull() || m_no.GetPno() == 999999999) && name.IsEmpty()) {
        Box(u"器械点No/名称を入力してください。", u"確認", MB_ICONHAND);
        return;
    }
    JZaInput(m_no.GetPno(), name.GetString(), 1);
}

} // namespace olza::planeobs
