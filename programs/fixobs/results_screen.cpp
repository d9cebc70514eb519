/*
 * Loads the chosen data set, shows its results as a list and writes the same data to a CSV file on
 * request. The export runs in two steps: OnCsv asks for the file and starts a short timer, and the
 * timer message then does the writing. The path waits in m_path between them, and the data is the
 * set loaded into the shared state when the screen opened.
 */
#include "programs/fixobs/results_screen.h"

#include "programs/fixobs/fixobs_resource.h"
#include "programs/fixobs/program.h"
#include "programs/fixobs/results_list.h"
#include "programs/fixobs/results_table.h"
#include "programs/fixobs/work_record.h"

#include "libs/filepick/filepick.h"
#include "libs/formkit/list_handlers.h"
#include "platform/core/constants.h"
#include "platform/core/format.h"
#include "platform/mfc/message_map_macros.h"

namespace olza::fixobs {

namespace {

// The file is written from a timer so that the chooser has gone and the screen has repainted.
constexpr UINT_PTR kCsvTimer = 1;
constexpr UINT kCsvMs = 5;

} // namespace

BEGIN_MESSAGE_MAP(ResultsScreen, TDialog)
ON_BN_CLICKED(IDC_FIX_BUTTON0, OnCsv)
ON_WM_TIMER()
ON_WM_DESTROY()
END_MESSAGE_MAP()

ResultsScreen::ResultsScreen() : TDialog(IDD_FIX_RESULTS) {}

BOOL ResultsScreen::OnInitDialog() {
    TDialog::OnInitDialog();
    m_list.SubclassDlgItem(IDC_FIX_SEARCH_LIST, this);
    FixResultColumns(m_list);
    FixState& s = State();
    {
        const formkit::ReportsHeld held;
        // Has to come before the fill and the count, which both read the data set loaded into the
        // state.
        FixLoadWork(s, s.selectedData);
        const int done = FixFillResults(m_list, s);
        SetDlgItemText(IDC_FIX_POSITION, format(u"%d/%d点", done, FixPointCount(s)).c_str());
    }
    ShowWindow(SW_SHOWNORMAL);
    return TRUE;
}

void ResultsScreen::OnCancel() {
    FixSwitchScreen(IDD_FIX_MENU);
}

void ResultsScreen::OnCsv() {
    WCHAR name[MAX_PATH] = u"*.csv";
    WCHAR folder[MAX_PATH] = u"\\My Documents";
    if (JFileListSave(1, name, folder, u"すべてのﾌｧｲﾙ(*.*)|CSVﾌｧｲﾙ(*.csv)") != 0)
        return;
    // The chooser hands back folder and name separately in the two buffers; \My Documents and
    // a.csv become \My Documents\a.csv.
    m_path = std::u16string(folder) + u"\\" + name;
    SetTimer(kCsvTimer, kCsvMs, nullptr);
}

void ResultsScreen::OnTimer(UINT_PTR id) {
    if (id != kCsvTimer)
        return;
    // Stopped before writing, because the message box in WriteCsv runs its own message loop and a
    // timer still going would start the export again.
    KillTimer(kCsvTimer);
    WriteCsv();
}

void ResultsScreen::WriteCsv() {
    BeginWaitCursor();
    const bool written = FixWriteResultsCsv(State(), m_path);
    EndWaitCursor();
    // A file that could not be written is said so; the old file, if any, is left whole.
    if (written)
        TMessageBox(u"出力を完了しました。", u"確認", MB_ICONINFORMATION);
    else
        TMessageBox(format(u"CSVファイルを出力できませんでした。\n%s", m_path.c_str()).c_str(),
                    u"書き込みエラー", MB_ICONHAND);
}

void ResultsScreen::OnDestroy() {
    // Covers a window closed after the file was chosen but before the timer fired.
    KillTimer(kCsvTimer);
    TDialog::OnDestroy();
}

} // namespace olza::fixobs
