/*
 * Sets up the results list and fills it from the loaded data set. FixResultColumns has to run once
 * before FixFillResults, which may then be repeated since it empties the rows first. The cell
 * texts come from FixResultCells, and the column table here must keep the same order as the cells
 * it returns.
 */
#include "programs/fixobs/results_list.h"

#include "programs/fixobs/results_table.h"
#include "programs/fixobs/work_record.h"

#include "libs/pointstore/point_list_hold.h"
#include "platform/mfc/list_ctrl.h"

namespace olza::fixobs {

namespace {

struct Column {
    const char16_t* head;
    int format;
};

// The blanks in the headers are part of the layout: a column is as wide as its header text plus
// 12, so they make room for the values.
constexpr Column kColumns[kFixResultColumns] = {
    {u"状況", LVCFMT_CENTER},           {u" 3D較差", LVCFMT_RIGHT},
    {u"  No  ", LVCFMT_RIGHT},          {u"   名称      ", LVCFMT_LEFT},
    {u" 目標高 ", LVCFMT_RIGHT},        {u"   dX  ", LVCFMT_RIGHT},
    {u"   dY  ", LVCFMT_RIGHT},         {u"   dZ  ", LVCFMT_RIGHT},
    {u"    水平角   ", LVCFMT_RIGHT},   {u"    鉛直角   ", LVCFMT_RIGHT},
    {u"    斜距離   ", LVCFMT_RIGHT},   {u"       X       ", LVCFMT_RIGHT},
    {u"       Y       ", LVCFMT_RIGHT}, {u"       Z       ", LVCFMT_RIGHT},
    {u"観測時刻(正)", LVCFMT_CENTER},   {u"観測時刻(反)", LVCFMT_CENTER},
    {u" 観測 ", LVCFMT_CENTER},         {u"     基準X     ", LVCFMT_RIGHT},
    {u"     基準Y     ", LVCFMT_RIGHT}, {u"     基準Z     ", LVCFMT_RIGHT},
};

} // namespace

void FixResultColumns(CListCtrl& list) {
    list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    for (int c = 0; c < kFixResultColumns; ++c) {
        // Inserted with no width and sized in the next step from the text width the list itself
        // measures.
        list.InsertColumn(c, kColumns[c].head, kColumns[c].format, 0);
        list.SetColumnWidth(c, list.GetStringWidth(kColumns[c].head) + 12);
    }
}

int FixFillResults(CListCtrl& list, FixState& s) {
    // Each row looks up its point's name: the coordinate list stays open for the whole fill.
    const pointstore::PointListHold points;
    list.SetRedraw(FALSE);
    list.DeleteAllItems();
    int done = 0;
    const int count = FixPointCount(s);
    for (int i = 0; i < count; ++i) {
        records::FixPointRecord r;
        // An unreadable record is left out, so the list can have fewer rows than FixPointCount
        // gives, and a row index is not always a record index.
        if (FixReadPoint(s, i, &r) != 0)
            continue;
        if (r.status == records::kFixStatusComplete)
            ++done;
        const FixResultRow cells = FixResultCells(r);
        const int row = list.InsertItem(list.GetItemCount(), cells[0].c_str());
        for (int c = 1; c < kFixResultColumns; ++c)
            if (!cells[static_cast<size_t>(c)].empty())
                list.SetItemText(row, c, cells[static_cast<size_t>(c)].c_str());
    }
    // Nothing returns between the two SetRedraw calls; an early exit there would leave the list
    // frozen.
    list.SetRedraw(TRUE);
    return done;
}

} // namespace olza::fixobs
