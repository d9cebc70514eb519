// The standard writer of projection (351) and boundary point (352) observation work records:
// stations in table order, no route, one station section or one sight section per call.

#include "programs/planesend/send_collect.h"
#include "programs/planesend/send_settings.h"
#include "programs/planesend/send_writers.h"
#include "programs/planesend/std_format.h"
#include "programs/planesend/std_traverse.h"

#include "common/records/setobs_records.h"
#include "libs/pointstore/pointstore.h"

#include <string>

namespace olza::planesend {

namespace {

namespace rec = records;

// This value selects program 351; any other kind opens program 352.
constexpr int kProjectionKind = 9;

// The base holds the step, the indexes and the dialog that the shared traverse helpers work on;
// the kind is added because the sight lines depend on it.
struct SpurWriter : TraversePosition {
    int kind = kProjectionKind;
};

SpurWriter g_w;

TraverseCollection& tables() {
    return SpurCollection();
}

// The position is taken by value, so the index held in the table entry does not move when the
// block is read.
bool read_record(const JDbNodeLoc& node, int pos, void* record) {
    return JDbData0get(node.part, node.node, node.slot, &pos, rec::kSetObsRecordSize, record) == 0;
}

int head() {
    // The counts are fixed for both kinds, with no look at any settings.
    return SendLines({"/HEAD,TUIKAI,3.3", ToleranceLine(0, 2.0, 2.0, 1.0), ToleranceLine(1, 0.5, 0.5, 0.5),
                      ToleranceLine(2, 1.0, 1.0, 1.0)});
}

int route_section() {
    return WriteEmptyRouteSection(g_w.workRecord);
}

// Called back by TraverseStationStep. The names of the points come from the table entry, the
// values from the first data block of its node.
int station_section(const StationEntry& e) {
    rec::StationRecord st;
    int pos = -1;
    if (JDbData0top(e.node.part, e.node.node, e.node.slot, &pos) != 0 || !read_record(e.node, pos, &st))
        return 0;
    // The stored class counts from 0 and the sent one from 1, so 0 goes out as "1".
    return SendStationSection(StationValuesOf(st, st.date, st.start, st.end), e.station, e.backsight,
                              e.foresight, std::to_string(st.spurAccuracyClass + 1));
}

int sight_section(const SightEntry& s) {
    rec::ObservationRecord r;
    if (!read_record(s.node, s.dataIndex, &r))
        return 0;
    ShowWriterPoint(g_w.dialog, r.pointNo);
    const bool projection = g_w.kind == kProjectionKind;
    const bool check = r.pointType == 1;
    // Projection records send 3 for a check point and 0 for others; boundary records send 2 and 1.
    const int code = projection ? (check ? 3 : 0) : (check ? 2 : 1);
    // The second line begins with 3 for projection and 2 for boundary points. Both second-face
    // distances are passed as 0, since no partner sight is looked up here, and the prism constant
    // goes out with every set.
    return SendLines(
        {Format("/SHIJYUN,%d", r.sequence),
         Format("%1d,%1d,%4d,%s", projection ? 3 : 2, r.setIndex, r.prismConstant,
                PointText(r.remark).c_str()),
         FormatPointLine(false, r.pointNo),
         DistanceLine(r.setIndex == 0, r.ha, r.va, r.sd1, r.sd2, 0, 0, r.targetHeight),
         Format("%d,%s,%d", r.source, AttributeCode(r.signClass, r.materialClass).c_str(), code)});
}

int station_step() {
    // The shared helper does the stepping and calls station_section for the lines, so this writer
    // keeps no loop of its own.
    return TraverseStationStep(g_w, tables(), GetStationSendMode() == 0, station_section);
}

int sight_call() {
    return TraverseSightStep(g_w, tables(), sight_section);
}

bool sights_done() {
    return TraverseSightsDone(g_w);
}

// Moves on in table order; the part ends after the last station.
int next_station() {
    return ++g_w.stationIndex < g_w.stationCount ? kStepStation : kStepPartEnd;
}

constexpr TraverseSections kSections{head,       route_section, station_step,
                                     sight_call, sights_done,   next_station};

} // namespace

int StdSpurStart(HWND dialog, int workRecord, int kind) {
    // The reset also puts the kind back to projection, so the kind must be stored after it.
    g_w = SpurWriter{};
    g_w.workRecord = workRecord;
    g_w.kind = kind;
    g_w.dialog = dialog;
    JDbNodeLoc root{}, child{};
    // The program number must fit the kind, and the root needs at least one child node, or there
    // is no station to collect.
    if (!OpenWorkRecord(workRecord, kind == kProjectionKind ? 351 : 352, &root) ||
        JDbNode0top(root.part, root.node, root.slot, &child) != 0)
        return -1;
    g_w.stationCount = tables().CollectStations(root);
    // An empty station table refuses the start, so no head is sent for it.
    return g_w.stationCount > 0 ? 0 : -1;
}

int StdSpurStep() {
    return TraverseStepCall(g_w.step, kSections);
}

} // namespace olza::planesend
