#pragma once
// The confirmation figure (133): the station, the backsight and the stake points, staked ones
// apart; a tap on a stake point makes it current and asks the selection screen to confirm it.
// Modeless, owned by the selection screen; its close button only hides it.

#include "libs/formkit/tdialog.h"

namespace olza::stakerun {

// Fills the figure: legends, station (id 0), backsight (id -1), each stake point with XY.
void StakeFigureDraw();
// With an instrument connected, centres the figure on the station and turns it so that the
// instrument's line of sight points up.
void StakeFigureDirection();

class FigureDialog : public TDialog {
public:
    explicit FigureDialog(CWnd* owner);
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnVideo();
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    CWnd* m_owner;
};

} // namespace olza::stakerun
