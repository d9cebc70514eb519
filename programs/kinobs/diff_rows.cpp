/*
 * Builds and fills the list of coordinate differences. The columns are set up first, then the
 * labelled rows are added once, and each later fill only overwrites cells by fixed row number. The
 * row order in AddDifferenceRows and the numbers in ShowDifferences must therefore change
 * together.
 */
#include "programs/kinobs/diff_rows.h"

#include "programs/gnss-common/formats.h"

#include "libs/formkit/column_width.h"

namespace olza::kinobs {

void SetUpDiffList(CListCtrl& list) {
    list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    list.InsertColumn(0, u"項目", LVCFMT_LEFT, formkit::ColumnWidth(80));
    list.InsertColumn(1, u"データ", LVCFMT_RIGHT, formkit::ColumnWidth(120));
    list.InsertColumn(2, u"結果", LVCFMT_LEFT, formkit::ColumnWidth(40));
}

void AddRow(CListCtrl& list, const std::u16string& label, const std::u16string& value) {
    const int row = list.InsertItem(list.GetItemCount(), label.c_str());
    if (!value.empty())
        list.SetItemText(row, 1, value.c_str());
}

// Rows 0 and 5 are headings, 4 and 9 blank separators; values go to rows 1-3, 6-8 and 10-12.
void AddDifferenceRows(CListCtrl& list) {
    for (const char16_t* label : {u"平面直角", u"DX", u"DY", u"標高差", u"", u"地心座標", u"DX", u"DY", u"DZ",
                                  u"", u"DN", u"DE", u"DU"})
        AddRow(list, label);
}

void ShowDifferences(CListCtrl& list, const Differences& d, int xyLimit, int zLimit) {
    list.SetRedraw(FALSE);
    const struct {
        int row;
        double value;
        int limit; // -1: no judgement
    } rows[] = {{1, d.dx, xyLimit}, {2, d.dy, xyLimit}, {3, d.dh, zLimit},
                {6, d.ex, -1},      {7, d.ey, -1},      {8, d.ez, -1}};
    for (const auto& r : rows) {
        list.SetItemText(r.row, 1, gnsscommon::FormatFixed(r.value, 3).c_str());
        list.SetItemText(r.row, 2, r.limit < 0 ? u"" : Judge(r.value, r.limit).c_str());
    }
    // Without a base record the cells are emptied, or the figures of the previous comparison would
    // stay on show.
    for (int i = 0; i < 3; ++i)
        list.SetItemText(10 + i, 1,
                         d.neu ? gnsscommon::FormatFixed((*d.neu)[static_cast<size_t>(i)], 3).c_str() : u"");
    list.SetRedraw(TRUE);
    list.Invalidate();
}

} // namespace olza::kinobs
