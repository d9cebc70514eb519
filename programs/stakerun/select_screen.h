#pragma once
// The selection (131), the hub of a stakeout: the point to stake next with its angle, distance
// and height difference, the target height, the start checks, the list, the figure and the
// live video. Two pages of side buttons. Enter and Escape do nothing.

#include "programs/stakerun/figure_dialog.h"

#include "libs/formkit/point_fields.h"
#include "libs/formkit/tcombo_values.h"
#include "libs/formkit/tdialog.h"
#include "platform/mfc/combo_box.h"

#include <memory>

namespace olza::stakerun {

class SelectScreen : public TDialog {
public:
    SelectScreen();
    ~SelectScreen() override;
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}

    // 0 when the stakeout of the shown point may start, else -1 after one box.
    int StakeStartCheck();
    void StakeSelectIndex(int index);
    void StakeShowPointInfo();
    void StakeFillPointCombo();
    int Page() const { return m_page; }
    FigureDialog* Figure() { return m_figure.get(); }

protected:
    void OnSide(UINT id);
    void OnPointXY();
    void OnDrop();
    void OnDropChosen();
    void OnStart();
    void OnPointLeft();
    void OnHeightLeft();
    LRESULT OnInstrumentEvent(WPARAM code, LPARAM);
    LRESULT OnStep(WPARAM what, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    void ShowPage(int page);
    double TargetHeight();
    void CloseFigure();
    void ShowFigure();
    // After a confirmed start: the checks, then the turning screen.
    void Start();
    void Neighbour(int step);
    void Info(int mode, int startedFrom);

    int m_page = 1;
    bool m_camera = false;
    TComboDbl m_height;
    TEditPno m_no;
    TEditPnm m_name;
    CComboBox m_drop;
    std::unique_ptr<FigureDialog> m_figure;
};

} // namespace olza::stakerun
