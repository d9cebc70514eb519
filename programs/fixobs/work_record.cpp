/*
 * Keeps a work record as one part of the point store: the root node holds mode, reference number,
 * conditions, station and backsight in that fixed order, and a child node holds the check points.
 * Loading, creating or copying a header sets the work number and node locations in FixState, which
 * the point calls then rely on. The index in the state maps list positions to data indexes and has
 * to change together with the child node. Writes go to the store first; the state and the safety
 * log follow once the store has accepted them, and a refusal is reported through the state's write
 * error hook.
 */
#include "programs/fixobs/work_record.h"

#include "outside/VIGILANC/vigilanc.h"

#include "libs/formkit/reports_held.h"
#include "libs/pointstore/pointstore.h"
#include "libs/tslink/processing_held.h"
#include "libs/tslink/tslink.h"
#include "platform/kernel/time.h"

#include <cstring>

namespace olza::fixobs {

using records::FixCondRecord;
using records::FixPointRecord;
using records::FixStationRecord;

namespace {

constexpr int kMax = records::kFixMaxPoints;

// Walks the data items of a node; a failed read stays where it was.
struct ItemReader {
    // After a successful read pos stands at the next item, so a writer that has read the items
    // before its own can take pos as the place to overwrite.
    JDbNodeLoc loc{};
    int pos = -1;
    bool started = false;
    explicit ItemReader(const JDbNodeLoc& l) : loc(l) {
        // Fails for a node without items; Read then returns false without asking the store.
        started = JDbData0top(loc.part, loc.node, loc.slot, &pos) == 0;
    }
    bool Read(int length, void* out) {
        return started && JDbData0get(loc.part, loc.node, loc.slot, &pos, length, out) == 0;
    }
};

// The root items in their order.
struct Header {
    int32_t mode = 0, ref = 0;
    FixCondRecord cond;
    FixStationRecord station;
    FixPointRecord backsight;
};

// How many root items were read before the first missing one (0 to 5).
int ReadHeader(const JDbNodeLoc& root, Header* h) {
    // The order of the items is fixed, so the count alone tells what is there: 2 for a newly
    // created record, 4 once the station is stored, 5 with a backsight. Fields past the count must
    // not be used.
    ItemReader items(root);
    if (!items.Read(4, &h->mode))
        return 0;
    if (!items.Read(4, &h->ref))
        return 1;
    if (!items.Read(sizeof h->cond, &h->cond))
        return 2;
    if (!items.Read(sizeof h->station, &h->station))
        return 3;
    return items.Read(sizeof h->backsight, &h->backsight) ? 5 : 4;
}

void WriteError(const FixState& s) {
    if (s.onWriteError)
        s.onWriteError();
}

// Puts kind and mode in front of the record and hands the log's answer to s.safety, which reports
// a refusal. The length must fit the body, as the copy does not check it.
void Safety(const FixState& s, int32_t kind, const void* body, size_t length) {
    records::FixSafetyRecord r;
    r.kind = kind;
    r.mode = s.mode;
    std::memcpy(r.body, body, length);
    s.safety.Written(VigilancyWrite(static_cast<uint16_t>(s.programNo), &r, sizeof r));
}

// Sets the local date. It is used where a station item is added, so a later overwrite keeps the
// date its caller passes.
void StampDate(FixStationRecord* r) {
    SYSTEMTIME t{};
    GetLocalTime(&t);
    r->year = static_cast<int16_t>(t.wYear);
    r->month = static_cast<uint8_t>(t.wMonth);
    r->day = static_cast<uint8_t>(t.wDay);
}

// The settings hold indexes counted from 0, so index 1 means two faces or two distances.
FixCondRecord SettingsConditions() {
    return {FixFaceCountIndex() + 1, FixDistanceCountIndex() + 1, FixBacksightSetting()};
}

// Looks the root up again by number and refreshes s.root. Work number 0 means no stored record and
// fails without a search.
bool FindRoot(FixState& s) {
    return s.workNo != 0 && JDbNode0serch(0, &s.root, 2, s.workNo, u"") == 0;
}

// A new part of program 360 at the lowest free number; all 999 in use is a write error, never a
// reuse of another work record.
bool AddPart(FixState& s, const std::u16string& name) {
    int free = 0;
    if (JDbNext0partno(&free, 1) != 0 || free < 1 || free > 999 ||
        JDbPart0add(0, free, name.c_str(), records::kFixProgram, s.modeTitle.c_str(), 1) != 0)
        return false;
    // Set after the part exists, because FindRoot searches by this number; with no free number the
    // state keeps its old one.
    s.workNo = free;
    return FindRoot(s);
}

std::u16string PointName(int number) {
    // A number of 0 or less is not looked up, and an unknown point gives an empty name.
    int i = number > 0 ? JZaSearchNo(number) : -1;
    WCHAR name[260] = {};
    if (i < 0 || JZaGetName(i, name) != 0)
        return {};
    return name;
}

// Rebuilds the index from the records of the child node.
void LoadIndex(FixState& s) {
    s.index.fill(FixIndexEntry{});
    s.count = 0;
    if (JDbNode0top(s.root.part, s.root.node, s.root.slot, &s.child) != 0)
        return;
    int p = -1;
    if (JDbData0top(s.child.part, s.child.node, s.child.slot, &p) != 0)
        return;
    FixPointRecord r;
    // The read moves p on to the next item, so the position it had before is kept in at and
    // becomes the entry's data index. Records beyond kMax are left out of the index.
    for (int at = p;
         s.count < kMax && JDbData0get(s.child.part, s.child.node, s.child.slot, &p, sizeof r, &r) == 0;
         at = p)
        s.index[static_cast<size_t>(s.count++)] = {kEntryStored, r.pointNo, r.reflectorMm, at};
}

// The values a caller gets for an entry with no stored record: both faces measure distances, and
// the target height comes from the flags.
FixPointRecord PointDefaults(const FixState& s) {
    FixPointRecord r;
    r.kind = records::kFixKindPoint;
    r.targetHeight = s.flags.fs;
    r.face[0].distanceMeasured = r.face[1].distanceMeasured = 1;
    return r;
}

} // namespace

void FixWriteCondSafety(const FixState& s, const FixCondRecord& cond) {
    // Four bytes of reference number followed by the three four-byte condition fields.
    uint8_t body[16] = {};
    const int32_t ref = s.selectedData;
    std::memcpy(body, &ref, 4);
    std::memcpy(body + 4, &cond, sizeof cond);
    Safety(s, records::kFixSafetyConditions, body, sizeof body);
}

// Clears what the state knew of the previous record before reading, so a record with few items
// does not show old values. Returns 1 if the number has no root; the mode changes only if the
// record holds one.
int FixLoadWork(FixState& s, int number) {
    s.backsightPage = 0;
    s.selectedData = 0;
    // These stand until a stored conditions item replaces them, which takes at least three root
    // items.
    s.cond = SettingsConditions();
    s.workNo = number;
    s.workName.clear();
    s.openedWithWork = 0;
    s.stationPoint = 0;
    s.instrumentHeight = 0;
    s.backsightPoint = 0;
    s.index.fill(FixIndexEntry{});
    s.count = 0;
    s.root = s.child = JDbNodeLoc{};
    // Number 0 starts a new work record that is not stored yet; it is just given the date as its
    // name.
    if (number == 0) {
        s.workName = FixDateText();
        return 0;
    }
    s.openedWithWork = 1;
    const formkit::ReportsHeld held;
    WCHAR name[260] = {}, title[260] = {};
    int owner = 0, value = 0;
    if (JDbPart0inf(number, name, &owner, title, &value) == 0)
        s.workName = name;
    if (!FindRoot(s))
        return 1;
    Header h;
    const int items = ReadHeader(s.root, &h);
    if (items >= 1)
        FixSetMode(s, h.mode);
    if (items >= 3)
        s.cond = h.cond;
    if (items >= 4)
        s.stationPoint = h.station.stationPoint;
    if (items >= 5)
        s.backsightPoint = h.backsight.pointNo;
    LoadIndex(s);
    return 0;
}

// Renames the record if the work number already has one, otherwise adds a part with the mode, the
// reference number and an empty child node. Conditions and station follow with the first
// FixWriteStation.
int FixCreateWork(FixState& s, const std::u16string& name) {
    JDbNodeLoc root{};
    if (s.workNo != 0 && JDbNode0serch(0, &root, 2, s.workNo, u"") == 0) {
        WCHAR old[260] = {}, title[260] = {};
        int owner = 0, value = 0;
        // Adding under the existing number replaces the name; owner, title and value are read
        // first so that they can be passed back unchanged.
        if (JDbPart0inf(s.workNo, old, &owner, title, &value) != 0 ||
            JDbPart0add(0, s.workNo, name.c_str(), owner, title, value) != 0) {
            WriteError(s);
            return 1;
        }
        s.workName = name;
        return 0;
    }
    const int32_t mode = s.mode, ref = s.selectedData;
    int at = -1;
    // A reference and not a copy: AddPart fills s.root in the condition below, and the adds after
    // it must see the new location.
    const JDbNodeLoc& r = s.root;
    if (!AddPart(s, name) || JDbData0add(r.part, r.node, r.slot, &at, 4, &mode) != 0 ||
        JDbData0add(r.part, r.node, r.slot, &at, 4, &ref) != 0 ||
        JDbNode0add(r.part, r.node, r.slot, &s.child) != 0) {
        WriteError(s);
        return 1;
    }
    s.workName = name;
    return 0;
}

// The first call for a record freezes the conditions and stamps the date; later calls overwrite
// just the station. With no root, or a root without items, nothing is written and 0 is returned.
int FixWriteStation(FixState& s, FixStationRecord record) {
    if (!FindRoot(s))
        return 0;
    ItemReader items(s.root);
    if (!items.started)
        return 0;
    int32_t skip = 0;
    // The mode and the reference number are read just to move the reader to the conditions.
    items.Read(4, &skip);
    items.Read(4, &skip);
    FixCondRecord cond;
    bool condOk = true;
    int rc = 0;
    // Stored conditions mean that the station was written before, and the reader now stands at its
    // item. The stored conditions, not those in the state, are used for the safety copy.
    if (items.Read(sizeof cond, &cond)) {
        int at = items.pos;
        rc = JDbData0put(s.root.part, s.root.node, s.root.slot, &at, sizeof record, &record);
    } else {
        cond = s.cond;
        int at = -1;
        rc = JDbData0add(s.root.part, s.root.node, s.root.slot, &at, sizeof cond, &cond);
        // Kept apart from rc: if the conditions are stored but the station is refused, the
        // conditions still get their safety copy and the call reports the error.
        condOk = rc == 0;
        StampDate(&record);
        if (rc == 0)
            rc = JDbData0add(s.root.part, s.root.node, s.root.slot, &at, sizeof record, &record);
    }
    // Only what the store holds goes to the safety log: recovery must not revive a refused write.
    if (condOk)
        FixWriteCondSafety(s, cond);
    if (rc != 0) {
        WriteError(s);
        return rc;
    }
    s.stationPoint = record.stationPoint;
    Safety(s, records::kFixSafetyStation, &record, sizeof record);
    return 0;
}

int FixReadStation(FixState& s, FixStationRecord* out) {
    *out = FixStationRecord{};
    // The defaults are filled in before the lookup, so a caller who gets 1 still has a record to
    // edit.
    out->stationPoint = s.stationPoint;
    out->instrumentHeight = s.instrumentHeight;
    out->benchmarkTargetHeight = s.flags.fs;
    Header h;
    if (!FindRoot(s) || ReadHeader(s.root, &h) < 4)
        return 1;
    *out = h.station;
    s.stationPoint = h.station.stationPoint;
    return 0;
}

// Needs conditions and station to be stored already, since the backsight is the fifth root item.
// Without them it returns 1 and reports no write error.
int FixWriteBacksight(FixState& s, const FixPointRecord& record) {
    if (!FindRoot(s))
        return 1;
    ItemReader items(s.root);
    int32_t skip = 0;
    items.Read(4, &skip);
    items.Read(4, &skip);
    FixCondRecord cond;
    FixStationRecord station;
    if (!items.Read(sizeof cond, &cond) || !items.Read(sizeof station, &station))
        return 1;
    // Taken before the next read, which moves the reader past the backsight if there is one.
    int at = items.pos;
    FixPointRecord stored;
    // The content read here is not used; success just tells that a backsight exists and must be
    // overwritten instead of added.
    int rc = items.Read(sizeof stored, &stored)
                 ? JDbData0put(s.root.part, s.root.node, s.root.slot, &at, sizeof record, &record)
                 : JDbData0add(s.root.part, s.root.node, s.root.slot, &at, sizeof record, &record);
    if (rc != 0) {
        WriteError(s);
        return rc;
    }
    s.backsightPoint = record.pointNo;
    Safety(s, records::kFixSafetyBacksight, &record, sizeof record);
    return 0;
}

int FixReadBacksight(FixState& s, FixPointRecord* out) {
    *out = FixPointRecord{};
    out->kind = records::kFixKindBacksight;
    out->pointNo = s.backsightPoint;
    out->targetHeight = s.flags.fs;
    // Both faces follow the one kousiSD flag until a stored backsight replaces these defaults.
    out->face[0].distanceMeasured = out->face[1].distanceMeasured = static_cast<uint8_t>(s.flags.kousiSD);
    Header h;
    if (!FindRoot(s) || ReadHeader(s.root, &h) < 5)
        return 1;
    *out = h.backsight;
    s.backsightPoint = h.backsight.pointNo;
    return 0;
}

int FixReadPoint(FixState& s, int index, FixPointRecord* out) {
    *out = PointDefaults(s);
    if (index < 0 || index >= kMax || s.index[static_cast<size_t>(index)].state != kEntryStored)
        return 1;
    // A copy, because the read moves the position on and the index entry must keep naming its own
    // record.
    int p = s.index[static_cast<size_t>(index)].dataIndex;
    return JDbData0get(s.child.part, s.child.node, s.child.slot, &p, sizeof *out, out);
}

// What happens depends on the entry: a stored one is overwritten, a gap is filled by an insert, an
// empty one is appended. For an empty entry the index should equal s.count, because the count
// grows by one and the record goes to the end of the node.
int FixWritePoint(FixState& s, int index, const FixPointRecord& record, int safetyFlag) {
    if (index < 0 || index >= kMax)
        return 1;
    FixIndexEntry& e = s.index[static_cast<size_t>(index)];
    const JDbNodeLoc& c = s.child;
    int at = -1, rc = 0;
    // Remembered now because the entry is marked as stored before this is asked again.
    const bool fresh = e.state != kEntryStored;
    if (e.state == kEntryStored) {
        at = e.dataIndex;
        rc = JDbData0put(c.part, c.node, c.slot, &at, sizeof record, &record);
        // Set back to the record's own data index in case the put has moved it.
        at = e.dataIndex;
    } else if (e.state == kEntryGap) {
        // Before the next stored record; a gap at the end has none and appends.
        int follower = -1;
        // Skips further gaps. With entries 10, gap, 11, 12 a write at 1 finds the data index of
        // point 11 and inserts before it. The indexes kept in later entries are not changed, so
        // they must still name their records afterwards.
        for (int i = index + 1; i < s.count && follower < 0; ++i)
            if (s.index[static_cast<size_t>(i)].state == kEntryStored)
                follower = s.index[static_cast<size_t>(i)].dataIndex;
        at = follower;
        rc = follower >= 0 ? JDbData0ins(c.part, c.node, c.slot, &at, sizeof record, &record)
                           : JDbData0add(c.part, c.node, c.slot, &at, sizeof record, &record);
    } else {
        rc = JDbData0add(c.part, c.node, c.slot, &at, sizeof record, &record);
    }
    if (rc != 0) {
        WriteError(s);
        return rc;
    }
    // A gap was already counted when FixOpenSlot made it. The test has to come before the entry is
    // overwritten.
    if (e.state == kEntryEmpty)
        ++s.count;
    e = {kEntryStored, record.pointNo, record.reflectorMm, at};
    // Overwriting a point does not move the next point number on; filling a gap or appending does.
    if (fresh)
        FixAdvanceNextPoint(record.pointNo, PointName(record.pointNo));
    if (safetyFlag != 0)
        Safety(s, records::kFixSafetyPoint, &record, sizeof record);
    return 0;
}

// Makes room in the index alone; the store changes when FixWritePoint fills the gap. Returns the
// new count, or the old one if the index is full or the position is out of range.
int FixOpenSlot(FixState& s, int index) {
    if (s.count >= kMax || index < 0 || index > s.count)
        return s.count;
    // Runs from the end so that no entry is overwritten before it has moved: with three entries
    // and a gap at 1, entry 2 goes to 3, then 1 to 2.
    for (int i = s.count; i > index; --i)
        s.index[static_cast<size_t>(i)] = s.index[static_cast<size_t>(i - 1)];
    s.index[static_cast<size_t>(index)] = {kEntryGap, 0, 0, 0};
    return ++s.count;
}

int FixDeletePoint(FixState& s, int index) {
    if (index < 0 || index >= s.count)
        return 1;
    const FixIndexEntry& e = s.index[static_cast<size_t>(index)];
    if (e.state != kEntryGap) {
        // Goes before the index is closed up. A gap skips this step, as it has no record.
        const int rc = JDbData0del(s.child.part, s.child.node, s.child.slot, e.dataIndex);
        // The record is still stored: its entry stays, so entry i keeps naming the i-th record.
        if (rc != 0) {
            WriteError(s);
            return rc;
        }
    }
    for (int i = index; i + 1 < s.count; ++i)
        s.index[static_cast<size_t>(i)] = s.index[static_cast<size_t>(i + 1)];
    s.index[static_cast<size_t>(--s.count)] = FixIndexEntry{};
    return 0;
}

void FixDeleteAllPoints(FixState& s) {
    bool failed = false;
    // Goes on after a failure so that as many records as possible are deleted; gaps are passed
    // over.
    for (int i = 0; i < s.count; ++i) {
        const FixIndexEntry& e = s.index[static_cast<size_t>(i)];
        if (e.state == kEntryStored &&
            JDbData0del(s.child.part, s.child.node, s.child.slot, e.dataIndex) != 0)
            failed = true;
    }
    s.index.fill(FixIndexEntry{});
    s.count = 0;
    if (failed) {
        // What could not be deleted is still stored: the index shows it again.
        WriteError(s);
        LoadIndex(s);
    }
}

int FixPointCount(const FixState& s) {
    return s.count;
}

// A position outside the range gives an empty entry, so callers need no check of their own.
void FixGetIndexEntry(const FixState& s, int index, FixIndexEntry* out) {
    *out = index >= 0 && index < kMax ? s.index[static_cast<size_t>(index)] : FixIndexEntry{};
}

// Describes a record without loading it into a FixState. False means there is no such record or it
// lacks the mode or the reference number; a record without points gives true with hasPoints unset.
bool FixSummarizeData(int number, FixDataSummary* out) {
    *out = FixDataSummary{};
    // Slots 0 and 1 serve the current and the selected record, and a summary must not disturb
    // their locations.
    constexpr int kSummarySlot = 2;
    JDbNodeLoc root{};
    if (number == 0 || JDbNode0serch(kSummarySlot, &root, 2, number, u"") != 0)
        return false;
    Header h;
    if (ReadHeader(root, &h) < 2)
        return false;
    out->mode = h.mode;
    out->ref = h.ref;
    JDbNodeLoc child{};
    int p = -1;
    if (JDbNode0top(root.part, root.node, root.slot, &child) != 0 ||
        JDbData0top(child.part, child.node, child.slot, &p) != 0)
        return true;
    FixPointRecord r;
    while (JDbData0get(child.part, child.node, child.slot, &p, sizeof r, &r) == 0) {
        out->hasPoints = true;
        // One incomplete point settles the answer, so the rest need not be read.
        if (r.status != records::kFixStatusComplete) {
            out->allComplete = false;
            break;
        }
    }
    return true;
}

// Takes station and backsight of the selected data into the state and writes nothing. Returns 2 if
// the data is not found and 1 if it has no backsight; the station is taken over even then, if
// there is one.
int FixLoadSelHeader(FixState& s) {
    if (s.selectedData == 0 || JDbNode0serch(1, &s.selRoot, 2, s.selectedData, u"") != 0)
        return 2;
    Header h;
    const int items = ReadHeader(s.selRoot, &h);
    if (items >= 4) {
        s.stationPoint = h.station.stationPoint;
        s.instrumentHeight = h.station.instrumentHeight;
    }
    if (items < 5)
        return 1;
    s.backsightPoint = h.backsight.pointNo;
    // From here on the target height of the selected backsight is the default for new points.
    s.flags.fs = h.backsight.targetHeight;
    return 0;
}

// Creates a new work record from the header of the selected data. Returns 0 with the backsight
// copied and -1 without it, and both leave a usable record; positive codes are failures.
int FixCopyHeader(FixState& s) {
    if (s.selectedData == 0)
        return 1;
    if (JDbNode0serch(1, &s.selRoot, 2, s.selectedData, u"") != 0)
        return 2;
    // Each missing item has its own code: 3 the mode up to 7 the backsight.
    Header h;
    // A source with two items, for example, has no conditions and gives code 5.
    const int items = ReadHeader(s.selRoot, &h);
    if (items < 5)
        return 3 + items;

    s.workName = FixDateText();
    // The counts come from the present settings, while the backsight setting stays as it was in
    // the source.
    const FixCondRecord cond{FixFaceCountIndex() + 1, FixDistanceCountIndex() + 1, h.cond.backsightSet};
    const int32_t newMode = s.mode, selected = s.selectedData;
    FixStationRecord station = h.station;
    StampDate(&station);
    int at = -1;
    const JDbNodeLoc& r = s.root;
    if (!AddPart(s, s.workName) || JDbData0add(r.part, r.node, r.slot, &at, 4, &newMode) != 0 ||
        JDbData0add(r.part, r.node, r.slot, &at, 4, &selected) != 0 ||
        JDbData0add(r.part, r.node, r.slot, &at, sizeof cond, &cond) != 0) {
        WriteError(s);
        return 7;
    }
    s.cond = cond;
    FixWriteCondSafety(s, cond);
    if (JDbData0add(r.part, r.node, r.slot, &at, sizeof station, &station) != 0) {
        WriteError(s);
        return 7;
    }
    s.stationPoint = station.stationPoint;
    Safety(s, records::kFixSafetyStation, &station, sizeof station);

    int result = -1;
    // The source must have at least as many faces and distances as the new conditions ask for.
    // With one face against two the backsight is left out and the result stays -1.
    if (h.cond.faceCount >= cond.faceCount && h.cond.distanceCount >= cond.distanceCount) {
        FixPointRecord backsight = h.backsight;
        SYSTEMTIME t{};
        GetLocalTime(&t);
        // Faces that were observed get the present time, in line with the new date of the station;
        // the others stay as they are.
        for (auto& face : backsight.face)
            if (face.observed != 0) {
                face.hour = static_cast<uint8_t>(t.wHour);
                face.minute = static_cast<uint8_t>(t.wMinute);
                face.second = static_cast<uint8_t>(t.wSecond);
            }
        if (JDbData0add(r.part, r.node, r.slot, &at, sizeof backsight, &backsight) != 0) {
            WriteError(s);
            return 7;
        }
        s.backsightPoint = backsight.pointNo;
        Safety(s, records::kFixSafetyBacksight, &backsight, sizeof backsight);
        result = 0;
    }
    // FixWritePoint stores through s.child, so this node must exist before FixCopyPoints is
    // called.
    if (JDbNode0add(r.part, r.node, r.slot, &s.child) != 0) {
        WriteError(s);
        return 8;
    }
    return result;
}

// Appends the points of the selected data to the current record as points still to be observed.
// The current record must have its child node already, from FixCreateWork or FixCopyHeader.
int FixCopyPoints(FixState& s) {
    if (s.selectedData == 0)
        return 1;
    // The copy starts from an empty index, so that s.count is the next free entry at each write
    // below.
    s.index.fill(FixIndexEntry{});
    s.count = 0;
    tslink::ProcessingHeld held;
    if (JDbNode0serch(1, &s.selRoot, 2, s.selectedData, u"") != 0)
        return 1;
    Header h;
    if (ReadHeader(s.selRoot, &h) < 1)
        return 1;
    JDbNodeLoc child{};
    int p = -1;
    if (JDbNode0top(s.selRoot.part, s.selRoot.node, s.selRoot.slot, &child) != 0 ||
        JDbData0top(child.part, child.node, child.slot, &p) != 0)
        return 1;
    int copied = 0;
    FixPointRecord r;
    while (JDbData0get(child.part, child.node, child.slot, &p, sizeof r, &r) == 0) {
        r.status = records::kFixStatusNone;
        // Has to come before the observed block is cleared. For a mode-2 source a point observed
        // at 200.01 gets 200.01 as its reference; other modes keep the reference they have.
        if (h.mode == 2)
            r.reference = r.observed;
        r.observed = records::FixCoordBlock{};
        for (auto& face : r.face) {
            face = records::FixFaceBlock{};
            face.distanceMeasured = 1;
        }
        r.meanHorizontal = r.meanVertical = r.meanSlope = 0;
        r.dx = r.dy = r.dz = r.difference3d = 0;
        // Flag 0 keeps the copied points out of the safety log. A refused write ends the copy with
        // -1, and the points written so far stay.
        if (FixWritePoint(s, s.count, r, 0) != 0)
            return -1;
        ++copied;
    }
    // A source without points counts as nothing copied and gives 1.
    return copied > 0 ? 0 : 1;
}

} // namespace olza::fixobs
