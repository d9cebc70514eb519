#pragma once
// TsPntObject: a point a stakeout program hands to the video overlay. The record crosses the
// export boundary, so its layout is fixed: 32 bytes of fields, then the name, one pointer of the
// shared class library's text.

#include "platform/mfc/cstring.h"

#include <cstddef>
#include <cstdint>

struct TsPntObject {
    int32_t kind; // 0 reference, 1 to stake, 2 staked (pins); 3 to 6 target lines
    int32_t id;   // the caller's own number, returned as given
    double ha;    // radians, the instrument's horizontal circle
    double va;    // zenith angle, radians
    double dist;  // horizontal distance, metres
    CString name;
};
static_assert(offsetof(TsPntObject, kind) == 0);
static_assert(offsetof(TsPntObject, id) == 4);
static_assert(offsetof(TsPntObject, ha) == 8);
static_assert(offsetof(TsPntObject, va) == 16);
static_assert(offsetof(TsPntObject, dist) == 24);
static_assert(offsetof(TsPntObject, name) == 32);
static_assert(sizeof(CString) == sizeof(void*));
static_assert(sizeof(TsPntObject) == 32 + sizeof(void*));

// Point kinds by what the overlay draws for them.
inline bool IsPinKind(int kind) {
    return kind >= 0 && kind <= 2;
}
inline bool HasPositionCircle(int kind) {
    return kind == 4 || kind == 6;
}
