#pragma once
// Dialog 601, the sighting panel: the backsight, then sighting point after sighting point, each
// recorded through the plane-table reduction from the instrument's events; the auxiliary-line
// menu, the sighting direction on the map, and the way to the turning prompt, the minimised
// panel and a new station.

#include "libs/formkit/tcombo_values.h"
#include "libs/formkit/tdialog.h"
#include "libs/formkit/tedit_number.h"
#include "platform/mfc/menu.h"

namespace olza::stationplot {

class TsObsTabDialog;

// The private message the panel posts to itself to record: lParam 0 records with the angle items
// 1 and 3, any other with the horizontal item in its low word and the vertical in its high word.
inline constexpr UINT WM_TSRECORD = 2025;

class TsObsDialog : public TDialog {
public:
    TsObsDialog(CWnd* owner, TsObsTabDialog* tab);
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override {}
    void OnCancel() override;

    // JCadEvent 1: a fresh or resumed set-up; false when the held station cannot be resumed
    // (the station choice follows).
    bool Start();
    void OnInstrumentEvent(int code, int datum);
    int count() const { return m_count; }

protected:
    LRESULT OnRecord(WPARAM wParam, LPARAM lParam);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void Record(int horizontalItem, int verticalItem);
    bool Store(char kind, double ih, double th, bool withDistance, int attribute, double h, double v,
               double sd);
    void ShowCaptions();
    void ShowControlStates();
    void FollowMeasureBox();
    void DirectionLine(bool on);
    void FollowDirection();
    void End(); // the panel's end: measuring stopped, backsight cleared, line off, TS button off
    void AuxMenu();
    void SetUpAgain();
    void Minimise();
    void Turn();
    void ChooseAttribute();

    TsObsTabDialog* m_tab;
    TEditDbl m_instrumentHeight;
    TComboDbl m_targetHeight;
    TEditInt m_attribute;
    TEditDbl m_distance;
    CMenu m_menu;
    int m_count = 0;
    int m_autoRecord = 0;
    int m_direction = 0;
    int m_lineLength = 0;
};

} // namespace olza::stationplot
