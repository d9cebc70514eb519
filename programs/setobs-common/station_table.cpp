/*
 * Keeps the table of stations in the shared context in step with the node tree of the work record.
 * Below the root each station is a node whose first record is the station record, with its
 * readings in child nodes. LoadWorkRecord rebuilds the table from that tree; afterwards slots are
 * read, written, inserted and deleted by index, and the used slots stay contiguous from 0 to
 * stationCount - 1. An inserted slot exists in memory alone until WriteStationRecord gives it a
 * node. Reading and writing also update the memos that prefill the next new station.
 */
#include "programs/setobs-common/station_table.h"

#include "programs/setobs-common/reductions.h"
#include "programs/setobs-common/settings.h"
#include "programs/setobs-common/work_record.h"

#include "libs/formkit/list_handlers.h"
#include "libs/formkit/local_time.h"
#include "libs/formkit/point_lookup.h"
#include "platform/user/beep.h"
#include "platform/user/cursor.h"

#include <algorithm>
#include <cstring>

namespace olza::setobs {

using records::kSetObsRecordSize;

namespace {

// The JDb calls return 0 on success. False covers both a node without records and a failed read.
bool FirstRecord(const JDbNodeLoc& node, void* out) {
    int p = -1;
    return JDbData0top(node.part, node.node, node.slot, &p) == 0 &&
           JDbData0get(node.part, node.node, node.slot, &p, kSetObsRecordSize, out) == 0;
}

StationSlot EmptySlot(const Context& c) {
    StationSlot s;
    s.kind = c.slotEmpty();
    return s;
}

// The old control kind counts as stored too, so WriteStationRecord replaces such a record in its
// own node, with the kind set to c.stationKind(), instead of adding a second node.
bool StoredKind(const Context& c, int kind) {
    return c.control() ? kind == records::kCtrlStation || kind == records::kCtrlStationOld
                       : kind == records::kSpurStation;
}

// Runs after each successful ReadStationRecord and after each write, so the memos follow the
// station last handled. Height and grade are remembered outside control only; a control station
// takes its height from the slot before it.
void TakeMemos(Context& c, const StationRecord& r) {
    StationMemos& m = c.memos;
    m.scale = r.scale;
    m.elevation = r.elevation;
    m.carried = r.carried;
    m.ppm = r.ppm;
    m.weather = r.weather;
    m.wind = r.wind;
    m.temperature = r.temperature;
    m.pressure = r.pressure;
    if (!c.control()) {
        m.instrumentHeight = r.instrumentHeight;
        m.accuracyIndex = r.spurAccuracyClass;
        SelectAccuracyClass(r.spurAccuracyClass);
    }
    c.endFlag = c.control() ? r.ctrlEndFlag : r.spurEndFlag;
    c.currentStationPoint = r.stationPoint;
}

// Works from currentStationPoint, so TakeMemos has to run first.
void LoadStationCoordinates(Context& c) {
    formkit::PointXYZ(c.currentStationPoint, &c.stationX, &c.stationY, &c.stationZ);
}

void Stamp(StationRecord& r) {
    uint16_t y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    formkit::SplitLocalTime(&y, &mo, &d, &h, &mi, &s);
    // The year keeps two digits: 2031-04-05 06:07:08 becomes date 31, 4, 5 and start 6, 7, 8.
    const uint8_t v[6] = {static_cast<uint8_t>(y % 100), static_cast<uint8_t>(mo), static_cast<uint8_t>(d),
                          static_cast<uint8_t>(h),       static_cast<uint8_t>(mi), static_cast<uint8_t>(s)};
    std::memcpy(r.date, v, 3);
    std::memcpy(r.start, v + 3, 3);
}

// The first set pair of a 350 station: its backsight and foresight points and target heights.
void LoadFirstSetPair(StationSlot& slot) {
    JDbNodeLoc pair{};
    int p = -1;
    // A station without a set pair, or with an empty one, keeps the default points and heights of
    // its slot.
    if (JDbNode0top(slot.node.part, slot.node.node, slot.node.slot, &pair) != 0 ||
        JDbData0top(pair.part, pair.node, pair.slot, &p) != 0)
        return;
    ObservationRecord r;
    // The read moves p on, and a negative p ends the loop. If a kind occurs more than once, the
    // last record wins.
    while (JDbData0get(pair.part, pair.node, pair.slot, &p, kSetObsRecordSize, &r) == 0) {
        if (r.kind == records::kCtrlBacksight || r.kind == records::kCtrlOldBacksight ||
            r.kind == records::kCtrlBacksightAlt) {
            slot.backsightPoint = r.pointNo;
            slot.backsightHeight = r.targetHeight;
        } else if (r.kind == records::kCtrlForesight || r.kind == records::kCtrlOldForesight ||
                   r.kind == records::kCtrlForesightAlt) {
            slot.foresightPoint = r.pointNo;
            slot.foresightHeight = r.targetHeight;
        }
        if (p < 0)
            break;
    }
}

} // namespace

// Returns 1 for data of another version. A missing root, route definition or station gives 0 with
// an empty table.
int LoadWorkRecord(int programNo, const std::u16string& title, int workRecord) {
    Context& c = Ctx();
    c.programNo = programNo;
    c.title = title.substr(0, 19);
    c.workRecord = workRecord;
    c.name.clear();
    c.root = JDbNodeLoc{};
    c.memos.accuracy = AccuracyClass{};
    LoadSettings(c);
    c.conditions = RouteConditionsRecord{};
    c.definition = RouteDefinitionRecord{};
    c.hasDefinition = false;
    c.stationCount = 0;
    c.currentStation = 0;
    c.currentStationPoint = 0;
    c.endFlag = 0;
    // The table is emptied before the first return, so no station of the previous work record
    // stays behind when loading stops early.
    c.stations.fill(EmptySlot(c));
    if (workRecord == 0)
        return 0;
    WCHAR name[260] = {}, storedTitle[260] = {};
    int owner = 0, value = 0;
    if (JDbPart0inf(workRecord, name, &owner, storedTitle, &value) == 0)
        c.name = std::u16string(name).substr(0, 13);
    if (value != records::kSetObsDataVersion) {
        ShowBox(u"指示されたデータは旧データのため\n開くことができません。", u"データエラー", MB_ICONHAND);
        return 1;
    }
    formkit::ReportsHeld held;
    JDbNodeLoc root{};
    if (!RootNode(&root))
        return 0;
    c.root = root;
    if (c.control()) {
        ReadRouteConditions(&c.conditions);
        // Without a route definition the stations of a control record are not loaded.
        if (!ReadRouteDefinition(&c.definition))
            return 0;
    }
    JDbNodeLoc child{};
    if (JDbNode0top(root.part, root.node, root.slot, &child) != 0)
        return 0;
    bool overflow = false;
    do {
        StationRecord r;
        // In a do-while loop, continue goes to the condition, so JDbNode0next still moves on. The
        // unreadable node takes no slot.
        if (!FirstRecord(child, &r))
            continue;
        // Tested after the read, so exactly kMaxStations readable stations load without a message
        // and one more raises it.
        if (c.stationCount >= kMaxStations) {
            overflow = true;
            break;
        }
        StationSlot& s = c.stations[static_cast<size_t>(c.stationCount)];
        s.kind = r.kind;
        s.stationPoint = r.stationPoint;
        s.node = child;
        s.calcFlag = 1;
        if (c.control()) {
            s.endFlag = r.ctrlEndFlag;
            s.instrumentHeight = r.instrumentHeight;
            LoadFirstSetPair(s);
        } else {
            JDbNodeLoc obs{};
            ObservationRecord first;
            if (JDbNode0top(child.part, child.node, child.slot, &obs) == 0 && FirstRecord(obs, &first) &&
                first.kind == records::kSpurBacksight)
                s.backsightPoint = first.pointNo;
            // Overwritten for each station, so it ends as the point of the last one loaded.
            c.settings.nextKousi = r.stationPoint;
        }
        ++c.stationCount;
        // Ends at the free slot after the last station: 3 stations give 3. A full table stops at
        // its last slot, kMaxStations - 1.
        if (c.currentStation < kMaxStations - 1)
            ++c.currentStation;
    } while (JDbNode0next(&child) == 0);
    if (overflow)
        ShowBox(u"器械点が100点を超えています。\n最初の100点だけを読み込みました。", u"データエラー",
                MB_ICONEXCLAMATION);
    return 0;
}

// Leaves the context and, on failure, *out unchanged, unlike ReadStationRecord. The slot must lie
// within the table.
int ReadStationRecordAt(int slot, StationRecord* out) {
    const Context& c = Ctx();
    const StationSlot& s = c.stations[static_cast<size_t>(slot)];
    StationRecord r;
    if (s.kind != c.stationKind() || !FirstRecord(s.node, &r) || r.kind != c.stationKind())
        return 0;
    *out = r;
    return 1;
}

// Returns 1 with the stored record, or 0 with a prefilled one for a new station. In both cases the
// current station point changes: a new station sets it to 0 until it is written.
int ReadStationRecord(int slot, StationRecord* out) {
    Context& c = Ctx();
    if (c.control())
        c.currentSetPair = 0;
    if (ReadStationRecordAt(slot, out) == 1) {
        TakeMemos(c, *out);
        if (!c.control())
            LoadStationCoordinates(c);
        return 1;
    }
    const StationSlot& s = c.stations[static_cast<size_t>(slot)];
    const StationMemos& m = c.memos;
    StationRecord r;
    r.kind = s.kind;
    r.scale = m.scale;
    r.elevation = m.elevation;
    r.carried = m.carried;
    r.ppm = m.ppm;
    r.weather = m.weather;
    r.wind = m.wind;
    r.temperature = m.temperature;
    r.pressure = m.pressure;
    if (c.control()) {
        const RouteDefinitionRecord& d = c.definition;
        if (slot == 0) {
            // The first station is the start point; on a reversed route it is the arrival point if
            // attachUsed is set, otherwise 0, meaning no point.
            r.stationPoint = d.reverse == 0 ? d.startPoint : d.attachUsed != 0 ? d.arrivalPoint : 0;
        } else {
            const StationSlot& prev = c.stations[static_cast<size_t>(slot - 1)];
            // The instrument moves onto the previous station's foresight, or its backsight on a
            // reversed route, and takes over that target height. A height of 1.45 is kept; -1 or
            // 12 becomes 0.
            double h = d.reverse == 0 ? prev.foresightHeight : prev.backsightHeight;
            r.stationPoint = d.reverse == 0 ? prev.foresightPoint : prev.backsightPoint;
            r.instrumentHeight = h < 0 || h > 9.999 ? 0 : h;
        }
    } else {
        r.stationPoint = c.settings.nextKikai;
        r.instrumentHeight = m.instrumentHeight;
        r.spurAccuracyClass = m.accuracyIndex;
        c.stationX = c.stationY = c.stationZ = 0;
    }
    c.currentStationPoint = 0;
    *out = r;
    return 0;
}

int WriteStationRecord(int slot, StationRecord r) {
    Context& c = Ctx();
    if (c.control())
        c.currentSetPair = 0;
    r.kind = c.stationKind();
    StationSlot& s = c.stations[static_cast<size_t>(slot)];
    // Changes are gathered in a copy, so a new slot whose write fails keeps its old kind and node.
    StationSlot updated = s;
    int count = c.stationCount;
    bool written = false;
    int p = -1;
    if (StoredKind(c, s.kind)) {
        if (JDbData0top(s.node.part, s.node.node, s.node.slot, &p) == 0)
            written = JDbData0put(s.node.part, s.node.node, s.node.slot, &p, kSetObsRecordSize, &r) == 0;
        else // the node lost its record: give it one again
            written = JDbData0add(s.node.part, s.node.node, s.node.slot, &p, kSetObsRecordSize, &r) == 0;
    } else {
        // The new node goes in before the node of the following slot, which must therefore have
        // one; this keeps nodes in table order. An inserted slot at the end is added under the
        // root like any new station.
        const bool inserted = s.kind == c.slotInserted() && slot + 1 < c.stationCount;
        JDbNodeLoc node{}, root{};
        bool made = false;
        if (inserted) {
            node = c.stations[static_cast<size_t>(slot + 1)].node;
            made = JDbNode0ins(&node) == 0;
        } else {
            made = RootNode(&root) && JDbNode0add(root.part, root.node, root.slot, &node) == 0;
        }
        // Stamped for new records only; overwriting keeps the original date and start.
        Stamp(r);
        written = made && JDbData0add(node.part, node.node, node.slot, &p, kSetObsRecordSize, &r) == 0;
        if (made && !written) // an empty node would read back as a broken station
            JDbNode0del(node.part, node.node, node.slot);
        updated.node = node;
        updated.calcFlag = 1;
        // InsertStation has already counted an inserted slot. With 5 stations, a new one makes 6
        // here, while an inserted one made 6 earlier and stays at 6.
        if (!inserted && s.kind != c.slotInserted())
            ++count;
    }
    // A refused write is told, and the station goes on with what the surveyor entered: the memos
    // take it and the safety copy keeps it for a recovery. A stored slot takes it in memory too;
    // a new one stays empty, having no node that it or its readings could be written under.
    if (written || StoredKind(c, s.kind)) {
        updated.kind = r.kind;
        updated.stationPoint = r.stationPoint;
        if (c.control()) {
            updated.instrumentHeight = r.instrumentHeight;
            updated.endFlag = r.ctrlEndFlag;
        }
        s = updated;
        c.stationCount = count;
    }
    if (!written)
        ShowWriteError();
    TakeMemos(c, r);
    if (!c.control())
        LoadStationCoordinates(c);
    SafetyCopy(&r);
    return written ? c.stationCount : -1;
}

bool StationLimitReached() {
    return Ctx().stationCount >= kMaxStations;
}

int InsertStation(int slot) {
    Context& c = Ctx();
    if (c.stationCount >= kMaxStations || slot < 0 || slot > c.stationCount)
        return c.stationCount;
    auto first = c.stations.begin() + slot;
    // Source and destination overlap, so the move runs from the back. With 5 stations and slot 2,
    // slots 2 to 4 become 3 to 5.
    std::move_backward(first, c.stations.begin() + c.stationCount, c.stations.begin() + c.stationCount + 1);
    *first = EmptySlot(c);
    first->kind = c.slotInserted();
    return ++c.stationCount;
}

void DeleteStation(int slot) {
    Context& c = Ctx();
    if (slot < 0 || slot >= c.stationCount)
        return;
    StationSlot& s = c.stations[static_cast<size_t>(slot)];
    // An inserted slot has no node to delete.
    if (s.kind != c.slotInserted())
        JDbNode0del(s.node.part, s.node.node, s.node.slot);
    std::move(c.stations.begin() + slot + 1, c.stations.begin() + c.stationCount, c.stations.begin() + slot);
    // Clears the slot left over at the end, which would otherwise still refer to the last
    // station's node.
    c.stations[static_cast<size_t>(c.stationCount - 1)] = EmptySlot(c);
    --c.stationCount;
}

int RestartStation(int slot) {
    Context& c = Ctx();
    StationRecord r;
    // Read before the deletion, which removes the node with its record.
    ReadStationRecord(slot, &r);
    DeleteStation(slot);
    std::memset(r.date, 0, 9);
    r.ctrlEndFlag = 0;
    // Deleting has lowered the count. Of 5 stations, restarting slot 1 leaves 4, so a place is
    // opened between its neighbours; restarting slot 4 simply adds a new station at the end.
    if (slot < c.stationCount)
        InsertStation(slot);
    if (WriteStationRecord(slot, r) < 0)
        return -1;
    c.sequence = 0;
    return 0;
}

void SetStationEndTime(int slot, bool clear) {
    Context& c = Ctx();
    uint16_t y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0;
    // When clearing, the time stays at zero and is written to the record as such.
    if (!clear)
        formkit::SplitLocalTime(&y, &mo, &d, &h, &mi, &sec);
    StationSlot& s = c.stations[static_cast<size_t>(slot)];
    StationRecord r;
    // The reader without side effects is used, so the memos keep their values.
    if (s.kind == c.slotEmpty() || ReadStationRecordAt(slot, &r) != 1)
        return;
    int flag = c.control() ? r.ctrlEndFlag : r.spurEndFlag;
    // A station that has already ended keeps its first end time; it must be cleared before a new
    // one is taken.
    if (clear || flag == 0) {
        flag = clear ? 0 : 1;
        (c.control() ? r.ctrlEndFlag : r.spurEndFlag) = flag;
        r.end[0] = static_cast<uint8_t>(h);
        r.end[1] = static_cast<uint8_t>(mi);
        r.end[2] = static_cast<uint8_t>(sec);
        int p = -1;
        if (JDbData0top(s.node.part, s.node.node, s.node.slot, &p) != 0 ||
            JDbData0put(s.node.part, s.node.node, s.node.slot, &p, kSetObsRecordSize, &r) != 0) {
            ShowWriteError();
            // Leaves before the flags in the slot and context change, so they still match the
            // stored record.
            return;
        }
        if (c.control())
            s.endFlag = r.ctrlEndFlag;
    }
    c.endFlag = flag != 0 ? 1 : 0;
}

void TrimTrailingBlanks(char16_t* text) {
    size_t n = std::char_traits<char16_t>::length(text);
    // Stops at one character: three blanks become one, and "AB" with blanks behind it becomes
    // "AB". An empty text is not touched, and full-width blanks are not trimmed.
    while (n > 1 && text[n - 1] == u' ')
        text[--n] = 0;
}

} // namespace olza::setobs
