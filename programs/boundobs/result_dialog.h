#pragma once
// The result screen (132): the observed distance of a side against the distance from the
// coordinates of A and B, the difference, the tolerance and the judgement. OK (in the title
// bar) answers 1, closing otherwise 2; it stores nothing itself. A side read under another
// vertical-zero setting than the instrument's now is refused with a box and answers 2.

#include "programs/boundobs/side_reduction.h"

#include "libs/formkit/tdialog.h"

namespace olza::boundobs {

class SideResultDialog : public TDialog {
public:
    SideResultDialog(const records::SideRecord& side, const Reduction& reduction);
    BOOL OnInitDialog() override;
    void BeginModalState() override { EnableWindow(FALSE); }
    void EndModalState() override { EnableWindow(TRUE); }

    const Judgement& judgement() const { return m_judgement; }

private:
    records::SideRecord m_side;
    Reduction m_reduction;
    Judgement m_judgement;
};

// The conditions in force and the instrument's convention, as the screens judge with them.
Reduction CurrentReduction();

} // namespace olza::boundobs
