/*
 * Drives a traverse writer through its work record one step per call, and builds the text sections
 * those steps send. TraverseStepCall picks the action from the caller's step, the station and
 * sight helpers move the indexes in TraversePosition, and the Send functions format whole sections
 * and hand them to SendLines. A step call answers -1 for more to come, 0 for a finished part, or a
 * send code. After a send code the step and the indexes stand where they were, but lines already
 * accepted stay sent.
 */
#include "programs/planesend/std_traverse.h"

#include "programs/planesend/send_collect.h"
#include "programs/planesend/send_settings.h"
#include "programs/planesend/send_writers.h"
#include "programs/planesend/std_format.h"

#include "outside/charmap/charmap.h"

#include <cstring>

namespace olza::planesend {

bool OpenWorkRecord(int workRecord, int program, JDbNodeLoc* root) {
    WCHAR name[260] = {}, title[260] = {};
    int owner = 0, value = 0;
    // The program is compared before the search, so the search for the root node does not run for
    // another program's record.
    return JDbPart0inf(workRecord, name, &owner, title, &value) == 0 && owner == program &&
           JDbNode0serch(0, root, 2, workRecord, u"") == 0;
}

int SendLines(std::initializer_list<std::string> lines) {
    for (const std::string& line : lines)
        if (const int rc = WriterLine(line.c_str()); rc != 0)
            return rc;
    return 0;
}

int TraverseStationStep(TraversePosition& p, TraverseCollection& t, bool partial,
                        int (*section)(const StationEntry&)) {
    const StationEntry& e = t.station(p.stationIndex);
    int on = 0, low = 0, high = 0;
    GetPartialRange(&on, &low, &high);
    // With a range of 20 to 30, station 10 as the first of three is passed over without a line:
    // the index goes from 0 to 1 and the step stays kStepStation.
    if (partial && on != 0 && (e.station < low || e.station > high)) {
        p.step = ++p.stationIndex < p.stationCount ? kStepStation : kStepPartEnd;
        return -1;
    }
    p.sightCount = t.CollectSights(p.stationIndex);
    // Without sights the section is not called, but kStepEnd still writes "/END" for the station.
    if (p.sightCount == 0) {
        p.step = kStepEnd;
        return -1;
    }
    ShowWriterStation(p.dialog, e.station);
    if (const int rc = section(e); rc != 0)
        return rc;
    p.sightIndex = 0;
    p.step = kStepSight;
    return -1;
}

int TraverseSightStep(TraversePosition& p, TraverseCollection& t, int (*section)(const SightEntry&)) {
    if (p.sightIndex >= p.sightCount)
        return 0;
    // The sight index counts places in the collection's order, and order() turns it into the sight
    // to send. It advances only when the section returns 0.
    if (const int rc = section(t.sight(t.order(p.sightIndex))); rc != 0)
        return rc;
    ++p.sightIndex;
    return 0;
}

bool TraverseSightsDone(const TraversePosition& p) {
    return p.sightIndex >= p.sightCount;
}

int TraverseStepCall(int& step, const TraverseSections& s) {
    switch (step) {
    case kStepHead:
        if (const int rc = s.head(); rc != 0)
            return rc;
        step = kStepRoute;
        return -1;
    case kStepRoute:
        if (const int rc = s.route(); rc != 0)
            return rc;
        step = kStepStation;
        return -1;
    case kStepStation:
        return s.station();
    case kStepSight:
        if (const int rc = s.sight(); rc != 0)
            return rc;
        // Asked after the sight was accepted, so the last sight moves the step on in the same
        // call.
        if (s.sightsDone())
            step = kStepEnd;
        return -1;
    case kStepEnd:
        if (const int rc = WriterLine("/END"); rc != 0)
            return rc;
        step = s.nextStation();
        return -1;
    default:
        // kStepPartEnd has no case of its own and lands here.
        if (const int rc = WriterLine("/EOP"); rc != 0)
            return rc;
        return 0;
    }
}

int SendRouteHead(int workRecord) {
    const std::string name = WorkRecordName(workRecord);
    return SendLines(
        {"/ROUTECALC", Format("%3d,%-12s", workRecord, name.c_str()), Format("%-12s", name.c_str())});
}

int WriteEmptyRouteSection(int workRecord) {
    if (const int rc = SendRouteHead(workRecord); rc != 0)
        return rc;
    // The comma counts keep the fields of a filled section: three commas for RL3's four fields,
    // four for the five of the instrument line.
    return SendLines({",,,", ",,,,", ",,,", ",,,,", ",,,,", ",,,,", ",,,,"});
}

int SendRouteLines(int order, const StationValues& first, const std::string& grade, const int points[4]) {
    SendTexts t;
    LoadSendTexts(&t);
    const std::string date = SixDigits(first.date[0], first.date[1], first.date[2]);
    // Both forms give five fields. With model TS-9 and serial A1 the end is "TS-9 A1,TS-9,A1";
    // without a serial it is "TS-9,TS-9," with the last field empty.
    const std::string instrument =
        t.serial[0] != 0
            ? Format("%s,%s,%s %s,%s,%s", date.c_str(), t.observer, t.model, t.serial, t.model, t.serial)
            : Format("%s,%s,%s,%s,%s", date.c_str(), t.observer, t.model, t.model, "");
    return SendLines({Format("%2d,%8.3f,%8.6f,%s", order, first.elevation, first.scale, grade.c_str()),
                      instrument,
                      WeatherFields(first.weather, first.wind, first.temperature, first.pressure) +
                          Format(",%.2f", first.pressure),
                      FormatPointLine(true, points[0]), FormatPointLine(true, points[1]),
                      FormatPointLine(true, points[2]), FormatPointLine(true, points[3])});
}

int SendStationSection(const StationValues& v, int station, int backsight, int foresight,
                       const std::string& gradeField) {
    SendTexts t;
    LoadSendTexts(&t);
    const std::string instrument =
        t.serial[0] != 0
            ? Format("B=C=P,%s %s,%s,%s,%s,%s", t.model, t.serial, t.site, t.observer, t.model, t.serial)
            : Format("B=C=P,%s,%s,%s,%s,%s", t.model, t.site, t.observer, t.model, "");
    // The whole list is built before the first line goes out. gradeField follows the last comma of
    // its line, so an empty one leaves an empty field.
    return SendLines(
        {"/KIKAI", FormatPointLine(true, station), FormatPointLine(true, backsight),
         Format("2,%8.3f,%6.3f,%8.6f,,", v.elevation, v.instrumentHeight, v.scale) + gradeField, instrument,
         SixDigits(v.date[0], v.date[1], v.date[2]) + "," + SixDigits(v.start[0], v.start[1], v.start[2]) +
             "," + SixDigits(v.end[0], v.end[1], v.end[2]),
         WeatherFields(v.weather, v.wind, v.temperature, v.pressure) +
             Format(",%3d,%4.1f,%.2f", v.carried, v.ppm, v.pressure),
         FormatPointLine(false, foresight)});
}

std::string PointText(const char16_t (&remark)[14]) {
    char text[13] = {};
    // One unit longer than the remark, so a remark that fills all 14 units still ends in a zero.
    WCHAR wide[15] = {};
    std::memcpy(wide, remark, sizeof remark);
    if (CharmapTCharToChar(wide, text, sizeof text) < 0)
        text[0] = 0;
    text[sizeof text - 1] = 0;
    CleanFieldText(text);
    return text;
}

std::string AttributeCode(int sign, int material) {
    // One attribute alone still gives digits: 1 and 0 make "0100".
    return sign == 0 && material == 0 ? "    " : Format("%02d%02d", sign, material);
}

std::string DistanceLine(bool faceZero, double ha, double va, double d1, double d2, double p1, double p2,
                         double targetHeight) {
    // The angles are kept on every face; only the distances and the target height become zeros,
    // written as "   0.000" and " 0.000".
    if (!faceZero)
        d1 = d2 = p1 = p2 = targetHeight = 0;
    return Format("%8.4f,%8.4f,%8.3f,%8.3f,%8.3f,%8.3f,%6.3f", ha, va, d1, d2, p1, p2, targetHeight);
}

} // namespace olza::planesend
