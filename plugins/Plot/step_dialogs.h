#pragma once
// The moved point's dialogs: 134 its distance and width, 135 its direction. Their calculations
// are not built yet: each shows its caption, and Cancel ends the plug-in like every Plot dialog.

#include "plugins/Plot/plot_resource.h"
#include "plugins/Plot/plugin_state.h"

#include "libs/formkit/tdialog.h"

namespace olza::plot {

class StepDialog : public TDialog {
public:
    StepDialog(UINT id, CWnd* owner) : TDialog(id, owner) {}
    void OnOK() override {}
    void OnCancel() override { post_close(); }
    void Open() {
        ShowWindow(SW_SHOW);
        SetFocus();
    }
};

class MovePointDialog : public StepDialog {
public:
    explicit MovePointDialog(CWnd* owner) : StepDialog(IDD_PLOT_MOVE, owner) {}
};

class DirectionDialog : public StepDialog {
public:
    explicit DirectionDialog(CWnd* owner) : StepDialog(IDD_PLOT_DIRECTION, owner) {}
};

} // namespace olza::plot
