#pragma once
// The route the alignment stakeout works on: a width-stake route (program 102) loaded station by
// station into one stake list, the three groups of a station (centre, left, right), the search
// for the next stake not yet staked, the nearest station to an added distance, and the done flag
// written back into the route.

#include "common/records/stake_route_records.h"
#include "libs/pointstore/pointstore.h"

#include <vector>

namespace olza::align {

using records::RouteStakeHeader;
using records::RouteStakeRecord;

enum AlignGroup { kCentreGroup = 0, kLeftGroup = 1, kRightGroup = 2 };

// One stake record as read, with where it came from.
struct RouteStakeEntry {
    RouteStakeRecord record;
    int station = 0;    // ordinal among the stations that could be read
    int groupIndex = 0; // within its kind group in the station (main and middle points together)
    JDbNodeLoc node{};  // the station's node
    int data = 0;       // the block holding this record
    int listIndex = 0;
};

struct AlignSelection {
    int station = 0, group = kCentreGroup, index = 0;
};

struct AlignRoute {
    int part = 0;
    RouteStakeHeader header;
    std::vector<RouteStakeEntry> list;
    std::vector<int> stationMap; // station ordinal -> list index of its first entry
    double smallestAdd = 0, largestAdd = 0;
    std::vector<RouteStakeEntry> groups[3];
    AlignSelection current;
    int routeFlag = 0;
};

AlignRoute& AlignRouteOf();

// Loads route `part`; the number of stations (0: the route has none, or cannot be read). The
// selection goes to the first stake not done.
int AlignLoadRoute(int part);
void AlignBuildGroups(int station);
// Moves the selection to the next stake not done (the current one included): in the current
// station from the selection on, in later stations from their first entry, each station's
// groups in the order centre, right, left. 0 when found; -1 leaves the selection.
int AlignFindNextUndone();
// The first stake not done of one station (its groups built), centre, right, left; -1 when all
// are done, with *out on the station's first centre entry.
int AlignFirstUndoneIn(int station, AlignSelection* out);
// The station whose first record's added distance is nearest x (the earlier on a tie); -1 with
// no stations.
int AlignNearestStation(double x);
// Writes the done flag of the selected stake into the route; only once the store took it is the
// stake done in memory. 0, or -1 when the store refused (nothing changed).
int AlignMarkDone();

// The group of a record kind: main and middle points the centre, 2 left, 3 right; -1 for any
// other kind.
int AlignGroupOfKind(int kind);
int AlignGroupCount(int group);
int AlignGroupRecord(int group, int index, RouteStakeRecord* out);
// The first record of a station; -1 for an ordinal the route does not have.
int AlignStationRecord(int station, RouteStakeRecord* out);

} // namespace olza::align
