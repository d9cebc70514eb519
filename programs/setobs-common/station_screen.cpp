/*
 * Edits one station of the station table and leads on to its readings. OnInitDialog links the
 * controls of the running program and calls ShowStation, which loads slot m_index through
 * ReadStationRecord and sets fields and buttons by whether a record exists or the slot is an
 * inserted placeholder. Button shows the slot again after a search, deletion or insertion, and for
 * IDC_BUTTON5 runs Store before it loads the readings and switches screens. Timer ticks and
 * instrument events arrive in between; m_exists and m_idle decide whether they may touch the
 * fields.
 */
#include "programs/setobs-common/station_screen.h"

#include "programs/setobs-common/context.h"
#include "programs/setobs-common/observation_table.h"
#include "programs/setobs-common/program.h"
#include "programs/setobs-common/reductions.h"
#include "programs/setobs-common/setobs_constants.h"
#include "programs/setobs-common/setobs_resource.h"
#include "programs/setobs-common/station_search_screen.h"
#include "programs/setobs-common/station_table.h"

#include "common/shell_messages.h"
#include "libs/formkit/local_time.h"
#include "libs/pointstore/pointstore.h"
#include "libs/tslink/tslink.h"
#include "platform/core/constants.h"
#include "platform/core/format.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/controls/combobox.h"
#include "platform/user/controls/scrollbar.h"

#include <algorithm>

namespace olza::setobs {

namespace {

constexpr UINT_PTR kClockTimer = 1;

// The values follow the field order of StationIds, as the initialisation is positional. The 0
// stands where the other program has its grade combo; m_grade stays unattached here, so each use
// of it is guarded by !c.control().
constexpr StationIds kControlIds{IDC_CS_STATION_BUTTON, IDC_CS_SCALE,        IDC_CS_ELEVATION, IDC_CS_WEATHER,
                                 IDC_CS_WIND,           IDC_CS_TEMPERATURE,  IDC_CS_PRESSURE,  0,
                                 IDC_CS_STATION_NO,     IDC_CS_STATION_NAME, IDC_CS_HEIGHT,    IDC_CS_PPM,
                                 IDC_CS_DATE,           IDC_CS_START,        IDC_CS_END,       IDC_CS_SCROLL};
constexpr StationIds kProjectionIds{
    IDC_SS_STATION_BUTTON, IDC_SS_SCALE,        IDC_SS_ELEVATION, IDC_SS_WEATHER,
    IDC_SS_WIND,           IDC_SS_TEMPERATURE,  IDC_SS_PRESSURE,  IDC_SS_GRADE,
    IDC_SS_STATION_NO,     IDC_SS_STATION_NAME, IDC_SS_HEIGHT,    IDC_SS_PPM,
    IDC_SS_DATE,           IDC_SS_START,        IDC_SS_END,       IDC_SS_SCROLL};

std::u16string Clock(int h, int m, int s) {
    return format(u"[%02d:%02d:%02d]", h, m, s);
}

// CB_ADDSTRING sorts when a combo has CBS_SORT, so these combos must be unsorted for an item's
// index to match its place in the list.
void Fill(CComboBox& combo, std::initializer_list<const char16_t*> items) {
    combo.SendMessage(CB_RESETCONTENT, 0, 0);
    for (const char16_t* item : items)
        combo.SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
}

uint8_t Selected(CComboBox& combo) {
    // GetCurSel gives -1 when nothing is selected; that becomes 0, the first item, instead of
    // wrapping to 255 in the uint8_t.
    const int i = combo.GetCurSel();
    return static_cast<uint8_t>(i < 0 ? 0 : i);
}

} // namespace

BEGIN_MESSAGE_MAP(StationScreen, ProgramScreen)
ON_MESSAGE(WM_INSTEVENT, OnInstrumentEvent)
ON_WM_TIMER()
ON_WM_VSCROLL()
ON_WM_DESTROY()
END_MESSAGE_MAP()

StationScreen::StationScreen() : ProgramScreen(IDD_STATION) {}

BOOL StationScreen::OnInitDialog() {
    const Context& c = Ctx();
    // Chosen before any control is linked, because the links below, ShowStation and OnCommand
    // address the controls through m_ids.
    m_ids = c.control() ? kControlIds : kProjectionIds;
    TDialog::OnInitDialog();
    TSLINKSetBackSight(-1);
    SetWindowText(c.title.c_str());
    SetDlgItemText(IDC_TITLE, c.title.c_str());
    ShowWindow(SW_SHOWNORMAL);
    LinkEdit(m_scale, static_cast<UINT>(m_ids.scale), 999999999.0, 0.8, 1.2, 6, 1);
    LinkEdit(m_elevation, static_cast<UINT>(m_ids.elevation), 999999999.0, -9999.999, 9999.999, 3, 1);
    LinkEdit(m_temperature, static_cast<UINT>(m_ids.temperature), 999999999.0, -70.0, 70.0, 1, 1);
    LinkEdit(m_pressure, static_cast<UINT>(m_ids.pressure), 999999999.0, 500.0, 1200.0, 2, 1);
    // ReadStationRecord zeroes a height taken from the previous station if it lies outside 0 to
    // 9.999, the same bounds as given here.
    LinkEdit(m_height, static_cast<UINT>(m_ids.height), 999999999.0, 0.0, 9.999, 3, 1);
    LinkEdits(m_no, static_cast<UINT>(m_ids.no), m_name, static_cast<UINT>(m_ids.name));
    m_weather.SubclassDlgItem(static_cast<UINT>(m_ids.weather), this);
    m_wind.SubclassDlgItem(static_cast<UINT>(m_ids.wind), this);
    // The place in these lists is the stored value: 雪 is written as 3 by Store and selected again
    // by ShowStation. Reordering the items would change what existing records show.
    Fill(m_weather, {u"晴れ", u"曇り", u"雨", u"雪", u"霧"});
    Fill(m_wind, {u"無風", u"軟風", u"和風", u"疾風", u"強風"});
    if (!c.control()) {
        m_grade.SubclassDlgItem(static_cast<UINT>(m_ids.grade), this);
        Fill(m_grade, {u"甲一", u"甲二", u"甲三", u"乙一", u"乙二", u"乙三"});
    }
    if (TSLINKGetCnfMode(0) == 0) {
        Enable(m_ids.temperature, false);
        Enable(m_ids.pressure, false);
    }
    if (CWnd* bar = GetDlgItem(m_ids.scroll))
        bar->SendMessage(SBM_SETRANGE, 0, 2);
    ShowStation(c.currentStation);
    SetTimer(kClockTimer, 60, nullptr);
    // Set last, so that OnInstrumentEvent ignores events until the fields are linked and filled.
    m_idle = true;
    // FALSE keeps the focus where ShowStation put it; TRUE would let the dialog manager set its
    // default focus.
    return FALSE;
}

bool StationScreen::Inserted() const {
    const Context& c = Ctx();
    return c.stations[static_cast<size_t>(m_index)].kind == c.slotInserted();
}

// Reading the slot also moves the memos and the current station point in the context. Without a
// stored record r is still filled, with values to start a new station from, so the fields are set
// the same way in both cases.
void StationScreen::ShowStation(int index) {
    Context& c = Ctx();
    // In a full table the place after the last station would be kMaxStations, outside the array;
    // the clamp shows the last slot instead.
    m_index = std::clamp(index, 0, kMaxStations - 1);
    StationRecord r;
    m_exists = ReadStationRecord(m_index, &r) == 1;
    m_weather.SetCurSel(r.weather);
    m_wind.SetCurSel(r.wind);
    if (!c.control())
        m_grade.SetCurSel(r.spurAccuracyClass);
    m_scale.SetVal(r.scale);
    m_elevation.SetVal(r.elevation);
    m_temperature.SetVal(r.temperature);
    m_pressure.SetVal(r.pressure);
    m_height.SetVal(r.instrumentHeight);
    SetDlgItemText(m_ids.ppm, format(u"%.1f", r.ppm).c_str());
    m_no.SetPno(r.stationPoint != 0 ? r.stationPoint : kNoValue);
    if (m_exists) {
        SetDlgItemText(m_ids.date, format(u"[%02d/%02d/%02d]", r.date[0], r.date[1], r.date[2]).c_str());
        SetDlgItemText(m_ids.start, Clock(r.start[0], r.start[1], r.start[2]).c_str());
        const int ended = c.control() ? r.ctrlEndFlag : r.spurEndFlag;
        // The temporary string from Clock lives until the whole call has ended, so its c_str()
        // holds here; keeping the pointer in a variable first would leave it dangling.
        SetDlgItemText(m_ids.end, ended != 0 ? Clock(r.end[0], r.end[1], r.end[2]).c_str() : u"[--:--:--]");
    } else {
        uint16_t y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
        formkit::SplitLocalTime(&y, &mo, &d, &h, &mi, &s);
        SetDlgItemText(m_ids.date, format(u"[%02d/%02d/%02d]", y % 100, mo, d).c_str());
        SetDlgItemText(m_ids.start, Clock(h, mi, s).c_str());
        SetDlgItemText(m_ids.end, u"[--:--:--]");
    }
    // An inserted slot has no record yet. The menu, search and route buttons are locked until it
    // is stored with IDC_BUTTON5 or taken out with IDC_BUTTON2.
    const bool inserted = Inserted();
    Enable(IDC_BUTTON0, !inserted);
    Enable(IDC_BUTTON1, !inserted);
    Enable(IDC_BUTTON4, !inserted);
    SetCaption(IDC_BUTTON2, inserted ? u"解除" : u"削除");
    Enable(IDC_BUTTON2, m_exists || inserted);
    Enable(IDC_BUTTON3, m_exists);
    if (m_exists)
        GetDlgItem(IDC_BUTTON5)->SetFocus();
    else
        m_no.SetFocusPnonm();
}

BOOL StationScreen::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    // The range test relies on IDC_BUTTON0 to IDC_BUTTON5 having consecutive ids.
    if (code == BN_CLICKED && id >= IDC_BUTTON0 && id <= IDC_BUTTON5) {
        Button(id);
        return TRUE;
    }
    if (code == BN_CLICKED && id == m_ids.button) {
        OnStationButton();
        return TRUE;
    }
    if (code == EN_KILLFOCUS && (id == m_ids.temperature || id == m_ids.pressure))
        ShowPpm();
    if (code == EN_KILLFOCUS && id == m_ids.name && m_name.GetSafeHwnd() != nullptr &&
        m_name.EnterFocus() != 0)
        m_no.PutPnonm();
    return ProgramScreen::OnCommand(wParam, lParam);
}

LRESULT StationScreen::OnInstrumentEvent(WPARAM code, LPARAM) {
    // Events are taken only while idle, so a reading cannot change the fields under an open
    // message box or the modal search.
    if (code != 41 || !m_idle || TSLINKGetCnfMode(0) == 0 || TSLINKGetStatus(1) != 0)
        return 0;
    m_pressure.SetVal(TSLINKGetDistData(13));
    // Needed here because OnCommand refreshes the ppm when a field loses the focus, not when code
    // sets its value.
    ShowPpm();
    m_pressure.SetFocus();
    return 0;
}

void StationScreen::OnTimer(UINT_PTR id) {
    if (id != kClockTimer || m_ticking)
        return;
    m_ticking = true;
    // For a new station the label runs with the clock, but the start that is stored comes from
    // Stamp at the moment of writing.
    if (!m_exists) {
        uint16_t y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
        formkit::SplitLocalTime(&y, &mo, &d, &h, &mi, &s);
        SetDlgItemText(m_ids.start, Clock(h, mi, s).c_str());
    }
    m_ticking = false;
}

void StationScreen::OnVScroll(UINT code, UINT, CScrollBar*) {
    // Just the scroll code is passed on; the thumb position plays no part, so the range set in
    // OnInitDialog need not follow the number of points.
    StepPointFields(code, m_no, m_name);
}

void StationScreen::OnDestroy() {
    KillTimer(kClockTimer);
    ProgramScreen::OnDestroy();
}

void StationScreen::ShowPpm() {
    // Without both inputs or a connection the previous text stays. This changes the label alone;
    // Store calculates the value again for the record.
    if (m_temperature.IsNull() || m_pressure.IsNull() || !Connected())
        return;
    SetDlgItemText(m_ids.ppm,
                   format(u"%.1f", TSLINKCalcPPM(m_temperature.GetVal(), m_pressure.GetVal())).c_str());
}

bool StationScreen::Store() {
    if (!Required(m_scale, u"縮尺係数を入力してください。") ||
        !Required(m_elevation, u"標高を入力してください。") ||
        !Required(m_temperature, u"気温を入力してください。") ||
        !Required(m_pressure, u"気圧を入力してください。"))
        return false;
    if (m_no.IsNull() || m_no.GetPno() == kNoValue) {
        Box(u"器械点を入力してください。", u"入力エラー", MB_ICONHAND);
        m_no.SetFocusPnonm();
        return false;
    }
    if (!Required(m_height, u"器械高を入力してください。"))
        return false;
    Context& c = Ctx();
    StationRecord r;
    // Read again so that what the screen cannot edit, such as the date, times and end flag,
    // survives when the record is overwritten.
    m_exists = ReadStationRecord(m_index, &r) == 1;
    r.weather = Selected(m_weather);
    r.wind = Selected(m_wind);
    if (!c.control())
        r.spurAccuracyClass = Selected(m_grade);
    r.scale = m_scale.GetVal();
    r.elevation = m_elevation.GetVal();
    r.temperature = m_temperature.GetVal();
    r.pressure = m_pressure.GetVal();
    r.stationPoint = m_no.GetPno();
    r.instrumentHeight = m_height.GetVal();
    // Unconnected, a stored station keeps its ppm, while a new one gets 0 rather than the ppm
    // prefilled from the memos.
    if (Connected())
        r.ppm = TSLINKCalcPPM(r.temperature, r.pressure);
    else if (!m_exists)
        r.ppm = 0;
    if (!m_exists) {
        if (StationLimitReached()) {
            TMessageBox(u"最大器械点数の制限を超える為、登録できません。", u"制限オーバー", MB_ICONHAND);
            return false;
        }
    }
    WriteStationRecord(m_index, r); // a refusal has been reported; the station goes on
    if (TSLINKGetCnfMode(0) == 1) {
        TSLINKSetCnfFactor(0, r.temperature);
        TSLINKSetCnfFactor(1, r.pressure);
        TSLINKSetCnfFactor(3, r.ppm);
    }
    return true;
}

void StationScreen::Button(int id) {
    // Holds m_idle cleared for the whole handler, since message boxes and the modal search go on
    // dispatching messages.
    FlagCleared busy(m_idle);
    Context& c = Ctx();
    switch (id) {
    case IDC_BUTTON0:
        Program::Get().SwitchScreen(IDD_MENU);
        return;
    case IDC_BUTTON1: {
        int index = m_index;
        StationSearchScreen search(&index);
        // The station chosen is the one the screen opens on next time; either way the station
        // is shown as stored.
        if (search.DoModal() == IDOK)
            m_index = c.currentStation = std::clamp(index, 0, kMaxStations - 1);
        ShowStation(m_index);
        return;
    }
    case IDC_BUTTON2:
        // An inserted slot holds no data, so it is removed without a question.
        if (!Inserted() &&
            TMessageBox(
                u"現在の器械点データを削除します。\n削除後はデータを戻す事はできません。\nよろしいですか？",
                u"確認", MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK)
            return;
        DeleteStation(m_index);
        // Later stations have moved down by one, so the same index now shows the next station, or
        // an empty slot after the last.
        ShowStation(m_index);
        return;
    case IDC_BUTTON3:
        if (TMessageBox(u"現在の器械点の前にデータを\n挿入します。\nよろしいですか？", u"確認",
                        MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
            return;
        InsertStation(m_index);
        ShowStation(m_index);
        return;
    case IDC_BUTTON4:
        if (c.control())
            Program::Get().SwitchScreen(IDD_ROUTE_DEFINITION);
        return;
    case IDC_BUTTON5:
        c.currentStation = m_index;
        // Comes before the readings are loaded, because a new station gets its node and becomes
        // the context's current station point in the write.
        if (!Store())
            return;
        m_no.PutPnonm();
        LoadStationObservations(m_index);
        Program::Get().SwitchScreen(IDD_OBSERVATION);
        return;
    default:
        return;
    }
}

void StationScreen::OnStationButton() {
    FlagCleared busy(m_idle);
    const CString name = m_name.GetPnm();
    // A number or a name is enough; a name alone goes on with kNoValue as its number.
    const int no = m_no.IsNull() ? kNoValue : m_no.GetPno();
    if (no == kNoValue && name.IsEmpty()) {
        TMessageBox(u"器械点No/名称を入力してください。", u"確認", MB_ICONHAND);
        m_no.SetFocusPnonm();
        return;
    }
    JZaInput(no, name.GetString(), 1);
}

} // namespace olza::setobs
