/*
 * Names and finds the geoid file of a geodetic system, and stores the correction switch.
 * SwitchGeoid writes the settings only after its checks pass; KeepSettingsNow is a separate call
 * for the caller to make afterwards.
 */
#include "programs/gnss-common/geoid_setup.h"

#include "programs/gnss-common/message_box.h"

#include "libs/filepick/filepick.h"
#include "libs/prefstore/prefstore.h"
#include "outside/gnsscalc/gnsscalc.h"

namespace olza::gnsscommon {

std::u16string GeoidFile(int datum) {
    return datum != 0 ? u"geoid.jpn" : u"geoid.wld";
}

std::u16string GeoidPath(int datum) {
    return std::u16string(kGeoidFolder) + u"\\" + GeoidFile(datum);
}

bool GeoidFilePresent(int datum) {
    return AccessFile(GeoidPath(datum).c_str()) == 0;
}

bool SwitchGeoid(int datum, bool on) {
    WCHAR version[22] = {};
    // Switching off skips both checks, so it works without a geoid file; folder and file name are
    // stored even then.
    if (on) {
        if (!GeoidFilePresent(datum)) {
            ShowBox(nullptr, u"ジオイドファイルがありません。", u"エラー", MB_ICONHAND);
            return false;
        }
        // The load also fills in the version name stored below.
        if (gc_LoadGeoid(datum, GeoidPath(datum).c_str(), version) != 0) {
            ShowBox(nullptr, u"ジオイドファイルが不適です。", u"エラー", MB_ICONHAND);
            return false;
        }
    }
    SetIntJkn(u"GeoHosei", on ? 1 : 0);
    SetStrJkn(u"GeoFolder", kGeoidFolder);
    SetStrJkn(u"GeoFile", GeoidFile(datum).c_str());
    SetStrJkn(u"GeoVerName", on ? version : u"");
    KeepSettingsNow();
    return true;
}

void KeepSettingsNow() {
    BackupJkn(2);
}

} // namespace olza::gnsscommon
