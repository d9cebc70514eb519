// The robotic protocol: '!' settings and actions, '$' motion, camera and measuring, '?' queries
// answered with "@_" texts through the cipher. A command that needs a capability the
// instrument lacks is answered with "@_NON" and its code.

#include "shell/tstab/extlink/command_table.h"
#include "shell/tstab/extlink/link_commands.h"
#include "shell/tstab/extlink/link_frames.h"
#include "shell/tstab/extlink/link_reports.h"
#include "shell/tstab/extlink/link_text.h"
#include "shell/tstab/ts_modes.h"

#include "libs/tslink/tslink.h"
#include "outside/mathkit/mathkit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>

namespace olza::tstab::extlink {
namespace {

// Two digits, the width "!AVE" reads and "?AVE" sends back.
constexpr long kMaxCount = 99;
// Millimetres either way, so the prism constant stays within 0.999 m.
constexpr long kPrismLimit = 999;
constexpr double kLowestTemperature = -70.0, kHighestTemperature = 70.0;
constexpr double kLowestPressure = 500.0, kHighestPressure = 1200.0;
// 360 x 3600, the arc-seconds in the 2 pi radians of a full turn.
constexpr int kArcsecPerRadianTurn = 1296000;

void reply(LinkTab& tab, const std::string& text) {
    Reply(tab, text, true);
}

// Capability tests by not-available code.
bool capable(int code) {
    // Codes 4 and 6 test the same bit in opposite senses, so an instrument has either the guide
    // light commands or the camera ones. A code not listed counts as present. sys_text reports the
    // same bits and must be kept in step.
    const int w2 = TSLINKGetStatus(2);
    const int w3 = TSLINKGetStatus(3);
    switch (code) {
    case 1:
        return (w2 & 0x200) != 0;
    case 2:
        return (w2 & 0x4) != 0;
    case 3:
        return (w2 & 0x100) != 0;
    case 4:
        return (w3 & 0x8) == 0;
    case 5:
        return (w3 & 0x4) != 0;
    case 6:
        return (w3 & 0x8) != 0;
    case 8:
        return (w3 & 0x3) != 0;
    case 9:
        return TSLINKGetStatus(1) == 0;
    default:
        return true;
    }
}

// True when the capability is there; else the not-available report went out.
bool need(LinkTab& tab, int code) {
    if (capable(code))
        return true;
    ReportNotAvailable(tab, code);
    return false;
}

// The zero for a missing character matches none of the digits the handlers compare with, so a
// command that is too short falls through without a length test of its own.
char at(std::string_view t, size_t i) {
    return i < t.size() ? t[i] : '\0';
}

void set_pif(std::string_view t) {
    if (!Holds(t, 4, 5))
        return;
    const int a = static_cast<int>(IntAt(t, 4, 1)), b = static_cast<int>(IntAt(t, 5, 1));
    const int c = static_cast<int>(IntAt(t, 6, 1)), d = static_cast<int>(IntAt(t, 7, 1));
    const int e = static_cast<int>(IntAt(t, 8, 1));
    // The first digit picks the reflector family and the second its variant; families 1 to 3 also
    // set their own prism constant in factor 20. "!PIF21000" sets -0.01 m and kind 13. A first
    // digit above 3 is stored as the kind unchanged.
    int kind = a;
    switch (a) {
    case 0:
        kind = b >= 1 ? 1 : 0;
        break;
    case 1:
        TSLINKSetCnfFactor(20, -0.002);
        kind = b >= 1 ? 11 : 10;
        break;
    case 2:
        TSLINKSetCnfFactor(20, -0.01);
        kind = b >= 1 ? 13 : 12;
        break;
    case 3:
        TSLINKSetCnfFactor(20, -0.025);
        // In this family the fourth digit, not the second, chooses between 21 and 22. pif_text
        // reads mode 96 back just for these two kinds.
        TSLINKSetCnfMode(96, d);
        kind = d != 0 ? 22 : 21;
        break;
    default:
        break;
    }
    TSLINKSetCnfMode(93, kind);
    TSLINKSetCnfMode(94, c);
    TSLINKSetCnfMode(95, e);
}

void set_ast(LinkTab& tab, std::string_view t) {
    if (!Holds(t, 4, 3))
        return;
    if (t[4] == '0') {
        TSLINKSetCnfMode(90, 0);
        // Stored one higher than sent, and ast_text takes the one off again: "!AST030" stores 4
        // and is reported as @_AST030.
        TSLINKSetCnfMode(92, static_cast<int>(IntAt(t, 5, 1)) + 1);
    } else if (t[4] == '1' && need(tab, 8)) {
        // Here the parameter is the third digit, not the second: "!AST102" stores 2 in mode 91.
        TSLINKSetCnfMode(90, 1);
        TSLINKSetCnfMode(91, static_cast<int>(IntAt(t, 6, 1)));
    }
}

// Each name is four characters, so parameters start at offset 4. The handlers that call
// t.substr(4) rely on the whole name being there, as substr throws on a shorter text.
// DoRoboCommand has already stopped any distance measurement when these run.
constexpr Command kSettings[] = {
    {"!T-P",
     [](LinkTab&, int, std::string_view t) {
         if (TSLINKGetCnfMode(0) != 1 || !Holds(t, 4, 10))
             return;
         // "!T-P0200101300" is 20.0 degrees and 1013.00 hPa. Both values are checked before either
         // is set, so one bad value leaves the old pair in place.
         const double temperature = LongAt(t, 4, 4) * 0.1, pressure = LongAt(t, 8, 6) * 0.01;
         if (temperature < kLowestTemperature || temperature > kHighestTemperature ||
             pressure < kLowestPressure || pressure > kHighestPressure)
             return;
         TSLINKSetCnfFactor(0, temperature);
         TSLINKSetCnfFactor(1, pressure);
     }},
    {"!LPT",
     [](LinkTab& tab, int, std::string_view t) {
         if (!need(tab, 1))
             return;
         if (at(t, 4) == '0')
             TSLINKLaserPointer(0);
         else if (at(t, 4) == '1')
             LaserPointerOn();
     }},
    {"!LGT",
     [](LinkTab& tab, int, std::string_view t) {
         // The capability is tested first, so its lack is reported even when the parameter is
         // wrong. Only 0 and 1 pass, because a 2 makes the same call a query, as "?LGT" uses it.
         if (need(tab, 4) && (at(t, 4) == '0' || at(t, 4) == '1'))
             TSLINKGuideBeacon(at(t, 4) - '0');
     }},
    {"!LST",
     [](LinkTab& tab, int, std::string_view t) {
         if (need(tab, 4) && Holds(t, 4, 1))
             TSLINKSetCnfMode(20, static_cast<int>(IntAt(t, 4, 1)));
     }},
    {"!ALC",
     [](LinkTab& tab, int, std::string_view t) {
         // As with the guide light, 2 is the query value of this call and must not get through.
         if (need(tab, 2) && (at(t, 4) == '0' || at(t, 4) == '1'))
             TSLINKPrismHold(at(t, 4) - '0');
     }},
    {"!TGT",
     [](LinkTab&, int, std::string_view t) {
         if (at(t, 4) == '0' || at(t, 4) == '1')
             TSLINKSetMsrMode(2, at(t, 4) - '0');
     }},
    {"!MSR",
     [](LinkTab&, int, std::string_view t) {
         // The 1 on the link is mode 2 in the instrument; "?MSR" turns any nonzero mode back into
         // 1.
         if (at(t, 4) == '0' || at(t, 4) == '1')
             TSLINKSetMsrMode(1, at(t, 4) == '0' ? 0 : 2);
     }},
    {"!AVE",
     [](LinkTab& tab, int, std::string_view t) {
         const long v = LongAt(t, 4, 2);
         if (Holds(t, 4, 2) && v >= 0)
             tab.SetAve(static_cast<int>(std::min(v, kMaxCount)));
     }},
    {"!HAN",
     [](LinkTab&, int, std::string_view t) {
         const long v = LongAt(t, 4, 7);
         // "!HAN1234530" becomes 123.4530, that is 123 degrees 45 minutes 30 seconds. Minutes or
         // seconds of 60 and more are refused before the conversion.
         if (Holds(t, 4, 7) && ValidDms(v))
             TSLINKInputHAngle(DmsToArcsec(v * 0.0001));
     }},
    {"!BZR",
     [](LinkTab&, int, std::string_view t) {
         // Maps the five codes of the link to the library's sound numbers: code 3 plays sound 5.
         // The range test below guards the index.
         constexpr int kSounds[] = {0, 1, 2, 5, 6};
         const char c = at(t, 4);
         if (c >= '0' && c <= '4')
             TSLINKPlaySound(kSounds[c - '0']);
     }},
    {"!PSM",
     [](LinkTab&, int, std::string_view t) {
         const long v = LongAt(t, 4, 4);
         // The sign takes one of the four places: -030 is -0.030 m. Target type 0 has its constant
         // in factor 20, the others in 21, and "?PSM" makes the same choice.
         if (Holds(t, 4, 4) && std::labs(v) <= kPrismLimit)
             TSLINKSetCnfFactor(TSLINKGetMsrMode(2) == 0 ? 20 : 21, v * 0.001);
     }},
    {"!S-O",
     [](LinkTab& tab, int context, std::string_view t) {
         // The observation has to be stored before the page is opened or refreshed.
         tab.StoreExtObservation(t.substr(4));
         OpenOrRefresh(tab, context);
     }},
    {"!SCH",
     [](LinkTab& tab, int, std::string_view t) {
         if (!need(tab, 3) || !Holds(t, 4, 14))
             return;
         const long a = LongAt(t, 4, 7), b = LongAt(t, 11, 7);
         // Both angles or neither. They are kept as ddd.mmss, so 0101500 is stored as 10.15, and
         // "?SCH" multiplies by 10000 to get the digits back.
         if (ValidDms(a) && ValidDms(b)) {
             TSLINKSetCnfFactor(110, a * 0.0001);
             TSLINKSetCnfFactor(111, b * 0.0001);
         }
     }},
    {"!INP", [](LinkTab& tab, int, std::string_view t) { tab.SetExtItems(t.substr(4)); }},
    {"!MSG", [](LinkTab& tab, int, std::string_view t) { tab.SetExtDeviceName(t.substr(4)); }},
    {"!CLR",
     [](LinkTab& tab, int, std::string_view) {
         tab.SetExtItems({});
         tab.SetExtDeviceName({});
     }},
    {"!RST",
     [](LinkTab& tab, int, std::string_view) {
         // Measuring mode 4 is set only if a sub-page was really closed; the return to the AVD
         // mode happens either way.
         if (tab.CloseSubPage())
             TSLINKSetMsrMode(4, 1);
         tab.SelectMode(kModeAvd);
     }},
    {"!RNG",
     [](LinkTab&, int, std::string_view t) {
         const long a = LongAt(t, 4, 4), b = LongAt(t, 8, 4);
         // Equal limits are accepted, reversed or negative ones are not, and a refused pair
         // changes nothing.
         if (Holds(t, 4, 8) && a >= 0 && b >= 0 && a <= b) {
             TSLINKSetCnfFactor(120, static_cast<double>(a));
             TSLINKSetCnfFactor(121, static_cast<double>(b));
         }
     }},
    {"!AST", [](LinkTab& tab, int, std::string_view t) { set_ast(tab, t); }},
    {"!PIF", [](LinkTab&, int, std::string_view t) { set_pif(t); }},
};

// A target angle of "$ROL": ddd.mmss, relative to the current angle when asked; arc-seconds.
int turn_target(std::string_view t, size_t pos, bool relative, int current) {
    // The seven digits become ddd.mmss and then radians, the unit in which the current angle can
    // simply be added.
    double rad = LongAt(t, pos, 7) * 0.0001;
    Calc_dmsrad(&rad);
    if (relative) {
        rad += current * (2.0 * M_PI / kArcsecPerRadianTurn);
        // The sum can pass a full turn: from 270 degrees a relative 180 gives 450, which is to be
        // turned to as 90.
        Calc_radnorm(&rad);
    }
    return static_cast<int>(rad * kArcsecPerRadianTurn / (2.0 * M_PI));
}

void turn_to(std::string_view t) {
    if (!Holds(t, 4, 2))
        return;
    const bool relative = t[4] == '1';
    // 0 turns the horizontal axis, 1 the vertical, 2 both.
    const char axes = t[5];
    int ha = -1, va = -1;
    if (axes == '0' || axes == '2') {
        if (!Holds(t, 6, 7))
            return;
        ha = turn_target(t, 6, relative, TSLINKGetAngleData(1));
    }
    if (axes == '1' || axes == '2') {
        // The vertical angle sits at 13 even when it is the only one, so "$ROL01" still needs
        // seven characters in the horizontal field. With both axes asked, a missing second angle
        // returns before anything has turned.
        if (!Holds(t, 13, 7))
            return;
        va = turn_target(t, 13, relative, TSLINKGetAngleData(3));
    }
    TSLINKRotateAngle(ha, TSLINKXchgV0Dir(va));
}

constexpr Command kActions[] = {
    {"$ROT",
     [](LinkTab& tab, int, std::string_view t) {
         if (at(t, 4) == '0') {
             TSLINKJoystickEnd();
             tab.joystick() = 0;
         } else if (at(t, 4) == '1' && Holds(t, 4, 3)) {
             // The digits are handed over in reverse order: "$ROT112" calls with 2 and then 1. The
             // flag set below lets DoRoboCommand end the motion at the next command; a second
             // "$ROT1" therefore ends the running motion before starting its own.
             TSLINKJoystickStt(static_cast<int>(IntAt(t, 6, 1)), static_cast<int>(IntAt(t, 5, 1)));
             tab.joystick() = 1;
         }
     }},
    {"$ROL", [](LinkTab&, int, std::string_view t) { turn_to(t); }},
    {"$MSR",
     [](LinkTab& tab, int, std::string_view t) {
         // 0 stops, 1 measures with the tab's own averaging count, 2 with the two-digit count in
         // the command, which does not change the tab's.
         switch (at(t, 4)) {
         case '0':
             TSLINKStopDist();
             tab.measuring() = 0;
             break;
         case '1':
             tab.StartMeasure(tab.ave_count());
             break;
         case '2':
             if (Holds(t, 5, 2))
                 tab.StartMeasure(static_cast<int>(IntAt(t, 5, 2)));
             break;
         default:
             break;
         }
     }},
    {"$SRM",
     [](LinkTab& tab, int, std::string_view t) {
         // ReportAngles only tests for nonzero, so any digit but 0 turns the streaming on.
         if (Holds(t, 4, 1))
             tab.angle_streaming() = static_cast<int>(IntAt(t, 4, 1));
     }},
    {"$FCS",
     [](LinkTab& tab, int, std::string_view t) {
         if (!need(tab, 5) || !Holds(t, 4, 7))
             return;
         // Millimetres to metres: 0012345 is 12.345 m. The smallest positive value is 0.001, so
         // the test below catches just zero and negative values and replaces them with a tiny
         // positive distance.
         double distance = LongAt(t, 4, 7) * 0.001;
         if (distance < 0.0001)
             distance = 1e-37;
         TSLINKAutoFocus2(distance);
     }},
    {"$SCH",
     [](LinkTab& tab, int, std::string_view t) {
         // The sense is reversed: a 0 on the link calls the search with 1, and a 1 calls it with
         // 0.
         if (need(tab, 3) && (at(t, 4) == '0' || at(t, 4) == '1'))
             TSLINKSearch(at(t, 4) == '0' ? 1 : 0);
     }},
    {"$REV", [](LinkTab&, int, std::string_view) { TSLINKReverseAngle(); }},
    {"$CAM",
     [](LinkTab& tab, int, std::string_view t) {
         if (need(tab, 6) && (at(t, 4) == '0' || at(t, 4) == '1'))
             TSLINKDlgExecute(at(t, 4) == '0' ? 11 : 10);
     }},
    {"$ZOM",
     [](LinkTab& tab, int, std::string_view t) {
         // Operations 2 and 3 serve the zoom, 0 and 1 the capture below; "?CAM" reads state with 4
         // and 5.
         if (need(tab, 6) && (at(t, 4) == '0' || at(t, 4) == '1'))
             TSLINKVideoOperation(at(t, 4) == '0' ? 3 : 2);
     }},
    {"$CAP",
     [](LinkTab& tab, int, std::string_view t) {
         if (need(tab, 6) && (at(t, 4) == '0' || at(t, 4) == '1'))
             TSLINKVideoOperation(at(t, 4) == '0' ? 1 : 0);
     }},
};

std::string sys_text() {
    const int w2 = TSLINKGetStatus(2), w3 = TSLINKGetStatus(3);
    // The order is fixed by the reply. The second to fourth digits are codes 1 to 3, the fifth and
    // sixth are the two bits that code 8 accepts together, the seventh to ninth are codes 4 to 6,
    // the tenth is constant, and the last is code 9.
    const int digits[11] = {
        (w2 & 0x1) != 0,        (w2 & 0x200) != 0, (w2 & 0x4) != 0, (w2 & 0x100) != 0, (w3 & 0x1) != 0,
        (w3 & 0x2) != 0,        (w3 & 0x8) == 0,   (w3 & 0x4) != 0, (w3 & 0x8) != 0,   1,
        TSLINKGetStatus(1) == 0};
    std::string text = "@_SYS";
    for (int d : digits)
        text.push_back(static_cast<char>('0' + d));
    return text;
}

std::string pif_text() {
    const int kind = TSLINKGetCnfMode(93);
    struct Row {
        int kind, first, second;
    };
    // The reverse of set_pif: kind 13 is reported as 2 and 1. A kind not in the table leaves both
    // digits 0.
    constexpr Row kRows[] = {{0, 0, 0},  {1, 0, 1},  {10, 1, 0}, {11, 1, 1}, {12, 2, 0},
                             {13, 2, 1}, {20, 3, 0}, {21, 3, 1}, {22, 3, 1}};
    int first = 0, second = 0;
    for (const Row& r : kRows)
        if (r.kind == kind) {
            first = r.first;
            second = r.second;
        }
    // Mode 96 may hold an old value under another kind, so it is reported just for 21 and 22.
    // After "!PIF30010" the reply is @_PIF31010: the second digit comes from the table, not from
    // the command.
    const int fourth = kind == 21 || kind == 22 ? TSLINKGetCnfMode(96) : 0;
    return Format("@_PIF%d%d%d%d%d", first, second, TSLINKGetCnfMode(94), fourth, TSLINKGetCnfMode(95));
}

std::string ast_text() {
    int m = TSLINKGetCnfMode(90);
    // The device knows only 0 and 1 here, so mode 2 is reported as 1.
    if (m == 2)
        m = 1;
    if (m == 0) {
        int second = TSLINKGetCnfMode(92);
        // Undoes the one added by set_ast; a stored 0 stays 0 instead of going negative.
        if (second > 0)
            second -= 1;
        return Format("@_AST%d%d%d", m, second, 0);
    }
    return Format("@_AST%d%d%d", m, 0, TSLINKGetCnfMode(91));
}

std::string ser_text() {
    std::string text = "@_SER";
    // The record's fields are 34 bytes apart, 17 wide characters each, and go out as first, third,
    // second. Padding each to 20 makes 65 characters with the heading, within kTextLimit.
    for (size_t offset : {size_t{0}, size_t{68}, size_t{34}})
        text += Format("%-20s", InstInfoText(offset, 17).c_str());
    return text;
}

std::string tim_text() {
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    // tm_year counts from 1900 and tm_mon from 0.
    return Format("@_TIM%04u%02u%02u%02u%02u%02u", static_cast<unsigned>(t.tm_year + 1900),
                  static_cast<unsigned>(t.tm_mon + 1), static_cast<unsigned>(t.tm_mday),
                  static_cast<unsigned>(t.tm_hour), static_cast<unsigned>(t.tm_min),
                  static_cast<unsigned>(t.tm_sec));
}

constexpr Command kQueries[] = {
    {"?AVD",
     [](LinkTab& tab, int, std::string_view) {
         // Both flags are cleared first, since a leftover one would turn the @_AVD reply into
         // @_ANG or @_REC.
         tab.second_request() = 0;
         tab.record_request() = 0;
         RequestReport(tab);
     }},
    {"?ANG",
     [](LinkTab& tab, int, std::string_view) {
         // Makes ReportMeasurement answer with @_ANG, without a distance; it clears the flag
         // again.
         tab.second_request() = 1;
         tab.record_request() = 0;
         RequestReport(tab);
     }},
    {"?BAT", [](LinkTab& tab, int,
                std::string_view) { reply(tab, Format("@_BAT%02d", std::min(TSLINKGetBattery(), 10))); }},
    {"?T-P", [](LinkTab& tab, int, std::string_view) { ReportAtmosphere(tab); }},
    {"?TGT", [](LinkTab& tab, int, std::string_view) { reply(tab, Format("@_TGT%d", TSLINKGetMsrMode(2))); }},
    {"?MSR", [](LinkTab& tab, int,
                std::string_view) { reply(tab, Format("@_MSR%d", TSLINKGetMsrMode(1) != 0 ? 1 : 0)); }},
    {"?AVE", [](LinkTab& tab, int, std::string_view) { reply(tab, Format("@_AVE%02d", tab.ave_count())); }},
    {"?PSM",
     [](LinkTab& tab, int, std::string_view) {
         const long v = static_cast<long>(TSLINKGetCnfFactor(TSLINKGetMsrMode(2) == 0 ? 20 : 21) * 1000.0);
         // Four places in the form "!PSM" accepts: -30 is sent as -030 and 30 as 0030.
         reply(tab, Format("@_PSM%s%03ld", v < 0 ? "-" : "0", std::labs(v)));
     }},
    {"?LPT",
     [](LinkTab& tab, int, std::string_view) {
         // Called with 2 the pointer function returns its state and switches nothing.
         if (need(tab, 1))
             reply(tab, Format("@_LPT%d", TSLINKLaserPointer(2)));
     }},
    {"?LGT",
     [](LinkTab& tab, int, std::string_view) {
         if (need(tab, 4))
             reply(tab, Format("@_LGT%d", TSLINKGuideBeacon(2)));
     }},
    {"?ALC",
     [](LinkTab& tab, int, std::string_view) {
         if (need(tab, 2))
             reply(tab, Format("@_ALC%d", TSLINKPrismHold(2)));
     }},
    {"?SCH",
     [](LinkTab& tab, int, std::string_view) {
         if (need(tab, 3))
             reply(tab, Format("@_SCH%07.0f%07.0f", TSLINKGetCnfFactor(110) * kTenths,
                               TSLINKGetCnfFactor(111) * kTenths));
     }},
    {"?CAM",
     [](LinkTab& tab, int, std::string_view) {
         // The answer to operation 5 comes first, then that to 4.
         if (need(tab, 6))
             reply(tab, Format("@_CAM%d%d", TSLINKVideoOperation(5), TSLINKVideoOperation(4)));
     }},
    {"?SER", [](LinkTab& tab, int, std::string_view) { reply(tab, ser_text()); }},
    {"?SYS", [](LinkTab& tab, int, std::string_view) { reply(tab, sys_text()); }},
    {"?VER", [](LinkTab& tab, int, std::string_view) { reply(tab, VersionReply()); }},
    {"?TIM", [](LinkTab& tab, int, std::string_view) { reply(tab, tim_text()); }},
    {"?RNG",
     [](LinkTab& tab, int, std::string_view) {
         reply(tab, Format("@_RNG%04.0f%04.0f", TSLINKGetCnfFactor(120), TSLINKGetCnfFactor(121)));
     }},
    {"?SPD",
     [](LinkTab& tab, int, std::string_view) { reply(tab, Format("@_SPD%d", TSLINKGetJoystickSpeed())); }},
    {"?AST", [](LinkTab& tab, int, std::string_view) { reply(tab, ast_text()); }},
    {"?PRS",
     [](LinkTab& tab, int, std::string_view) {
         // Six digits in hundredths, the same form as the pressure in @_T-P.
         if (need(tab, 9))
             reply(tab, Format("@_PRS%06.0f", TSLINKGetDistData(13) * 100.0));
     }},
    {"?LST",
     [](LinkTab& tab, int, std::string_view) {
         if (need(tab, 4))
             reply(tab, Format("@_LST%d", TSLINKGetCnfMode(20)));
     }},
    {"?PIF", [](LinkTab& tab, int, std::string_view) { reply(tab, pif_text()); }},
    {"?MOV", [](LinkTab& tab, int, std::string_view) { ReportStakeGuide(tab); }},
};

} // namespace

void DoRoboCommand(LinkTab& tab, int context, std::string_view text) {
    // Any command other than "$ROT0", a query included, ends a running joystick motion before it
    // is carried out. "$ROT0" is left out because its own handler ends the motion.
    if (tab.joystick() != 0 && !text.starts_with("$ROT0")) {
        TSLINKJoystickEnd();
        tab.joystick() = 0;
    }
    // Settings are applied with the distance measurement stopped. Actions and queries leave it
    // running unless their own handler stops it, as "$MSR0" and "?AVD" do.
    if (text.starts_with('!')) {
        TSLINKStopDist();
        tab.measuring() = 0;
    }
    // The first character selects the table, so a new command belongs in the table of its prefix.
    static constexpr CommandGroup kGroups[] = {{'!', kSettings}, {'$', kActions}, {'?', kQueries}};
    RunCommand(kGroups, tab, context, text);
}

} // namespace olza::tstab::extlink
