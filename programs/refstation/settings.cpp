#include "programs/refstation/settings.h"

#include "programs/refstation/program.h"

#include "libs/gnssprefs/gnssprefs.h"
#include "libs/prefstore/prefstore.h"

namespace olza::refstation {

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

} // namespace olza::refstation
