// The exports that run the screens.

#include "libs/gnssprefs/coordinate_system_dialog.h"
#include "libs/gnssprefs/dgps_conditions_dialog.h"
#include "libs/gnssprefs/gnssprefs.h"
#include "libs/gnssprefs/phone_book_dialog.h"
#include "libs/gnssprefs/port_choice.h"
#include "libs/gnssprefs/port_dialog.h"
#include "libs/gnssprefs/rtk_conditions_dialog.h"
#include "libs/prefstore/jkn_text.h"
#include "platform/core/constants.h"
#include "platform/mfc/message_map_macros.h"

#include <new>

namespace olza::gnssprefs {
namespace {

// 0 when the screen was confirmed, 1 otherwise; nothing thrown leaves the library.
template <typename Dialog, typename... Args>
int run(Args... args) {
    // The try covers both building the dialog and running it. A cancelled screen and a lack of
    // memory both give 1, so callers cannot tell them apart.
    try {
        Dialog dialog(args...);
        return dialog.DoModal() == IDOK ? 0 : 1;
    } catch (const std::bad_alloc&) {
        return 1;
    }
}

} // namespace
} // namespace olza::gnssprefs

using namespace olza::gnssprefs;

extern "C" {

int GnssprefsSet(void) {
    return run<RtkConditionsDialog>();
}

int DgnssprefsSet(int argument) {
    return run<DgpsConditionsDialog>(argument);
}

int GpsTelSet(void) {
    return run<PhoneBookDialog>();
}

int GpsPortSet(void) {
    return run<PortDialog>(false);
}

// The screen appears only while the stored system is 0. After a confirmation the value is read
// from the store again, as run reports only success; cancelling gives 0.
int GetGpsJknZahyoKei(void) {
    int system = load_coordinate_system();
    if (system != 0)
        return system;
    return run<CoordinateSystemDialog>() == 0 ? load_coordinate_system() : 0;
}

int GpsPortGet(WCHAR* address) {
    PortSetting setting = load_port_setting();
    // The paired devices are fetched on each call, even for a cable, since the list is an
    // argument.
    if (port_screen_needed(setting, paired_bluetooth_devices())) {
        if (run<PortDialog>(true) != 0) {
            // Cancelling reports no port and an empty address, even if a port is stored, so the
            // old one is not used unconfirmed.
            olza::jkn::copy_out(address, u"");
            return kPortNone;
        }
        // The dialog has stored its choice by now; the setting read above is the one from before
        // the screen.
        setting = load_port_setting();
    }
    olza::jkn::copy_out(address, setting.address);
    return setting.port;
}

} // extern "C"
