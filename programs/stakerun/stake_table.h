#pragma once
// The stake table of the registration (130) and list (132) screens: one row per stake point
// with its number, name, staking state and a remark on where it lies, rows kept by point number,
// each column sorted as plain text in its own direction.

#include "common/records/stake_records.h"

#include "platform/mfc/list_ctrl.h"
#include "platform/user/messages.h"

#include <array>
#include <map>
#include <string>
#include <vector>

class CWnd;

namespace olza::stakerun {

using records::StakeRecord;

struct StakeListRow {
    StakeRecord record;
    std::u16string number; // "%5ld"
    std::u16string name;
    std::u16string status; // "済" or empty
    std::u16string remark;
};

// "座標なし", "後視距離より長い", "範囲外" or empty, from the station cache; radius from
// 999999999.0 up is no range.
std::u16string StakeRowRemark(int pointNo, double radius);

class StakeTable {
public:
    void Attach(CWnd* dialog);
    int Count() const { return m_list.GetItemCount(); }
    bool Has(int number) const { return m_rows.count(number) != 0; }
    // Builds the row of the record and appends it.
    void Append(const StakeRecord& record, double radius);
    void Remove(int row);
    void Clear();
    void Refresh(double radius);
    // The column's sort, then its direction turned for the next one.
    void Sort(int column);
    void Select(int row);
    int SelectedRow() const;
    int NumberAt(int row) const;
    int RowOf(int number) const;
    std::u16string Text(int row, int column) const;
    // The records of the rows from top to bottom, as shown.
    std::vector<StakeRecord> RecordsInOrder() const;
    void SetRedraw(bool on);
    CListCtrl& List() { return m_list; }
    const std::map<int, StakeListRow>& Rows() const { return m_rows; }

private:
    CListCtrl m_list;
    std::map<int, StakeListRow> m_rows;
    std::array<int, 4> m_direction{1, 1, 1, 1};
};

} // namespace olza::stakerun
