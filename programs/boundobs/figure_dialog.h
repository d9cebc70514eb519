#pragma once
// The figure screen (134): every stored side drawn as a line between its boundary points, on the
// first tick of a 60 ms timer after the screen has opened.

#include "programs/boundobs/bound_work.h"

#include "libs/formkit/tdialog.h"

namespace olza::boundobs {

class SideFigureDialog : public TDialog {
public:
    explicit SideFigureDialog(const BoundWork& work);
    BOOL OnInitDialog() override;
    void BeginModalState() override { EnableWindow(FALSE); }
    void EndModalState() override { EnableWindow(TRUE); }

protected:
    void OnTimer(UINT_PTR id);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void Draw();

    const BoundWork& m_work;
};

} // namespace olza::boundobs
