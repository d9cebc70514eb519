#pragma once
// The antenna page (134): the rover antenna's type, serial number and height, with histories of
// the last ten serial numbers and heights, handed to the GNSS link and kept in the settings.

#include "programs/kinobs/page.h"

#include "programs/gnss-common/history_combo.h"

#include "libs/formkit/tedit_number.h"
#include "libs/formkit/tedit_str.h"
#include "platform/mfc/combo_box.h"

#include <vector>

namespace olza::kinobs {

// Millimetres of a height in metres, rounded (2.046 m is 2046 mm, not 2045).
int HeightMillimetres(double metres);

class AntennaPage : public RoverPage {
public:
    AntennaPage();
    BOOL OnInitDialog() override;

protected:
    LRESULT OnGnss(WPARAM code) override;
    void OnSerialDrop();
    void OnHeightDrop();
    void OnSerialChosen();
    void OnHeightChosen();
    void OnAntennaDialog();
    void OnNext();
    DECLARE_MESSAGE_MAP()

private:
    void SelectType(int code);
    int SelectedType() const; // -1 when none
    void InternalAntennaCheck();

    CComboBox m_type;
    std::vector<int> m_codes;
    TEditStr m_serial;
    TEditDbl m_height;
    gnsscommon::HistoryCombo m_serialHistory, m_heightHistory;
};

} // namespace olza::kinobs
