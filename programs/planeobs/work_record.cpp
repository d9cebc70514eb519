/*
 * Keeps one work record of plane observations in the point store and mirrors it in memory. Under
 * the record's root lie single items (conditions, route) and one node per station; a station node
 * holds its own record and up to three set nodes with the observations. Open fills the station
 * table, and LoadStationObservations then fills the entry list of one station. Writes of stations
 * and observations go to the store first, then to the mirror and last to the safety log.
 * ReadStation, PrepareObservation and the writes also update shared settings that prefill the next
 * input, so the order of calls matters.
 */
#include "programs/planeobs/work_record.h"

#include "programs/planeobs/angles.h"
#include "programs/planeobs/display_frame.h"
#include "programs/planeobs/obs_math.h"

#include "outside/VIGILANC/vigilanc.h"
#include "outside/charmap/charmap.h"
#include "outside/mathkit/mathkit.h"

#include "libs/formkit/reports_held.h"
#include "libs/pointstore/pointstore.h"
#include "libs/tslink/processing_held.h"
#include "libs/tslink/tslink.h"
#include "platform/kernel/time.h"

#include <algorithm>
#include <cstring>

namespace olza::planeobs {

namespace {

// Writes six binary bytes: year modulo 100, month, day, hour, minute, second. 2031 becomes 31. The
// target must have room for all six; WriteEndTime uses only the last three.
void Stamp(uint8_t* date6) {
    SYSTEMTIME t{};
    GetLocalTime(&t);
    const uint8_t v[6] = {static_cast<uint8_t>(t.wYear % 100), static_cast<uint8_t>(t.wMonth),
                          static_cast<uint8_t>(t.wDay),        static_cast<uint8_t>(t.wHour),
                          static_cast<uint8_t>(t.wMinute),     static_cast<uint8_t>(t.wSecond)};
    std::memcpy(date6, v, 6);
}

std::string Sjis(const std::u16string& text) {
    char buffer[64] = {};
    // The limit of 17 includes the closing zero, and the buffer starts out all zero, so the result
    // is always terminated.
    CharmapTCharToChar(text.c_str(), buffer, 17); // the name as the frames know it: 16 bytes at most
    return buffer;
}

} // namespace

// The outputs are zeroed first, so a caller that ignores the result works with 0, 0. Numbers below
// 1 are not looked up, and JZaHasXY reports existing coordinates with 0.
bool PointXY(int number, double* x, double* y) {
    *x = *y = 0;
    int i = number > 0 ? JZaSearchNo(number) : -1;
    if (i < 0 || JZaHasXY(i) != 0)
        return false;
    return JZaGetXY(i, x, y) == 0;
}

bool PointZ(int number, double* z) {
    *z = 0;
    int i = number > 0 ? JZaSearchNo(number) : -1;
    if (i < 0 || JZaHasZ(i) != 0)
        return false;
    return JZaGetZ(i, z) == 0;
}

// Gives an empty name for an unknown point or a number below 1, and drops trailing spaces from the
// stored name.
std::u16string PointName(int number) {
    int i = number > 0 ? JZaSearchNo(number) : -1;
    WCHAR name[260] = {};
    if (i < 0 || JZaGetName(i, name) != 0)
        return {};
    std::u16string out = name;
    while (!out.empty() && out.back() == u' ')
        out.pop_back();
    return out;
}

void WorkRecord::ReportWriteError() {
    if (onWriteError)
        onWriteError();
}

// Called after the store has taken the record. A failed copy goes to its own callback and does not
// change what the calling write returns.
void WorkRecord::CopyToSafetyLog(const void* record) {
    int rc = VigilancyWrite(kSettingsProgram, record, kRecordSize);
    if (rc != 0 && onSafetyError)
        onSafetyError(rc);
}

// Fails while number is 0, which means nothing has been saved yet. The other methods use this to
// tell a new work record from a stored one.
bool WorkRecord::RootNode(JDbNodeLoc* root) const {
    return number != 0 && JDbNode0serch(0, root, 2, number, u"") == 0;
}

void WorkRecord::Open(int program, const std::u16string& t, int workRecord) {
    title = t;
    programNo = program;
    number = workRecord;
    name.clear();
    settings = LoadSettings();
    ctx = StationContext{};
    ctx.verticalZeroMode = settings.verticalZeroMode;
    ctx.scale = settings.scale;
    ctx.elevation = settings.elevation;
    ctx.autoH = CommonInt(u"AutoH");
    ctx.autoV = CommonInt(u"AutoV");
    ctx.distanceRounding = CommonInt(u"DisHoho");
    weather = settings.tenko;
    wind = settings.kaze;
    conditionsKind = kEntryEmpty;
    static const char16_t* const kKeys[3] = {u"Htuikai", u"Vtuikai", u"Dsetsuu"};
    for (int t4 = 0; t4 < 4; ++t4) {
        // The three counts are written through a pointer to the first, so sets and the two bytes
        // after it must stay adjacent and in the order of kKeys. Type 2, for example, reads
        // Htuikai2, Vtuikai2 and Dsetsuu2.
        uint8_t* counts = &ctx.conditions.types[t4].sets;
        for (int k = 0; k < 3; ++k)
            counts[k] =
                static_cast<uint8_t>(CommonInt((std::u16string(kKeys[k]) + char16_t(u'0' + t4)).c_str()));
    }
    stations.fill(StationEntry{});
    stationCount = 0;
    currentStation = 0;
    remeasureList.clear();
    // Without a stored record the work starts with the values from the settings and an empty
    // station table.
    if (workRecord == 0)
        return;
    const formkit::ReportsHeld held;
    WCHAR storedName[260] = {}, storedTitle[260] = {};
    int owner = 0, value = 0;
    if (JDbPart0inf(workRecord, storedName, &owner, storedTitle, &value) == 0)
        name = storedName;
    JDbNodeLoc root{};
    if (!RootNode(&root))
        return;
    int pos = -1;
    if (JDbData0top(root.part, root.node, root.slot, &pos) == 0) {
        ObservationRecord any;
        for (int p = pos; JDbData0get(root.part, root.node, root.slot, &p, kRecordSize, &any) == 0;) {
            // The root holds records of several kinds, all of kRecordSize. Each is read as an
            // ObservationRecord just to see its kind, so kind must sit at the same place in every
            // record type.
            if (any.kind == kKindConditions) {
                std::memcpy(static_cast<void*>(&ctx.conditions), &any, kRecordSize);
                conditionsKind = kKindConditions;
                break;
            }
        }
    }
    JDbNodeLoc child{};
    if (JDbNode0top(root.part, root.node, root.slot, &child) != 0)
        return;
    do {
        if (stationCount >= kMaxStations)
            break;
        // The node is counted even if its record cannot be read; the entry then keeps its default
        // kind. Nodes beyond kMaxStations are left out of the table.
        StationEntry& e = stations[static_cast<size_t>(stationCount)];
        e.node = child;
        e.calcFlag = 1;
        StationRecord st;
        int p = -1;
        if (JDbData0top(child.part, child.node, child.slot, &p) == 0 &&
            JDbData0get(child.part, child.node, child.slot, &p, kRecordSize, &st) == 0) {
            e.kind = st.kind;
            e.stationPoint = st.stationPoint;
        }
        JDbNodeLoc set1{};
        ObservationRecord first;
        // The backsight is taken from the first record of the first set. A backsight replaced by a
        // remeasurement keeps its place there under the old kind, so that kind counts too.
        if (JDbNode0top(child.part, child.node, child.slot, &set1) == 0 &&
            JDbData0top(set1.part, set1.node, set1.slot, &p) == 0 &&
            JDbData0get(set1.part, set1.node, set1.slot, &p, kRecordSize, &first) == 0 &&
            (first.kind == kKindBacksight || first.kind == kKindOldBacksight))
            e.backsightPoint = first.pointNo;
        ++stationCount;
    } while (JDbNode0next(&child) == 0);
    // Points at the free slot after the last station: with 1 station it is 1. In a full table it
    // stays on the last slot, so the index never leaves the array.
    currentStation = std::min(stationCount, kMaxStations - 1);
    // Proposes the last station's point as the backsight of the next station.
    if (stationCount > 0)
        settings.nextKousi = stations[static_cast<size_t>(stationCount - 1)].stationPoint;
}

// Registers the work record or, if its root already exists, renames it. Returns 0 on success and 1
// after reporting a failure. The member name changes only on success.
int WorkRecord::FirstSave(const std::u16string& newName) {
    JDbNodeLoc root{};
    if (RootNode(&root)) {
        WCHAR oldName[260] = {}, storedTitle[260] = {};
        int owner = 0, value = 0;
        // Owner, title and value are read first and passed back as they are, so a rename changes
        // nothing but the name.
        if (JDbPart0inf(number, oldName, &owner, storedTitle, &value) != 0 ||
            JDbPart0add(0, number, newName.c_str(), owner, storedTitle, value) != 0) {
            ReportWriteError();
            return 1;
        }
    } else {
        // A number of our own or none: never take over another program's work record.
        int free = 0;
        if (JDbNext0partno(&free, 1) != 0 || free < 1 || free > 999 ||
            JDbPart0add(0, free, newName.c_str(), kSettingsProgram, title.c_str(), 1) != 0) {
            ReportWriteError();
            return 1;
        }
        // RootNode searches by the member number, so it has to be set before the check. If the
        // root cannot be found it goes back to 0, and later calls treat the record as unsaved.
        number = free;
        if (!RootNode(&root)) {
            number = 0;
            ReportWriteError();
            return 1;
        }
    }
    name = newName;
    return 0;
}

// Keeps one record per kind under the root: the first of that kind is overwritten, otherwise a new
// one is added. Failure is only returned; the callers report it.
bool WorkRecord::WriteRootItem(int kind, const void* record) {
    JDbNodeLoc root{};
    if (!RootNode(&root))
        return false;
    int pos = -1;
    if (JDbData0top(root.part, root.node, root.slot, &pos) == 0) {
        ObservationRecord any;
        // JDbData0get moves p on to the next record, so at trails behind and still holds the
        // position of the record just read. Writing at p would overwrite the following one.
        for (int p = pos, at = pos; JDbData0get(root.part, root.node, root.slot, &p, kRecordSize, &any) == 0;
             at = p)
            if (any.kind == kind)
                return JDbData0put(root.part, root.node, root.slot, &at, kRecordSize, record) == 0;
    }
    int added = -1;
    return JDbData0add(root.part, root.node, root.slot, &added, kRecordSize, record) == 0;
}

// Called by WriteStation when the first station is added. From then on Open takes the counts from
// this record and not from the settings.
void WorkRecord::WriteConditionsRecord() {
    ConditionsRecord r = ctx.conditions;
    r.kind = kKindConditions;
    std::memset(r.reserved, 0, sizeof r.reserved);
    conditionsKind = kKindConditions;
    if (!WriteRootItem(kKindConditions, &r))
        ReportWriteError();
}

// The output is cleared first, so a return of 0 leaves a default route and not old data.
int WorkRecord::ReadRouteRecord(RouteRecord* route) {
    *route = RouteRecord{};
    JDbNodeLoc root{};
    int pos = -1;
    if (!RootNode(&root) || JDbData0top(root.part, root.node, root.slot, &pos) != 0)
        return 0;
    ObservationRecord any;
    while (JDbData0get(root.part, root.node, root.slot, &pos, kRecordSize, &any) == 0)
        if (any.kind == kKindRoute) {
            std::memcpy(static_cast<void*>(route), &any, kRecordSize);
            return 1;
        }
    return 0;
}

bool WorkRecord::WriteRouteRecord(const RouteRecord& route) {
    // A route can be entered before the first station, when no record exists yet, so the work
    // record is created here under its current name.
    if (number == 0 && FirstSave(name) != 0)
        return false;
    RouteRecord r = route;
    r.kind = kKindRoute;
    if (!WriteRootItem(kKindRoute, &r)) {
        ReportWriteError();
        return false;
    }
    // The route's start and backsight are proposed only for the first station. Later proposals
    // come from the stations and observations themselves.
    if (stationCount == 0) {
        settings.nextKikai = r.startPoint;
        settings.nextKousi = r.backsightPoint;
    }
    return true;
}

// Reads the member stationPoint, so callers set that first. Without coordinates the values are 0,
// and stationHasXY tells whether X and Y are real.
void WorkRecord::LoadStationCoordinates() {
    ctx.stationHasXY = PointXY(stationPoint, &ctx.stationX, &ctx.stationY);
    PointZ(stationPoint, &ctx.stationZ);
}

void WorkRecord::LoadBacksightCoordinates() {
    double sx = 0, sy = 0;
    bool station = PointXY(stationPoint, &sx, &sy);
    // The backsight counts as known only if the station is known too, since a direction needs both
    // ends.
    ctx.backsightHasXY = station && PointXY(backsightPoint, &ctx.backsightX, &ctx.backsightY);
    if (!ctx.backsightHasXY) {
        ctx.backsightX = ctx.stationX + 10;
        ctx.backsightY = ctx.stationY;
    }
}

// Returns 1 for a stored station and 0 for defaults. In both cases it also makes this station the
// current one in the members, so it is not a pure read.
int WorkRecord::ReadStation(int index, StationRecord* r) {
    const StationEntry& e = stations[static_cast<size_t>(index)];
    if (e.kind == kKindStation) {
        int p = -1;
        if (JDbData0top(e.node.part, e.node.node, e.node.slot, &p) == 0 &&
            JDbData0get(e.node.part, e.node.node, e.node.slot, &p, kRecordSize, r) == 0) {
            stationPoint = r->stationPoint;
            ctx.instrumentHeight = r->instrumentHeight;
            ctx.scale = r->scale;
            ctx.elevation = r->elevation;
            settings.ppm = r->ppm;
            settings.temperature = r->temperature;
            settings.pressure = r->pressure;
            weather = r->weather;
            wind = r->wind;
            carried = r->carried;
            endTimeWritten = r->endWritten != 0;
            LoadStationCoordinates();
            return 1;
        }
    }
    *r = StationRecord{};
    r->kind = e.kind;
    // The proposed point goes only into the record. The member stationPoint stays 0 until
    // WriteStation has stored the station.
    r->stationPoint = settings.nextKikai;
    r->scale = ctx.scale;
    r->elevation = ctx.elevation;
    r->carried = carried;
    r->ppm = settings.ppm;
    r->weather = static_cast<uint8_t>(weather);
    r->wind = static_cast<uint8_t>(wind);
    r->temperature = settings.temperature;
    r->pressure = settings.pressure;
    r->instrumentHeight = ctx.instrumentHeight;
    ctx.stationX = ctx.stationY = ctx.stationZ = 0;
    ctx.stationHasXY = false;
    stationPoint = 0;
    endTimeWritten = false;
    return 0;
}

// Rewrites a stored station, fills an inserted entry or adds one at the end. Returns the station
// count, or -1 after a reported failure with the table unchanged.
int WorkRecord::WriteStation(int index, StationRecord r) {
    r.kind = kKindStation;
    StationEntry& e = stations[static_cast<size_t>(index)];
    int p = -1;
    if (e.kind == kKindStation) {
        if (JDbData0top(e.node.part, e.node.node, e.node.slot, &p) != 0 ||
            JDbData0put(e.node.part, e.node.node, e.node.slot, &p, kRecordSize, &r) != 0) {
            ReportWriteError();
            return -1;
        }
        e.stationPoint = r.stationPoint;
    } else {
        // A new node in front of the next station (inserted entry) or at the end.
        const bool appended = e.kind != kEntryInserted;
        JDbNodeLoc node{}, root{};
        bool made = false;
        if (!appended) {
            // JDbNode0ins takes the next station's node as the place and leaves the new node in
            // the same variable. An inserted entry therefore needs a stored station right behind
            // it.
            node = stations[static_cast<size_t>(index + 1)].node;
            made = JDbNode0ins(&node) == 0;
        } else {
            made = RootNode(&root) && JDbNode0add(root.part, root.node, root.slot, &node) == 0;
        }
        // Only a new station gets its start time here. A rewrite stores the start that the
        // caller's record carries.
        Stamp(r.start);
        if (!made || JDbData0add(node.part, node.node, node.slot, &p, kRecordSize, &r) != 0) {
            if (made) // an empty node would read back as a station
                JDbNode0del(node.part, node.node, node.slot);
            ReportWriteError();
            return -1;
        }
        e.kind = kKindStation;
        e.node = node;
        e.stationPoint = r.stationPoint;
        e.calcFlag = 1;
        // InsertStation has already counted an inserted entry, so only an appended one raises the
        // count. The conditions go out before that, while the count is still 0.
        if (appended) {
            if (stationCount == 0)
                WriteConditionsRecord();
            ++stationCount;
        }
    }
    endTimeWritten = r.endWritten != 0;
    stationPoint = r.stationPoint;
    ctx.instrumentHeight = r.instrumentHeight;
    ctx.scale = r.scale;
    ctx.elevation = r.elevation;
    LoadStationCoordinates();
    CopyToSafetyLog(&r);
    return stationCount;
}

// Sets or clears the end time of a stored station. The first end time stands: a second call
// without clear returns before writing.
void WorkRecord::WriteEndTime(int index, bool clear) {
    StationEntry& e = stations[static_cast<size_t>(index)];
    endTimeWritten = !clear;
    if (e.kind != kKindStation)
        return;
    StationRecord r;
    int p = -1;
    if (JDbData0top(e.node.part, e.node.node, e.node.slot, &p) != 0 ||
        JDbData0get(e.node.part, e.node.node, e.node.slot, &p, kRecordSize, &r) != 0)
        return;
    if (!clear && r.endWritten != 0)
        return;
    if (clear) {
        std::memset(r.end, 0, 3);
        r.endWritten = 0;
    } else {
        uint8_t now[6];
        Stamp(now);
        // Skips year, month and day of the stamp; the end holds only hour, minute and second.
        std::memcpy(r.end, now + 3, 3);
        r.endWritten = 1;
    }
    // JDbData0get has moved p past the station record, so it is set back to the top before the
    // rewrite.
    JDbData0top(e.node.part, e.node.node, e.node.slot, &p);
    if (JDbData0put(e.node.part, e.node.node, e.node.slot, &p, kRecordSize, &r) != 0)
        ReportWriteError();
}

bool WorkRecord::DeleteStation(int index) {
    StationEntry& e = stations[static_cast<size_t>(index)];
    // A station the store keeps stays in the table too: it would come back on the next opening.
    if (e.kind == kKindStation && JDbNode0del(e.node.part, e.node.node, e.node.slot) != 0) {
        ReportWriteError();
        return false;
    }
    // Closes the gap: deleting index 1 of 3 moves entry 2 to 1, clears slot 2 and leaves a count
    // of 2. An inserted entry has nothing in the store and is only taken out of the table.
    std::move(stations.begin() + index + 1, stations.begin() + stationCount, stations.begin() + index);
    stations[static_cast<size_t>(stationCount - 1)] = StationEntry{};
    --stationCount;
    return true;
}

// Makes room in memory only; the node is created when WriteStation stores the entry. In a full
// table nothing moves and the count comes back unchanged.
int WorkRecord::InsertStation(int index) {
    if (stationCount >= kMaxStations)
        return stationCount;
    // Moves from the back because source and target overlap. Inserting at 1 among 3 entries shifts
    // 2 to 3, then 1 to 2, and frees slot 1.
    std::move_backward(stations.begin() + index, stations.begin() + stationCount,
                       stations.begin() + stationCount + 1);
    stations[static_cast<size_t>(index)] = StationEntry{};
    stations[static_cast<size_t>(index)].kind = kEntryInserted;
    return ++stationCount;
}

// Rebuilds the entry list of one station and everything derived from it, and returns the number of
// entries. All state of the previous station is cleared first, so a station not yet stored ends
// with an empty list.
int WorkRecord::LoadStationObservations(int index) {
    ctx.entries.clear();
    remeasured.fill(false);
    setNodeExists.fill(false);
    backsightPoint = 0;
    ctx.backsightX = ctx.backsightY = 0;
    ctx.backsightHasXY = false;
    serial = 0;
    const StationEntry& st = stations[static_cast<size_t>(index)];
    if (st.kind == kKindStation) {
        tslink::ProcessingHeld held;
        JDbNodeLoc set{};
        bool more = JDbNode0top(st.node.part, st.node.node, st.node.slot, &set) == 0;
        bool targetSeen = false;
        // Sets are known by the order of their nodes: node k holds face steps 2k and 2k + 1. More
        // than three are not read.
        for (int k = 0; more && k < 3; ++k, more = JDbNode0next(&set) == 0) {
            setNodes[static_cast<size_t>(k)] = set;
            setNodeExists[static_cast<size_t>(k)] = true;
            int p = -1;
            if (JDbData0top(set.part, set.node, set.slot, &p) != 0)
                continue;
            ObservationRecord r;
            // at keeps the position before each read moves p on. The entry needs that position for
            // later rewrites and deletes.
            for (int at = p; ctx.entries.size() < kMaxObservations &&
                             JDbData0get(set.part, set.node, set.slot, &p, kRecordSize, &r) == 0;
                 at = p) {
                ObsEntry e;
                e.kind = r.kind;
                e.type = r.pointType;
                e.faceStep = r.faceStep;
                e.distanceFlag = r.distanceFlag;
                e.pointNo = r.pointNo;
                e.source = r.source;
                e.ha = Radians(r.ha);
                e.va = Radians(r.va);
                e.prismConstant = r.prismConstant;
                e.node = set;
                e.position = at;
                ctx.entries.push_back(e);
                // An old kind shows that its set has been remeasured: face step 3 marks set 1.
                if (r.kind == kKindOldBacksight || r.kind == kKindOldTarget)
                    remeasured[static_cast<size_t>(std::min(r.faceStep / 2, 2))] = true;
                // Records under the old kind do not match here, so after a remeasurement the new
                // backsight counts.
                if (r.faceStep == 0 && r.kind == kKindBacksight)
                    backsightPoint = r.pointNo;
                if (r.faceStep == 0 && r.kind == kKindTarget && !targetSeen) {
                    targetSeen = true;
                    // The first target sighted at face step 0 is proposed as the next station.
                    settings.nextKikai = r.pointNo;
                }
                // Keeps the highest serial and not the record count, so the next observation gets
                // a higher number than every record read, even after deletions.
                serial = std::max(serial, r.serial);
            }
        }
        if (backsightPoint != 0)
            LoadBacksightCoordinates();
    }
    ComputeReducedDirections(ctx);
    remeasure = false;
    return static_cast<int>(ctx.entries.size());
}

// Looks at types 0 to types - 1. On a tie the lowest type wins: set counts 2, 3, 3 give type 1.
int WorkRecord::TypeWithMostSets(int types) const {
    int best = 0;
    for (int t = 1; t < types; ++t)
        if (ctx.SetCount(t) > ctx.SetCount(best))
            best = t;
    return best;
}

bool WorkRecord::ReadObservation(int i, ObservationRecord* r) const {
    if (i < 0 || i >= static_cast<int>(ctx.entries.size()))
        return false;
    const ObsEntry& e = ctx.entries[static_cast<size_t>(i)];
    // Entries without a stored record, such as inserted ones, are refused. The test relies on the
    // four observation kinds being consecutive values.
    if (e.kind < kKindBacksight || e.kind > kKindOldTarget)
        return false;
    int p = e.position;
    ObservationRecord stored;
    if (JDbData0get(e.node.part, e.node.node, e.node.slot, &p, kRecordSize, &stored) != 0)
        return false;
    *r = ObservationRecord{};
    // Only the first 80 of the 96 bytes are taken over; the rest of the record keeps its defaults.
    std::memcpy(static_cast<void*>(r), &stored, 80);
    return true;
}

// Fills the input record for entry i. Returns 1 for a stored observation, whose kind and set
// become the current ones, and 0 for a new one built from the settings and the instrument.
int WorkRecord::PrepareObservation(int i, ObservationRecord* r, int* kind) {
    const ObsEntry* e =
        i < static_cast<int>(ctx.entries.size()) ? &ctx.entries[static_cast<size_t>(i)] : nullptr;
    if (e != nullptr && e->kind >= kKindBacksight && e->kind <= kKindOldTarget) {
        int p = e->position;
        ObservationRecord stored;
        if (JDbData0get(e->node.part, e->node.node, e->node.slot, &p, kRecordSize, &stored) == 0) {
            *r = ObservationRecord{};
            std::memcpy(static_cast<void*>(r), &stored, 80);
            *kind = r->kind;
            // Clears the lowest bit to get the first face step of the set: 3 becomes 2.
            currentSet = r->faceStep & ~1;
            if (r->faceStep == 0) {
                settings.targetHeight = r->targetHeight;
                if (r->kind == kKindTarget || r->kind == kKindOldTarget)
                    settings.type = r->pointType;
                else
                    LoadBacksightCoordinates();
            }
            return 1;
        }
    }
    bool inserted = e != nullptr && e->kind == kEntryInserted;
    bool target = inserted || *kind == kKindTarget;
    *r = ObservationRecord{};
    r->kind = inserted ? kEntryInserted : *kind;
    int face = currentSet;
    if (target && (TSLINKGetStatus(0) & 0xFFFF) != 0) {
        bool reverse = TSLINKGetAngleFace() != 0;
        // The middle set starts in the reverse face: normal and reverse give steps 0 and 1 in the
        // first set, 3 and 2 in the second, 4 and 5 in the third.
        face = currentSet == 0 ? (reverse ? 1 : 0) : currentSet == 2 ? (reverse ? 2 : 3) : (reverse ? 5 : 4);
    }
    r->faceStep = static_cast<uint8_t>(face);
    if (target) {
        r->pointType = static_cast<uint8_t>(settings.type);
        r->pointNo = 0;
    } else if (currentSet != 0) {
        // Later sets sight the same backsight as the first, so number and type come from its entry
        // at face step 0. Only the first set uses the proposed point.
        int bs = ctx.BacksightEntry(0);
        if (bs >= 0) {
            r->pointNo = ctx.entries[static_cast<size_t>(bs)].pointNo;
            r->pointType = static_cast<uint8_t>(ctx.entries[static_cast<size_t>(bs)].type);
        }
    } else {
        r->pointNo = settings.nextKousi;
        r->pointType = static_cast<uint8_t>(TypeWithMostSets(3));
    }
    r->targetHeight = settings.targetHeight;
    const bool nonPrism = TSLINKGetMsrMode(2) != 0;
    // With constants per type the table leads, and in the first set the instrument is brought into
    // line with it: -30 is sent as -0.03. Otherwise the instrument leads and its factor is
    // multiplied by 1000. Slot 0 is the backsight, slot 1 is target type 0.
    if (PrismPerType()) {
        int slot = target ? r->pointType + 1 : 0;
        r->prismConstant = PrismConstantOf(slot);
        if (nonPrism) {
            r->prismConstant = static_cast<int32_t>(TSLINKGetCnfFactor(21) * 1000);
        } else if (currentSet == 0 && TSLINKGetCnfFactor(20) != r->prismConstant * 0.001) {
            TSLINKSetCnfFactor(20, r->prismConstant * 0.001);
        }
    } else {
        r->prismConstant = static_cast<int32_t>(TSLINKGetCnfFactor(nonPrism ? 21 : 20) * 1000);
    }
    r->source = 9;
    // Proposes a distance if the last observation of the same kind at face step 0 had one.
    r->distanceFlag = static_cast<uint8_t>(target ? targetDistanceFlag : settings.sflgKousi);
    return 0;
}

// Gives the node of a set under currentStation and creates it if needed. Because sets are known by
// node order, missing earlier ones are created first: set 2 after set 0 creates 1, then 2.
bool WorkRecord::SetNode(int set, JDbNodeLoc* node) {
    if (setNodeExists[static_cast<size_t>(set)]) {
        *node = setNodes[static_cast<size_t>(set)];
        return true;
    }
    const StationEntry& st = stations[static_cast<size_t>(currentStation)];
    for (int k = 0; k <= set; ++k) {
        if (setNodeExists[static_cast<size_t>(k)])
            continue;
        JDbNodeLoc added{};
        if (JDbNode0add(st.node.part, st.node.node, st.node.slot, &added) != 0)
            return false;
        // Each node is noted as soon as it exists, so if a later one fails, the next try goes on
        // from there and makes no duplicate.
        setNodes[static_cast<size_t>(k)] = added;
        setNodeExists[static_cast<size_t>(k)] = true;
    }
    *node = setNodes[static_cast<size_t>(set)];
    return true;
}

// A backsight first sends the station frame and notes station, backsight and instrument height.
// Frames of later targets use these noted values until the next backsight is sent.
void WorkRecord::SendFrames(int frameKind, const ObservationRecord& r) {
    if (r.kind == kKindBacksight) {
        FramePoint station{stationPoint, Sjis(PointName(stationPoint))};
        station.hasXY = PointXY(stationPoint, &station.x, &station.y);
        station.hasZ = PointZ(stationPoint, &station.z);
        FramePoint backsight{r.pointNo, Sjis(PointName(r.pointNo))};
        backsight.hasXY = PointXY(r.pointNo, &backsight.x, &backsight.y);
        backsight.hasZ = PointZ(r.pointNo, &backsight.z);
        std::string m = BuildDisplayFrame(StationFrameText(station, backsight));
        TSLINKComSend(m.data(), static_cast<int>(m.size()));
        frameStation = stationPoint;
        frameBacksight = r.pointNo;
        double ih = ctx.instrumentHeight * 1000;
        Calc_marrtn(0, 1, &ih);
        frameInstrumentHeightMm = ih;
    }
    ObservationFrameContext c;
    c.frameKind = frameKind;
    c.verticalZeroMode = settings.verticalZeroMode;
    c.stationNo = frameStation;
    c.backsightNo = frameBacksight;
    c.instrumentHeightMm = frameInstrumentHeightMm;
    c.sjisName = Sjis(PointName(r.pointNo));
    std::string s = BuildDisplayFrame(ObservationFrameText(c, r));
    TSLINKComSend(s.data(), static_cast<int>(s.size()));
}

// Stores an observation at index i: past the end it is added, otherwise the entry is filled or
// rewritten. Returns the number of entries, or -1 if the list is full or the store refuses.
// currentStation must be the same station as stationIndex, because SetNode works with it.
int WorkRecord::WriteObservation(int stationIndex, int i, ObservationRecord r) {
    const int e = r.faceStep;
    const bool appended = static_cast<size_t>(i) >= ctx.entries.size();
    if (appended && ctx.entries.size() >= kMaxObservations)
        return -1;
    // The list does not grow again below, so the reference stays valid up to its last use.
    ObsEntry& entry = appended ? ctx.entries.emplace_back() : ctx.entries[static_cast<size_t>(i)];
    // A refused write takes the new entry back out, so the list still mirrors the store.
    auto refused = [&] {
        ReportWriteError();
        if (appended)
            ctx.entries.pop_back();
        return -1;
    };
    const int entryKind = entry.kind;
    const TypeCounts& counts = ctx.conditions.types[std::min<int>(r.pointType, 3)];
    // 1. What each face step keeps.
    if (e == 0) {
        settings.targetHeight = r.targetHeight;
    } else {
        r.targetHeight = 0;
        r.attribute = 0;
    }
    if (e > 1)
        r.distanceFlag = 0;
    if (r.distanceFlag != 0) {
        // The flag follows the values: if it was asked for but both distances are 0, it becomes 0,
        // and the prism constant is then cleared too.
        r.distanceFlag = r.sd1 > 0 || r.sd2 > 0;
        if (e == 0 && counts.distance == 0)
            r.sd2 = 0;
    } else {
        r.sd1 = r.sd2 = 0;
    }
    if (e > 1 || r.distanceFlag == 0)
        r.prismConstant = 0;
    bool target = r.kind == kKindTarget || r.kind == kEntryInserted;
    if (target && e == 0)
        settings.type = r.pointType;
    // 2. Backsight or target by face step and number.
    if (!target) {
        // Only a backsight at face step 0 defines the station's backsight. On odd steps the number
        // decides the kind: with backsight 2, point 3 is stored as a target and point 2 as the
        // backsight.
        if (e == 0) {
            stations[static_cast<size_t>(stationIndex)].backsightPoint = r.pointNo;
            backsightPoint = r.pointNo;
            settings.sflgKousi = r.distanceFlag != 0;
        } else if (e % 2 == 1 && r.pointNo != backsightPoint) {
            r.kind = kKindTarget;
            target = true;
        }
    } else if (e % 2 == 1 && r.pointNo == backsightPoint && backsightPoint != 0) {
        r.kind = kKindBacksight;
        target = false;
    } else if (e == 0) {
        targetDistanceFlag = r.distanceFlag != 0;
    }
    if (!target && e != 0)
        r.pointType = static_cast<uint8_t>(TypeWithMostSets(4));
    // 4. The store: rewrite, insert or add. A refused write leaves everything as it was.
    JDbNodeLoc node = entry.node;
    int position = entry.position;
    // A rewrite stays at its position, keeps the serial the caller passes in and marks nothing as
    // remeasured.
    if (entryKind >= kKindBacksight && entryKind <= kKindOldTarget) {
        int p = position;
        if (JDbData0put(node.part, node.node, node.slot, &p, kRecordSize, &r) != 0) {
            return refused();
        }
    } else {
        if (entryKind == kEntryInserted) {
            const ObsEntry* next = static_cast<size_t>(i + 1) < ctx.entries.size()
                                       ? &ctx.entries[static_cast<size_t>(i + 1)]
                                       : nullptr;
            r.kind = kKindTarget;
            target = true;
            r.serial = serial + 1;
            // Without a stored entry behind it there is no record to insert in front of, so the
            // observation goes to the end of its set node.
            if (next == nullptr || next->position < 0) {
                if (!SetNode(e / 2, &node) ||
                    JDbData0add(node.part, node.node, node.slot, &position, kRecordSize, &r) != 0) {
                    return refused();
                }
            } else {
                node = next->node;
                position = next->position;
                if (JDbData0ins(node.part, node.node, node.slot, &position, kRecordSize, &r) != 0) {
                    return refused();
                }
            }
        } else {
            r.serial = serial + 1;
            if (!SetNode(e / 2, &node) ||
                JDbData0add(node.part, node.node, node.slot, &position, kRecordSize, &r) != 0) {
                return refused();
            }
        }
        // Counted only now, after the store has accepted the record, so a refused write leaves no
        // gap in the serials.
        ++serial;
        if (remeasure)
            for (RemeasureEntry& m : remeasureList)
                if (!m.done && m.pointNo == r.pointNo && m.type == r.pointType && m.faceStep == e) {
                    m.done = true;
                    break;
                }
    }
    // 3. The display frames, once the record is safely stored.
    if (e == 0)
        SendFrames(entryKind == kEntryEmpty ? 1 : entryKind == kEntryInserted ? 3 : 2, r);
    // 5. The entry mirrors the record.
    entry.kind = r.kind;
    entry.type = r.pointType;
    entry.faceStep = e;
    entry.distanceFlag = r.distanceFlag;
    entry.pointNo = r.pointNo;
    entry.source = r.source;
    entry.ha = Radians(r.ha);
    entry.va = Radians(r.va);
    entry.prismConstant = r.prismConstant;
    entry.node = node;
    entry.position = position;
    if (!target && e == 0)
        LoadBacksightCoordinates();
    // The second entry normally follows the opening backsight; its point is proposed as the next
    // station.
    if (i == 1)
        settings.nextKikai = r.pointNo;
    ComputeReducedDirections(ctx);
    // Records under the old kinds are left out here, because the log got them when they were
    // measured.
    if (r.kind == kKindBacksight || r.kind == kKindTarget)
        CopyToSafetyLog(&r);
    return static_cast<int>(ctx.entries.size());
}

// An index outside the list returns true, as there is nothing to delete. The store goes first; if
// it refuses, the entry stays in the list.
bool WorkRecord::DeleteObservation(int i) {
    if (i < 0 || static_cast<size_t>(i) >= ctx.entries.size())
        return true;
    const ObsEntry& e = ctx.entries[static_cast<size_t>(i)];
    if (e.kind != kEntryInserted && e.position >= 0 &&
        JDbData0del(e.node.part, e.node.node, e.node.slot, e.position) != 0) {
        ReportWriteError();
        return false;
    }
    ctx.entries.erase(ctx.entries.begin() + i);
    ComputeReducedDirections(ctx);
    return true;
}

// Adds only a placeholder in memory, at the end too if i equals the size. WriteObservation for the
// same index later stores it as a target.
void WorkRecord::InsertObservation(int i) {
    if (ctx.entries.size() >= kMaxObservations || i < 0 || static_cast<size_t>(i) > ctx.entries.size())
        return;
    ObsEntry e;
    e.kind = kEntryInserted;
    ctx.entries.insert(ctx.entries.begin() + i, e);
}

// s is the first face step of the set: 0, 2 or 4. Its measured records get the old kinds but stay
// in the store, and a list of what to sight again is built in the same order.
void WorkRecord::StartRemeasure(int s) {
    for (ObsEntry& e : ctx.entries) {
        if (!IsMeasured(e) || (e.faceStep != s && e.faceStep != s + 1))
            continue;
        ObservationRecord r;
        int p = e.position;
        if (JDbData0get(e.node.part, e.node.node, e.node.slot, &p, kRecordSize, &r) != 0)
            continue;
        // Taken before the kind changes, so the list holds the original kind.
        RemeasureEntry m{r.kind,         r.pointNo, r.pointType,    r.faceStep,
                         r.distanceFlag, false,     r.targetHeight, r.prismConstant};
        r.kind = r.kind == kKindBacksight ? kKindOldBacksight : kKindOldTarget;
        p = e.position;
        // If the rewrite fails, the entry keeps its measured kind and is not listed, so list and
        // store still agree.
        if (JDbData0put(e.node.part, e.node.node, e.node.slot, &p, kRecordSize, &r) != 0) {
            ReportWriteError();
            continue;
        }
        e.kind = r.kind;
        if (remeasureList.size() < kMaxRemeasure)
            remeasureList.push_back(m);
    }
    currentSet = s;
    remeasure = true;
}

// Gives the first open entry without marking it; WriteObservation does that. When all are done it
// returns false with a default that asks for a distance and has the current type.
bool WorkRecord::NextRemeasure(RemeasureEntry* out) {
    for (const RemeasureEntry& m : remeasureList)
        if (!m.done) {
            *out = m;
            return true;
        }
    *out = RemeasureEntry{};
    out->distanceFlag = 1;
    out->type = settings.type;
    return false;
}

// Entry 0 is skipped as the place of the opening backsight. Targets under the old kind do not
// count.
int WorkRecord::MaxSets() const {
    int most = 0;
    for (size_t i = 1; i < ctx.entries.size(); ++i)
        if (ctx.entries[i].kind == kKindTarget)
            most = std::max(most, ctx.SetCount(ctx.entries[i].type));
    return most;
}

// Another set follows only if some target's type asks for it and the current set holds a target on
// both of its face steps. The third set is the last, so currentSet 4 gives false.
bool WorkRecord::HasNextSet() const {
    auto holdsTarget = [this](int face) {
        for (size_t i = 1; i < ctx.entries.size(); ++i)
            if (ctx.entries[i].kind == kKindTarget && ctx.entries[i].faceStep == face)
                return true;
        return false;
    };
    int most = MaxSets();
    if (currentSet == 0)
        return most >= 2 && holdsTarget(0) && holdsTarget(1);
    if (currentSet == 2)
        return most >= 3 && holdsTarget(2) && holdsTarget(3);
    return false;
}

// Finds where to go on after reopening: returns the index after the last entry and sets currentSet
// and the kind to measure. Without measured entries that is a backsight in the first set.
int WorkRecord::ResumeEntry(int* kind) {
    currentSet = 0;
    *kind = kKindBacksight;
    bool any = false;
    for (const ObsEntry& e : ctx.entries)
        if (IsMeasured(e)) {
            currentSet = std::max(currentSet, e.faceStep & ~1);
            any = true;
        }
    if (!any)
        return 0;
    // A set closed by its backsight in the second face goes on with the next set, if any.
    bool closed = false;
    for (const ObsEntry& e : ctx.entries)
        closed = closed || (e.kind == kKindBacksight && e.faceStep == currentSet + 1);
    // Moving to the next set leaves the kind at backsight, since each set opens with one. If the
    // current set already has its backsight, a target comes next.
    if (closed && HasNextSet())
        currentSet += 2;
    else if (ctx.BacksightEntry(currentSet) >= 0)
        *kind = kKindTarget;
    return static_cast<int>(ctx.entries.size());
}

bool WorkRecord::AdvanceSet() {
    if (HasNextSet()) {
        currentSet += 2;
        return true;
    }
    currentSet = 0;
    return false;
}

bool WorkRecord::NeedsAccuracyQuestion() const {
    for (size_t i = 1; i < ctx.entries.size(); ++i) {
        // The range check guards the array of four types. One later entry whose type asks for sets
        // or distances is enough.
        int t = ctx.entries[i].type;
        if (t >= 0 && t < 4 && (ctx.conditions.types[t].sets != 0 || ctx.conditions.types[t].distance != 0))
            return true;
    }
    return false;
}

void WorkRecord::SetBacksightTypes() {
    int best = TypeWithMostSets(4);
    for (ObsEntry& e : ctx.entries) {
        if (e.kind != kKindBacksight || e.type == best)
            continue;
        ObservationRecord r;
        // The position is copied because reading moves it, and it is set again before the rewrite.
        // The entry takes the new type only if the store accepts it.
        int p = e.position;
        if (JDbData0get(e.node.part, e.node.node, e.node.slot, &p, kRecordSize, &r) != 0)
            continue;
        r.pointType = static_cast<uint8_t>(best);
        p = e.position;
        if (JDbData0put(e.node.part, e.node.node, e.node.slot, &p, kRecordSize, &r) == 0)
            e.type = best;
    }
}

void WorkRecord::FinishRemeasure() {
    // currentSet 0, 2 and 4 mark slots 0, 1 and 2, the same slots LoadStationObservations fills
    // from the old kinds.
    remeasured[static_cast<size_t>(std::min(currentSet / 2, 2))] = true;
    remeasure = false;
}

void WorkRecord::SetToLastSet() {
    int most = MaxSets();
    // Up to 1 set gives 0, 2 sets give 2, and 3 or more give 4, the first face step of the last
    // set.
    currentSet = most < 2 ? 0 : most == 2 ? 2 : 4;
}

} // namespace olza::planeobs
