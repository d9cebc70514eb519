#pragma once
// Dialog 133: the intersection of the picked base lines (each optionally shifted) or of two
// circles round the picked centres, marked on the map and stored as a computed point with OK.

#include "plugins/Plot/intersection.h"

#include "libs/formkit/tdialog.h"
#include "libs/formkit/tedit_number.h"
#include "libs/geopane/geopane.h"

namespace olza::plot {

class IntersectionDialog : public TDialog {
public:
    explicit IntersectionDialog(CWnd* owner);
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnCancel() override;
    // Set up for the current mode and picks, calculated and shown.
    void Open();

    bool valid() const { return m_valid; }
    Xy first() const { return m_first; }
    Xy second() const { return m_second; }

protected:
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void Calculate();
    void CalculateLines(double e1, double e2);
    void CalculateCircles(double e1, double e2);
    void Mark();
    void DeleteTemporaries();
    bool SecondChosen() const;

    TEditDbl m_value1;
    TEditDbl m_value2;
    MapElementId m_figure1 = 0, m_figure2 = 0, m_mark1 = 0, m_mark2 = 0;
    bool m_valid = false;
    Xy m_first, m_second;
};

} // namespace olza::plot
