/*
 * Reads one traverse work record from the point store into fixed tables and works out the order in
 * which its sightings are written. CollectStations comes first: it fills the station table and
 * returns the count that the lookup and route methods need. CollectSights then follows one
 * station's saved node, refills the sightings and orders them by the current send format. The
 * sightings stay in reading order while order_ holds indexes into them, so a caller goes through
 * order(i) to sight(). The next CollectSights call overwrites both, so one station must be
 * finished before the next is collected.
 */
#include "programs/planesend/send_collect.h"

#include "programs/planesend/left_out.h"
#include "programs/planesend/send_settings.h"

#include <algorithm>
#include <cstring>

namespace olza::planesend {

namespace {

// Must be at least the largest recordSize of the families (96, 104 and 104), because records are
// read into buffers of this size with the family's own size.
constexpr size_t kMaxRecord = 104;

// Copies the bytes instead of casting the pointer, since a field inside a byte buffer need not be
// aligned for its type.
int32_t int_at(const uint8_t* b, int offset) {
    int32_t v;
    std::memcpy(&v, b + offset, sizeof v);
    return v;
}

double double_at(const uint8_t* b, int offset) {
    double v;
    std::memcpy(&v, b + offset, sizeof v);
    return v;
}

// The station number of the station node at `index` (past the table), for the left-out note.
int first_station_beyond(const JDbNodeLoc& root, int index, int recordSize) {
    JDbNodeLoc node{};
    if (JDbNode0top(root.part, root.node, root.slot, &node) != 0)
        return 0;
    for (int i = 0; i < index; ++i)
        if (JDbNode0next(&node) != 0)
            return 0;
    uint8_t block[kMaxRecord];
    int pos = -1;
    if (JDbData0top(node.part, node.node, node.slot, &pos) != 0 ||
        JDbData0get(node.part, node.node, node.slot, &pos, recordSize, block) != 0)
        return 0;
    return int_at(block, 16);
}

} // namespace

bool TraverseCollection::IsBack(int kind) const {
    return kind == family_.backKind || (family_.oldBackKind >= 0 && kind == family_.oldBackKind);
}

bool TraverseCollection::IsFore(int kind) const {
    return kind == family_.foreKind || (family_.oldForeKind >= 0 && kind == family_.oldForeKind);
}

// A family without old kinds stores -1 for them. The guard on oldBackKind keeps a record whose
// kind reads as -1 from counting as old; it covers oldForeKind too, so set both or leave both at
// -1.
bool TraverseCollection::IsOld(int kind) const {
    return family_.oldBackKind >= 0 && (kind == family_.oldBackKind || kind == family_.oldForeKind);
}

// Scans the root's blocks from the top and keeps the first one of the wanted kind. On 0 the target
// buffer still holds its earlier content, so the result must be checked before settings() or
// route() is used.
int TraverseCollection::LoadRootKind(const JDbNodeLoc& root, int kind, uint8_t* copy, size_t n) {
    uint8_t block[kMaxRecord];
    int pos = -1;
    if (JDbData0top(root.part, root.node, root.slot, &pos) != 0)
        return 0;
    while (JDbData0get(root.part, root.node, root.slot, &pos, family_.recordSize, block) == 0)
        if (int_at(block, 0) == kind) {
            std::memcpy(copy, block, n);
            return 1;
        }
    return 0;
}

int TraverseCollection::LoadRootBlock(const JDbNodeLoc& root, int index, int kind, uint8_t* copy, size_t n) {
    uint8_t block[kMaxRecord];
    int pos = -1;
    if (JDbData0top(root.part, root.node, root.slot, &pos) != 0)
        return 0;
    // Each read moves pos on, so index 1 takes two reads and the buffer ends up holding the second
    // block.
    for (int i = 0; i <= index; ++i)
        if (JDbData0get(root.part, root.node, root.slot, &pos, family_.recordSize, block) != 0)
            return 0;
    if (int_at(block, 0) != kind)
        return 0;
    std::memcpy(copy, block, n);
    return 1;
}

int TraverseCollection::LoadSettingsRecord(const JDbNodeLoc& root) {
    return family_.fixedRoot ? LoadRootBlock(root, 0, 0, settings_.data(), 16)
                             : LoadRootKind(root, 0, settings_.data(), 16);
}

int TraverseCollection::LoadRouteRecord(const JDbNodeLoc& root) {
    // Without a fixed root only 28 of the 32 bytes are filled; the last four keep their initial
    // zeros.
    return family_.fixedRoot ? LoadRootBlock(root, 1, 1, route_.data(), 32)
                             : LoadRootKind(root, 1, route_.data(), 28);
}

// Takes the station number from the node's first data block, then searches the node's first child
// node for a backsight and a foresight. Only stations with both are counted, so every entry below
// the returned count is complete.
int TraverseCollection::CollectStations(const JDbNodeLoc& root) {
    stations_.fill(StationEntry{});
    int count = 0;
    JDbNodeLoc node{};
    if (JDbNode0top(root.part, root.node, root.slot, &node) != 0)
        return 0;
    uint8_t block[kMaxRecord];
    int beyond = 0;
    do {
        // Once the table is full, nodes are only counted. In a do-while loop, continue still
        // evaluates the condition, so the walk moves on to the next node.
        if (count >= kStationCapacity) {
            ++beyond;
            continue;
        }
        // The slot is claimed only when count goes up, so a station lacking either point is
        // overwritten by the following one.
        StationEntry& e = stations_[static_cast<size_t>(count)];
        e = StationEntry{};
        int pos = -1;
        if (JDbData0top(node.part, node.node, node.slot, &pos) != 0 ||
            JDbData0get(node.part, node.node, node.slot, &pos, family_.recordSize, block) != 0)
            continue;
        e.station = int_at(block, 16);
        e.node = node;
        JDbNodeLoc set{};
        if (JDbNode0top(node.part, node.node, node.slot, &set) != 0 ||
            JDbData0top(set.part, set.node, set.slot, &pos) != 0)
            continue;
        while (JDbData0get(set.part, set.node, set.slot, &pos, family_.recordSize, block) == 0) {
            const int kind = int_at(block, 0);
            if (IsBack(kind))
                e.backsight = int_at(block, 8);
            else if (IsFore(kind))
                e.foresight = int_at(block, 8);
            // Stops as soon as both points are known. Point numbers of zero or below do not count
            // as known, and old kinds are accepted as well as current ones.
            if (e.backsight > 0 && e.foresight > 0) {
                ++count;
                break;
            }
        }
    } while (JDbNode0next(&node) == 0);
    if (beyond > 0)
        NoteLeftOutStations(first_station_beyond(root, kStationCapacity, family_.recordSize), beyond);
    // An entry left half-filled by a station that was not entered is not part of the table.
    if (count < kStationCapacity)
        stations_[static_cast<size_t>(count)] = StationEntry{};
    return count;
}

// Matches on station and backsight together, since two entries may share a station number and
// differ in where they look back. With duplicates the first entry wins.
int TraverseCollection::FindStationEntry(int count, int station, int backsight, int* index) const {
    for (int i = 0; i < count; ++i) {
        const StationEntry& e = stations_[static_cast<size_t>(i)];
        if (e.station == station && e.backsight == backsight) {
            *index = i;
            return 1;
        }
    }
    *index = -1;
    return 0;
}

int TraverseCollection::RouteStart(int count, int start, int backsight, int* index) {
    if (FindStationEntry(count, start, backsight, index) != 0)
        return 1;
    NoteLeftOutStations(stations_[0].station, count);
    return 0;
}

// The next station is the one standing on the current foresight and looking back at the current
// station. From station 101 with foresight 102, the search is for station 102 with backsight 101.
// Returns -1 at the end of the chain.
int TraverseCollection::NextRouteStation(int count, int current) {
    StationEntry& e = stations_[static_cast<size_t>(current)];
    // Both numbers are read before the entry is cleared, because e refers to the table itself and
    // the search below needs the old values.
    const int foresight = e.foresight, station = e.station;
    e.station = e.backsight = e.foresight = 0;
    int next = -1;
    if (FindStationEntry(count, foresight, station, &next) == 0)
        NoteStationsOffRoute(count);
    return next;
}

void TraverseCollection::NoteStationsOffRoute(int count) const {
    int left = 0, first = 0;
    for (int i = 0; i < count; ++i) {
        const StationEntry& e = stations_[static_cast<size_t>(i)];
        // All three zeros mark an entry used up by NextRouteStation. A collected entry has both
        // points above zero, so an unvisited one never looks like this.
        if (e.station == 0 && e.backsight == 0 && e.foresight == 0)
            continue;
        if (left++ == 0)
            first = e.station;
    }
    NoteLeftOutStations(first, left);
}

int TraverseCollection::CollectSights(int stationIndex) {
    for (SightEntry& s : sights_)
        s = SightEntry{};
    order_.fill(-1);
    collected_ = 0;
    int maxFace = 0;
    bool superseded[kFaceSteps] = {};
    // The family's limit is capped by the table size, so a larger family value cannot push the
    // index past the end of sights_.
    const int capacity = std::min(family_.sightCapacity, kSightCapacity);
    const JDbNodeLoc station = stations_[static_cast<size_t>(stationIndex)].node;
    JDbNodeLoc set{};
    uint8_t block[kMaxRecord];
    int n = 0, beyond = 0;
    if (JDbNode0top(station.part, station.node, station.slot, &set) == 0) {
        do {
            int pos = -1;
            if (JDbData0top(set.part, set.node, set.slot, &pos) != 0)
                continue;
            for (;;) {
                // Saved before the read, which moves pos on, so that dataIndex belongs to this
                // record and not to the one after it.
                const int at = pos;
                if (JDbData0get(set.part, set.node, set.slot, &pos, family_.recordSize, block) != 0)
                    break;
                // Reading continues when the table is full, so that the note gets the full number
                // of sightings left out at this station.
                if (n >= capacity) {
                    ++beyond;
                    continue;
                }
                SightEntry& s = sights_[static_cast<size_t>(n++)];
                s.kind = int_at(block, 0);
                s.pointClass = family_.classOffset >= 0 ? block[family_.classOffset] : 0;
                s.faceStep = block[family_.faceOffset];
                s.pointNo = int_at(block, 8);
                if (family_.hasDistances) {
                    s.distance1 = double_at(block, 48);
                    s.distance2 = double_at(block, 56);
                }
                s.sequence = int_at(block, 72);
                if (family_.fixedRoot)
                    s.target = IsBack(s.kind) ? 1 : 2;
                s.node = set;
                s.dataIndex = at;
                maxFace = std::max<int>(maxFace, s.faceStep);
                // The face step is a raw byte from the record, so it is checked before it is used
                // as an index. One old-kind sighting is enough to mark the whole face step.
                if (IsOld(s.kind) && s.faceStep < kFaceSteps)
                    superseded[s.faceStep] = true;
            }
        } while (JDbNode0next(&set) == 0);
    }
    NoteLeftOutSights(stations_[static_cast<size_t>(stationIndex)].station, beyond);
    collected_ = n;
    if (n == 0)
        return 0;
    if (GetSendFormat() == 1) {
        for (int i = 0; i < n; ++i)
            order_[static_cast<size_t>(i)] = i;
        // Selection sort on the indexes; the sightings themselves stay in place. Sequences 7, 3, 5
        // give the order 1, 2, 0.
        for (int i = 0; i + 1 < n; ++i) {
            int best = i;
            for (int j = i + 1; j < n; ++j)
                if (sights_[static_cast<size_t>(order_[static_cast<size_t>(j)])].sequence <
                    sights_[static_cast<size_t>(order_[static_cast<size_t>(best)])].sequence)
                    best = j;
            std::swap(order_[static_cast<size_t>(i)], order_[static_cast<size_t>(best)]);
        }
        // Must follow the sort, because the numbers are handed out along order_. Fixed-root
        // families already got their targets while reading.
        if (!family_.fixedRoot)
            NumberTargets(n);
        // In a face step that holds old-kind sightings, those of the current kinds get block 0
        // while the old ones keep 1, which tells the two series apart.
        for (int i = 0; i < n; ++i) {
            SightEntry& s = sights_[static_cast<size_t>(i)];
            if ((s.kind == family_.backKind || s.kind == family_.foreKind) && s.faceStep < kFaceSteps &&
                superseded[s.faceStep])
                s.block = 0;
        }
        return n;
    }
    return StandardOrder(n, maxFace, superseded);
}

// Writes face step 0 in reading order and then pairs the later steps with it, turning direction
// each time: if step 0 is B, P, Q, step 1 is Q, P, B and step 2 is B, P, Q. Within a step the old
// sightings go before the current ones. Returns 0 when step 0 has nothing to pair with.
int TraverseCollection::StandardOrder(int n, int maxFace, const bool* superseded) {
    int length = 0;
    auto append = [&](int i) {
        if (length < kSightCapacity)
            order_[static_cast<size_t>(length++)] = i;
    };
    if (superseded[0])
        for (int i = 0; i < n; ++i)
            if (sights_[static_cast<size_t>(i)].faceStep == 0 && IsOld(sights_[static_cast<size_t>(i)].kind))
                append(i);
    for (int i = 0; i < n; ++i) {
        const SightEntry& s = sights_[static_cast<size_t>(i)];
        if (s.faceStep == 0 && (s.kind == family_.backKind || s.kind == family_.foreKind))
            append(i);
    }
    // Fixes the length of the face-0 part. The walks below read only these entries while append
    // writes behind them, so the order can grow during a walk.
    const int faceZero = length;
    if (faceZero == 0 || maxFace == 0)
        return faceZero;
    auto walk = [&](bool forward, auto&& visit) {
        for (int k = 0; k < faceZero; ++k)
            visit(order_[static_cast<size_t>(forward ? k : faceZero - 1 - k)]);
    };
    // Bounded by the highest step read, the family's last step and the size of superseded. With a
    // lastFaceStep of 1 the loop ends after step 1, even if step 3 was read.
    for (int f = 1; f <= std::min({maxFace, family_.lastFaceStep, kFaceSteps - 1}); ++f) {
        const bool forward = f % 2 == 0;
        int found = -1;
        if (superseded[f])
            walk(forward, [&](int e) {
                const SightEntry& ref = sights_[static_cast<size_t>(e)];
                if ((ref.kind == family_.backKind || ref.kind == family_.foreKind) &&
                    FindPairedSight(0, f, n, ref, &found))
                    append(found);
            });
        // Only the valid face-0 sightings: a superseded one would pair with the same valid
        // sighting again and send it twice.
        walk(forward, [&](int e) {
            const SightEntry& ref = sights_[static_cast<size_t>(e)];
            if ((ref.kind == family_.backKind || ref.kind == family_.foreKind) &&
                FindPairedSight(1, f, n, ref, &found))
                append(found);
        });
    }
    return length;
}

// Mode 0 looks among the old kinds, any other mode among the current ones. The point class is
// compared only in families that have classes, and the first match in reading order wins.
int TraverseCollection::FindPairedSight(int mode, int face, int n, const SightEntry& reference,
                                        int* index) const {
    for (int i = 0; i < n; ++i) {
        const SightEntry& s = sights_[static_cast<size_t>(i)];
        const bool kind =
            mode == 0 ? IsOld(s.kind) : (s.kind == family_.backKind || s.kind == family_.foreKind);
        if (kind && s.faceStep == face && s.pointNo == reference.pointNo &&
            (family_.classOffset < 0 || s.pointClass == reference.pointClass)) {
            *index = i;
            return 1;
        }
    }
    *index = -1;
    return 0;
}

// Backsights get target 1. Current face-0 foresights count up from 2 separately for each point
// class: two points of class 0 get 2 and 3, and the first of class 1 gets 2 again. order_ must
// already be filled up to length.
void TraverseCollection::NumberTargets(int length) {
    int counters[4] = {1, 1, 1, 1};
    for (int k = 0; k < length; ++k) {
        SightEntry& s = sights_[static_cast<size_t>(order_[static_cast<size_t>(k)])];
        if (IsBack(s.kind))
            s.target = 1;
        else if (s.kind == family_.foreKind && s.faceStep == 0)
            s.target = ++counters[s.pointClass & 3];
    }
    // The remaining foresights, of other face steps or the old kind, take the number of the
    // current face-0 foresight with the same point and class. Without such a partner the target
    // stays 0.
    for (int k = 0; k < length; ++k) {
        SightEntry& s = sights_[static_cast<size_t>(order_[static_cast<size_t>(k)])];
        if (s.target != 0)
            continue;
        for (int j = 0; j < length; ++j) {
            const SightEntry& t = sights_[static_cast<size_t>(order_[static_cast<size_t>(j)])];
            if (t.kind == family_.foreKind && t.faceStep == 0 && t.pointNo == s.pointNo &&
                t.pointClass == s.pointClass) {
                s.target = t.target;
                break;
            }
        }
    }
}

// Only current face-0 foresights set a flag; classes of 4 and above are skipped because flags has
// four places.
void TraverseCollection::MarkClasses(int n, int flags[4]) const {
    for (int c = 0; c < 4; ++c)
        flags[c] = 0;
    for (int i = 0; i < n; ++i) {
        const SightEntry& s = sights_[static_cast<size_t>(i)];
        if (s.kind == family_.foreKind && s.faceStep == 0 && s.pointClass < 4)
            flags[s.pointClass] = 1;
    }
}

// pointClass is ignored in families without classes, so all their current foresights count.
void TraverseCollection::MarkFaceSteps(int n, int pointClass, int flags[kFaceSteps]) const {
    for (int f = 0; f < kFaceSteps; ++f)
        flags[f] = 0;
    for (int i = 0; i < n; ++i) {
        const SightEntry& s = sights_[static_cast<size_t>(i)];
        if (s.kind == family_.foreKind && s.faceStep < kFaceSteps &&
            (family_.classOffset < 0 || s.pointClass == pointClass))
            flags[s.faceStep] = 1;
    }
}

// Built on the first call and shared by all callers, so an index obtained earlier loses its
// meaning once another collection has run.
TraverseCollection& PlaneCollection() {
    static TraverseCollection tables(kPlaneFamily);
    return tables;
}

TraverseCollection& CtrlCollection() {
    static TraverseCollection tables(kCtrlFamily);
    return tables;
}

TraverseCollection& SpurCollection() {
    static TraverseCollection tables(kSpurFamily);
    return tables;
}

} // namespace olza::planesend
