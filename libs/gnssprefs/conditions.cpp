// Registration conditions between the shared settings and the condition screens.

#include "libs/gnssprefs/conditions.h"

#include "libs/prefstore/prefstore.h"

#include <cmath>
#include <limits>

namespace olza::gnssprefs {
namespace {

// These defaults serve twice: shown in the fields of the modes not in use, and stored when the
// field of the chosen mode is empty.
constexpr int kDefaultInterval = 5;
constexpr int kDefaultDistanceCm = 500;

int or_else(const std::optional<int>& value, int fallback) {
    return value ? *value : fallback;
}

// Fields hold two decimals; truncating the binary product would store 0.29 m as 28 cm.
int centimetres(double metres) {
    double cm = std::round(metres * 100.0);
    // The comparisons are negated so that NaN, for which both are false, also ends in the default
    // instead of reaching the cast, which is undefined for values an int can't hold.
    if (!(cm > std::numeric_limits<int>::min()) || !(cm < std::numeric_limits<int>::max()))
        return kDefaultDistanceCm;
    return static_cast<int>(cm);
}

} // namespace

// Only the field of the given mode takes the parameter; the others show their defaults. Mode 2
// with 250 gives a delay of 0, an interval of 5 and a distance of 2.50 m.
ParameterFields parameter_fields(int mode, int parameter) {
    ParameterFields fields{0, kDefaultInterval, kDefaultDistanceCm * 0.01};
    switch (mode) {
    case kSingleAfterDelay:
        fields.delay = parameter;
        break;
    case kEveryInterval:
        fields.interval = parameter;
        break;
    case kEveryDistance:
        fields.distance = parameter * 0.01;
        break;
    default:
        break;
    }
    return fields;
}

// The way back from parameter_fields. Only the chosen mode's field is read, so entries under the
// other modes are dropped. In mode 2, 0.125 m becomes 12.5 and is stored as 13, since std::round
// takes halves away from zero.
int stored_parameter(int mode, const ParameterFields& fields) {
    switch (mode) {
    case kSingleAfterDelay:
        return or_else(fields.delay, 0);
    case kEveryInterval:
        return or_else(fields.interval, kDefaultInterval);
    case kEveryDistance:
        return fields.distance ? centimetres(*fields.distance) : kDefaultDistanceCm;
    default:
        return 0;
    }
}

RtkConditions rtk_conditions(const RtkScreenValues& screen) {
    RtkConditions c;
    c.mode = screen.mode;
    c.parameter = stored_parameter(screen.mode, screen.parameter);
    c.epoch_check = screen.epoch_check ? 1 : 0;
    // An empty epoch field is stored as 1, not as the 10 a default RtkConditions starts with.
    c.epochs = or_else(screen.epochs, 1);
    c.deviation_check = screen.deviation_check ? 1 : 0;
    c.deviation_h = or_else(screen.deviation_h, 10);
    c.deviation_v = or_else(screen.deviation_v, 15);
    c.timer_on = screen.timer_on ? 1 : 0;
    c.timer_h = or_else(screen.timer_h, 0);
    c.timer_m = or_else(screen.timer_m, 0);
    c.timer_s = or_else(screen.timer_s, 0);
    c.save_float = screen.save_float ? 1 : 0;
    return c;
}

// Every member is read from the settings, so none of the struct's defaults remains in the result.
// The keys have to match those in store_rtk_conditions.
RtkConditions load_rtk_conditions() {
    RtkConditions c;
    c.mode = GetIntJkn(u"SaveMode");
    c.parameter = GetIntJkn(u"SaveIntpal");
    c.epoch_check = GetIntJkn(u"SaveEpocFlg");
    c.epochs = GetIntJkn(u"SaveEpoc");
    c.deviation_check = GetIntJkn(u"SaveHensaFlg");
    c.deviation_h = GetIntJkn(u"SaveHensaH");
    c.deviation_v = GetIntJkn(u"SaveHensaV");
    c.timer_on = GetIntJkn(u"SaveTimerFlg");
    c.timer_h = GetIntJkn(u"SaveTimerH");
    c.timer_m = GetIntJkn(u"SaveTimerM");
    c.timer_s = GetIntJkn(u"SaveTimerS");
    c.save_float = GetIntJkn(u"SaveFloat");
    return c;
}

void store_rtk_conditions(const RtkConditions& c) {
    SetIntJkn(u"SaveMode", c.mode);
    // The unit of this number depends on SaveMode: 5 means five seconds in mode 1 but five
    // centimetres in mode 2. Writing one without the other would change its meaning.
    SetIntJkn(u"SaveIntpal", c.parameter);
    SetIntJkn(u"SaveEpocFlg", c.epoch_check);
    SetIntJkn(u"SaveEpoc", c.epochs);
    SetIntJkn(u"SaveHensaFlg", c.deviation_check);
    SetIntJkn(u"SaveHensaH", c.deviation_h);
    SetIntJkn(u"SaveHensaV", c.deviation_v);
    SetIntJkn(u"SaveTimerFlg", c.timer_on);
    SetIntJkn(u"SaveTimerH", c.timer_h);
    SetIntJkn(u"SaveTimerM", c.timer_m);
    SetIntJkn(u"SaveTimerS", c.timer_s);
    SetIntJkn(u"SaveFloat", c.save_float);
}

// DGPS has its own keys for mode and parameter, so changing them leaves the VRS/RTK conditions as
// they are.
DgpsConditions load_dgps_conditions() {
    DgpsConditions c;
    c.mode = GetIntJkn(u"DgpsSaveMode");
    c.parameter = GetIntJkn(u"DgpsIntpalDgps");
    c.fix_mode = GetIntJkn(u"DgpsFixMode");
    c.standalone = GetIntJkn(u"DgpsTandoku");
    return c;
}

void store_dgps_conditions(const DgpsConditions& c) {
    SetIntJkn(u"DgpsSaveMode", c.mode);
    SetIntJkn(u"DgpsIntpalDgps", c.parameter);
    SetIntJkn(u"DgpsFixMode", c.fix_mode);
    SetIntJkn(u"DgpsTandoku", c.standalone);
}

int load_coordinate_system() {
    return GetIntJkn(u"ZahyoKei");
}

void store_coordinate_system(int system) {
    SetIntJkn(u"ZahyoKei", system);
    // Kept at once: olza restores the settings from the site's backup as it starts, and a program
    // killed before its end would ask again, and a different pick would put the day's points in
    // another zone than their base.
    BackupJkn(2);
}

// Pads to two full-width columns so that the entries line up: 7 gives a wide space and one digit,
// 12 gives two digits. The system must lie between 0 and 99, as the tens are written as a single
// character.
std::u16string coordinate_system_text(int system) {
    // Works because the full-width digits have consecutive code points, as the ASCII digits do.
    auto wide_digit = [](int d) { return static_cast<char16_t>(u'０' + d); };
    std::u16string text;
    text += system < 10 ? u'　' : wide_digit(system / 10);
    text += wide_digit(system % 10);
    text += u'系';
    return text;
}

} // namespace olza::gnssprefs
