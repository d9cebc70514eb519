#pragma once
// The records of a route-setting work record (program 101). routecalc writes them; the alignment
// library reads the main points back for stakeout and the send and recovery programs read the
// whole work record, so the layout is a stored format: packed, little-endian, unused bytes kept
// as they were.
//
// Where they live in the work record:
//   root node, first block            RouteHeader
//   node 1 (methods 1-3), first block RouteStart, then one IpRecord or KataElement per block
//   node 1 (method 4)                 one MainPoint per block
//   node 2 (methods 1-3)              one MainPoint per block, rebuilt by every calculation

#include <cstddef>
#include <cstdint>

namespace olza::records {

inline constexpr int kRouteProgramNo = 101;
inline constexpr int kMaxRouteInputs = 100;
inline constexpr int kMaxMainPoints = 500;

enum RouteMethod : int32_t {
    kMethodNone = 0,
    kMethodIpXy = 1,  // IP method by coordinates
    kMethodIpAng = 2, // IP method by angle and distance
    kMethodKata = 3,  // one-sided method
    kMethodElem = 4,  // element method: main points entered directly
};

// Kind of the element that begins at a main point (also KataElement::kind, 0 to 2).
enum ElementKindCode : int16_t {
    kElemStraight = 0,
    kElemArc = 1,
    kElemClothoid = 2,
    kElemEnd = 3, // the last record of the route
};

#pragma pack(push, 1)

struct RouteHeader {
    int32_t method = kMethodNone;
    int32_t pitch = 20; // station pitch in whole metres, 1 to 100
};
static_assert(sizeof(RouteHeader) == 8);
static_assert(offsetof(RouteHeader, method) == 0);
static_assert(offsetof(RouteHeader, pitch) == 4);

// One 40-byte record in three layouts, one per method; a save writes only its method's fields.
struct RouteStartXy { // method 1
    double startAddDist;
    int32_t bpNo;
    int32_t epNo;
    int32_t firstStakeNo;
    uint8_t unused[20];
};
struct RouteStartAng { // method 2
    double startAddDist;
    int32_t bpNo;
    int32_t epNo;
    double bpDirection; // ddd.mmss, BP to the first IP
    double bpDistance;  // BP to the first IP (m)
    int32_t firstStakeNo;
    uint8_t unused[4];
};
struct RouteStartKata { // method 3
    double startAddDist;
    int32_t bpNo;
    uint8_t unused1[4];
    double bpDirection; // ddd.mmss, BP to the first element
    uint8_t unused2[16];
};
union RouteStart {
    RouteStartXy xy;
    RouteStartAng ang;
    RouteStartKata kata;
    uint8_t bytes[40];
};
static_assert(sizeof(RouteStartXy) == 40);
static_assert(sizeof(RouteStartAng) == 40);
static_assert(sizeof(RouteStartKata) == 40);
static_assert(sizeof(RouteStart) == 40);
static_assert(offsetof(RouteStartXy, startAddDist) == 0);
static_assert(offsetof(RouteStartXy, bpNo) == 8);
static_assert(offsetof(RouteStartXy, epNo) == 12);
static_assert(offsetof(RouteStartXy, firstStakeNo) == 16);
static_assert(offsetof(RouteStartAng, epNo) == 12);
static_assert(offsetof(RouteStartAng, bpDirection) == 16);
static_assert(offsetof(RouteStartAng, bpDistance) == 24);
static_assert(offsetof(RouteStartAng, firstStakeNo) == 32);
static_assert(offsetof(RouteStartKata, bpNo) == 8);
static_assert(offsetof(RouteStartKata, bpDirection) == 16);

// Input record of methods 1 and 2: one intersection point. All of a1, radius, a2 zero: a plain
// angle point without curve.
struct IpRecord {
    int32_t ipNo;
    uint8_t unused[4];
    double a1;           // clothoid before the arc (m); 0 none
    double radius;       // arc (m); 0 none
    double a2;           // clothoid after the arc (m); 0 none
    double ia;           // method 2: deflection at this IP, ddd.mmss, signed
    double nextDistance; // method 2: to the next IP, or to EP for the last
};
static_assert(sizeof(IpRecord) == 48);
static_assert(offsetof(IpRecord, ipNo) == 0);
static_assert(offsetof(IpRecord, a1) == 8);
static_assert(offsetof(IpRecord, radius) == 16);
static_assert(offsetof(IpRecord, a2) == 24);
static_assert(offsetof(IpRecord, ia) == 32);
static_assert(offsetof(IpRecord, nextDistance) == 40);

// Input record of method 3: one element, ending at pointNo.
struct KataElement {
    int32_t pointNo;
    int16_t kind; // 0 straight, 1 arc, 2 clothoid
    uint8_t unused1[2];
    double radius1;   // arc: radius; clothoid: start radius
    double lengthOrA; // straight and arc: length; clothoid: parameter A
    double radius2;   // clothoid: end radius
    uint8_t unused2[16];
};
static_assert(sizeof(KataElement) == 48);
static_assert(offsetof(KataElement, pointNo) == 0);
static_assert(offsetof(KataElement, kind) == 4);
static_assert(offsetof(KataElement, radius1) == 8);
static_assert(offsetof(KataElement, lengthOrA) == 16);
static_assert(offsetof(KataElement, radius2) == 24);

// One point of the centre line; its coordinates are those of pointNo in the coordinate list.
struct MainPoint {
    int32_t pointNo;
    uint8_t unused1[4];
    double addDist;
    int16_t kind; // ElementKindCode of the element that begins here
    uint8_t unused2[6];
    double startRadius;
    double paramA;
    double endRadius;
};
static_assert(sizeof(MainPoint) == 48);
static_assert(offsetof(MainPoint, pointNo) == 0);
static_assert(offsetof(MainPoint, addDist) == 8);
static_assert(offsetof(MainPoint, kind) == 16);
static_assert(offsetof(MainPoint, startRadius) == 24);
static_assert(offsetof(MainPoint, paramA) == 32);
static_assert(offsetof(MainPoint, endRadius) == 40);

#pragma pack(pop)

} // namespace olza::records
