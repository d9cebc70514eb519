/*
 * Lets the user pick one record of a route list, or ask for a new one, and hands the choice back
 * through the index pointer given to the constructor. OnInitDialog fills the list from RouteState
 * and marks the caller's present index; later selection changes only refresh the counter. OnOK and
 * OnNew are the two places that write the index, and both close with 1, so the caller tells a new
 * record by an index equal to the record count.
 */
#include "programs/routecalc/search_dialog.h"

#include "programs/routecalc/route_calc.h"
#include "programs/routecalc/route_points.h"
#include "programs/routecalc/routecalc_resource.h"

#include "libs/formkit/list_handlers.h"
#include "platform/core/constants.h"
#include "platform/core/format.h"
#include "platform/mfc/message_map_macros.h"
#include "platform/user/commctrl/listview.h"

namespace olza::routecalc {

namespace {

constexpr int kMaxInputs = 100;
constexpr int kMaxMainPoints = 500;
constexpr double kShowUp = 1e-7; // a value stored a hair below its fourth decimal shows it

} // namespace

// The width follows the largest rest a pitch allows, so the decimal points line up: below 10 one
// digit, the point and four decimals make 6, below 100 it is 7, else 8. At pitch 20, 245.5 gives
// station 12 and a rest of 5.5, padded to 7.
std::u16string StationText(RouteState& route, double addDist) {
    int32_t station = 0;
    double plus = 0;
    AddDistToStation(route, addDist, &station, &plus);
    const int pitch = route.GetHeader().pitch;
    const int width = pitch < 10 ? 6 : pitch < 100 ? 7 : 8;
    return format(u"%d+%*.4lf", station, width, plus + kShowUp);
}

BEGIN_MESSAGE_MAP(RouteSearchDialog, TDialog)
ON_BN_CLICKED(IDC_SEARCH_NEW, OnNew)
ON_NOTIFY(NM_DBLCLK, IDC_SEARCH_LIST, OnDoubleTap)
ON_NOTIFY(LVN_ITEMCHANGED, IDC_SEARCH_LIST, OnSelection)
END_MESSAGE_MAP()

RouteSearchDialog::RouteSearchDialog(RouteState& route, int kind, int* index, int showAddDist)
    : TDialog(IDD_ROUTE_SEARCH), m_route(route), m_kind(kind), m_index(index), m_showAddDist(showAddDist) {}

int RouteSearchDialog::Count() const {
    return m_kind == kSearchMainPoints ? m_route.MainPointCount() : m_route.IpCount();
}

int RouteSearchDialog::Limit() const {
    return m_kind == kSearchMainPoints ? kMaxMainPoints : kMaxInputs;
}

void RouteSearchDialog::AddColumn(int column, const char16_t* title, int fmt, const char16_t* sample) {
    // The sample's width in the list's own font becomes the column width, so the list must be
    // subclassed before this is called.
    m_list.InsertColumn(column, title, fmt, m_list.GetStringWidth(sample));
}

BOOL RouteSearchDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    m_list.SubclassDlgItem(IDC_SEARCH_LIST, this);
    m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    AddColumn(0, u"Seq", LVCFMT_LEFT, u"OOOOO");
    AddColumn(1, u"No", LVCFMT_RIGHT, u"OOOOOOO");
    const bool mainPoints = m_kind == kSearchMainPoints;
    if (mainPoints) {
        AddColumn(2, u"名称", LVCFMT_LEFT, u"OOOOOOOOOOOO");
        if (m_showAddDist == 1)
            AddColumn(3, u"追加距離", LVCFMT_RIGHT, u"OOOOOOOOOOOO");
        else
            AddColumn(3, u"ステーション", LVCFMT_RIGHT, u"OOOOOOOOOOOOOOO");
    } else {
        AddColumn(2, u"名称", LVCFMT_LEFT, u"OOOOOOOOOOOOOOOO");
    }
    m_list.SetRedraw(FALSE);
    const int count = Count();
    for (int i = 0; i < count; ++i) {
        int pointNo = 0;
        std::u16string name;
        std::u16string last;
        if (mainPoints) {
            MainPoint mp{};
            // A record that cannot be read gets no row, so a row number may be lower than the
            // record's index; the first column keeps i + 1.
            if (m_route.ReadMainPoint(i, &mp) != 0)
                continue;
            pointNo = mp.pointNo;
            PointName(pointNo, &name);
            last = m_showAddDist == 1 ? format(u"%.4lf", mp.addDist + kShowUp) : StationText(m_route, mp.addDist);
        } else if (m_route.ReadIpNoName(i, &pointNo, &name) != 0) {
            continue;
        }
        const int row = m_list.InsertItem(m_list.GetItemCount(), format(u"%3d", i + 1).c_str());
        m_list.SetItemText(row, 1, format(u"%d", pointNo).c_str());
        m_list.SetItemText(row, 2, name.c_str());
        if (mainPoints)
            m_list.SetItemText(row, 3, last.c_str());
        // With an index equal to the count, as for a new record, no row matches and nothing is
        // selected.
        if (i == *m_index) {
            m_list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
            m_list.EnsureVisible(row, FALSE);
        }
    }
    m_list.SetRedraw(TRUE);
    m_list.Invalidate();
    GetDlgItem(IDC_SEARCH_NEW)->EnableWindow(count < Limit());
    // Needed even without a selection, when no selection change has filled the counter.
    ShowCounter();
    ShowWindow(SW_SHOWNORMAL);
    return TRUE;
}

void RouteSearchDialog::ShowCounter() {
    const int row = formkit::ListSelectedRow(m_list.GetSafeHwnd());
    const int count = Count();
    // Without a selection it shows the place a new record would take: [6/5] for five records.
    SetDlgItemText(IDC_COUNTER, format(u"[%d/%d]", (row >= 0 ? row : count) + 1, count).c_str());
}

void RouteSearchDialog::OnSelection(NMHDR*, LRESULT* result) {
    *result = 0;
    ShowCounter();
}

void RouteSearchDialog::OnDoubleTap(NMHDR* notify, LRESULT* result) {
    formkit::ListDblClkOk(GetSafeHwnd(), notify, result);
}

void RouteSearchDialog::OnOK() {
    const int seq = formkit::ListSeqOfRow(m_list.GetSafeHwnd(), formkit::ListSelectedRow(m_list.GetSafeHwnd()));
    if (seq < 0) {
        TMessageBox(u"データを選択してください。", u"選択エラー", MB_ICONHAND);
        return;
    }
    *m_index = seq;
    EndDialog(1);
}

void RouteSearchDialog::OnNew() {
    // Same limit as the button's; a full list leaves the index and the screen as they are.
    if (Count() >= Limit())
        return;
    *m_index = Count();
    EndDialog(1);
}

} // namespace olza::routecalc
