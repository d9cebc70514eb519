#pragma once
// The known-point observation screen (130): one of up to nine observations at a time, from the
// instrument or keyed in; saves, the search, deleting, and the resection with its result screen.
// Saves driven by the instrument are posted to the screen itself (kStationStep).

#include "programs/stationcalc/resection.h"
#include "programs/stationcalc/screen_base.h"

#include "libs/formkit/point_fields.h"
#include "libs/formkit/tcombo_values.h"
#include "libs/formkit/tedit_dms.h"
#include "libs/formkit/tedit_number.h"

namespace olza::stationcalc {

// Posted to itself with a screen id: 130 save silently and go on, 131 resect, 132 search.
inline constexpr UINT kStationStep = WM_USER + 200;

class KnownPointScreen : public ModelessScreen {
public:
    KnownPointScreen();
    BOOL OnInitDialog() override;

protected:
    LRESULT OnInstrumentEvent(WPARAM code, LPARAM datum);
    LRESULT OnStep(WPARAM id, LPARAM);
    void OnFieldLeft(UINT id);
    void OnButton(UINT id);
    void OnKnownInput();
    void OnMeasureDistance();
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void ShowIndex(int index);
    void ShowHD();
    void TakeAngles();
    // 0 saved; -1 a check failed (focus on its field) or the store refused.
    int Save(bool messages);
    void Next(bool messages);
    void RunResection();
    bool Checked(int id);
    bool PairEmpty();

    int m_state = 0;
    // The vertical-zero note of the angle on the screen: the stored one, the setting when the
    // instrument reads it, or that at the save for an angle keyed in on a new index.
    static constexpr uint8_t kKeyedNow = 0xFF;
    uint8_t m_verticalZero = kKeyedNow;
    Resection m_result;
    TEditPno m_no;
    TEditPnm m_name;
    TEditDms m_ha, m_va;
    TEditDbl m_sd;
    TComboDbl m_th;
};

} // namespace olza::stationcalc
