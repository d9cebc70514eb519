#pragma once
// The observation conditions (133): per point type the numbering of new points, the set,
// vertical and distance counts and the accuracy tolerances, and the program-wide tolerances of
// the automatic same-point discrimination. The counts are frozen once the work record holds a
// station.

#include "programs/planeobs/work_record.h"

#include "libs/formkit/bg_tab_ctrl.h"
#include "libs/formkit/tdialog.h"
#include "libs/formkit/tedit_number.h"
#include "libs/formkit/tedit_str.h"
#include "platform/mfc/combo_box.h"
#include "platform/mfc/gdi_objects.h"
#include "platform/mfc/spin_button_ctrl.h"
#include "platform/mfc/tab_ctrl.h"

#include <array>
#include <string>

namespace olza::planeobs {

// What the screen edits of one point type.
struct TypeConditions {
    int number = 1; // 999999999 when empty
    std::u16string name;
    int sets = 0, vertical = 0, distance = 0;
    std::array<int, 4> tolerances{}; // 観測差, 倍角差, 距離差, 定数差
};

// The tolerance class buttons' values (観測差, 倍角差, 距離差, 定数差) of classes 1 to 4.
std::array<int, 4> ClassTolerances(int grade);

class ObsConditionsDialog : public TDialog {
public:
    explicit ObsConditionsDialog(WorkRecord& work);
    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void OnTabChange(NMHDR*, LRESULT* result);
    void OnSetsChanged();
    void OnVerticalChanged();
    void OnSpin(UINT id, NMHDR* header, LRESULT* result);
    void OnClass(UINT id);
    void OnPrism();
    DECLARE_MESSAGE_MAP()

private:
    void TakeShown();
    void ShowType(int type);
    void FillDistanceCombo(bool offerTwo);
    bool CountsEditable() const;

    WorkRecord& m_work;
    std::array<TypeConditions, 4> m_types{};
    int m_shown = 0;
    formkit::BgTabCtrl m_tab;
    TEditInt m_number;
    TEditStr m_name;
    CComboBox m_sets, m_vertical, m_distance;
    std::array<TEditInt, 6> m_tolerance; // the four of the shown type, AutoH, AutoV
    std::array<CSpinButtonCtrl, 6> m_spin;
};

} // namespace olza::planeobs
