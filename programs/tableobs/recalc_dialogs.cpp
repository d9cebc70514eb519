/*
 * Recomputes point coordinates from the stored field-book or GNSS observations. YachoRecalc and
 * GpsRecalc ask for the options and leave them in PlaneTableState's recalc choices, which the
 * matching progress dialogs read while they run, so the options must be confirmed first.
 * RecalcProgress drives the work from a timer: Start rewinds the store, Next handles one record
 * per tick, and Finish flushes the results and reports. The derived classes supply Start and Next.
 */
#include "programs/tableobs/recalc_dialogs.h"

#include "programs/tableobs/geodetic_indicators.h"
#include "programs/tableobs/map_to_disk.h"
#include "programs/tableobs/table_state.h"
#include "programs/tableobs/tableobs_resource.h"
#include "programs/tableobs/usage_scale.h"

#include "libs/geopane/geopane.h"
#include "libs/geopane/geopane_window.h"
#include "libs/tablestore/tablestore.h"
#include "platform/core/constants.h"
#include "platform/core/format.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/commctrl/progress.h"
#include "platform/user/controls/button.h"
#include "platform/user/controls/combobox.h"
#include "platform/user/queue.h"
#include "platform/user/window.h"

#include "libs/formkit/list_handlers.h"

#include <array>
#include <string>

namespace olza::tableobs {
namespace {

constexpr UINT_PTR kTickTimer = 10;
// A short tick with one record of work returns to the message loop between records, so the bar can
// repaint and the stop button can act.
constexpr UINT kTickMs = 1;
constexpr const char16_t* kStartQuestion = u"観測座標の再計算を\n開始します。\nよろしいですか？";

bool Checked(CWnd& dialog, int id) {
    return dialog.IsDlgButtonChecked(id) == BST_CHECKED;
}

int StoreCount(int32_t (*count)(int32_t*)) {
    int32_t n = 0;
    // A count that cannot be read is treated as an empty store.
    return count(&n) == 0 ? n : 0;
}

// The number in the five characters from position `at` of a set-up's text.
int NumberAt(const std::u16string& text, size_t at) {
    int n = 0;
    // The start is clamped to the text length, as substr throws beyond it. Padding blanks are
    // skipped: "   12" gives 12.
    for (char16_t c : text.substr(std::min(at, text.size()), 5))
        if (c >= u'0' && c <= u'9')
            n = n * 10 + (c - u'0');
    return n;
}

} // namespace

BEGIN_MESSAGE_MAP(YachoRecalc, TDialog)
ON_BN_CLICKED(IDC_TABLE_RECALC_ALL, OnTarget)
ON_BN_CLICKED(IDC_TABLE_RECALC_ONE, OnTarget)
END_MESSAGE_MAP()

YachoRecalc::YachoRecalc(CWnd* parent) : TDialog(IDD_TABLE_RECALC_BOOK, parent) {}

BOOL YachoRecalc::OnInitDialog() {
    TDialog::OnInitDialog();
    CheckDlgButton(IDC_TABLE_RECALC_XYZ, BST_CHECKED);
    CheckDlgButton(IDC_TABLE_RECALC_ALL, BST_CHECKED);
    HWND setups = ::GetDlgItem(m_hWnd, IDC_TABLE_RECALC_SETUPS);
    {
        formkit::ReportsHeld held;
        ::SendMessage(setups, WM_SETREDRAW, FALSE, 0);
        ::SendMessage(setups, CB_RESETCONTENT, 0, 0);
        HvdRec rec{};
        MapTimeRec time{};
        if (MapdbHvd_Top() == 0)
            while (MapdbHvd_Red(&rec, &time) == 0) {
                // A low byte of 1 marks a sighting; the other records are set-ups and go into the
                // list.
                if ((rec.kind & 0xFF) == 1)
                    continue;
                const std::u16string text =
                    format(u"器械点:%5ld  後視点:%5ld", static_cast<long>(rec.instrumentPoint),
                           static_cast<long>(rec.targetPoint));
                // CB_FINDSTRING matches beginnings, but the padded numbers give the texts equal
                // length, so a match is the same pair. A set-up that occurs repeatedly in the book
                // is listed once.
                if (::SendMessage(setups, CB_FINDSTRING, static_cast<WPARAM>(-1),
                                  reinterpret_cast<LPARAM>(text.c_str())) == CB_ERR)
                    ::SendMessage(setups, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
            }
        ::SendMessage(setups, WM_SETREDRAW, TRUE, 0);
    }
    ::SendMessage(setups, CB_SETCURSEL, 0, 0);
    ::EnableWindow(setups, FALSE);
    ShowWindow(SW_SHOWMAXIMIZED);
    return TRUE;
}

void YachoRecalc::OnTarget() {
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_TABLE_RECALC_SETUPS), Checked(*this, IDC_TABLE_RECALC_ONE));
}

void YachoRecalc::OnOK() {
    // Working on a copy leaves the shared choices untouched if the user is sent back or declines,
    // and it keeps gpsMode, which this dialog does not set.
    RecalcChoices choices = PlaneTableState::Get().recalc;
    choices.bookMode = Checked(*this, IDC_TABLE_RECALC_XYZ) ? 1 : 0;
    choices.allStations = !Checked(*this, IDC_TABLE_RECALC_ONE);
    if (!choices.allStations) {
        HWND setups = ::GetDlgItem(m_hWnd, IDC_TABLE_RECALC_SETUPS);
        const int item = static_cast<int>(::SendMessage(setups, CB_GETCURSEL, 0, 0));
        // A book without set-ups leaves the box empty, and CB_GETCURSEL then answers -1.
        if (item < 0) {
            TMessageBox(u"器械点を指示してください。", u"エラー", MB_OK | MB_ICONSTOP);
            return;
        }
        std::array<WCHAR, 64> text{};
        ::SendMessage(setups, CB_GETLBTEXT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(text.data()));
        // The positions come from the format in OnInitDialog: four characters precede the first
        // number, which fills 4 to 8, and the second fills 15 to 19. Changing that text means
        // changing these offsets.
        choices.station = NumberAt(text.data(), 4);
        choices.backsight = NumberAt(text.data(), 15);
    }
    if (TMessageBox(kStartQuestion, u"確認", MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return;
    PlaneTableState::Get().recalc = choices;
    // With no observations the dialog answers IDCANCEL even after a confirmed start, so the caller
    // sees that there is nothing to run.
    EndDialog(StoreCount(MapdbHvd_GetCnt) < 1 ? IDCANCEL : IDOK);
}

GpsRecalc::GpsRecalc(CWnd* parent) : TDialog(IDD_TABLE_RECALC_GPS, parent) {}

BOOL GpsRecalc::OnInitDialog() {
    TDialog::OnInitDialog();
    m_datum.SubclassDlgItem(IDC_TABLE_GPS_DATUM, this);
    m_geoid.SubclassDlgItem(IDC_TABLE_GPS_GEOID, this);
    ShowGeodeticSettings(m_datum, m_geoid);
    CheckDlgButton(IDC_TABLE_RECALC_GPS_XYZ, BST_CHECKED);
    ShowWindow(SW_SHOWMAXIMIZED);
    return TRUE;
}

void GpsRecalc::OnOK() {
    if (TMessageBox(kStartQuestion, u"確認", MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return;
    // The mode is the position of the checked button: 0 for XYZ, 1 for XY, 2 for Z. With none
    // checked the count reaches 3, and the remainder below turns it into 0.
    int mode = 0;
    for (int id : {IDC_TABLE_RECALC_GPS_XYZ, IDC_TABLE_RECALC_GPS_XY, IDC_TABLE_RECALC_GPS_Z}) {
        if (Checked(*this, id))
            break;
        ++mode;
    }
    PlaneTableState::Get().recalc.gpsMode = mode % 3;
    EndDialog(StoreCount(MapdbGps_GetCnt) < 1 ? IDCANCEL : IDOK);
}

BEGIN_MESSAGE_MAP(RecalcProgress, TDialog)
ON_WM_TIMER()
ON_WM_DESTROY()
ON_BN_CLICKED(IDC_TABLE_RECALC_STOP, OnCancel)
END_MESSAGE_MAP()

RecalcProgress::RecalcProgress(UINT templateId, CWnd* parent) : TDialog(templateId, parent) {}

BOOL RecalcProgress::OnInitDialog() {
    TDialog::OnInitDialog();
    ShowWindow(SW_SHOW);
    HWND bar = ::GetDlgItem(m_hWnd, IDC_TABLE_RECALC_BAR);
    ::SendMessage(bar, PBM_SETRANGE, 0, MAKELPARAM(0, 100));
    ::SendMessage(bar, PBM_SETPOS, 0, 0);
    SetTimer(kTickTimer, kTickMs, nullptr);
    return TRUE;
}

void RecalcProgress::OnCancel() {
    // Stopping rolls nothing back: what earlier ticks computed stays.
    KillTimer(kTickTimer);
    EndDialog(IDCANCEL);
}

void RecalcProgress::OnTimer(UINT_PTR id) {
    // A message box opened during a step runs its own message loop, which can deliver further
    // ticks; m_busy drops them so that steps do not nest.
    if (id != kTickTimer || m_busy)
        return;
    m_busy = true;
    // Phase 0 starts the run, phase 1 takes one record per tick and phase 2 finishes, in the same
    // tick that reaches it. A negative total from Start skips phase 1.
    if (m_phase == 0) {
        m_total = Start();
        m_phase = m_total < 0 ? 2 : 1;
    } else if (m_phase == 1) {
        if (Next(&m_unplaced)) {
            // Records that Next passes over count too, because the total covers the whole store.
            ++m_done;
            ::SendDlgItemMessage(m_hWnd, IDC_TABLE_RECALC_BAR, PBM_SETPOS,
                                 static_cast<WPARAM>(usage_percent(m_done, m_total)), 0);
        } else {
            m_phase = 2;
        }
    }
    if (m_phase == 2)
        Finish();
    m_busy = false;
}

void RecalcProgress::Finish() {
    // The timer stops before any box opens, since Finish must run once.
    KillTimer(kTickTimer);
    // What the box reports is on the disk first.
    if (!MapToDisk(m_hWnd)) {
        MapWin_DrwAll();
        EndDialog(IDCANCEL);
        return;
    }
    std::u16string text = u"観測座標の再計算を\n終了しました。";
    if (m_unplaced > 0)
        text += format(u"\n再計算できなかったデータ：%d件", m_unplaced);
    TMessageBox(text.c_str(), u"確認", MB_OK | MB_ICONINFORMATION);
    MapWin_DrwAll();
    EndDialog(IDOK);
}

void RecalcProgress::OnDestroy() {
    KillTimer(kTickTimer);
    TDialog::OnDestroy();
}

YachoRecalcProg::YachoRecalcProg(CWnd* parent) : RecalcProgress(IDD_TABLE_RECALC_BOOK_RUN, parent) {}

int YachoRecalcProg::Start() {
    const int total = StoreCount(MapdbHvd_GetCnt);
    m_stationSeen = false;
    m_selected = false;
    // The negative answer tells OnTimer that there is no record to read.
    return MapdbHvd_Top() == 0 ? total : -1;
}

// True means that a record was consumed, even if it was skipped; false ends the run.
bool YachoRecalcProg::Next(int* unplaced) {
    HvdRec rec{};
    MapTimeRec time{};
    if (MapdbHvd_Red(&rec, &time) != 0)
        return false;
    const RecalcChoices& c = PlaneTableState::Get().recalc;
    const bool sighting = (rec.kind & 0xFF) == 1;
    // The choice made at a set-up record holds for the sightings after it. With station 5 and
    // backsight 3 chosen, the record 5/3 switches the computation on, and the next set-up with
    // another pair switches it off.
    if (c.allStations)
        m_selected = true;
    else if (!sighting)
        m_selected = rec.instrumentPoint == c.station && rec.targetPoint == c.backsight;
    if (!m_selected)
        return true;
    if (!sighting) {
        m_stationSeen = true;
        // Each selected set-up starts the computation afresh, so its sightings do not build on the
        // station before.
        HeiDbInit();
    } else if (!m_stationSeen) {
        return true; // before the first station record of the book
    }
    const int result =
        HeiDbCmpTs(c.bookMode, sighting ? 1 : 0, rec.instrumentPoint, rec.targetPoint, rec.targetPoint,
                   rec.instrumentHeight, rec.targetHeight, static_cast<char>(rec.hasDistance != 0),
                   rec.attribute, rec.horizontal, rec.vertical, rec.distance);
    // A set-up that fails is not counted, so the closing box gives the number of sightings without
    // a result.
    if (result != 0 && sighting)
        ++*unplaced;
    return true;
}

GpsRecalcProg::GpsRecalcProg(CWnd* parent) : RecalcProgress(IDD_TABLE_RECALC_GPS_RUN, parent) {}

int GpsRecalcProg::Start() {
    const int total = StoreCount(MapdbGps_GetCnt);
    if (MapdbGps_Top() != 0)
        return -1;
    // One initialisation serves the whole run, unlike the field book, which repeats it at each
    // set-up.
    HeiDbInit();
    return total;
}

bool GpsRecalcProg::Next(int* unplaced) {
    GpsRec rec{};
    MapTimeRec time{};
    if (MapdbGps_Red(&rec, &time) != 0)
        return false;
    // The stored record is copied into the type that HeiDbCmpGps takes; position holds latitude,
    // longitude and height in that order.
    records::GnssObservation o{};
    o.solution = rec.method;
    o.floatFlag = rec.fixState;
    o.pointNo = rec.point;
    o.latitude = rec.position[0];
    o.longitude = rec.position[1];
    o.height = rec.position[2];
    o.antennaHeight = rec.antennaHeight;
    o.attribute = rec.attribute;
    o.connect = -1; // the setting
    // A position without plane coordinates leaves its point where it was; the closing box counts it.
    if (HeiDbCmpGps(PlaneTableState::Get().recalc.gpsMode, o) != 0)
        ++*unplaced;
    return true;
}

} // namespace olza::tableobs
