#pragma once
// The antenna page (134): the rover antenna's type, serial number and height, with histories of
// the last ten serial numbers and heights (the shared antenna fields), handed to the GNSS link and
// kept in the settings.

#include "programs/kinobs/page.h"

#include "programs/gnss-common/antenna_fields.h"

namespace olza::kinobs {

// The rover antenna kept in the settings ("RovAntenaType", "RovAntenaSno", "RovAntenaHigt").
gnsscommon::AntennaChoice StoredRoverAntenna();
// Checks the fields and stores the choice: to the link, the settings (the height in whole
// millimetres, rounded) and the histories. Null when stored, else the refusal with the focus
// already on the field at fault.
const char16_t* StoreRoverAntenna(gnsscommon::AntennaFields& fields);

class AntennaPage : public RoverPage {
public:
    AntennaPage();
    BOOL OnInitDialog() override;

protected:
    LRESULT OnGnss(WPARAM code) override;
    void OnSerialDrop() { m_fields.OnSerialDrop(); }
    void OnHeightDrop() { m_fields.OnHeightDrop(); }
    void OnSerialChosen() { m_fields.OnSerialChosen(); }
    void OnHeightChosen() { m_fields.OnHeightChosen(); }
    void OnAntennaDialog() { m_fields.Guide(); }
    void OnNext();
    DECLARE_MESSAGE_MAP()

private:
    gnsscommon::AntennaFields m_fields;
};

} // namespace olza::kinobs
