/*
 * Lists the stored observations in a table and hands the chosen index back through the caller's
 * pointer. Rows are added in the work's order, so a row number is also an index into the work.
 * Choosing a row by OK or double tap returns that index, while starting a new point returns the
 * count, one past the last. The index is written just before the dialog ends with 1, so cancelling
 * leaves it as it was.
 */
#include "programs/stationcalc/search_dialog.h"

#include "programs/stationcalc/resection.h"
#include "programs/stationcalc/station_math.h"
#include "programs/stationcalc/stationcalc_resource.h"

#include "libs/formkit/column_width.h"
#include "libs/formkit/list_handlers.h"
#include "libs/tslink/tslink.h"
#include "outside/mathkit/mathkit.h"
#include "platform/core/format.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/commctrl/listview.h"

namespace olza::stationcalc {

namespace {

// The cell's own margins beyond the text.
constexpr int kSearchPadding = 12;

} // namespace

BEGIN_MESSAGE_MAP(KnownPointSearchDialog, StationScreen)
ON_BN_CLICKED(IDC_STATION_SEARCH_NEW, OnNew)
ON_NOTIFY(LVN_ITEMCHANGED, IDC_STATION_SEARCH_LIST, OnRowChanged)
ON_NOTIFY(NM_DBLCLK, IDC_STATION_SEARCH_LIST, OnDoubleTap)
ON_WM_DESTROY()
END_MESSAGE_MAP()

KnownPointSearchDialog::KnownPointSearchDialog(CWnd* parent, const StationWork& work, int* index)
    : StationScreen(IDD_STATION_SEARCH, parent), m_work(work), m_index(index) {}

BOOL KnownPointSearchDialog::OnInitDialog() {
    StationScreen::OnInitDialog();
    // Over the whole work area, as the screen it opens from.
    ShowWindow(SW_SHOWNORMAL);
    TSLINKKeybdEnable(0);
    m_list.SubclassDlgItem(IDC_STATION_SEARCH_LIST, this);
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    const struct {
        const char16_t* title;
        int format;
    } columns[] = {{u"Seq", LVCFMT_LEFT},          {u"既知標高", LVCFMT_CENTER}, {u" No  ", LVCFMT_LEFT},
                   {u"    名称    ", LVCFMT_LEFT}, {u" 水平角 ", LVCFMT_RIGHT},  {u" 鉛直角 ", LVCFMT_RIGHT},
                   {u" 斜距離 ", LVCFMT_RIGHT},    {u"水平距離", LVCFMT_RIGHT}};
    for (int c = 0; c < 8; ++c)
        m_list.InsertColumn(c, columns[c].title, columns[c].format,
                            m_list.GetStringWidth(columns[c].title) + kSearchPadding);
    const formkit::RoundingSettings& k = StationWork::Get().rounding;
    for (int i = 0; i < m_work.count(); ++i) {
        const KnownPointObservation o = m_work.ReadKnownPoint(i);
        const int row = m_list.InsertItem(i, format(u" %d ", i + 1).c_str());
        m_list.SetItemText(row, 1, o.elevationPoint != 0 ? u"○" : u"×");
        m_list.SetItemText(row, 2, format(u"%5ld", long(o.pointNo)).c_str());
        m_list.SetItemText(row, 3, KnownPointName(o.pointNo).c_str());
        m_list.SetItemText(row, 4, format(u"%.4f", o.horizontalAngle).c_str());
        m_list.SetItemText(row, 5, format(u"%.4f", o.verticalAngle).c_str());
        // Without a measured distance the last two columns stay blank.
        if (o.distanceMeasured != 0) {
            // The angle is kept as ddd.mmss and converted in place to seconds: 90.3015 becomes 90
            // × 3600 + 30 × 60 + 15 = 325815.
            double seconds = o.verticalAngle;
            Calc_dmssec(&seconds);
            m_list.SetItemText(row, 6, format(u"%.3f", o.slopeDistance).c_str());
            m_list.SetItemText(
                row, 7,
                format(u"%.3f", SightHorizontalDistance(k, static_cast<int>(seconds), o.slopeDistance))
                    .c_str());
        }
    }
    // Headings alone cut the angles at the screen's font, and their blanks push the vertical
    // angle past the screen's edge: each column takes its widest text and its heading's words.
    formkit::FitColumnsToWords(m_list.GetSafeHwnd());
    // An index equal to the count means a new observation and selects no row.
    if (*m_index >= 0 && *m_index < m_work.count())
        m_list.SetItemState(*m_index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    // At the maximum a new index would be refused by SaveKnownPoint, so the button is disabled.
    Enable(IDC_STATION_SEARCH_NEW, m_work.count() < records::kStationMaxKnownPoints);
    ShowCount();
    return TRUE;
}

// The first number is the selected row counted from 1, or the place a new observation would take.
// With 3 stored, the second row gives 2/3 and no selection gives 4/3.
void KnownPointSearchDialog::ShowCount() {
    const int row = formkit::ListSelectedRow(m_list.GetSafeHwnd());
    const int shown = row >= 0 ? row + 1 : m_work.count() + 1;
    SetText(IDC_STATION_SEARCH_COUNT, format(u"登録観測点：%d/%d", shown, m_work.count()));
}

// A row losing its selection sends this too, so the count is read back from the list, not from the
// notification.
void KnownPointSearchDialog::OnRowChanged(NMHDR*, LRESULT* result) {
    *result = 0;
    ShowCount();
}

void KnownPointSearchDialog::OnOK() {
    const int row = formkit::ListSelectedRow(m_list.GetSafeHwnd());
    // With nothing selected the screen stays open and the index is unchanged.
    if (row < 0)
        return;
    *m_index = row;
    EndDialog(1);
}

void KnownPointSearchDialog::OnDoubleTap(NMHDR*, LRESULT* result) {
    *result = 0;
    OnOK();
}

// For this index ReadKnownPoint gives an observation filled from the settings, and SaveKnownPoint
// appends.
void KnownPointSearchDialog::OnNew() {
    *m_index = m_work.count();
    EndDialog(1);
}

void KnownPointSearchDialog::OnDestroy() {
    TSLINKKeybdEnable(1);
    TDialog::OnDestroy();
}

} // namespace olza::stationcalc
