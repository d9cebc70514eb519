/*
 * Moves the program's settings between the preference store and the snapshot that the screens
 * read. LoadSettings has to run before the snapshot is used; after that the setters keep it
 * current. The radio link values have no snapshot here: each call goes to the store, under the
 * base station's entry.
 */
#include "programs/refstation/settings.h"

#include "programs/refstation/program.h"

#include "programs/gnss-common/geoid_setup.h"
#include "programs/gnss-common/radio_settings.h"

#include "libs/gnssprefs/gnssprefs.h"
#include "libs/prefstore/prefstore.h"

namespace olza::refstation {

namespace {

constexpr int kBaseStation = 0; // the base's entries in the GNSS settings

} // namespace

std::u16string TextSetting(const char16_t* key) {
    WCHAR text[260] = {};
    GetStrJkn(key, text);
    return text;
}

void LoadSettings() {
    SettingsSnapshot& s = Program().settings;
    s.datum = GetIntJkn(u"SokuchiKei");
    s.zone = GetGpsJknZahyoKei();
    s.geoid = GetIntJkn(u"GeoHosei");
    s.inputMethod = GetIntJkn(u"GpsInpMode");
    s.writeCoords = GetIntJkn(u"GpsZhyMode");
}

void SetZone(int zone) {
    Program().settings.zone = zone;
    SetIntJkn(u"ZahyoKei", zone);
    gnsscommon::KeepSettingsNow();
}

void SetInputMethod(int method) {
    Program().settings.inputMethod = method;
    SetIntJkn(u"GpsInpMode", method);
}

void SetAlsoStore(int flag) {
    Program().settings.writeCoords = flag;
    SetIntJkn(u"GpsZhyMode", flag);
}

void SetDatum(int datum) {
    Program().settings.datum = datum;
    SetIntJkn(u"SokuchiKei", datum);
    gnsscommon::KeepSettingsNow();
    // The snapshot already holds the new datum at this point. Both the file test and GeoidSetup
    // work from it, so they must come after the assignment above.
    if (!GeoidFilePresent())
        GeoidSetup(0);
}

bool GeoidFilePresent() {
    return gnsscommon::GeoidFilePresent(Program().settings.datum);
}

// The snapshot changes only once SwitchGeoid has succeeded, so a refusal leaves the former value.
// Any non-zero argument is kept as 1.
int GeoidSetup(int on) {
    SettingsSnapshot& s = Program().settings;
    if (!gnsscommon::SwitchGeoid(s.datum, on != 0))
        return 0;
    s.geoid = on != 0 ? 1 : 0;
    return 1;
}

int LinkDevice() {
    return GetGpsRadio(kBaseStation);
}

void SetLinkDevice(int kind) {
    SetGpsRadio(kBaseStation, kind);
}

RadioSettings BaseRadio() {
    return gnsscommon::LoadRadio(kBaseStation);
}

void SetBaseRadio(const RadioSettings& r) {
    gnsscommon::StoreRadio(kBaseStation, r);
}

// A negative speed marks a kind without standard values, and *radio is then left as it was.
bool StandardRadio(int kind, RadioSettings* radio) {
    const int speed = gnsscommon::StandardSpeed(kind);
    if (speed < 0)
        return false;
    radio->speed = speed;
    radio->parity = gnsscommon::kParityNone;
    radio->cts = kind == 1 ? 1 : 0; // a phone works with CTS
    return true;
}

} // namespace olza::refstation
