/*
 * Keeps the rover's settings in one RoverSettings object for the whole run and moves them to and
 * from the preference store. The Load functions fill that object, the Save functions write parts
 * of it back, and the Set functions for datum, zone and link device pass a change on at once. Many
 * values are stored as text under a program number: the common one, the check one or that of the
 * running program, so Program() must be set up before the general settings are loaded. The last
 * two functions read and advance the numbering of the next point.
 */
#include "programs/kinobs/settings.h"

#include "programs/kinobs/program.h"

#include "programs/gnss-common/geoid_setup.h"
#include "programs/gnss-common/message_box.h"

#include "libs/gnssprefs/gnssprefs.h"
#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"

#include <cstdio>
#include <cstdlib>

namespace olza::kinobs {

namespace {

// A missing key and a stored empty text both come back empty; a caller that needs a fallback
// passes `present` to tell them apart.
std::u16string AppText(int program, const char16_t* key, bool* present = nullptr) {
    WCHAR text[260] = {};
    const bool found = GetAppJkn(program, key, text) == 0;
    if (present)
        *present = found;
    return found ? std::u16string(text) : std::u16string();
}

// Characters outside ASCII become '?', where atoi stops: "12号" gives 12, and full-width digits or
// an empty text give 0.
int ToInt(const std::u16string& text) {
    std::string narrow;
    for (char16_t c : text)
        narrow.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    return std::atoi(narrow.c_str());
}

// The fallback stands in only for a missing key; a text that is stored but empty reads as 0.
double AppDouble(int program, const char16_t* key, double fallback) {
    bool present = false;
    const std::u16string text = AppText(program, key, &present);
    if (!present)
        return fallback;
    std::string narrow(text.begin(), text.end());
    return std::atof(narrow.c_str());
}

// Takes each byte as one UTF-16 unit, which holds for ASCII only; the callers here pass nothing
// but formatted numbers.
std::u16string Widen(const char* s) {
    return std::u16string(s, s + std::char_traits<char>::length(s));
}

// Keeps three decimals: 0.1 is stored as "0.100", and 0.0004 comes back as 0.
void PutAppDouble(int program, const char16_t* key, double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.3f", value);
    SetAppJkn(program, key, Widen(text).c_str());
}

} // namespace

// As with AppDouble, a stored text that is no number gives 0 and not the fallback.
int AppInt(int program, const char16_t* key, int fallback) {
    bool present = false;
    const std::u16string text = AppText(program, key, &present);
    return present ? ToInt(text) : fallback;
}

void PutAppInt(int program, const char16_t* key, int value) {
    char text[32];
    std::snprintf(text, sizeof text, "%d", value);
    SetAppJkn(program, key, Widen(text).c_str());
}

// Built with the header's initial values on the first call; every caller shares the same object,
// so a reference to it stays valid for the whole run.
RoverSettings& Settings() {
    static RoverSettings settings;
    return settings;
}

// A text that is not empty wins over the integer stored under the same key.
int RoverAntennaSetting(const char16_t* key) {
    WCHAR text[64] = {};
    GetStrJkn(key, text);
    return text[0] != u'\0' ? ToInt(text) : GetIntJkn(key);
}

void LoadGeneralSettings() {
    RoverSettings& s = Settings();
    const int own = Program().number;
    // The stored flag runs the other way round: 0 gives planeDisplay 1, any other value gives 0.
    // SaveGeneralSettings turns it back.
    s.planeDisplay = GetIntJkn(u"GpsInpMode") == 0 ? 1 : 0;
    s.trackingSound = AppInt(kCommonProgram, u"TuisekiSound", 1);
    s.savePoints = AppInt(kCheckProgram, u"ZhySave", 1);
    s.saveVirtual = AppInt(kCheckProgram, u"VirtualSave", 1);
    s.noticePage = AppInt(own, u"KakuninDisp", 1);
    // The device is held separately for VRS (1) and other work (0); SetLinkDevice picks the slot
    // by the same rule.
    s.device = GetGpsRadio(Program().vrs ? 1 : 0);
    s.datum = GetIntJkn(u"SokuchiKei");
    s.zone = GetGpsJknZahyoKei();
    s.geoid = GetIntJkn(u"GeoHosei");
}

// Datum, zone, device and geoid correction are left out, since each has its own Set function.
void SaveGeneralSettings() {
    const RoverSettings& s = Settings();
    SetIntJkn(u"GpsInpMode", s.planeDisplay ? 0 : 1);
    PutAppInt(kCommonProgram, u"TuisekiSound", s.trackingSound);
    PutAppInt(kCheckProgram, u"ZhySave", s.savePoints);
    PutAppInt(kCheckProgram, u"VirtualSave", s.saveVirtual);
    PutAppInt(Program().number, u"KakuninDisp", s.noticePage);
}

// The fallbacks repeat the initial values of CheckSettings (500, 20, 30, otherwise 0), so change
// both together.
void LoadCheckSettings() {
    CheckSettings& c = Settings().check;
    c.showDiff = AppInt(kCheckProgram, u"KakusaFlg", 0);
    c.diffXY = AppInt(kCheckProgram, u"KakusaXY", 0);
    c.diffZ = AppInt(kCheckProgram, u"KakusaZ", 0);
    c.distWarn = AppInt(kCheckProgram, u"ChokaOnFlg", 0);
    c.distLimit = AppInt(kCheckProgram, u"ChokaOnLng", 500);
    c.initMsg = AppInt(kCheckProgram, u"InitMsgFlg", 0);
    c.initCheck = AppInt(kCheckProgram, u"InitChkFlg", 0);
    c.baselineNE = AppInt(kCheckProgram, u"KisenKakusaDNE", 20);
    c.baselineU = AppInt(kCheckProgram, u"KisenKakusaDU", 30);
}

void SaveCheckSettings() {
    const CheckSettings& c = Settings().check;
    PutAppInt(kCheckProgram, u"KakusaFlg", c.showDiff);
    PutAppInt(kCheckProgram, u"KakusaXY", c.diffXY);
    PutAppInt(kCheckProgram, u"KakusaZ", c.diffZ);
    PutAppInt(kCheckProgram, u"ChokaOnFlg", c.distWarn);
    PutAppInt(kCheckProgram, u"ChokaOnLng", c.distLimit);
    PutAppInt(kCheckProgram, u"InitMsgFlg", c.initMsg);
    PutAppInt(kCheckProgram, u"InitChkFlg", c.initCheck);
    PutAppInt(kCheckProgram, u"KisenKakusaDNE", c.baselineNE);
    PutAppInt(kCheckProgram, u"KisenKakusaDU", c.baselineU);
}

// Only the widths and the upward flag are stored; the on state and the two point numbers last no
// longer than the run.
void LoadSurveyLine() {
    SurveyLine& l = Settings().line;
    l.right = AppDouble(kCommonProgram, u"SokusenR", 0.1);
    l.left = AppDouble(kCommonProgram, u"SokusenL", 0.1);
    l.upward = AppInt(kCommonProgram, u"SokusenKakup", 0);
}

void SaveSurveyLine() {
    const SurveyLine& l = Settings().line;
    PutAppDouble(kCommonProgram, u"SokusenR", l.right);
    PutAppDouble(kCommonProgram, u"SokusenL", l.left);
    PutAppInt(kCommonProgram, u"SokusenKakup", l.upward);
}

bool GeoidFilePresent() {
    return gnsscommon::GeoidFilePresent(Settings().datum);
}

int SetGeoidCorrection(int on) {
    RoverSettings& s = Settings();
    // The switch comes first, so a refusal leaves the working copy as it was.
    if (!gnsscommon::SwitchGeoid(s.datum, on != 0))
        return 0;
    s.geoid = on ? 1 : 0;
    return 1;
}

void SetDatum(int datum) {
    // Must come before the geoid calls below, which read the datum from the working copy.
    Settings().datum = datum;
    SetIntJkn(u"SokuchiKei", datum);
    gnsscommon::KeepSettingsNow();
    if (GeoidFilePresent())
        return;
    // Read before switching off, because SetGeoidCorrection clears the flag that decides whether
    // the surveyor is told.
    const bool wasOn = Settings().geoid != 0;
    SetGeoidCorrection(0);
    // Elevations turn into ellipsoidal heights from here on: the surveyor must know.
    if (wasOn)
        gnsscommon::ShowBox(
            nullptr,
            u"ジオイドファイル（" + gnsscommon::GeoidFile(datum) +
                u"）がないため\nジオイド補正を「しない」にしました。\n高さは楕円体高になります。",
            u"確認", MB_ICONEXCLAMATION);
}

void SetZone(int zone) {
    Settings().zone = zone;
    SetIntJkn(u"ZahyoKei", zone);
    gnsscommon::KeepSettingsNow();
}

void SetLinkDevice(int kind) {
    Settings().device = kind;
    SetGpsRadio(Program().vrs ? 1 : 0, kind);
}

namespace {

struct NextKeys {
    int program;
    const char16_t* number;
    const char16_t* name;
};

// Flag 0 shares one numbering between programs; any other flag uses keys under the running
// program's own number.
NextKeys KeysOf(int flag) {
    return flag == 0 ? NextKeys{kCommonProgram, u"NextNo", u"NextNm"}
                     : NextKeys{Program().number, u"NextBNo", u"NextBNm"};
}

} // namespace

void GetNextPoint(int flag, int32_t* number, std::u16string* name) {
    const NextKeys k = KeysOf(flag);
    *number = ToInt(AppText(k.program, k.number));
    *name = AppText(k.program, k.name);
    // With "InpHoho" set and a name stored, the name leads: a known point gives its own number, an
    // unknown name gets a new one, and the stored number is dropped.
    if (GetIntJkn(u"InpHoho") != 0 && !name->empty()) {
        const int i = JZaSearchName(name->c_str());
        if (i >= 0) {
            int found = 0;
            JZaGetNo(i, &found);
            *number = found;
        } else {
            *number = JZaNewNo();
        }
        return;
    }
    // Otherwise the number leads, and an existing point's name replaces the stored one. A missing
    // key reads as 0 and skips the lookup.
    if (*number > 0) {
        const int i = JZaSearchNo(*number);
        WCHAR stored[260] = {};
        if (i >= 0 && JZaGetName(i, stored) == 0)
            *name = stored;
    }
}

void PutNextPoint(int flag, int32_t number, const std::u16string& name) {
    const int step = GetIntJkn(u"NoMov");
    // Worked out in long long so that the sum cannot overflow. From 10 with a step of 1 the next
    // number is 11, or 9 when "NoCount" is set.
    const long long next = GetIntJkn(u"NoCount") != 0 ? static_cast<long long>(number) - step
                                                      : static_cast<long long>(number) + step;
    // copy() adds no terminator; the zeroed buffer supplies it after at most 16 characters.
    WCHAR made[260] = {};
    name.copy(made, 16);
    JZaMakeName(made);
    // From 99999 with a step of 1 the result is 100000, so number and name both keep their old
    // values and still belong together.
    if (next < 1 || next > 99999)
        return;
    const NextKeys k = KeysOf(flag);
    PutAppInt(k.program, k.number, static_cast<int>(next));
    SetAppJkn(k.program, k.name, made);
}

} // namespace olza::kinobs
