#pragma once
// The route of the width-stake program (program 102), as the alignment stakeout reads it and
// writes its done flags back: a header in the root node's first block, then one child node per
// station whose blocks are its stake records, the centre point first. A stored format written by
// another program: packed, little-endian, the bytes this system does not read kept as they are.

#include <cstddef>
#include <cstdint>

namespace olza::records {

inline constexpr int kStakeRouteProgram = 102;

enum RouteStakeKind : int32_t {
    kRouteMainPoint = 0,   // 主要点
    kRouteMiddlePoint = 1, // 中間点
    kRouteLeftWidth = 2,   // 左幅杭
    kRouteRightWidth = 3,  // 右幅杭
};

#pragma pack(push, 1)

struct RouteStakeHeader {
    int32_t alignmentId = 0; // the route handed to the alignment library's calculator
    int32_t pitch = 20;      // station pitch in whole metres
    uint8_t other[16]{};     // not read here
};

struct RouteStakeRecord {
    int32_t kind = kRouteMainPoint;
    uint8_t keep1[4]{};   // not read; written back as read
    double value = 0;     // main and middle points: added distance; width stakes: the width
    int32_t pointNo = 0;  // below 1: the stake has no point
    uint8_t done = 0;     // 1 staked out
    uint8_t keep2[3]{};   // not read; written back as read
};

#pragma pack(pop)

static_assert(sizeof(RouteStakeHeader) == 24);
static_assert(offsetof(RouteStakeHeader, alignmentId) == 0 && offsetof(RouteStakeHeader, pitch) == 4);
static_assert(offsetof(RouteStakeHeader, other) == 8);
static_assert(sizeof(RouteStakeRecord) == 24);
static_assert(offsetof(RouteStakeRecord, kind) == 0 && offsetof(RouteStakeRecord, keep1) == 4);
static_assert(offsetof(RouteStakeRecord, value) == 8 && offsetof(RouteStakeRecord, pointNo) == 16);
static_assert(offsetof(RouteStakeRecord, done) == 20 && offsetof(RouteStakeRecord, keep2) == 21);

} // namespace olza::records
