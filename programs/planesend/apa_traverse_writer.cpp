// The APA writers of the traverse kinds (plane, control point, projection and boundary point):
// one station block per station (plane: per point class), a block head or one direction per
// call, "E,1," where a re-measured set begins and ends.

#include "programs/planesend/apa_format.h"
#include "programs/planesend/send_collect.h"
#include "programs/planesend/send_settings.h"
#include "programs/planesend/send_writers.h"
#include "programs/planesend/std_traverse.h"

#include "common/records/plane_records.h"
#include "common/records/setobs_records.h"
#include "libs/pointstore/pointstore.h"

#include <cstddef>
#include <cstring>
#include <string>

namespace olza::planesend {

namespace {

namespace plane = records::plane;
namespace setobs = records;

// The station record is read through the control-point layout: the fields the head uses lie at
// the same places in the plane record.
static_assert(offsetof(plane::StationRecord, start) == offsetof(setobs::StationRecord, date));
// The plane record keeps date and start time in one field: the date takes its first three bytes
// and the time follows, so st.start must lie 3 bytes past plane's start.
static_assert(offsetof(plane::StationRecord, start) + 3 == offsetof(setobs::StationRecord, start));
static_assert(offsetof(plane::StationRecord, end) == offsetof(setobs::StationRecord, end));
static_assert(offsetof(plane::StationRecord, stationPoint) == offsetof(setobs::StationRecord, stationPoint));
static_assert(offsetof(plane::StationRecord, ppm) == offsetof(setobs::StationRecord, ppm));
static_assert(offsetof(plane::StationRecord, weather) == offsetof(setobs::StationRecord, weather));
static_assert(offsetof(plane::StationRecord, wind) == offsetof(setobs::StationRecord, wind));
static_assert(offsetof(plane::StationRecord, temperature) == offsetof(setobs::StationRecord, temperature));
static_assert(offsetof(plane::StationRecord, pressure) == offsetof(setobs::StationRecord, pressure));
static_assert(offsetof(plane::StationRecord, instrumentHeight) ==
              offsetof(setobs::StationRecord, instrumentHeight));
// read_station fills a setobs::StationRecord buffer for plane data too, so the plane record must
// fit inside it.
static_assert(sizeof(plane::StationRecord) <= sizeof(setobs::StationRecord));

// Selects the collection, the record layout, the observation code and the face labels; nothing
// else tells the traverse kinds apart at run time.
enum class Kind { kPlane, kCtrl, kProjection, kBoundary };
// A station runs kStationStart, kBlockHead, kSighting (repeated) and kNextClass. From there a
// plane send without a filter returns to kBlockHead for the next class, and otherwise kNextStation
// picks a station or ends in kDone.
enum State { kStationStart, kBlockHead, kSighting, kNextClass, kNextStation, kDone };

// The whole progress of one send, kept between step calls. The kinds share the single instance
// g_w, so starting one writer discards the progress of another.
struct ApaTraverseWriter {
    Kind kind = Kind::kPlane;
    int state = kStationStart;
    HWND dialog = nullptr;
    int workRecord = 0;
    int stationIndex = 0;
    int stationCount = 0;
    bool routeWalk = false;
    bool partial = false; // the partial range applies
    bool filter = false;
    int filterClass = 0;
    int sightCount = 0;
    int sightPosition = 0;
    int pointClass = 0;
    // The block value of the sighting written last; a different value in the next one calls for
    // the block change line.
    int blockFlag = 1;
    // Filled by MarkClasses at the station start; a zero entry means that the class gets no block.
    int classFlags[4] = {};
    // Filled by MarkFaceSteps for each block; in_block drops sightings whose face step has a zero
    // entry.
    int faceFlags[kFaceSteps] = {};
    SendTexts texts{};
};

ApaTraverseWriter g_w;

// Depends on g_w.kind, so the kind must be set before the first call. Projection and boundary
// points share one collection.
TraverseCollection& tables() {
    switch (g_w.kind) {
    case Kind::kPlane:
        return PlaneCollection();
    case Kind::kCtrl:
        return CtrlCollection();
    default:
        return SpurCollection();
    }
}

bool is_plane() {
    return g_w.kind == Kind::kPlane;
}
bool is_spur() {
    return g_w.kind == Kind::kProjection || g_w.kind == Kind::kBoundary;
}
int record_size() {
    return is_plane() ? plane::kRecordSize : setobs::kSetObsRecordSize;
}
// Control-point sightings carry the plane kind values; projection and boundary points have their
// own.
int back_kind() {
    return is_spur() ? setobs::kSpurBacksight : plane::kKindBacksight;
}
int fore_kind() {
    return is_spur() ? setobs::kSpurPoint : plane::kKindTarget;
}
// Also accepts the old kind, which spur data does not have. block_head compares with back_kind()
// directly and so leaves old sightings out of its count.
bool is_back(int kind) {
    return kind == back_kind() || (!is_spur() && kind == plane::kKindOldBacksight);
}
bool is_fore(int kind) {
    return kind == fore_kind() || (!is_spur() && kind == plane::kKindOldTarget);
}

// A plane class's counts: 0 sets, 1 vertical, 2 distance.
int plane_count(int pointClass, int which) {
    // The counts start at settings index 4, three per class: the distance count of class 2 is at 4
    // + 3 * 2 + 2 = 12. The mask keeps the class in 0 to 3, and so the index in 4 to 15.
    return PlaneCollection().settings()[4 + 3 * (pointClass & 3) + which];
}

// The buffer must hold record_size() bytes, whatever its type. The index goes in through a local
// copy because the call takes a pointer to it.
bool read_block(const JDbNodeLoc& node, int dataIndex, void* record) {
    int pos = dataIndex;
    return JDbData0get(node.part, node.node, node.slot, &pos, record_size(), record) == 0;
}

// Plane codes follow the class of the current block, so pointClass must be set first. The spur
// kinds have fixed codes, as start loads no settings record for them.
std::string observation_code() {
    switch (g_w.kind) {
    case Kind::kPlane:
        return PlaneObservationCode(plane_count(g_w.pointClass, 0), plane_count(g_w.pointClass, 1),
                                    plane_count(g_w.pointClass, 2));
    case Kind::kCtrl: {
        setobs::RouteConditionsRecord c;
        std::memcpy(static_cast<void*>(&c), CtrlCollection().settings(), 16);
        return CtrlObservationCode(c.sets, c.verticalSets, c.distanceSets);
    }
    case Kind::kProjection:
        return "1112";
    default:
        return "9911";
    }
}

// Takes the first data record of the station's node. For plane data the bytes land in the
// control-point layout, which the offset checks at the top make valid for the fields used by
// write_head.
bool read_station(setobs::StationRecord* st) {
    const StationEntry& e = tables().station(g_w.stationIndex);
    int pos = -1;
    return JDbData0top(e.node.part, e.node.node, e.node.slot, &pos) == 0 && read_block(e.node, pos, st);
}

// Sends the B, C and D lines and the head end in one SendLines call and passes its result on.
int write_head(const setobs::StationRecord& st, int directions) {
    ApaStationFields d;
    d.station = st.stationPoint;
    d.instrumentHeight = st.instrumentHeight;
    d.code = observation_code();
    d.directions = directions;
    d.start[0] = st.start[0], d.start[1] = st.start[1];
    d.end[0] = st.end[0], d.end[1] = st.end[1];
    return SendLines({ApaBLine(g_w.texts, st.date[0], st.date[1], st.date[2]),
                      ApaCLine(true, st.weather, st.wind, st.temperature, st.pressure, st.ppm), ApaDLine(d),
                      kApaHeadEnd});
}

// The values of a sighting that the F line takes, from either layout.
struct Sighting {
    int pointNo = 0, faceStep = 0, source = 0, prism = 0;
    double targetHeight = 0, ha = 0, va = 0, sd1 = 0, sd2 = 0;
    std::string code;
};

// Brings both record layouts into one form. The braced values follow the member order of Sighting,
// so a new member there has to be placed in both lists. The code comes from the attribute for
// plane data and from sign, material and remark for the others.
bool read_sighting(const SightEntry& s, Sighting* out) {
    if (is_plane()) {
        plane::ObservationRecord r;
        if (!read_block(s.node, s.dataIndex, &r))
            return false;
        *out = {r.pointNo, r.faceStep, r.source, r.prismConstant, r.targetHeight,
                r.ha,      r.va,       r.sd1,    r.sd2,           ApaAttributeField(r.attribute)};
        return true;
    }
    setobs::ObservationRecord r;
    if (!read_block(s.node, s.dataIndex, &r))
        return false;
    *out = {r.pointNo,      r.setIndex,
            r.source,       r.prismConstant,
            r.targetHeight, r.ha,
            r.va,           r.sd1,
            r.sd2,          ApaRemarkField(GetSendMemo(), r.signClass, r.materialClass, r.remark)};
    return true;
}

std::string face_label(const SightEntry& s) {
    switch (g_w.kind) {
    case Kind::kPlane: {
        // A half set writes its "r" directions as set 9: a backsight by the block's class, a
        // foresight on step 0 by its own.
        const bool back = is_back(s.kind);
        const int counted = back ? g_w.pointClass : s.pointClass;
        // With a set count of 0, the backsight is half on each face step, but a foresight on step
        // 1 is not.
        const bool half = plane_count(counted, 0) == 0 && (back || s.faceStep == 0);
        return PlaneFaceLabel(s.faceStep, half);
    }
    case Kind::kCtrl:
        return CtrlFaceLabel(s.faceStep);
    case Kind::kProjection:
        return s.faceStep == 0 ? "r1" : "l1";
    default:
        return s.faceStep == 0 ? "r9" : "l1";
    }
}

// Tells whether the F line carries the vertical angle; otherwise its field stays empty. In plane
// data step 1 has one only if the sighting's own class has a vertical count, and later steps have
// none.
bool vertical_written(const Sighting& r, int pointClass) {
    switch (g_w.kind) {
    case Kind::kPlane:
        return r.faceStep == 0 || (r.faceStep == 1 && plane_count(pointClass, 1) != 0);
    case Kind::kCtrl:
        return r.faceStep <= 1;
    default:
        return true;
    }
}

// A sighting that cannot be read writes no line and returns 0, so the send continues with the next
// one.
int write_sight(const SightEntry& s) {
    Sighting r;
    if (!read_sighting(s, &r))
        return 0;
    ShowWriterPoint(g_w.dialog, r.pointNo);
    ApaSightFields f;
    f.point = ApaPointName(r.pointNo);
    f.code = r.code;
    // The target height goes out with face step 0 only; the other steps leave the field empty.
    f.targetHeight = r.faceStep == 0 ? ApaNumber("%6.3f", r.targetHeight) : "";
    f.face = face_label(s);
    f.target = s.target;
    f.horizontal = ApaNumber("%8.4f", r.ha);
    f.vertical = vertical_written(r, s.pointClass) ? ApaNumber("%8.4f", r.va) : "";
    f.distance1 = ApaDistance("%8.3f", r.sd1);
    f.distance2 = ApaDistance("%8.3f", r.sd2);
    f.digits = ApaInputDigits(r.source);
    f.reflector = ApaReflector(r.prism, r.sd1 > 0 || r.sd2 > 0);
    return WriterLine(ApaFLine(f).c_str());
}

// A route walk follows the collection's links until a negative index comes back; otherwise the
// stations go in index order up to stationCount.
void next_station() {
    if (g_w.routeWalk) {
        g_w.stationIndex = tables().NextRouteStation(g_w.stationCount, g_w.stationIndex);
        g_w.state = g_w.stationIndex >= 0 ? kStationStart : kDone;
    } else {
        g_w.state = ++g_w.stationIndex < g_w.stationCount ? kStationStart : kDone;
    }
}

// Each call deals with one station. A skipped one leaves the state at kStationStart or kDone
// through next_station, so a long run of skipped stations is spread over many steps.
void station_start() {
    TraverseCollection& t = tables();
    const int station = t.station(g_w.stationIndex).station;
    int on = 0, low = 0, high = 0;
    GetPartialRange(&on, &low, &high);
    // Both limits belong to the range: with 5 to 8, stations 5 and 8 are sent and 4 and 9 are
    // skipped.
    if (g_w.partial && on != 0 && (station < low || station > high))
        return next_station();
    // Refills the collection's sighting list, which block_head and sighting then read until the
    // next station.
    g_w.sightCount = t.CollectSights(g_w.stationIndex);
    if (g_w.sightCount == 0)
        return next_station();
    ShowWriterStation(g_w.dialog, station);
    g_w.pointClass = 0;
    if (!is_plane()) {
        g_w.state = kBlockHead;
        return;
    }
    t.MarkClasses(t.collected(), g_w.classFlags);
    if (!g_w.filter) {
        // The index is checked against 0 to 3 before it reaches classFlags. A station without
        // sightings of the wanted class is passed over.
        g_w.state = kBlockHead;
    } else if (g_w.filterClass >= 0 && g_w.filterClass < 4 && g_w.classFlags[g_w.filterClass] != 0) {
        g_w.pointClass = g_w.filterClass;
        g_w.state = kBlockHead;
    } else {
        next_station();
    }
}

// Writes the head of one block and prepares its sightings. On a send error the state stays at
// kBlockHead.
int block_head() {
    if (is_plane() && g_w.classFlags[g_w.pointClass] == 0) {
        g_w.state = kNextClass;
        return 0;
    }
    TraverseCollection& t = tables();
    int directions = 0;
    for (int i = 0; i < t.collected(); ++i) {
        const SightEntry& s = t.sight(i);
        // Counts each direction once, on face step 0: a backsight and three foresights of this
        // class give 4, however many further steps were measured. The backsight counts in every
        // class's block.
        if (s.faceStep == 0 && (s.kind == back_kind() ||
                                (s.kind == fore_kind() && (!is_plane() || s.pointClass == g_w.pointClass))))
            ++directions;
    }
    // A station record that can no longer be read gives no block: F lines without their head
    // would be taken for the previous station's.
    setobs::StationRecord st;
    if (!read_station(&st)) {
        g_w.state = kNextClass;
        return 0;
    }
    t.MarkFaceSteps(t.collected(), g_w.pointClass, g_w.faceFlags);
    if (const int rc = write_head(st, directions); rc != 0)
        return rc;
    // Starting from 1 means that a block whose first sighting has block value 1 opens without a
    // change line.
    g_w.blockFlag = 1;
    g_w.sightPosition = 0;
    g_w.state = kSighting;
    return 0;
}

// The bound on faceStep must be tested before it indexes faceFlags. Backsights belong to the block
// of each class, foresights to that of their own class.
bool in_block(const SightEntry& s) {
    if (s.faceStep >= kFaceSteps || g_w.faceFlags[s.faceStep] == 0)
        return false;
    return is_back(s.kind) || (is_fore(s.kind) && (!is_plane() || s.pointClass == g_w.pointClass));
}

// Handles one sighting per call, whether it is written or passed over, and leaves the state in the
// same call as the last one.
int sighting() {
    TraverseCollection& t = tables();
    if (g_w.sightPosition < g_w.sightCount) {
        const SightEntry& s = t.sight(t.order(g_w.sightPosition));
        if (in_block(s)) {
            // Block values 1, 1, 2, 2, 1 give a change line before the third and before the fifth
            // sighting. Sightings outside the block do not touch blockFlag.
            if (!is_spur() && s.block != g_w.blockFlag) {
                if (const int rc = WriterLine(kApaBlockChange); rc != 0)
                    return rc;
                g_w.blockFlag = s.block;
            }
            if (const int rc = write_sight(s); rc != 0)
                return rc;
        }
        ++g_w.sightPosition;
    }
    if (g_w.sightPosition >= g_w.sightCount)
        g_w.state = kNextClass;
    return 0;
}

// Returns 0 when the first station is ready to be stepped and -1 when the work record cannot be
// sent.
int start(Kind kind, HWND dialog, int workRecord, int program) {
    g_w = ApaTraverseWriter{};
    g_w.kind = kind;
    g_w.dialog = dialog;
    g_w.workRecord = workRecord;
    JDbNodeLoc root{}, child{};
    TraverseCollection& t = tables();
    if (!OpenWorkRecord(workRecord, program, &root))
        return -1;
    if (!is_spur() && t.LoadSettingsRecord(root) == 0)
        return -1;
    // The root must have at least one child node; which one it is does not matter here.
    if (JDbNode0top(root.part, root.node, root.slot, &child) != 0)
        return -1;
    const bool perStation = GetStationSendMode() == 0;
    // Control points always follow the route, plane data only when the send mode is not 0, and the
    // spur kinds never. The partial range needs mode 0 and no route walk.
    g_w.routeWalk = kind == Kind::kCtrl || (is_plane() && !perStation);
    g_w.partial = !g_w.routeWalk && perStation;
    if (g_w.routeWalk && t.LoadRouteRecord(root) == 0)
        return -1;
    g_w.stationCount = t.CollectStations(root);
    if (g_w.stationCount == 0)
        return -1;
    if (g_w.routeWalk) {
        // The two keys lie in bytes 8 to 15 of the route record; copying them avoids any demand on
        // alignment.
        int32_t keys[2];
        std::memcpy(keys, t.route() + 8, sizeof keys); // start point, backsight point
        if (t.RouteStart(g_w.stationCount, keys[0], keys[1], &g_w.stationIndex) == 0)
            return -1;
    }
    LoadApaTexts(&g_w.texts);
    if (is_plane()) {
        g_w.filter = GetTypeFilterOn() != 0;
        g_w.filterClass = GetTypeFilterIndex();
    }
    return 0;
}

// Returns -1 while there is more to do, 0 once kDone is reached, and otherwise the error of the
// failed line. The helpers report success as 0, which is turned into -1 here so that the caller
// goes on.
int step() {
    int rc = 0;
    switch (g_w.state) {
    case kStationStart:
        station_start();
        break;
    case kBlockHead:
        rc = block_head();
        break;
    case kSighting:
        rc = sighting();
        break;
    case kNextClass:
        // The class is advanced only for plane data without a filter, so classes 0 to 3 are tried
        // in turn; a filtered send leaves after its one class.
        if (is_plane() && !g_w.filter && ++g_w.pointClass < 4)
            g_w.state = kBlockHead;
        else
            g_w.state = kNextStation;
        break;
    case kNextStation:
        next_station();
        break;
    default:
        return 0;
    }
    return rc != 0 ? rc : -1;
}

} // namespace

int StartPlaneApa(HWND dialog, int workRecord) {
    return start(Kind::kPlane, dialog, workRecord, plane::kProgram);
}

int StepPlaneApa() {
    return step();
}

int StartCtrlApa(HWND dialog, int workRecord) {
    return start(Kind::kCtrl, dialog, workRecord, 350);
}

int StepCtrlApa() {
    return step();
}

// Kind 9 selects projection points; any other value selects boundary points.
int StartSpurApa(HWND dialog, int workRecord, int kind) {
    return kind == 9 ? start(Kind::kProjection, dialog, workRecord, 351)
                     : start(Kind::kBoundary, dialog, workRecord, 352);
}

int StepSpurApa() {
    return step();
}

} // namespace olza::planesend
