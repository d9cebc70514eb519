#pragma once
// The main screen (130): the registered base stations in a list, the chosen one's coordinates and
// receiver in two panels, the working datum and geoid correction on two status buttons, and the
// buttons to end, list, delete, add and (RTK) transfer a base to the receiver.

#include "programs/refstation/base_panels.h"
#include "programs/refstation/base_transfer.h"
#include "programs/refstation/page.h"

#include "programs/gnss-common/indicator_button.h"

#include "platform/mfc/combo_box.h"

#include <memory>

namespace olza::refstation {

// Posted by the main screen to itself (kWmBasePage, wParam the code).
enum MainAction : int { kActionGeoidWarning = 0, kActionEnd = 1 };

class MainPage : public BasePage {
public:
    MainPage();
    ~MainPage() override;
    BOOL OnInitDialog() override;

protected:
    LRESULT OnGnss(WPARAM code, LPARAM datum) override;
    LRESULT OnAction(WPARAM code, LPARAM withGeoid);
    void OnSelect();
    void OnList();
    void OnDelete();
    void OnAdd();
    void OnTransfer();
    void OnEnd();
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    // Refills the list from the base list and shows the current base (else the last one).
    void FillList();
    void ShowSelected();
    void EnableButtons();
    CComboBox m_list;
    gnsscommon::IndicatorButton m_datum, m_geoid;
    std::unique_ptr<CoordinatePanel> m_coords;
    std::unique_ptr<ReceiverPanel> m_receiver;
    PositionWatch m_positions;
};

} // namespace olza::refstation
