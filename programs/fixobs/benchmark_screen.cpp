/*
 * Finds the instrument elevation of a station, either worked out from a sighted benchmark or typed
 * in, and keeps it in a private copy of the station record. Instrument events and fields the user
 * leaves both end in Recompute, which shows an elevation once all four benchmark values are
 * present. The result sits in m_elevation for both methods, so confirming reads that one field.
 * The copy changes only when a confirm passes its checks, and the station window is then told by a
 * posted message. Each button handler stops a running distance measurement first.
 */
#include "programs/fixobs/benchmark_screen.h"

#include "programs/fixobs/fixobs_resource.h"
#include "programs/fixobs/program.h"
#include "programs/fixobs/reductions.h"
#include "programs/fixobs/target_history.h"

#include "common/shell_messages.h"
#include "libs/prefstore/prefstore.h"
#include "libs/tslink/tslink.h"
#include "platform/core/format.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/controls/button.h"
#include "platform/user/queue.h"
#include "programs/fixobs/no_value.h"

namespace olza::fixobs {

namespace {

// Stored in the four benchmark fields of the record when the elevation is typed and no sighting
// belongs to it.
constexpr double kNotObserved = 999999999.0;

} // namespace

// kFixBenchmarkDone works in both directions: received here it confirms the screen, and the screen
// posts it to the station window to report how it ended. The elevation field has no focus handler
// because it takes the result and is no input to Recompute.
BEGIN_MESSAGE_MAP(BenchmarkScreen, TDialog)
ON_MESSAGE(WM_INSTEVENT, OnInstrumentEvent)
ON_MESSAGE(kFixBenchmarkDone, OnConfirmMessage)
ON_BN_CLICKED(IDC_FIX_USE_ELEVATION, OnUseElevation)
ON_BN_CLICKED(IDC_FIX_BY_BM, OnByBenchmark)
ON_BN_CLICKED(IDC_FIX_BY_HAND, OnByHand)
ON_BN_CLICKED(IDC_FIX_BUTTON5, OnConfirm)
ON_BN_CLICKED(IDC_FIX_BUTTON0, OnBack)
ON_EN_KILLFOCUS(IDC_FIX_BM_H, OnFieldLeft)
ON_CBN_KILLFOCUS(IDC_FIX_TARGET_H, OnFieldLeft)
ON_EN_KILLFOCUS(IDC_FIX_VERTICAL, OnFieldLeft)
ON_EN_KILLFOCUS(IDC_FIX_SLOPE, OnFieldLeft)
ON_WM_DESTROY()
END_MESSAGE_MAP()

BenchmarkScreen::BenchmarkScreen(HWND station, const records::FixStationRecord& record)
    : TDialog(IDD_FIX_BENCHMARK), m_station(station), m_record(record) {}

BOOL BenchmarkScreen::OnInitDialog() {
    TDialog::OnInitDialog();
    SetDlgItemText(IDC_FIX_TITLE, u"ベンチマーク観測");
    // The fields are linked with kNone so that the IsNull tests can tell a value not yet entered
    // or measured from a real one, zero included.
    LinkEdit(m_benchmark, IDC_FIX_BM_H, kNone, -9999.9999, 9999.9999, 4, 4);
    LinkCombo(m_target, IDC_FIX_TARGET_H, kNone, -9.9999, 99.9999, 4, 2);
    LinkEdit(m_vertical, IDC_FIX_VERTICAL, kNone, 4, static_cast<short>(GetIntJkn(u"AngHoho")), 5);
    LinkEdit(m_slope, IDC_FIX_SLOPE, kNone, 0.0, 9999.9999, 4, 4);
    LinkEdit(m_elevation, IDC_FIX_INSTRUMENT_ELEVATION, kNone, -9999.9999, 9999.9999, 4, 4);
    FixLoadTargetHistory(m_target);
    // Set after the history is loaded, so that the height from the record is the one that stands.
    m_target.SetVal(m_record.benchmarkTargetHeight);
    const bool byHand = m_record.elevationSource == 1;
    CheckRadioButton(IDC_FIX_BY_BM, IDC_FIX_BY_HAND, byHand ? IDC_FIX_BY_HAND : IDC_FIX_BY_BM);
    CheckDlgButton(IDC_FIX_USE_ELEVATION, m_record.useElevation != 0 ? BST_CHECKED : BST_UNCHECKED);
    // A station without a determined elevation opens with the box checked, whatever useElevation
    // says. For a typed elevation the benchmark, vertical angle and slope are not filled in, as
    // the record holds kNotObserved for them.
    if (m_record.elevationDetermined != 0) {
        ShowElevation(m_record.elevation);
        if (!byHand) {
            m_benchmark.SetVal(m_record.benchmarkElevation);
            m_target.SetVal(m_record.benchmarkTargetHeight);
            m_vertical.SetVal(m_record.benchmarkVertical);
            m_slope.SetVal(m_record.benchmarkSlope);
        }
    } else {
        CheckDlgButton(IDC_FIX_USE_ELEVATION, BST_CHECKED);
    }
    ShowWindow(SW_SHOWNORMAL);
    // This comes first for two reasons: a disabled field cannot take the focus that the next call
    // sets, and OnByHand has to replace the prompt written here.
    OnUseElevation();
    if (byHand)
        OnByHand();
    else
        OnByBenchmark();
    // FALSE tells the dialog manager that the focus has already been set.
    return FALSE;
}

// Switching the box off only disables the inputs; their values stay and are there again when it is
// switched on.
void BenchmarkScreen::OnUseElevation() {
    TSLINKStopDist();
    const BOOL on = IsDlgButtonChecked(IDC_FIX_USE_ELEVATION) == BST_CHECKED ? TRUE : FALSE;
    for (int id : {IDC_FIX_BM_H, IDC_FIX_TARGET_H, IDC_FIX_VERTICAL, IDC_FIX_SLOPE,
                   IDC_FIX_INSTRUMENT_ELEVATION, IDC_FIX_BY_BM, IDC_FIX_BY_HAND})
        GetDlgItem(id)->EnableWindow(on);
    SetDlgItemText(IDC_FIX_PROMPT, u"ベンチマークを視準して[REC]を\n押してください。");
}

void BenchmarkScreen::OnByBenchmark() {
    TSLINKStopDist();
    // The label ids must be consecutive and all present in the dialog, since the result of
    // GetDlgItem is used without a test.
    for (int id = IDC_FIX_BM_LABEL_FIRST; id <= IDC_FIX_BM_LABEL_LAST; ++id)
        GetDlgItem(id)->ShowWindow(SW_SHOW);
    for (int id : {IDC_FIX_BM_H, IDC_FIX_TARGET_H, IDC_FIX_VERTICAL, IDC_FIX_SLOPE, IDC_FIX_ELEVATION_TEXT})
        GetDlgItem(id)->ShowWindow(SW_SHOW);
    m_elevation.ShowWindow(SW_HIDE);
    m_benchmark.SetFocus();
}

// The benchmark fields are hidden but not cleared, so they reappear filled on return. An elevation
// already computed stays in m_elevation as the starting value for typing.
void BenchmarkScreen::OnByHand() {
    TSLINKStopDist();
    for (int id = IDC_FIX_BM_LABEL_FIRST; id <= IDC_FIX_BM_LABEL_LAST; ++id)
        GetDlgItem(id)->ShowWindow(SW_HIDE);
    for (int id : {IDC_FIX_BM_H, IDC_FIX_TARGET_H, IDC_FIX_VERTICAL, IDC_FIX_SLOPE, IDC_FIX_ELEVATION_TEXT})
        GetDlgItem(id)->ShowWindow(SW_HIDE);
    m_elevation.ShowWindow(SW_SHOW);
    SetDlgItemText(IDC_FIX_PROMPT, u"器械中心までの標高を\n入力してください。");
    m_elevation.SetFocus();
}

// Fills both the edit field, which OnConfirm reads, and the text shown in its place in the
// benchmark method; 12.34567 appears there as 12.3457.
void BenchmarkScreen::ShowElevation(double elevation) {
    m_elevation.SetVal(elevation);
    SetDlgItemText(IDC_FIX_ELEVATION_TEXT, format(u"%.4f", elevation).c_str());
}

// With any of the four values missing it does nothing, so an elevation shown earlier stays on
// display.
void BenchmarkScreen::Recompute() {
    if (m_benchmark.IsNull() || m_target.IsNull() || m_vertical.IsNull() || m_slope.IsNull())
        return;
    ShowElevation(FixBenchmarkElevation(m_benchmark.GetVal(), m_target.GetVal(), m_vertical.GetVal(),
                                        m_slope.GetVal(), TSLINKGetCnfMode(10) == 0));
}

void BenchmarkScreen::OnFieldLeft() {
    Recompute();
}

// The field holds degrees, minutes and seconds, so the instrument's angle is converted first.
void BenchmarkScreen::ReadVertical() {
    m_vertical.SetVal(FixToDms(TSLINKGetDistData(15)));
}

// Events 40 and 41 start a distance measurement whose result arrives later as event 22;
// m_lastEvent remembers which of them asked. After 41 the first result stops the measurement and
// takes the vertical angle too. After 40 measuring goes on, and each further result replaces the
// slope distance. Event 42 takes the angle alone.
LRESULT BenchmarkScreen::OnInstrumentEvent(WPARAM code, LPARAM) {
    switch (code) {
    case 40:
        m_lastEvent = 40;
        TSLINKStartDist();
        break;
    case 41:
        m_lastEvent = 41;
        TSLINKStopDist();
        // With a distance already taken only the angle is read.
        if (!m_slope.IsNull()) {
            ReadVertical();
            Recompute();
        } else {
            TSLINKStartDist();
        }
        break;
    case 22:
        m_slope.SetVal(TSLINKGetDistData(16));
        if (m_lastEvent == 41) {
            TSLINKStopDist();
            ReadVertical();
        }
        Recompute();
        break;
    case 42:
        TSLINKStopDist();
        ReadVertical();
        Recompute();
        break;
    default:
        break;
    }
    return 0;
}

bool BenchmarkScreen::Missing(CWnd& field, const char16_t* text) {
    TMessageBox(text, u"入力エラー", MB_ICONHAND);
    field.SetFocus();
    return false;
}

LRESULT BenchmarkScreen::OnConfirmMessage(WPARAM, LPARAM) {
    OnConfirm();
    return 0;
}

// All checks work on the copy r, so a return at a missing field leaves m_record as it was and the
// screen open. With the box off, only useElevation changes and an elevation determined earlier is
// kept.
void BenchmarkScreen::OnConfirm() {
    TSLINKStopDist();
    records::FixStationRecord r = m_record;
    const bool use = IsDlgButtonChecked(IDC_FIX_USE_ELEVATION) == BST_CHECKED;
    if (use) {
        const bool byHand = IsDlgButtonChecked(IDC_FIX_BY_HAND) == BST_CHECKED;
        if (!byHand) {
            if (m_benchmark.IsNull()) {
                Missing(m_benchmark, u"BM標高を入力してください。");
                return;
            }
            if (m_target.IsNull()) {
                Missing(m_target, u"目標高を入力してください。");
                return;
            }
            if (m_vertical.IsNull()) {
                Missing(m_vertical, u"鉛直角を入力してください。");
                return;
            }
            if (m_slope.IsNull()) {
                Missing(m_slope, u"斜距離を入力してください。");
                return;
            }
            r.benchmarkElevation = m_benchmark.GetVal();
            r.benchmarkTargetHeight = m_target.GetVal();
            r.benchmarkVertical = m_vertical.GetVal();
            r.benchmarkSlope = m_slope.GetVal();
            // The elevation follows the fields as they stand now, whether or not one was left.
            Recompute();
        } else {
            if (m_elevation.IsNull()) {
                Missing(m_elevation, u"器械標高を入力してください。");
                return;
            }
            r.benchmarkElevation = r.benchmarkTargetHeight = r.benchmarkVertical = r.benchmarkSlope =
                kNotObserved;
        }
        if (m_elevation.IsNull()) {
            Missing(m_elevation, u"器械標高を入力してください。");
            return;
        }
        r.elevation = m_elevation.GetVal();
        r.elevationSource = byHand ? 1 : 0;
        r.elevationDetermined = 1;
    }
    r.useElevation = use ? 1 : 0;
    // Stored before the message is posted, so that Record() already gives the new values when the
    // station window handles it.
    m_record = r;
    ::PostMessage(m_station, kFixBenchmarkDone, 1, 0);
}

// m_record is left alone, so values entered but not confirmed are dropped.
void BenchmarkScreen::OnBack() {
    TSLINKStopDist();
    ::PostMessage(m_station, kFixBenchmarkDone, 2, 0);
}

// Runs however the screen is closed. The history is saved first, while the combo box window still
// exists.
void BenchmarkScreen::OnDestroy() {
    FixSaveTargetHistory(m_target);
    TDialog::OnDestroy();
}

} // namespace olza::fixobs
