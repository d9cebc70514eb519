/*
 * Carries the base antenna's type, serial number and height between the stored settings and the
 * shared antenna controls. Bind fills the controls from the settings, Take reads a checked choice
 * back, and Save makes that choice the next default.
 */
#include "programs/refstation/antenna_fields.h"

#include "programs/refstation/gnss_link.h"
#include "programs/refstation/program.h"
#include "programs/refstation/refstation_resource.h"
#include "programs/refstation/settings.h"

#include "programs/gnss-common/formats.h"

#include "libs/prefstore/prefstore.h"

namespace olza::refstation {

void AntennaFields::Bind(TDialog& page) {
    // The setting holds whole millimetres and the choice metres: 1500 becomes 1.5, and Save turns
    // it back.
    const AntennaChoice stored{GetIntJkn(u"BasAntenaType"), TextSetting(u"BasAntenaSno"),
                               GetIntJkn(u"BasAntenaHigt") * 0.001};
    gnsscommon::AntennaFields::Bind(page,
                                    {IDC_ANT_TYPE, IDC_ANT_SERIAL, IDC_ANT_HEIGHT, IDC_SERIAL_DROP,
                                     IDC_SERIAL_HISTORY, IDC_HEIGHT_HISTORY},
                                    gnsscommon::AntennaLinkOf(Link), stored);
}

bool AntennaFields::Take(HWND owner, AntennaChoice* out) {
    // Check returns null for a valid choice, otherwise the message to show.
    if (const char16_t* message = Check(out)) {
        ShowBox(owner, message, u"エラー", MB_ICONHAND);
        return false;
    }
    return true;
}

void AntennaFields::Save(const AntennaChoice& choice) {
    SetIntJkn(u"BasAntenaType", choice.code);
    SetStrJkn(u"BasAntenaSno", choice.serial.c_str());
    SetIntJkn(u"BasAntenaHigt", gnsscommon::RoundedMillimetres(choice.height));
    SaveHistories(choice);
}

} // namespace olza::refstation
