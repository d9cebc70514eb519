// The standard writer of control-point observation work records: always in route order from the
// route record, one station section or one sight section per call.

#include "programs/planesend/send_collect.h"
#include "programs/planesend/send_settings.h"
#include "programs/planesend/send_writers.h"
#include "programs/planesend/std_format.h"
#include "programs/planesend/std_traverse.h"

#include "common/records/setobs_records.h"
#include "libs/pointstore/pointstore.h"

#include <cstring>
#include <string>

namespace olza::planesend {

namespace {

namespace rec = records;

constexpr int kCtrlProgram = 350;

// Adds the two root records to the common traverse position, so that a step can use them without
// reading the store again.
struct CtrlWriter : TraversePosition {
    rec::RouteConditionsRecord conditions;
    rec::RouteDefinitionRecord route;
};

// One record in progress at a time: StdCtrlStart resets this and each StdCtrlStep goes on from it.
CtrlWriter g_w;

TraverseCollection& tables() {
    return CtrlCollection();
}

// pos is a copy, so the store call cannot move the caller's index. The target must have room for
// kSetObsRecordSize bytes.
bool read_record(const JDbNodeLoc& node, int pos, void* record) {
    return JDbData0get(node.part, node.node, node.slot, &pos, rec::kSetObsRecordSize, record) == 0;
}

// The station record is the first data record of the station's own node. On failure the values are
// left as they were.
bool read_station(int index, StationValues* values) {
    const JDbNodeLoc node = tables().station(index).node;
    rec::StationRecord st;
    int pos = -1;
    if (JDbData0top(node.part, node.node, node.slot, &pos) != 0 || !read_record(node, pos, &st))
        return false;
    *values = StationValuesOf(st, st.date, st.start, st.end);
    return true;
}

int head() {
    const rec::RouteConditionsRecord& c = g_w.conditions;
    // Only the first tolerance line comes from the work record, with its set counts; the other two
    // are fixed.
    return SendLines({"/HEAD,ROUTECALC,3.3", ToleranceLine(0, c.sets, c.distanceSets, c.verticalSets),
                      ToleranceLine(1, 0.5, 0.5, 0.5), ToleranceLine(2, 1.0, 1.0, 1.0)});
}

int route_section() {
    if (const int rc = SendRouteHead(g_w.workRecord); rc != 0)
        return rc;
    // An unreadable first station does not stop the send: the route lines then go out with default
    // values.
    StationValues first;
    if (!read_station(0, &first))
        first = StationValues{};
    const rec::RouteConditionsRecord& c = g_w.conditions;
    // Observation class 0 adds 1, any other adds 11: accuracy class 2 becomes grade 3 or 13.
    const int grade = c.accuracyClass + (c.observationClass == 0 ? 1 : 11);
    const rec::RouteDefinitionRecord& r = g_w.route;
    const int points[4] = {r.startPoint, r.backsightPoint, r.arrivalPoint, r.attachPoint};
    return SendRouteLines(r.order, first, std::to_string(grade), points);
}

int sight_section(const SightEntry& s) {
    // With two or more distance sets, a sight of face step 0 also carries the distances of its
    // partner, the first collected sight with face step 1 and the same point and kind. Without a
    // partner both stay 0.
    double second1 = 0, second2 = 0;
    int partner = -1;
    if (s.faceStep == 0 && g_w.conditions.distanceSets >= 2) {
        for (int i = 0; i < tables().collected() && partner < 0; ++i) {
            const SightEntry& p = tables().sight(i);
            if (p.faceStep == 1 && p.pointNo == s.pointNo && p.kind == s.kind)
                partner = i;
        }
        if (partner >= 0) {
            second1 = tables().sight(partner).distance1;
            second2 = tables().sight(partner).distance2;
        }
    }
    rec::ObservationRecord r;
    // An unreadable record is passed over with 0, the code of a section that went out, so the rest
    // of the work record is still sent.
    if (!read_record(s.node, s.dataIndex, &r))
        return 0;
    ShowWriterPoint(g_w.dialog, r.pointNo);
    const std::string remark = PointText(r.remark);
    // Old backsights and foresights are sent with 2 in place of their stored source.
    const bool superseded = r.kind == rec::kCtrlOldBacksight || r.kind == rec::kCtrlOldForesight;
    const std::string attribute = AttributeCode(r.signClass, r.materialClass);
    return SendLines(
        {Format("/SHIJYUN,%d", r.sequence),
         Format("%1d,%1d,%4d,%s", 1, r.setIndex, r.prismConstant, remark.c_str()),
         FormatPointLine(false, r.pointNo),
         DistanceLine(r.setIndex == 0, r.ha, r.va, r.sd1, r.sd2, second1, second2, r.targetHeight),
         Format("%d,%s,%d", superseded ? 2 : r.source, attribute.c_str(), 0)});
}

int station_section(const StationEntry& e) {
    StationValues v;
    if (!read_station(g_w.stationIndex, &v))
        return 0;
    return SendStationSection(v, e.station, e.backsight, e.foresight);
}

// The partial range applies only to stations sent one by one.
int station_step() {
    return TraverseStationStep(g_w, tables(), GetStationSendMode() == 0, station_section);
}

int sight_call() {
    return TraverseSightStep(g_w, tables(), sight_section);
}

bool sights_done() {
    return TraverseSightsDone(g_w);
}

// The search goes on from the current index, so stationIndex must still hold the station just
// sent. A negative result means the route is used up and ends the part.
int next_station() {
    g_w.stationIndex = tables().NextRouteStation(g_w.stationCount, g_w.stationIndex);
    return g_w.stationIndex >= 0 ? kStepStation : kStepPartEnd;
}

constexpr TraverseSections kSections{head,       route_section, station_step,
                                     sight_call, sights_done,   next_station};

} // namespace

// Clearing the state first keeps a skipped or aborted record from leaking into this one. A missing
// record, child node, station or route start gives -1, which skips the work record silently.
int StdCtrlStart(HWND dialog, int workRecord) {
    g_w = CtrlWriter{};
    g_w.workRecord = workRecord;
    g_w.dialog = dialog;
    JDbNodeLoc root{}, child{};
    if (!OpenWorkRecord(workRecord, kCtrlProgram, &root))
        return -1;
    TraverseCollection& t = tables();
    // The conventions differ: the collection's loaders return 0 for failure, the store calls 0 for
    // success.
    if (t.LoadSettingsRecord(root) == 0 || t.LoadRouteRecord(root) == 0 ||
        JDbNode0top(root.part, root.node, root.slot, &child) != 0)
        return -1;
    std::memcpy(static_cast<void*>(&g_w.conditions), t.settings(), 16);
    std::memcpy(static_cast<void*>(&g_w.route), t.route(), 32);
    // Stations must be collected before RouteStart, which looks for the route's start among them
    // and sets the first stationIndex.
    g_w.stationCount = t.CollectStations(root);
    if (g_w.stationCount == 0 || t.RouteStart(g_w.stationCount, g_w.route.startPoint,
                                              g_w.route.backsightPoint, &g_w.stationIndex) == 0)
        return -1;
    return 0;
}

// Valid only after StdCtrlStart returned 0. g_w.step holds the place in the sequence between
// calls, and kSections supplies the action for each place.
int StdCtrlStep() {
    return TraverseStepCall(g_w.step, kSections);
}

} // namespace olza::planesend
