// The standard writer of plane observation work records: head, route section, one station
// section or one sight section per call, "/EOP".

#include "programs/planesend/send_collect.h"
#include "programs/planesend/send_settings.h"
#include "programs/planesend/send_writers.h"
#include "programs/planesend/std_format.h"
#include "programs/planesend/std_traverse.h"

#include "common/records/plane_records.h"
#include "libs/pointstore/pointstore.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace olza::planesend {

namespace {

namespace rec = records::plane;

// Position and options of the running send. StdPlaneStart fixes the form, the filter and the
// station count; the sight fields are set anew for each station by station_step.
struct PlaneWriter {
    int step = kStepHead;
    int workRecord = 0;
    HWND dialog = nullptr;
    bool routeForm = false;
    int stationIndex = 0;
    int stationCount = 0;
    int sightIndex = 0;
    int sightCount = 0;
    bool filter = false;
    int filterClass = 0;
    // Filled for the current station by MarkFaceSteps and read by passes_filter; used only while
    // the filter is on.
    int faceMarks[kFaceSteps] = {};
};

PlaneWriter g_w;

TraverseCollection& tables() {
    return PlaneCollection();
}

// The counts start at entry 4, three to a class: class 1 with `which` 2 is entry 4 + 3 + 2 = 9.
int settings_count(int pointClass, int which) {
    return tables().settings()[4 + 3 * pointClass + which];
}

bool read_record(const JDbNodeLoc& node, int dataIndex, void* record) {
    // The read takes a pointer to the position, so it gets a copy and the caller's index stays as
    // it was.
    int pos = dataIndex;
    return JDbData0get(node.part, node.node, node.slot, &pos, rec::kRecordSize, record) == 0;
}

// The station record is the first data block of the station's node.
bool read_station(int index, rec::StationRecord* station) {
    const JDbNodeLoc node = tables().station(index).node;
    int pos = -1;
    return JDbData0top(node.part, node.node, node.slot, &pos) == 0 && read_record(node, pos, station);
}

int head() {
    std::string lines[4] = {g_w.routeForm ? "/HEAD,ROUTECALC,3.3" : "/HEAD,TUIKAI,3.3"};
    // The stored order is horizontal, vertical, distance, while ToleranceLine takes the distance
    // second; hence 0, 2, 1.
    for (int c = 0; c < 3; ++c)
        lines[c + 1] = ToleranceLine(c, SetCount(settings_count(c, 0)), SetCount(settings_count(c, 2)),
                                     SetCount(settings_count(c, 1)));
    return SendLines({lines[0], lines[1], lines[2], lines[3]});
}

StationValues values_of(const rec::StationRecord& st) {
    // The first three entries of `start` are passed as the date and the next three as the start
    // time.
    return StationValuesOf(st, st.start, st.start + 3, st.end);
}

// The simple form sends an empty route section. The route form sends the route's head and then its
// lines, with the values of the first station in the table.
int route_section() {
    if (!g_w.routeForm)
        return WriteEmptyRouteSection(g_w.workRecord);
    if (const int rc = SendRouteHead(g_w.workRecord); rc != 0)
        return rc;
    rec::RouteRecord route;
    std::memcpy(static_cast<void*>(&route), tables().route(), 28);
    rec::StationRecord first{};
    // A failed read may leave the record partly filled, so it is cleared again and the route lines
    // go out with zeros.
    if (!read_station(0, &first))
        first = rec::StationRecord{};
    const int points[4] = {route.startPoint, route.backsightPoint, route.arrivalPoint, route.attachPoint};
    return SendRouteLines(route.order, values_of(first), "", points);
}

int station_section() {
    const StationEntry& e = tables().station(g_w.stationIndex);
    rec::StationRecord st;
    if (!read_station(g_w.stationIndex, &st))
        return 0;
    return SendStationSection(values_of(st), e.station, e.backsight, e.foresight);
}

// Whether the type filter lets the sight through.
bool passes_filter(const SightEntry& s) {
    // With the filter on, a backsight of another class still passes when its face step is marked,
    // so that the chosen sights keep their reference. The bound on the face step protects the
    // index into the marks.
    if (!g_w.filter || s.pointClass == g_w.filterClass)
        return true;
    return (s.kind == rec::kKindBacksight || s.kind == rec::kKindOldBacksight) && s.faceStep < kFaceSteps &&
           g_w.faceMarks[s.faceStep] != 0;
}

int sight_section(const SightEntry& s) {
    double second1 = 0, second2 = 0;
    // The second face's distances are sent with the first face's sight, and only when the class
    // asks for at least two distance sets.
    if (s.faceStep == 0 && settings_count(s.pointClass & 3, 2) >= 2) {
        int partner = -1;
        for (int i = 0; i < tables().collected(); ++i) {
            const SightEntry& p = tables().sight(i);
            // The partner is the first entry of face step 1 with the same class, point and kind.
            // The search covers the whole collection, not just the sights that pass the filter.
            // Without a partner both distances stay 0.
            if (p.faceStep == 1 && p.pointClass == s.pointClass && p.pointNo == s.pointNo &&
                p.kind == s.kind) {
                partner = i;
                break;
            }
        }
        if (partner >= 0) {
            second1 = tables().sight(partner).distance1;
            second2 = tables().sight(partner).distance2;
        }
    }
    rec::ObservationRecord r;
    if (!read_record(s.node, s.dataIndex, &r))
        return 0;
    ShowWriterPoint(g_w.dialog, r.pointNo);
    const bool first = r.faceStep == 0;
    const bool superseded = r.kind == rec::kKindOldBacksight || r.kind == rec::kKindOldTarget;
    // Four blanks keep the width of the field when there is no attribute or it needs more than
    // four digits.
    const std::string attribute =
        r.attribute == 0 || r.attribute > 9999 ? "    " : Format("%4d", r.attribute);
    // The prism constant is sent with the first face only. A superseded sight has 2 in place of
    // its source. The last field repeats attributes 1 to 3: attribute 2 ends the line with "
    // 2,2", attribute 12 with "  12,0".
    return SendLines({Format("/SHIJYUN,%d", r.serial),
                      Format("%1d,%1d,%4d,", r.pointType + 1, r.faceStep, first ? r.prismConstant : 0),
                      FormatPointLine(false, r.pointNo),
                      DistanceLine(first, r.ha, r.va, r.sd1, r.sd2, second1, second2, r.targetHeight),
                      Format("%d,%s,%d", superseded ? 2 : r.source, attribute.c_str(),
                             r.attribute >= 1 && r.attribute <= 3 ? r.attribute : 0)});
}

// The route form follows the order found by NextRouteStation, where a negative index ends the
// part; otherwise the stations follow the table.
int next_station_step() {
    if (g_w.routeForm) {
        g_w.stationIndex = tables().NextRouteStation(g_w.stationCount, g_w.stationIndex);
        return g_w.stationIndex >= 0 ? kStepStation : kStepPartEnd;
    }
    return ++g_w.stationIndex < g_w.stationCount ? kStepStation : kStepPartEnd;
}

int station_step() {
    const int station = tables().station(g_w.stationIndex).station;
    int partial = 0, low = 0, high = 0;
    GetPartialRange(&partial, &low, &high);
    // Both ends of the range belong to it. The route form ignores the range, since leaving out a
    // station would break the route.
    if (!g_w.routeForm && partial != 0 && (station < low || station > high)) {
        g_w.step = ++g_w.stationIndex < g_w.stationCount ? kStepStation : kStepPartEnd;
        return -1;
    }
    // Must come before the filter and the sights, which read the collection made here. A station
    // without sights is left before its section is sent.
    g_w.sightCount = tables().CollectSights(g_w.stationIndex);
    if (g_w.sightCount == 0) {
        g_w.step = kStepEnd;
        return -1;
    }
    if (g_w.filter) {
        int classes[4];
        tables().MarkClasses(tables().collected(), classes);
        // The class is checked against the array bounds before it is used as an index. A station
        // with no sight of the class sends nothing.
        if (g_w.filterClass < 0 || g_w.filterClass > 3 || classes[g_w.filterClass] == 0) {
            g_w.step = kStepEnd;
            return -1;
        }
        tables().MarkFaceSteps(tables().collected(), g_w.filterClass, g_w.faceMarks);
    }
    ShowWriterStation(g_w.dialog, station);
    // A refused section leaves the step unchanged, so the next call collects and marks again
    // before it sends.
    if (const int rc = station_section(); rc != 0)
        return rc;
    g_w.sightIndex = 0;
    g_w.step = kStepSight;
    return -1;
}

int sight_call() {
    if (g_w.sightIndex >= g_w.sightCount)
        return 0;
    // The index counts in sending order; order() turns it into the entry's place in the
    // collection.
    const SightEntry& s = tables().sight(tables().order(g_w.sightIndex));
    if (passes_filter(s))
        if (const int rc = sight_section(s); rc != 0)
            return rc;
    // Reached for an accepted sight and for a filtered one, but not after a refusal, so the same
    // sight is tried again.
    ++g_w.sightIndex;
    return 0;
}

bool sights_done() {
    return g_w.sightIndex >= g_w.sightCount;
}

// The initialisers are matched by position, so they must keep the order of the members of
// TraverseSections.
constexpr TraverseSections kSections{head,       route_section, station_step,
                                     sight_call, sights_done,   next_station_step};

} // namespace

int StdPlaneStart(HWND dialog, int workRecord) {
    g_w = PlaneWriter{};
    g_w.workRecord = workRecord;
    g_w.dialog = dialog;
    JDbNodeLoc root{}, child{};
    if (!OpenWorkRecord(workRecord, rec::kProgram, &root))
        return -1;
    TraverseCollection& t = tables();
    // Fails without a settings record, which head() needs, or without any child node under the
    // root.
    if (t.LoadSettingsRecord(root) == 0 || JDbNode0top(root.part, root.node, root.slot, &child) != 0)
        return -1;
    g_w.routeForm = GetStationSendMode() == 1;
    if (g_w.routeForm && t.LoadRouteRecord(root) == 0)
        return -1;
    // The stations must be collected before RouteStart, which looks for the route's first one
    // among them.
    g_w.stationCount = t.CollectStations(root);
    if (g_w.stationCount == 0)
        return -1;
    if (g_w.routeForm) {
        rec::RouteRecord route;
        std::memcpy(static_cast<void*>(&route), t.route(), 28);
        if (t.RouteStart(g_w.stationCount, route.startPoint, route.backsightPoint, &g_w.stationIndex) == 0)
            return -1;
    }
    g_w.filter = GetTypeFilterOn() != 0;
    g_w.filterClass = GetTypeFilterIndex();
    return 0;
}

int StdPlaneStep() {
    return TraverseStepCall(g_w.step, kSections);
}

} // namespace olza::planesend
