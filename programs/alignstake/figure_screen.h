#pragma once
// The confirmation figure (133): every stake of the route with a plan position, done ones apart,
// the centre points joined and each width stake joined to its centre point, the instrument and
// backsight points. Created hidden when the program starts and kept to its end; shown over the
// selection, where a tap on a stake makes it the program's selection.

#include "libs/formkit/tdialog.h"

namespace olza::align {

class FigureScreen : public TDialog {
public:
    FigureScreen();
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override;

    // Shown over owner, which hears WM_USER+1 after a pick.
    void ShowOver(CWnd* owner);
    // The owner closes: the figure hides and forgets it.
    void Release(CWnd* owner);

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    CWnd* m_owner = nullptr;
};

// The figure of the program run, created hidden at its start and destroyed at its end.
void AlignFigureCreate();
void AlignFigureDestroy();
FigureScreen* AlignFigure();
// Draws the route afresh (after the set-up accepted the route and points).
void AlignFigureDraw();
// Shows the stake at list index i as done.
void AlignFigureMarkDone(int i);

} // namespace olza::align
