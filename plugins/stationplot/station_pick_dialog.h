#pragma once
// Dialog 600: the choice of the instrument station, then of its backsight, by a pick on a map
// point, a pick on empty map (a new point) or the point list.

#include "libs/formkit/tdialog.h"

#include <cstdint>

namespace olza::stationplot {

class StationPickDialog : public TDialog {
public:
    explicit StationPickDialog(CWnd* owner);
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override {}
    void OnCancel() override;

    // Step 0 with its caption, shown, the map's picks armed.
    void Restart();
    int step() const { return m_step; }

protected:
    void OnActivate(UINT state, CWnd* other, BOOL minimised);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void Arm();
    void PickElement();
    void PickCoordinate();
    void PickFromList();
    // The area question; false when the surveyor drops the point.
    bool AcceptArea(double x, double y);
    void Chosen(int32_t number);

    int m_step = 0;
};

} // namespace olza::stationplot
