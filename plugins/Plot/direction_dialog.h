#pragma once
// Dialog 135: the fan of eight arms round B drawn on the map; a tap chooses the direction of the
// moved point.

#include "plugins/Plot/intersection.h"

#include "libs/formkit/tdialog.h"
#include "libs/geopane/geopane.h"

#include <array>

namespace olza::plot {

// A and B of the picks (0 and 1), rounded; false when either is no longer on the map.
bool base_line(Xy* a, Xy* b);

class DirectionDialog : public TDialog {
public:
    explicit DirectionDialog(CWnd* owner);
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override {}
    void OnCancel() override;
    // The fan drawn round B of the picks, shown, taps armed.
    void Open();

protected:
    void OnActivate(UINT state, CWnd* other, BOOL minimised);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void Arm();
    void Tapped();
    void DeleteFan();

    std::array<MapElementId, 5> m_fan{}; // the mark at B and four lines
};

} // namespace olza::plot
