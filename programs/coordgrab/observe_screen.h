#pragma once
// The observation screen (130): one slot of the work record at a time; angles and distance from
// the instrument or keyed in, reduced to coordinates, recorded into the work record and the
// coordinate list; the search, the figure, deleting and moving between slots.

#include "programs/coordgrab/grab_reduce.h"
#include "programs/coordgrab/screen_base.h"

#include "libs/formkit/point_fields.h"
#include "libs/formkit/tcombo_values.h"
#include "libs/formkit/tedit_dms.h"
#include "libs/formkit/tedit_number.h"

#include <memory>

namespace olza::coordgrab {

class FigureDialog;

// The record step the screen posts itself.
inline constexpr UINT kRecordStep = 6024;

class ObserveScreen : public ModelessScreen {
public:
    ObserveScreen();
    ~ObserveScreen() override;
    BOOL OnInitDialog() override;

protected:
    LRESULT OnInstrumentEvent(WPARAM code, LPARAM datum);
    LRESULT OnRecordStep(WPARAM kind, LPARAM);
    void OnFieldLeft(UINT id);
    void OnHeightLeft();
    void OnNameLeft();
    void OnButton(UINT id);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void ShowSlot(int index);
    // Computes X, Y, Z, HD, VD when all four inputs are there; false when one is empty.
    bool Recompute(bool display, Reduced* out = nullptr);
    void TakeAngles();
    void RefreshPrism();
    void Record();
    bool Required(TEdit& edit, const char16_t* message);

    int m_slot = 0;
    GrabObservation m_obs;
    bool m_editing = false;
    bool m_measureAndRecord = false;
    bool m_events = true;
    std::unique_ptr<FigureDialog> m_figure;

    TComboStr m_mode;
    TComboDbl m_height;
    TEditPno m_no;
    TEditPnm m_name;
    TEditDms m_ha, m_va;
    TEditDbl m_sd;
};

} // namespace olza::coordgrab
