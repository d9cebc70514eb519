#pragma once
// The stake selection (131), the hub of the program: a station of the route chosen by ←/→, by
// added distance or by station and plus; one of its stakes by the group buttons, with its label,
// done mark, angle and distance; the start of its stakeout, a point by number, and the way back
// to the set-up. Keeps its own copy of the selection and of the position mode. Enter and Escape
// do nothing.

#include "programs/alignstake/align_route.h"

#include "libs/formkit/tdialog.h"
#include "libs/formkit/tedit_number.h"

namespace olza::align {

class SelectScreen : public TDialog {
public:
    SelectScreen();
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}

    const AlignSelection& Selection() const { return m_sel; }
    int Mode() const { return m_mode; }

protected:
    void OnGroup(UINT id);
    void OnPrev();
    void OnNextStation();
    void OnAddLeft();
    void OnPlusLeft();
    void OnMode();
    void OnStart();
    void OnEnd();
    void OnByNumber();
    void OnList();
    void OnFigure();
    void OnCalc();
    void OnBack();
    void OnDestroy();
    LRESULT OnPicked(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    // The groups of the station built again; with `search`, the selection goes to the station's
    // first stake not done. The telescope is turned to face 1 first.
    void Refresh(bool search);
    void ShowStation();
    void ShowStake();
    void ShowMode();
    void GoToStation(int station);

    AlignSelection m_sel;
    int m_mode = 1;
    TEditDbl m_add, m_plus;
    TEditInt m_station;
};

} // namespace olza::align
