/*
 * Reads the station of the open work record into m_record, lets the surveyor edit it and hands on
 * to the backsight screen once everything is written. m_record is the working copy: the benchmark
 * screen starts from it and may replace it, and OnNext merges the fields into it. Its useElevation
 * flag decides which of height and elevation is shown, whether a height is required and which
 * coordinates the point needs. While the benchmark screen is open this window is disabled and
 * instrument events pass through to it.
 */
#include "programs/fixobs/station_screen.h"

#include "programs/fixobs/benchmark_screen.h"
#include "programs/fixobs/fixobs_resource.h"
#include "programs/fixobs/program.h"
#include "programs/fixobs/reductions.h"
#include "programs/fixobs/work_record.h"

#include "common/shell_messages.h"
#include "libs/pointstore/pointstore.h"
#include "libs/tslink/tslink.h"
#include "platform/core/constants.h"
#include "platform/core/format.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/cursor.h"

namespace olza::fixobs {

BEGIN_MESSAGE_MAP(StationScreen, TDialog)
ON_MESSAGE(WM_INSTEVENT, OnInstrumentEvent)
ON_MESSAGE(kFixBenchmarkDone, OnBenchmarkDone)
ON_BN_CLICKED(IDC_FIX_BUTTON0, OnEnd)
ON_BN_CLICKED(IDC_FIX_BUTTON5, OnNext)
ON_BN_CLICKED(IDC_FIX_STATION_INPUT, OnStationInput)
ON_BN_CLICKED(IDC_FIX_BM, OnBenchmark)
ON_EN_KILLFOCUS(IDC_FIX_STATION_NAME, OnNameLeft)
ON_WM_DESTROY()
END_MESSAGE_MAP()

StationScreen::StationScreen() : TDialog(IDD_FIX_STATION) {}
// Defined here, where BenchmarkScreen is complete, because the header only forward-declares it and
// the unique_ptr member needs the full type to delete it.
StationScreen::~StationScreen() = default;

BOOL StationScreen::OnInitDialog() {
    TDialog::OnInitDialog();
    FixState& s = State();
    SetDlgItemText(IDC_FIX_TITLE, s.modeTitle.c_str());
    LinkEdit(m_part, IDC_FIX_PART_NAME, s.workName.c_str(), 12);
    LinkEdits(m_no, IDC_FIX_STATION_NO, m_name, IDC_FIX_STATION_NAME);
    LinkEdit(m_height, IDC_FIX_HEIGHT, 1.0e9, 0.0, 9.9999, 4, 1);
    // A nonzero result means no station could be read, so this counts as the first set-up; OnNext
    // relies on the flag to decide whether points are copied.
    m_firstSetUp = FixReadStation(s, &m_record) != 0;
    const bool stored = !m_firstSetUp;
    if (stored) {
        SetDlgItemText(IDC_FIX_ELEVATION_TEXT, format(u"%.4f", m_record.elevation).c_str());
        SetDlgItemText(IDC_FIX_FACE_TEXT, s.cond.faceCount == 1 ? u"1回(正のみ)" : u"2回(正反)");
        SetDlgItemText(IDC_FIX_DIST_TEXT, s.cond.distanceCount == 1 ? u"1回" : u"2回");
        SetDlgItemText(IDC_FIX_SET_TEXT, s.cond.backsightSet != 0 ? u"方向角セット" : u"０セット");
    }
    // The ids are walked as a range, and the null check lets a number without a control be
    // skipped.
    for (int id = IDC_FIX_COND_FIRST; id <= IDC_FIX_COND_LAST; ++id)
        if (CWnd* c = GetDlgItem(id))
            c->ShowWindow(stored ? SW_SHOW : SW_HIDE);
    m_height.SetVal(m_record.instrumentHeight);
    if (m_record.stationPoint > 0)
        m_no.SetPno(m_record.stationPoint);
    ShowHeightOrElevation();
    if (FixConnected() && TSLINKGetAngleFace() == 1)
        TSLINKReverseVAngle();
    ShowWindow(SW_SHOWNORMAL);
    m_no.SetFocusPnonm();
    // FALSE keeps the dialog manager from moving the focus away from the point field set just
    // above.
    return FALSE;
}

void StationScreen::ShowHeightOrElevation() {
    const bool elevation = m_record.useElevation != 0;
    SetDlgItemText(IDC_FIX_HEIGHT_LABEL, elevation ? u"器械標高" : u"器械高");
    for (int id : {IDC_FIX_HEIGHT, IDC_FIX_HEIGHT_UNIT})
        GetDlgItem(id)->ShowWindow(elevation ? SW_HIDE : SW_SHOW);
    for (int id : {IDC_FIX_ELEVATION_TEXT, IDC_FIX_ELEVATION_UNIT})
        GetDlgItem(id)->ShowWindow(elevation ? SW_SHOW : SW_HIDE);
}

// The flag is raised before the base class handles the key, so a focus change caused by Enter
// already finds it set in OnNameLeft. Leaving the field by other means stores nothing.
BOOL StationScreen::PreTranslateMessage(MSG* msg) {
    // The name field stores the pair when it is left after Enter.
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN && msg->hwnd == m_name.GetSafeHwnd())
        m_enterInName = true;
    return TDialog::PreTranslateMessage(msg);
}

void StationScreen::OnNameLeft() {
    if (!m_enterInName)
        return;
    m_enterInName = false;
    m_no.PutPnonm();
}

LRESULT StationScreen::OnInstrumentEvent(WPARAM code, LPARAM datum) {
    if (m_benchmark && m_benchmark->GetSafeHwnd() != nullptr)
        m_benchmark->SendMessage(WM_INSTEVENT, code, datum);
    return 0;
}

void StationScreen::InputError(const char16_t* text, const char16_t* title) {
    TMessageBox(text, title, MB_ICONHAND);
}

// All checks come before the first write, so a rejected input leaves the work record and m_record
// as they were. The value 999999999 is refused like an empty point number.
void StationScreen::OnNext() {
    FixState& s = State();
    if (m_record.useElevation == 0 && m_height.IsNull()) {
        InputError(u"器械高を入力してください。", u"入力エラー");
        m_height.SetFocus();
        return;
    }
    if (m_no.IsNull() || m_no.GetPno() == 999999999) {
        InputError(u"器械点を指示してください。", u"入力エラー");
        m_no.SetFocusPnonm();
        return;
    }
    // Edits go into a copy, and m_record takes them over only after both writes succeed. An empty
    // height gets this far only with an elevation in use, and then the height already in the
    // record is kept.
    records::FixStationRecord record = m_record;
    if (!m_height.IsNull())
        record.instrumentHeight = m_height.GetVal();
    record.stationPoint = m_no.GetPno();
    // Zero means the coordinates are registered. With an instrument elevation X and Y are enough;
    // with an instrument height the point's Z is needed too.
    const int known =
        record.useElevation != 0 ? FixHasXY(record.stationPoint) : FixHasXYZ(record.stationPoint);
    if (known != 0) {
        InputError(u"器械点座標が未登録です。", u"確認");
        return;
    }
    s.backsightPage = 0;
    CString part = m_part.GetVal();
    // The work must exist before its station is written; if creating it fails, the station write
    // is not tried.
    if (FixCreateWork(s, part.GetString()) != 0 || FixWriteStation(s, record) != 0) {
        FixPostEnd();
        return;
    }
    m_record = record;
    s.instrumentHeight = record.instrumentHeight;
    // Points are copied once, on the first set-up in mode 2 with data selected. A negative result
    // returns to the menu with m_firstSetUp still true, so the flag is cleared only past this
    // point.
    if (s.mode == 2 && m_firstSetUp && s.selectedData != 0) {
        HCURSOR was = SetCursor(LoadCursor(nullptr, IDC_WAIT));
        const int copied = FixCopyPoints(s);
        SetCursor(was);
        if (copied < 0) {
            FixSwitchScreen(IDD_FIX_MENU);
            return;
        }
    }
    m_firstSetUp = false;
    FixSwitchScreen(IDD_FIX_BACKSIGHT);
}

void StationScreen::OnEnd() {
    if (State().openedWithWork != 0)
        FixPostEnd();
    else
        FixSwitchScreen(IDD_FIX_MENU);
}

void StationScreen::OnStationInput() {
    if (m_no.IsNull() || m_no.GetPno() == 999999999) {
        InputError(u"器械点No/名称を入力してください。", u"確認");
        m_no.SetFocusPnonm();
        return;
    }
    CString name = m_name.GetPnm();
    JZaInput(m_no.GetPno(), name.GetString(), m_record.useElevation != 0 ? 0 : 1);
}

// Works like a modal dialog without its own message loop: this window stays disabled until
// OnBenchmarkDone enables it again.
void StationScreen::OnBenchmark() {
    m_benchmark = std::make_unique<BenchmarkScreen>(GetSafeHwnd(), m_record);
    m_benchmark->Create(static_cast<UINT>(IDD_FIX_BENCHMARK), nullptr);
    EnableWindow(FALSE);
}

// Only result 1 takes over the edited record; any other result just closes the benchmark screen.
// The point number field is not refreshed from the record.
LRESULT StationScreen::OnBenchmarkDone(WPARAM result, LPARAM) {
    if (!m_benchmark)
        return 0;
    if (result == 1) {
        m_record = m_benchmark->Record();
        if (m_record.useElevation != 0)
            SetDlgItemText(IDC_FIX_ELEVATION_TEXT, format(u"%.4f", m_record.elevation).c_str());
        else
            m_height.SetVal(m_record.instrumentHeight);
        ShowHeightOrElevation();
    }
    m_benchmark->DestroyWindow();
    m_benchmark.reset();
    EnableWindow(TRUE);
    m_no.SetFocusPnonm();
    return 0;
}

// Covers closing while the benchmark screen is still open: its window goes before the object that
// serves it.
void StationScreen::OnDestroy() {
    if (m_benchmark && m_benchmark->GetSafeHwnd() != nullptr)
        m_benchmark->DestroyWindow();
    m_benchmark.reset();
    TDialog::OnDestroy();
}

} // namespace olza::fixobs
