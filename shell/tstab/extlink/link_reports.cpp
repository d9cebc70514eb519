/*
 * Turns angles, distances and stakeout values into the text each protocol expects and hands it to
 * Reply, which frames and sends it. Shots come in one at a time through ReportDistance, gather in
 * the tab's output buffers and leave through ReportMeasurement, which empties the buffers
 * afterwards. RequestReport serves a device that asks: in plain mode it may only start a
 * measurement and leave the answer to ReportDistance, otherwise it answers at once. All state
 * lives in the tab, and the request flags must be set before RequestReport, because
 * ReportMeasurement picks its text from them. Robotic texts ask for the cipher, the others do not.
 */
#include "shell/tstab/extlink/link_reports.h"

#include "shell/tstab/extlink/link_frames.h"
#include "shell/tstab/extlink/link_text.h"
#include "shell/tstab/ts_shared.h"

#include "libs/tslink/tslink.h"

#include <algorithm>
#include <cmath>

namespace olza::tstab::extlink {
namespace {

// Arc-seconds: 180 x 3600 here, 90 x 3600 below.
constexpr int kHalfTurn = 648000;
constexpr int kQuarter = 324000;
constexpr double kMillimetres = 1000.0;
// 760 / 1013, so 1013 hPa comes out as 760 mmHg.
constexpr double kMmHgPerHpa = 0.7502467917077986;
// In metres; a first shot below one millimetre counts as no shot stored.
constexpr double kFreshBelow = 0.001;
constexpr int kShots = 4;

bool horizontal(const LinkTab& tab) {
    return tab.dist_kind() == 1;
}

// VA as reported: through the vertical-zero direction, or the horizontal line of sight for
// horizontal distances.
double reported_va(const LinkTab& tab, int va) {
    if (!horizontal(tab))
        return TSLINKXchgV0Dir(va);
    // A horizontal line of sight has a fixed reading: 90 or 270 degrees by face when mode 10 is 0,
    // else 0 or 180. On face 1 the first case goes out as 0900000.
    const bool face1 = va < kHalfTurn;
    if (TSLINKGetCnfMode(10) == 0)
        return face1 ? kQuarter : 3 * kQuarter;
    return face1 ? 0 : kHalfTurn;
}

double fresh_distance(const LinkTab& tab) {
    return TSLINKGetDistData(horizontal(tab) ? 5 : 4);
}

// Both kinds are kept for each shot, since the choice between slope and horizontal is made when
// the report is built. The index must stay below kShots, the size of each buffer.
void store_shot(LinkTab& tab, int index) {
    tab.output_buffer(0)[index] = TSLINKGetDistData(4);
    tab.output_buffer(1)[index] = TSLINKGetDistData(5);
}

// Zeroed slots matter: the plain report sends all four, and the other protocols take a zero first
// slot as a reason to read the distance afresh.
void clear_shots(LinkTab& tab) {
    tab.output_counter() = 0;
    tab.output_flags()[1] = 0;
    std::fill_n(tab.output_buffer(0), kShots, 0.0);
    std::fill_n(tab.output_buffer(1), kShots, 0.0);
}

std::string angles_text(LinkTab& tab, double distance) {
    const char* c = CompensatorMark();
    // The zeros around %07.0f turn millimetres into tenths: 12.345 m is 0012345 and goes out as
    // SD:000123450.
    return Format(" SD:0%07.0f0 HA%s0%07.0f0 VA%s0%07.0f0", distance * kMillimetres, c,
                  DmsField(TSLINKGetAngleData(1)), c, DmsField(reported_va(tab, TSLINKGetAngleData(3))));
}

} // namespace

void ReportMeasurement(LinkTab& tab, int ha, int va) {
    const double h = DmsField(ha);
    const double v = DmsField(reported_va(tab, va));
    const double* d = tab.output_buffer(horizontal(tab) ? 1 : 0);
    switch (tab.protocol()) {
    case kPlain: {
        const std::string text =
            Format("#H%s%07.0f%07.0f%07.0f%07.0f%07.0f%07.0f&", " ", h, v, d[0] * kMillimetres,
                   d[1] * kMillimetres, d[2] * kMillimetres, d[3] * kMillimetres);
        TSLINKPlaySound(1);
        Reply(tab, text, false);
        break;
    }
    case kFirst: {
        // An angle-only request leaves the buffer empty, so the library's current distance is used
        // instead.
        const double distance = d[0] < kFreshBelow ? fresh_distance(tab) : d[0];
        const char* c = CompensatorMark();
        const double height = tab.target_height();
        const char* format = tab.record_width() != 0
                                 ? " PN:0000000000000000 SD:0%07.0f0 HA%s0%07.0f0 VA%s0%07.0f0 HT:%s%07.0f0"
                                 : " PN:0000000 SD:0%07.0f0 HA%s0%07.0f0 VA%s0%07.0f0 HT:%s%07.0f0";
        // The sign of the height takes the place of the leading zero and the digits come from the
        // absolute value: 1.5 m gives 000015000, -0.1 m gives -00001000.
        Reply(tab,
              Format(format, distance * kMillimetres, c, h, c, v, height < 0 ? "-" : "0",
                     std::fabs(height) * kMillimetres),
              false);
        break;
    }
    case kRobotic:
        // Both request flags work once: each is cleared as it is used, so the next report falls
        // back to @_AVD.
        if (tab.second_request() != 0) {
            tab.second_request() = 0;
            Reply(tab, Format("@_ANG%07.0f%07.0f", h, v), true);
        } else {
            const double distance = (d[0] < kFreshBelow ? fresh_distance(tab) : d[0]) * kMillimetres;
            const char* word = tab.record_request() != 0 ? "@_REC" : "@_AVD";
            tab.record_request() = 0;
            Reply(tab, Format("%s%07.0f%07.0f%07.0f", word, h, v, distance), true);
        }
        break;
    default:
        break;
    }
    // Must come after the reply is built, since d points into the buffer cleared here.
    clear_shots(tab);
}

void ReportDistance(LinkTab& tab) {
    switch (tab.protocol()) {
    case kPlain: {
        const int wanted = tab.output_shots();
        if (wanted <= 0)
            return;
        int& counter = tab.output_counter();
        if (counter < kShots)
            store_shot(tab, counter);
        ++counter;
        // A set is complete at the wanted count or at four shots, whichever is first: with 3
        // wanted the third shot ends it, with 9 the fourth does.
        if (counter < wanted && counter <= 3)
            return;
        // The tab started this measurement, so the set is held for RequestReport instead of being
        // sent, and the distance measurement goes on.
        if (tab.output_flags()[0] != 0) {
            counter = 0;
            tab.output_flags()[1] = 1;
            return;
        }
        TSLINKStopDist();
        tab.measuring() = 0;
        ReportMeasurement(tab, TSLINKGetAngleData(1), TSLINKGetAngleData(3));
        return;
    }
    case kFirst: {
        tab.output_counter() = 0;
        store_shot(tab, 0);
        tab.output_counter() = 1;
        const double distance = fresh_distance(tab);
        int& mode = tab.distance_output();
        // Modes 3 and 4 send one report per restart, modes 1 and 2 one for every distance. Modes 1
        // and 3 send the distance alone, 2 and 4 the angles with it.
        const bool once = mode == 3 || mode == 4;
        if (mode == 0 || (once && tab.restart() == 0))
            return;
        if (once)
            tab.restart() = 0;
        if (mode == 1 || mode == 3)
            Reply(tab, Format(" SD:0%07.0f0", distance * kMillimetres), false);
        else
            Reply(tab, angles_text(tab, distance), false);
        return;
    }
    case kRobotic:
        // With both flags cleared ReportMeasurement sends @_AVD, for each shot, and the
        // measurement is not stopped.
        tab.second_request() = 0;
        tab.record_request() = 0;
        store_shot(tab, 0);
        tab.output_counter() = 1;
        ReportMeasurement(tab, TSLINKGetAngleData(1), TSLINKGetAngleData(3));
        return;
    default:
        return;
    }
}

void RequestReport(LinkTab& tab) {
    if (tab.protocol() == kPlain) {
        tab.output_flags()[0] = 0;
        // No set is waiting, so the answer comes later, from ReportDistance; flag 0 was cleared
        // above so that the set is then sent and not held.
        if (tab.output_shots() > 0 && tab.output_flags()[1] == 0) {
            TSLINKStartDist();
            return;
        }
    }
    TSLINKStopDist();
    tab.measuring() = 0;
    ReportMeasurement(tab, TSLINKGetAngleData(1), TSLINKGetAngleData(3));
}

void ReportStakeGuide(LinkTab& tab) {
    double g[7] = {};
    // Without guide values the device still gets its reply, filled with zeros.
    if (GetStakeGuide(g) == 0)
        std::fill(std::begin(g), std::end(g), 0.0);
    switch (tab.protocol()) {
    case kPlain:
    case kRobotic: {
        const std::string values = Format("%07.0f%07.0f%07.0f%07.0f", g[1] * kMillimetres,
                                          g[2] * kMillimetres, g[3] * kMillimetres, g[0] * kTenths);
        if (tab.protocol() == kPlain)
            Reply(tab, "#K" + values + "&", false);
        else
            Reply(tab, "@_MOV" + values, true);
        break;
    }
    case kFirst:
        Reply(tab, Format(" SV:%09.0f SA:%08.0f SH:%09.0f", g[5] * kTenths, g[4] * kTenths, g[6] * kTenths),
              false);
        break;
    default:
        break;
    }
}

void ReportStakeTarget(LinkTab& tab, bool wide) {
    StakeTarget t{};
    GetStakeTarget(&t);
    // The widths are minimums: nine digits in tenths of a millimetre reach 99999.9999 m, twelve
    // reach 99999999.9999 m, and a minus sign takes one place.
    const char* format = wide ? " SX:%012.0f SY:%012.0f SZ:%012.0f" : " SX:%09.0f SY:%09.0f SZ:%09.0f";
    Reply(tab, Format(format, t.x * kTenths, t.y * kTenths, t.z * kTenths), false);
}

void ReportAtmosphere(LinkTab& tab) {
    const double t = TSLINKGetCnfFactor(0);
    const double p = TSLINKGetCnfFactor(1);
    switch (tab.protocol()) {
    case kPlain:
        Reply(tab, Format("#F%03.0f%04.0f&", t, p * kMmHgPerHpa), false);
        break;
    case kFirst:
        Reply(tab, Format("TMP:%03.0fPRS:%04.0f", t, p), false);
        break;
    case kRobotic:
        // Tenths of a degree and hundredths of a hectopascal, the units "!T-P" reads: 20 and 1013
        // give 0200101300.
        Reply(tab, Format("@_T-P%04.0f%06.0f", t * 10.0, p * 100.0), true);
        break;
    default:
        break;
    }
}

void ReportAngles(LinkTab& tab) {
    // Silent while a distance is being measured; those reports carry the angles themselves.
    if (tab.protocol() != kRobotic || tab.angle_streaming() == 0 || tab.measuring() != 0)
        return;
    Reply(tab,
          Format("@_SRM%07.0f%07.0f", DmsField(TSLINKGetAngleData(1)),
                 DmsField(TSLINKXchgV0Dir(TSLINKGetAngleData(3)))),
          true);
}

void ReportError(LinkTab& tab, int code, char rejected) {
    if (tab.protocol() == kRobotic)
        Reply(tab, Format("@_ERR%03d%c", code, code == 1 ? rejected : '0'), true);
}

void ReportStatus(LinkTab& tab, int code) {
    if (tab.protocol() == kRobotic)
        Reply(tab, Format("@_STS%03d", code), true);
}

void ReportNotAvailable(LinkTab& tab, int code) {
    if (tab.protocol() == kRobotic)
        Reply(tab, Format("@_NON%03d", code), true);
}

} // namespace olza::tstab::extlink
