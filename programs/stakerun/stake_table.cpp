/*
 * Keeps a four-column list control and a map of row texts and records in step. The two are joined
 * by the point number, which each list row carries as its item data and which is the key of the
 * map. Sorting moves the list rows but never the map entries, so a row index has to be turned into
 * a number by NumberAt before the map is read. Attach has to run first, because it binds the
 * control and creates the columns the other calls fill.
 */
#include "programs/stakerun/stake_table.h"

#include "programs/stakerun/stakerun_resource.h"

#include "programs/stake-common/stake_points.h"

#include "libs/formkit/list_handlers.h"
#include "platform/core/format.h"
#include "platform/mfc/wnd.h"

namespace olza::stakerun {

using namespace olza::stake;

namespace {

// Returns a reference into the row, so it is good only while the map entry lives. Column 3 comes
// through the default.
const std::u16string& Column(const StakeListRow& row, int column) {
    switch (column) {
    case 0:
        return row.number;
    case 1:
        return row.name;
    case 2:
        return row.status;
    default:
        return row.remark;
    }
}

// Rows by the plain text of one column, looked up by their point numbers.
class RowComparator : public formkit::ListComparator {
public:
    RowComparator(const std::map<int, StakeListRow>& rows, int column) : m_rows(rows), m_column(column) {}
    int Compare(LPARAM a, LPARAM b, bool descending) const override {
        // LVM_SORTITEMS hands over the item data of two rows, here point numbers and not row
        // indexes.
        auto ra = m_rows.find(static_cast<int>(a)), rb = m_rows.find(static_cast<int>(b));
        if (ra == m_rows.end() || rb == m_rows.end())
            return 0;
        // Plain text order still puts 3 before 20, because the number is padded to five places: "
        // 3" against "   20".
        const int c = Column(ra->second, m_column).compare(Column(rb->second, m_column));
        const int sign = c < 0 ? -1 : c > 0 ? 1 : 0;
        return descending ? -sign : sign;
    }

private:
    const std::map<int, StakeListRow>& m_rows;
    int m_column;
};

} // namespace

// The later check wins. With the backsight at 100 and a radius of 50, a point at 120 is 範囲外;
// without a radius it is 後視距離より長い. A distance equal to either limit gets no remark.
std::u16string StakeRowRemark(int pointNo, double radius) {
    double ix = 0, iy = 0, bx = 0, by = 0, x = 0, y = 0;
    StakeGetStation(&ix, &iy, &bx, &by);
    const double backsight = StakePlaneDistance(ix, iy, bx, by);
    if (StakePointXY(pointNo, &x, &y) != 0)
        return u"座標なし";
    const double d = StakePlaneDistance(ix, iy, x, y);
    std::u16string remark;
    if (d > backsight)
        remark = u"後視距離より長い";
    if (radius < records::kStakeNoValue && d > radius)
        remark = u"範囲外";
    return remark;
}

void StakeTable::Attach(CWnd* dialog) {
    m_list.SubclassDlgItem(IDC_STAKE_TABLE, dialog);
    m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    // The spaces in the headings count: the columns are sized to the heading text, not to the
    // rows.
    const char16_t* headers[] = {u" No  ", u"    名称    ", u"状況", u"    備考    "};
    for (int c = 0; c < 4; ++c)
        m_list.InsertColumn(c, headers[c], LVCFMT_LEFT);
    // After all are in: the last column would otherwise take the rest of the width.
    for (int c = 0; c < 4; ++c)
        m_list.SetColumnWidth(c, LVSCW_AUTOSIZE_USEHEADER);
}

// The number must not be in the table yet: the map holds one entry per number, while the list
// would take a second row.
void StakeTable::Append(const StakeRecord& record, double radius) {
    StakeListRow row;
    row.record = record;
    row.number = format(u"%5ld", static_cast<long>(record.pointNo));
    row.name = StakePointNameText(record.pointNo);
    row.status = record.done != 0 ? u"済" : u"";
    row.remark = StakeRowRemark(record.pointNo, radius);
    const int at = m_list.InsertItem(m_list.GetItemCount(), row.number.c_str());
    m_list.SetItemData(at, static_cast<DWORD_PTR>(record.pointNo));
    m_list.SetItemText(at, 1, row.name.c_str());
    m_list.SetItemText(at, 2, row.status.c_str());
    m_list.SetItemText(at, 3, row.remark.c_str());
    // Moved last, since the list calls above still read the row's texts.
    m_rows[record.pointNo] = std::move(row);
}

void StakeTable::Remove(int row) {
    // The number is read before the list row goes; afterwards the same index means the next row.
    m_rows.erase(NumberAt(row));
    m_list.DeleteItem(row);
}

void StakeTable::Clear() {
    m_list.DeleteAllItems();
    m_rows.clear();
}

// Only the remark depends on the station and the radius. Rows keep their places, even when last
// sorted by remark.
void StakeTable::Refresh(double radius) {
    for (int r = 0; r < Count(); ++r) {
        auto it = m_rows.find(NumberAt(r));
        if (it == m_rows.end())
            continue;
        it->second.remark = StakeRowRemark(it->first, radius);
        m_list.SetItemText(r, 3, it->second.remark.c_str());
    }
}

void StakeTable::Sort(int column) {
    if (column < 0 || column > 3)
        return;
    const RowComparator comparator(m_rows, column);
    // The comparator and this parameter can live on the stack, because SendMessage returns only
    // when the sort is done.
    formkit::ListSortParam param{&comparator, m_direction[static_cast<size_t>(column)] < 0};
    SendMessage(m_list.GetSafeHwnd(), LVM_SORTITEMS, reinterpret_cast<WPARAM>(&param),
                reinterpret_cast<LPARAM>(&formkit::ListSortCallback));
    m_direction[static_cast<size_t>(column)] = -m_direction[static_cast<size_t>(column)];
}

// Out-of-range rows are ignored, so the -1 of RowOf can be passed straight in.
void StakeTable::Select(int row) {
    if (row < 0 || row >= Count())
        return;
    m_list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_list.EnsureVisible(row, FALSE);
}

int StakeTable::SelectedRow() const {
    return formkit::ListSelectedRow(m_list.GetSafeHwnd());
}

int StakeTable::NumberAt(int row) const {
    return row < 0 ? -1 : static_cast<int>(m_list.GetItemData(row));
}

// Searches the list itself, as the map does not know where sorting has put a row.
int StakeTable::RowOf(int number) const {
    for (int r = 0; r < Count(); ++r)
        if (NumberAt(r) == number)
            return r;
    return -1;
}

std::u16string StakeTable::Text(int row, int column) const {
    return m_list.GetItemText(row, column).GetString();
}

// Walks the list and not the map, whose order is by number whatever the sort.
std::vector<StakeRecord> StakeTable::RecordsInOrder() const {
    std::vector<StakeRecord> out;
    for (int r = 0; r < Count(); ++r) {
        auto it = m_rows.find(NumberAt(r));
        if (it != m_rows.end())
            out.push_back(it->second.record);
    }
    return out;
}

void StakeTable::SetRedraw(bool on) {
    m_list.SetRedraw(on ? TRUE : FALSE);
    // Turning redraw on again does not repaint by itself, so what changed meanwhile is drawn here.
    if (on)
        m_list.Invalidate();
}

} // namespace olza::stakerun
