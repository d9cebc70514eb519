/*
 * Loads a route from the point store into one flat list, with stationMap marking where a station
 * begins, and serves it station by station through three groups. The groups are copies made by
 * AlignBuildGroups and shared by the functions here, and they hold one station at a time. A
 * selection's index counts within such a group, so the groups have to be built for its station
 * before the index is used. A done flag goes to the store first, then to the group copy and the
 * list.
 */
#include "programs/alignstake/align_route.h"
#include "programs/alignstake/align_server.h"

#include <cmath>

namespace olza::align {

namespace {

constexpr int kRecordSize = sizeof(RouteStakeRecord);

// Main and middle points share the centre group. An entry of another kind stays in the list but
// joins no group, so it can't be selected.
int GroupOf(int32_t kind) {
    switch (kind) {
    case records::kRouteMainPoint:
    case records::kRouteMiddlePoint:
        return kCentreGroup;
    case records::kRouteLeftWidth:
        return kLeftGroup;
    case records::kRouteRightWidth:
        return kRightGroup;
    default:
        return -1;
    }
}

// Reads the blocks of a station's node into the list; false when its first block cannot be read.
bool ReadStation(AlignRoute& r, const JDbNodeLoc& node) {
    int at = -1;
    if (JDbData0top(node.part, node.node, node.slot, &at) != 0)
        return false;
    // The ordinal counts stations read so far. A node whose first block fails adds nothing, so the
    // ordinals have no gaps.
    const int station = static_cast<int>(r.stationMap.size());
    int counts[3] = {};
    for (bool first = true;; first = false) {
        RouteStakeEntry e;
        // Kept before the read, which moves `at` on to the next block; AlignMarkDone needs this
        // record's own block to write it back.
        e.data = at;
        if (JDbData0get(node.part, node.node, node.slot, &at, kRecordSize, &e.record) != 0)
            return !first;
        if (first) {
            // The entry is not in the list yet, so the list's size is the index it will get: with
            // five stakes a station the map reads 0, 5, 10.
            r.stationMap.push_back(static_cast<int>(r.list.size()));
            const double add = e.record.value;
            // The first station sets both limits. Starting from the default 0 would keep 0 as the
            // smallest on a route that begins at 100.
            if (station == 0) {
                r.smallestAdd = r.largestAdd = add;
            } else {
                r.smallestAdd = std::fmin(r.smallestAdd, add);
                r.largestAdd = std::fmax(r.largestAdd, add);
            }
        }
        e.station = station;
        e.node = node;
        const int group = GroupOf(e.record.kind);
        e.groupIndex = group >= 0 ? counts[group]++ : 0;
        e.listIndex = static_cast<int>(r.list.size());
        r.list.push_back(e);
    }
}

// Points into the group copy, so the next AlignBuildGroups makes it invalid. The index is checked
// but the group is not: it has to be 0 to 2.
RouteStakeEntry* Selected(AlignRoute& r) {
    auto& g = r.groups[r.current.group];
    return r.current.index >= 0 && r.current.index < static_cast<int>(g.size())
               ? &g[static_cast<size_t>(r.current.index)]
               : nullptr;
}

} // namespace

AlignRoute& AlignRouteOf() {
    static AlignRoute route;
    return route;
}

int AlignLoadRoute(int part) {
    AlignRoute& r = AlignRouteOf();
    // The old route is dropped before anything is read, so a failed load leaves an empty route,
    // not the previous one.
    r = AlignRoute{};
    r.part = part;
    JDbNodeLoc root{};
    int at = -1;
    // The steps depend on each other in this order: find the root node, find its first block, read
    // the header from it. The stations are the nodes below that root.
    if (JDbNode0serch(1, &root, 2, part, u"") != 0 ||
        JDbData0top(root.part, root.node, root.slot, &at) != 0 ||
        JDbData0get(root.part, root.node, root.slot, &at, sizeof r.header, &r.header) != 0)
        return 0;
    // The server's station and plus conversions follow this route's pitch.
    AlignServerSetPitch(r.header.pitch);
    JDbNodeLoc node{};
    for (int rc = JDbNode0top(root.part, root.node, root.slot, &node); rc == 0; rc = JDbNode0next(&node))
        ReadStation(r, node);
    r.current = AlignSelection{};
    r.routeFlag = 0;
    AlignFindNextUndone();
    return static_cast<int>(r.stationMap.size());
}

void AlignBuildGroups(int station) {
    AlignRoute& r = AlignRouteOf();
    // Cleared before the range check, so an unknown station leaves three empty groups and not
    // those of the station built last.
    for (auto& g : r.groups)
        g.clear();
    if (station < 0 || station >= static_cast<int>(r.stationMap.size()))
        return;
    const size_t first = static_cast<size_t>(r.stationMap[static_cast<size_t>(station)]);
    for (size_t i = first; i < r.list.size(); ++i) {
        const RouteStakeEntry& e = r.list[i];
        // A centre point ends the station, and so does the next station's node: a station that
        // begins with a width stake must not lend its stakes to the one before.
        if (i > first && (e.record.kind <= records::kRouteMiddlePoint || e.station != station))
            break;
        if (const int group = GroupOf(e.record.kind); group >= 0)
            r.groups[group].push_back(e);
    }
}

int AlignFindNextUndone() {
    AlignRoute& r = AlignRouteOf();
    const AlignSelection from = r.current;
    const int order[3] = {kCentreGroup, kRightGroup, kLeftGroup};
    for (int station = from.station; station < static_cast<int>(r.stationMap.size()); ++station) {
        AlignBuildGroups(station);
        // Every station is searched from the selection's group and index on, so that the surveyor
        // goes on along the same line of stakes; a station without that position yields nothing.
        bool searching = false;
        for (int group : order) {
            const auto& g = r.groups[group];
            for (int i = 0; i < static_cast<int>(g.size()); ++i) {
                // Once the position is met, searching stays on for the rest of the station. With
                // one centre, two right and two left stakes and the selection on right 1, the
                // stakes tested are right 1, left 0 and left 1.
                if (!searching && group == from.group && i == from.index)
                    searching = true;
                if (searching && g[static_cast<size_t>(i)].record.done == 0) {
                    r.current = AlignSelection{station, group, i};
                    return 0;
                }
            }
        }
    }
    // The search left the groups on the last station it tried; they are put back to match the
    // unchanged selection.
    AlignBuildGroups(from.station);
    return -1;
}

// Leaves the route's own selection alone but rebuilds the shared groups for `station`, so a caller
// that goes on with the selection must build its station again.
int AlignFirstUndoneIn(int station, AlignSelection* out) {
    AlignRoute& r = AlignRouteOf();
    AlignBuildGroups(station);
    *out = AlignSelection{station, kCentreGroup, 0};
    for (int group : {kCentreGroup, kRightGroup, kLeftGroup})
        for (size_t i = 0; i < r.groups[group].size(); ++i)
            if (r.groups[group][i].record.done == 0) {
                *out = AlignSelection{station, group, static_cast<int>(i)};
                return 0;
            }
    return -1;
}

int AlignNearestStation(double x) {
    const AlignRoute& r = AlignRouteOf();
    int best = -1;
    double gap = 0;
    for (size_t s = 0; s < r.stationMap.size(); ++s) {
        const double d = std::fabs(r.list[static_cast<size_t>(r.stationMap[s])].record.value - x);
        // The strict comparison keeps the earlier station on a tie: with stations at 0, 20 and 40
        // and x = 30 the gaps are 30, 10 and 10, and station 1 wins.
        if (best < 0 || d < gap) {
            best = static_cast<int>(s);
            gap = d;
        }
    }
    return best;
}

int AlignMarkDone() {
    AlignRoute& r = AlignRouteOf();
    // The groups may hold another station that was looked at meanwhile, and the selection's index
    // would then pick the wrong stake.
    AlignBuildGroups(r.current.station);
    RouteStakeEntry* e = Selected(r);
    if (e == nullptr)
        return -1;
    RouteStakeRecord changed = e->record;
    changed.done = 1;
    int at = e->data;
    if (JDbData0put(e->node.part, e->node.node, e->node.slot, &at, kRecordSize, &changed) != 0)
        return -1;
    // Both copies change: the list is what the next AlignBuildGroups copies from, and with the old
    // flag there the search would find this stake again.
    e->record = changed;
    r.list[static_cast<size_t>(e->listIndex)].record = changed;
    return 0;
}

int AlignGroupOfKind(int kind) {
    return GroupOf(kind);
}

int AlignGroupCount(int group) {
    return group >= 0 && group < 3 ? static_cast<int>(AlignRouteOf().groups[group].size()) : 0;
}

int AlignGroupRecord(int group, int index, RouteStakeRecord* out) {
    // A group out of range counts 0 entries, so this test refuses it too.
    if (index < 0 || index >= AlignGroupCount(group))
        return -1;
    *out = AlignRouteOf().groups[group][static_cast<size_t>(index)].record;
    return 0;
}

int AlignStationRecord(int station, RouteStakeRecord* out) {
    const AlignRoute& r = AlignRouteOf();
    if (station < 0 || station >= static_cast<int>(r.stationMap.size()))
        return -1;
    *out = r.list[static_cast<size_t>(r.stationMap[static_cast<size_t>(station)])].record;
    return 0;
}

} // namespace olza::align
