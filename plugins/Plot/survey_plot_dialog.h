#pragma once
// Dialog 130: the coordinate list's points copied onto the map, all of them (then the plug-in
// ends) or a range of numbers (the dialog stays for the next range).

#include "libs/formkit/tdialog.h"
#include "libs/formkit/tedit_number.h"
#include "plugins/Plot/survey_plot.h"

namespace olza::plot {

class SurveyPlotDialog : public TDialog {
public:
    explicit SurveyPlotDialog(CWnd* owner);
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
    bool RangeMode() const;
    void ShowRange(bool on);
    void Plot();
    void TellRefused(const PlotResult& result);

    TEditInt m_start;
    TEditInt m_end;
};

} // namespace olza::plot
