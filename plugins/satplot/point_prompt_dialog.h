#pragma once
// Dialog 653: the prompt while the surveyor picks a point on the map, for the local coordinate
// screen (mode 22) or the survey line's start and end (modes 30 and 31).

#include "libs/formkit/tdialog.h"

#include <cstdint>

namespace olza::satplot {

// The map's temporaries, selection and pick window cleared.
void ClearMapPicks();

class PointPromptDialog : public TDialog {
public:
    explicit PointPromptDialog(CWnd* owner);
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override {}
    void OnCancel() override;

    void Open(int mode);
    int Mode() const { return m_mode; }

protected:
    void OnActivate(UINT state, CWnd* other, BOOL minimised);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void Arm();
    void Pick();
    void Leave(int event);

    int m_mode = 0;
    int32_t m_first = 0;
};

} // namespace olza::satplot
