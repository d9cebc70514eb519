/*
 * Counts the records in the map database once, while the dialog opens, and shows the results. Each
 * store is read through count_of; three combined totals then appear as text against a scale with a
 * progress bar, and six single counts as plain numbers. The counts live in local variables, so a
 * later change in the database does not reach a dialog that is already open.
 */
#include "programs/tableobs/settings_dialogs.h"
#include "programs/tableobs/tableobs_resource.h"

#include "libs/geopane/geopane.h"
#include "libs/tslink/tslink.h"
#include "platform/core/format.h"
#include "platform/user/commctrl/progress.h"
#include "platform/user/cursor.h"
#include "platform/user/styles.h"

namespace olza::tableobs {
namespace {

// A getter that reports an error counts as zero, so the sums below stay usable and the dialog
// still opens.
int count_of(int32_t (*get)(int32_t*)) {
    int32_t n = 0;
    return get(&n) == 0 ? n : 0;
}

} // namespace

DataUsageDialog::DataUsageDialog(CWnd* parent) : TDialog(IDD_TABLE_DATA_USAGE, parent) {}

BOOL DataUsageDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    ModifyStyleEx(WS_EX_CAPTIONOKBTN, 0);
    // Switched back on at the end; there is no return between the two calls, so the pair stays
    // balanced.
    TSLINKProcessEnable(0);
    // SetCursor returns the cursor it replaces, which is put back once the controls are filled.
    const HCURSOR cursor = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    const int points = count_of(MapdbPnt_GetCnt), figures = count_of(MapdbGen_GetCnt);
    const int cadPoints = count_of(MapdbCdPnt_GetCnt), cadLines = count_of(MapdbCdLin_GetCnt);
    const int cadPolylines = count_of(MapdbCdPly_GetCnt), texts = count_of(MapdbStr_GetCnt);
    const int observations = count_of(MapdbHvd_GetCnt) + count_of(MapdbGps_GetCnt);
    struct Group {
        int text, bar, count, scale;
    };
    const Group groups[] = {{IDC_TABLE_USAGE_OBS, IDC_TABLE_USAGE_OBS_BAR, observations, 1000},
                            {IDC_TABLE_USAGE_ENTITY, IDC_TABLE_USAGE_ENTITY_BAR, points + figures, 2000},
                            {IDC_TABLE_USAGE_FIGURE, IDC_TABLE_USAGE_FIGURE_BAR,
                             cadPoints + cadLines + cadPolylines + texts, 2000}};
    for (const Group& g : groups) {
        SetDlgItemText(g.text, format(u"%d/%d", g.count, g.scale).c_str());
        SendDlgItemMessage(g.bar, PBM_SETRANGE, 0, MAKELPARAM(0, 100));
        // The bar takes a percentage while the text keeps the raw numbers: 300 points and 200
        // figures read "500/2000".
        SendDlgItemMessage(g.bar, PBM_SETPOS, static_cast<WPARAM>(usage_percent(g.count, g.scale)), 0);
    }
    const std::pair<int, int> singles[] = {{IDC_TABLE_USAGE_POINTS, points},
                                           {IDC_TABLE_USAGE_FIGURES, figures},
                                           {IDC_TABLE_USAGE_CAD_POINTS, cadPoints},
                                           {IDC_TABLE_USAGE_CAD_LINES, cadLines},
                                           {IDC_TABLE_USAGE_CAD_POLYLINES, cadPolylines},
                                           {IDC_TABLE_USAGE_TEXTS, texts}};
    for (const auto& [id, n] : singles)
        SetDlgItemText(id, format(u"%d", n).c_str());
    SetCursor(cursor);
    TSLINKProcessEnable(1);
    return TRUE;
}

} // namespace olza::tableobs
