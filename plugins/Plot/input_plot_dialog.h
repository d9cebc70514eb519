#pragma once
// Dialog 129: a map point keyed in (number, name, X, Y and optionally Z) or picked to be edited,
// stored with "確定", the next number then prepared.

#include "plugins/Plot/point_fields.h"

#include "libs/formkit/tdialog.h"

namespace olza::plot {

class InputPlotDialog : public TDialog {
public:
    explicit InputPlotDialog(CWnd* owner);
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override {}
    void OnCancel() override;
    void Open();

protected:
    void OnActivate(UINT state, CWnd* other, BOOL minimised);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void ShowZ(bool on);
    void ZInputClicked();
    void NumberLeft();
    void Pick();
    void Store();

    MapPointFields m_fields;
};

} // namespace olza::plot
