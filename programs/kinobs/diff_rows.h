#pragma once
// The three-column list of differences shared by the differences screen and the second stage of
// the initialisation check: plane DX, DY and height difference judged against the limits,
// Earth-centred DX, DY, DZ, and north, east and up at the base (empty when its record could
// not be read).

#include "programs/kinobs/differences.h"

#include "platform/mfc/list_ctrl.h"

#include <string>

namespace olza::kinobs {

// Full-row selection and the columns "項目", "データ", "結果".
void SetUpDiffList(CListCtrl& list);
// Adds a row with its label and value.
void AddRow(CListCtrl& list, const std::u16string& label, const std::u16string& value = {});
// The 13 labelled rows, values empty.
void AddDifferenceRows(CListCtrl& list);
// Fills the 13 rows with d, judging the plane rows against the limits in millimetres.
void ShowDifferences(CListCtrl& list, const Differences& d, int xyLimit, int zLimit);

} // namespace olza::kinobs
