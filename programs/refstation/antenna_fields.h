#pragma once
// The base antenna's fields, shared by the set-up wizard's antenna page (145) and the
// registration screen's antenna tab: the shared antenna fields bound to the list (1032), serial
// number (1033) and height (1034) with their histories (1042, 1043, "▼" 1035 and 1036), the
// program's GNSS link and the base antenna's settings.

#include "programs/gnss-common/antenna_fields.h"

namespace olza::refstation {

using gnsscommon::AntennaChoice;

class AntennaFields : public gnsscommon::AntennaFields {
public:
    // Binds the controls of the page and shows the stored choice and a built-in antenna.
    void Bind(TDialog& page);
    // The choice; false after the message, with the focus on the field at fault.
    bool Take(HWND owner, AntennaChoice* out);
    // The choice as the next default ("BasAntenaType", "BasAntenaSno", "BasAntenaHigt" in
    // millimetres), serial number and height into their histories.
    void Save(const AntennaChoice& choice);
};

} // namespace olza::refstation
