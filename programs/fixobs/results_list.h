#pragma once
// The list of check results (screen 149): its twenty columns, each as wide as its header, and
// one row per check point of the loaded data set.

#include "programs/fixobs/program_state.h"

class CListCtrl;

namespace olza::fixobs {

void FixResultColumns(CListCtrl& list);
// Fills the list with redrawing off; the number of complete (済) check points.
int FixFillResults(CListCtrl& list, FixState& s);

} // namespace olza::fixobs
