#pragma once
// Dialog 134: the distance along and the width across the base line of a moved point, its
// height from a height difference, the line from B and the method that picks the next base line.

#include "plugins/Plot/intersection.h"

#include "libs/formkit/tdialog.h"
#include "libs/formkit/tedit_number.h"
#include "libs/geopane/geopane.h"

namespace olza::plot {

class MovePointDialog : public TDialog {
public:
    explicit MovePointDialog(CWnd* owner);
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnCancel() override;
    // Set up for the chosen direction and shown.
    void Open();

protected:
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void Calculate();
    void Continue(MapElementId newPoint);
    void ZeroFields();
    void DeleteMark();

    TEditDbl m_distance;
    TEditDbl m_width;
    TEditDbl m_height;
    MapElementId m_mark = 0;
    MapElementId m_baseLine = 0;
    bool m_valid = false;
    Xy m_at;
    double m_z = 0;
};

} // namespace olza::plot
