#pragma once
// The overview map (133, "全体図"): everything the work record holds drawn through the figure
// library: the base stations used, the observed points (or, in quasi-simultaneous work, the
// baselines), radial lines from the base stations and attribute lines, built on a timer after
// the dialog shows and again on "再表示".

#include "libs/formkit/tdialog.h"

namespace olza::kinobs {

class OverviewDialog : public TDialog {
public:
    explicit OverviewDialog(CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
    void OnOK() override { OnCancel(); }
    void OnCancel() override;

    // The drawing the timer runs; tests call it directly.
    void Build();

protected:
    void OnTimer(UINT_PTR id);
    void OnBasesClicked();
    void OnRedraw();
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void BuildPoints(bool radial);
    void BuildBaselines(bool radial);
};

} // namespace olza::kinobs
