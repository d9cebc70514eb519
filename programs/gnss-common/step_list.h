#pragma once
// StepList: the one-column list of a wizard's steps with the current one selected; items whose
// item data is nonzero are drawn grey, the selected one always in the highlight colours.

#include "platform/mfc/list_ctrl.h"

namespace olza::gnsscommon {

class StepList : public CListCtrl {
public:
    // After the items are in: full-row selection, the list's foot at its last whole row (a step
    // cut in half is not read), and column 0 as wide as the client area.
    void SetUp();
    void DrawItem(LPDRAWITEMSTRUCT item) override;

private:
    void ShowWholeRows();
};

} // namespace olza::gnsscommon
