/*
 * Passes a station's four serial values between RadioSettings and the settings store, with loading
 * starting from zeros.
 */
#include "programs/gnss-common/radio_settings.h"

#include "libs/prefstore/prefstore.h"

namespace olza::gnsscommon {

RadioSettings LoadRadio(int station) {
    RadioSettings r;
    GetRadioJkn(station, &r.port, &r.speed, &r.parity, &r.cts);
    return r;
}

void StoreRadio(int station, const RadioSettings& r) {
    SetRadioJkn(station, r.port, r.speed, r.parity, r.cts);
}

} // namespace olza::gnsscommon
