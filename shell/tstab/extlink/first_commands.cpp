// The first protocol: '!' settings, '$' actions, '*' wide variants and '?' queries. Values the
// collector's own fields would refuse, and fields the text does not hold, change nothing.

#include "shell/tstab/extlink/command_table.h"
#include "shell/tstab/extlink/link_commands.h"
#include "shell/tstab/extlink/link_frames.h"
#include "shell/tstab/extlink/link_reports.h"
#include "shell/tstab/extlink/link_text.h"
#include "shell/tstab/ts_modes.h"

#include "libs/tslink/tslink.h"
#include "outside/mathkit/mathkit.h"

#include "platform/user/beep.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

namespace olza::tstab::extlink {
namespace {

// Larger counts are brought down to this rather than refused; the ?AVE answer prints the count in
// two digits.
constexpr long kMaxCount = 99;
constexpr long kPrismLimit = 999; // millimetres
constexpr long kLowestTemperature = -70, kHighestTemperature = 70;
constexpr long kLowestPressure = 500, kHighestPressure = 1200;
constexpr double kLowestHeight = -9.999, kHighestHeight = 99.999;

// Sends in clear; Reply also keeps the text, so that a NAK from the device can have it sent again.
void reply(LinkTab& tab, const std::string& text) {
    Reply(tab, text, false);
}

// The signed decimal number at pos up to the first character that is no digit; false when
// there is no digit.
bool number_at(std::string_view text, size_t pos, long* out) {
    if (pos >= text.size())
        return false;
    std::string rest(text.substr(pos));
    char* end = nullptr;
    const long v = std::strtol(rest.c_str(), &end, 10);
    if (end == rest.c_str() || !std::isdigit(static_cast<unsigned char>(end[-1])))
        return false;
    *out = v;
    return true;
}

// Both ends are accepted. A six-digit field can exceed the range: 999999 stands for 99.9999 m and
// is refused.
bool height_ok(double metres) {
    return metres >= kLowestHeight && metres <= kHighestHeight;
}

// In metres. Factor 20 or 21 is picked by measuring mode 2, which !TGT sets; set_psm must pick the
// same way, or ?PSM would answer with the other target's constant.
double prism_constant() {
    return TSLINKGetCnfFactor(TSLINKGetMsrMode(2) == 0 ? 20 : 21);
}

// The columns match those of cnd_text, since "!CND" and "CND:" are equally long: 12 for the step,
// 16 for V or H, 19 for O or I. Each setting stands alone, so a short text changes just the
// columns it reaches, and an unknown letter leaves its setting as it was.
void set_cnd(LinkTab&, int, std::string_view t) {
    if (t.size() > 12) {
        const size_t step = std::string_view("HCL").find(t[12]);
        if (step != std::string_view::npos)
            TSLINKSetCnfMode(11, static_cast<int>(step));
    }
    if (t.size() > 16 && (t[16] == 'V' || t[16] == 'H'))
        TSLINKSetCnfMode(10, t[16] == 'V' ? 0 : 1);
    if (t.size() > 19 && (t[19] == 'O' || t[19] == 'I'))
        TSLINKSetCnfMode(3, t[19] == 'O' ? 0 : 3);
}

void set_ave(LinkTab& tab, int, std::string_view t) {
    long v = 0;
    // Negative counts are dropped while 150 becomes 99; the clamp comes before the cast, so a huge
    // number cannot overflow the int.
    if (number_at(t, 4, &v) && v >= 0)
        tab.SetAve(static_cast<int>(std::min(v, kMaxCount)));
}

// The number is in whole millimetres, with a sign if needed: !PSM-30 stores -0.030 m in the factor
// of the current target kind. A device that changes both therefore has to send !TGT before !PSM.
void set_psm(LinkTab&, int, std::string_view t) {
    long v = 0;
    if (number_at(t, 4, &v) && std::labs(v) <= kPrismLimit)
        TSLINKSetCnfFactor(TSLINKGetMsrMode(2) == 0 ? 20 : 21, v * 0.001);
}

void set_tp(LinkTab&, int, std::string_view t) {
    // Runs just while configuration mode 0 is 1. Eight characters are needed: three of
    // temperature, one skipped, four of pressure, so 015,1013 gives 15 and 1013.
    if (TSLINKGetCnfMode(0) != 1 || !Holds(t, 4, 8))
        return;
    const long temperature = IntAt(t, 4, 3);
    const long pressure = IntAt(t, 8, 4);
    // Both values are tested before either is written, so that one bad value leaves the pair
    // unchanged.
    if (temperature < kLowestTemperature || temperature > kHighestTemperature || pressure < kLowestPressure ||
        pressure > kHighestPressure)
        return;
    TSLINKSetCnfFactor(0, static_cast<double>(temperature));
    TSLINKSetCnfFactor(1, static_cast<double>(pressure));
}

void set_han(LinkTab&, int, std::string_view t) {
    const long v = IntAt(t, 4, 7);
    // Seven digits are DDDMMSS: 1234530 times 0.0001 is 123.4530, read as 123 degrees 45 minutes
    // 30 seconds. v is used only once Holds has confirmed the field.
    if (Holds(t, 4, 7) && ValidDms(v))
        TSLINKInputHAngle(DmsToArcsec(v * 0.0001));
}

// The 43 characters from column 4 are two heights of six digits and three coordinates of nine,
// with one unread separator between neighbours: 6+1+6+1+9+1+9+1+9. Numbers count tenths of a
// millimetre, so 015000 is 1.5 m.
void set_bse(LinkTab& tab, int, std::string_view t) {
    if (!Holds(t, 4, 43))
        return;
    const double th = IntAt(t, 4, 6) * 0.0001;
    const double ih = IntAt(t, 11, 6) * 0.0001;
    if (!height_ok(th) || !height_ok(ih))
        return;
    const StationRecord s{IntAt(t, 18, 9) * 0.0001, IntAt(t, 28, 9) * 0.0001, IntAt(t, 38, 9) * 0.0001, ih};
    tab.ReplaceStation(s, true, th);
}

// The values are stored first, so that the page opened or refreshed afterwards can find the new
// ones.
void set_sod(LinkTab& tab, int context, std::string_view t) {
    tab.StoreExtObservation(t.substr(4));
    OpenOrRefresh(tab, context);
}

void set_soc(LinkTab& tab, int context, std::string_view t) {
    tab.StoreExtTarget(false, t.substr(4));
    OpenOrRefresh(tab, context);
}

// Besides the target kind, this switches which prism factor set_psm and prism_constant use from
// then on.
void set_tgt(LinkTab&, int, std::string_view t) {
    if (t.size() > 4 && (t[4] == 'P' || t[4] == 'N'))
        TSLINKSetMsrMode(2, t[4] == 'P' ? 0 : 1);
}

constexpr Command kSettings[] = {
    {"!CND", set_cnd}, {"!AVE", set_ave}, {"!PSM", set_psm}, {"!T-P", set_tp},  {"!HAN", set_han},
    {"!BSE", set_bse}, {"!SOD", set_sod}, {"!SOC", set_soc}, {"!TGT", set_tgt},
};

template <int Mode>
void output_mode(LinkTab& tab, int, std::string_view) {
    tab.distance_output() = Mode;
}

constexpr Command kActions[] = {
    {"$MSR",
     [](LinkTab& tab, int, std::string_view) {
         // The mode has to be set before StartMeasure: $MSR differs from $TRK in this value alone,
         // 0 against 2.
         TSLINKSetMsrMode(1, 0);
         tab.StartMeasure(0);
     }},
    {"$TRK",
     [](LinkTab& tab, int, std::string_view) {
         TSLINKSetMsrMode(1, 2);
         tab.StartMeasure(0);
     }},
    {"$HTR",
     [](LinkTab& tab, int, std::string_view) {
         TSLINKStopDist();
         tab.measuring() = 0;
         tab.restart() = 1;
         TSLINKStartDist();
     }},
    {"$SHV", [](LinkTab& tab, int,
                std::string_view) { tab.SelectMode(tab.mode() == kModeXyz ? kModeAvd : tab.mode() + 1); }},
    {"$RHA", [](LinkTab&, int, std::string_view) { TSLINKInputHAngle(0); }},
    {"$BZR", [](LinkTab&, int, std::string_view) { MessageBeep(0); }},
    {"$DON", output_mode<1>},
    {"$DNX", output_mode<2>},
    {"$DOF", output_mode<0>},
    {"$DSN", output_mode<3>},
    {"$DSX", output_mode<4>},
    {"$HAN", [](LinkTab& tab, int, std::string_view) { tab.SelectMode(kModeAvd); }},
    {"$ANG", [](LinkTab& tab, int, std::string_view) { tab.SelectMode(kModeAvd); }},
    {"$REC",
     [](LinkTab& tab, int context, std::string_view) {
         tab.record_width() = 0;
         ReportOrNotify(tab, context);
     }},
    {"$COF", [](LinkTab&, int, std::string_view) { TSLINKGuideBeacon(0); }},
    {"$CON", [](LinkTab&, int, std::string_view) { TSLINKGuideBeacon(1); }},
    {"$LPT",
     [](LinkTab&, int, std::string_view t) {
         // Any other character, or none, leaves the laser as it is.
         if (t.size() > 4 && t[4] == '0')
             TSLINKLaserPointer(0);
         else if (t.size() > 4 && t[4] == '1')
             LaserPointerOn();
     }},
};

// Words here have five characters, so data starts at column 5, one later than in the other tables.
// Settings, actions and queries share the table because all begin with '*'.
constexpr Command kWide[] = {
    {"*$REC",
     [](LinkTab& tab, int context, std::string_view) {
         tab.record_width() = 1;
         ReportOrNotify(tab, context);
     }},
    {"*!HAN",
     [](LinkTab&, int, std::string_view t) {
         const long v = IntAt(t, 5, 8);
         // Eight digits are DDDMMSS and tenths of a second: 12345305 splits into 123, 45 and 305,
         // that is 30.5 seconds, so the last part must stay below 600.
         if (Holds(t, 5, 8) && v >= 0 && v / 100000 < 360 && v / 1000 % 100 < 60 && v % 1000 < 600)
             TSLINKInputHAngle(DmsToArcsec(v * 0.00001));
     }},
    {"*!SOC",
     [](LinkTab& tab, int context, std::string_view t) {
         tab.StoreExtTarget(true, t.substr(5));
         OpenOrRefresh(tab, context);
     }},
    {"*!BSE",
     [](LinkTab& tab, int, std::string_view t) {
         const double ih = IntAt(t, 5, 7) * 0.0001;
         // The 46 characters hold a height of seven and three coordinates of twelve, with three
         // separators: 7+1+12+1+12+1+12. There is no target height among them, hence the false and
         // 0.0.
         if (Holds(t, 5, 46) && height_ok(ih))
             tab.ReplaceStation(StationRecord{IntAt(t, 13, 12) * 0.0001, IntAt(t, 26, 12) * 0.0001,
                                              IntAt(t, 39, 12) * 0.0001, ih},
                                false, 0.0);
     }},
    {"*!H-T",
     [](LinkTab& tab, int, std::string_view t) {
         const double th = IntAt(t, 5, 7) * 0.0001;
         if (Holds(t, 5, 7) && height_ok(th))
             tab.ReplaceTargetHeight(th);
     }},
    {"*?BAT",
     [](LinkTab& tab, int, std::string_view) { reply(tab, Format("BAT:%02.0f", TSLINKGetBattery() * 1.6)); }},
    {"*?CDR",
     [](LinkTab& tab, int, std::string_view) {
         const NCogoPoint p = tab.point();
         reply(tab, Format(" CX:%012.0f CY:%012.0f CZ:%012.0f", p.X * kTenths, p.Y * kTenths, p.Z * kTenths));
     }},
    {"*?SOC", [](LinkTab& tab, int, std::string_view) { ReportStakeTarget(tab, true); }},
    {"*?BSE",
     [](LinkTab& tab, int, std::string_view) {
         const StationRecord s = tab.station();
         reply(tab, Format(" HI:%07.0f XB:%012.0f YB:%012.0f ZB:%012.0f", s.height * kTenths, s.x * kTenths,
                           s.y * kTenths, s.z * kTenths));
     }},
    {"*?H-T", [](LinkTab& tab, int,
                 std::string_view) { reply(tab, Format(" HT:%07.0f", tab.target_height() * kTenths)); }},
};

// Fills four columns of a fixed text; the others are sent as they stand. A step outside 0 to 2
// keeps the C of the template.
std::string cnd_text() {
    std::string text = "CND:IO0000RSC2MDVXXORKSO";
    text[4] = TSLINKGetCompensatorSw() == 0 ? 'O' : 'I';
    const int step = TSLINKGetCnfMode(11);
    if (step >= 0 && step <= 2)
        text[12] = "HCL"[step];
    text[16] = TSLINKGetCnfMode(10) == 0 ? 'V' : 'H';
    text[19] = TSLINKGetCnfMode(3) == 0 ? 'O' : 'I';
    return text;
}

void angle_reply(LinkTab& tab, const char* name, int arcsec) {
    reply(tab, Format(" %s%s0%07.0f0", name, CompensatorMark(), DmsField(arcsec)));
}

// Distances turn into whole millimetres with a 0 appended: 12.345 m gives SD:000123450. VD uses
// eight places instead of a leading 0 and seven, so that a minus fits: -1.5 m gives VD:-00015000.
constexpr Command kQueries[] = {
    {"?CND", [](LinkTab& tab, int, std::string_view) { reply(tab, cnd_text()); }},
    {"?VAN", [](LinkTab& tab, int,
                std::string_view) { angle_reply(tab, "VA", TSLINKXchgV0Dir(TSLINKGetAngleData(3))); }},
    {"?HAN", [](LinkTab& tab, int, std::string_view) { angle_reply(tab, "HA", TSLINKGetAngleData(1)); }},
    {"?HRV", [](LinkTab& tab, int, std::string_view) { angle_reply(tab, "HR", TSLINKGetAngleData(2)); }},
    {"?SDS", [](LinkTab& tab, int,
                std::string_view) { reply(tab, Format(" SD:0%07.0f0", TSLINKGetDistData(4) * 1000.0)); }},
    {"?HDS", [](LinkTab& tab, int,
                std::string_view) { reply(tab, Format(" HD:0%07.0f0", TSLINKGetDistData(5) * 1000.0)); }},
    {"?VDS", [](LinkTab& tab, int,
                std::string_view) { reply(tab, Format(" VD:%08.0f0", TSLINKGetDistData(6) * 1000.0)); }},
    {"?PSM",
     [](LinkTab& tab, int, std::string_view) {
         const long v = static_cast<long>(prism_constant() * 1000.0);
         // Both forms are eight characters long, with the sign's column blank for positive values:
         // -30 gives "PSM:-030" and 30 gives "PSM: 030".
         reply(tab, v < 0 ? Format("PSM:%04ld", v) : Format("PSM: %03ld", v));
     }},
    {"?T-P", [](LinkTab& tab, int, std::string_view) { ReportAtmosphere(tab); }},
    {"?BAT",
     [](LinkTab& tab, int, std::string_view) { reply(tab, Format("BAT:%d", (TSLINKGetBattery() + 1) / 2)); }},
    {"?AVE", [](LinkTab& tab, int, std::string_view) { reply(tab, Format(" AV:0%02d", tab.ave_count())); }},
    {"?BSE",
     [](LinkTab& tab, int, std::string_view) {
         const StationRecord s = tab.station();
         reply(tab,
               Format(" HT:%09.0f HI:%09.0f XB:%09.0f YB:%09.0f ZB:%09.0f", tab.target_height() * kTenths,
                      s.height * kTenths, s.x * kTenths, s.y * kTenths, s.z * kTenths));
     }},
    {"?CDR",
     [](LinkTab& tab, int, std::string_view) {
         const NCogoPoint p = tab.point();
         reply(tab, Format(" CX:%09.0f CY:%09.0f CZ:%09.0f", p.X * kTenths, p.Y * kTenths, p.Z * kTenths));
     }},
    {"?SOD", [](LinkTab& tab, int, std::string_view) { ReportStakeGuide(tab); }},
    {"?SOC", [](LinkTab& tab, int, std::string_view) { ReportStakeTarget(tab, false); }},
    {"?LPT",
     [](LinkTab& tab, int, std::string_view) { reply(tab, Format("LPT:%d", TSLINKLaserPointer(2))); }},
    {"?TGT",
     [](LinkTab& tab, int, std::string_view) { reply(tab, TSLINKGetMsrMode(2) == 0 ? "TGT:P" : "TGT:N"); }},
};

} // namespace

// Each group pairs the leading character of its words with their table, so a new command belongs
// in the table of its first character.
void DoFirstCommand(LinkTab& tab, int context, std::string_view text) {
    static constexpr CommandGroup kGroups[] = {
        {'!', kSettings}, {'$', kActions}, {'*', kWide}, {'?', kQueries}};
    RunCommand(kGroups, tab, context, text);
}

} // namespace olza::tstab::extlink
