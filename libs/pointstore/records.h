#pragma once
// Byte layouts of the survey data files. All numbers are little-endian, texts UTF-16LE with a
// NUL inside the field; a record index addresses a record at index times its size.

#include "platform/core/types.h"

#include <bit>
#include <cstddef>
#include <cstdint>

static_assert(std::endian::native == std::endian::little,
              "the data files are read and written as memory images");

namespace olza::pointstore {

inline constexpr int kPartEntries = 1000;   // PART.DAT; entry 0 is never used
inline constexpr int kPartNameChars = 14;   // 13 characters and the NUL
inline constexpr int kPartTitleChars = 20;  // 19 characters and the NUL
inline constexpr int kRecords = 10000;      // YINF.DAT, ZDAT.DAT and the secondary files
inline constexpr int kLegacyRecords = 3000; // ZINF.DAT
inline constexpr int kNameChars = 16;       // point names, blank-padded
inline constexpr int kLegacyNameChars = 12;

// PART.DAT: entry n describes work record n.
struct PartEntry {
    int32_t part;                  // n while in use, 0 when free
    char16_t name[kPartNameChars]; // work-record name
    int32_t program;               // owning program number
    char16_t title[kPartTitleChars];
    int32_t value;   // kept for the owning program
    uint8_t deleted; // 1 once freed
    uint8_t pad[3];
};
static_assert(sizeof(PartEntry) == 84);
static_assert(offsetof(PartEntry, part) == 0);
static_assert(offsetof(PartEntry, name) == 4);
static_assert(offsetof(PartEntry, program) == 32);
static_assert(offsetof(PartEntry, title) == 36);
static_assert(offsetof(PartEntry, value) == 76);
static_assert(offsetof(PartEntry, deleted) == 80);
static_assert(offsetof(PartEntry, pad) == 81);

enum NodeKind : uint8_t { kNoNode = 0, kRootNode = 1, kChildNode = 2, kBlockNode = 4 };

// NNN.IDX: one 32-byte entry per node index. The meaning of the seven int32 fields depends on
// the kind, so they are kept as an array and read through the named slots below.
struct Node {
    uint8_t kind;
    uint8_t pad[3];
    int32_t f[7];
};
static_assert(sizeof(Node) == 32);
static_assert(offsetof(Node, kind) == 0);
static_assert(offsetof(Node, pad) == 1);
static_assert(offsetof(Node, f) == 4);

// Field numbers (index into Node::f; the byte offset is 4 + 4 * number).
namespace root_field {
inline constexpr int program = 0;     // offset 4
inline constexpr int value = 1;       // offset 8
inline constexpr int first_child = 2; // offset 12
inline constexpr int last_child = 3;  // offset 16
inline constexpr int first_data = 4;  // offset 20
inline constexpr int last_data = 5;   // offset 24
} // namespace root_field
namespace node_field {
inline constexpr int prev = 0;        // offset 4
inline constexpr int next = 1;        // offset 8
inline constexpr int parent = 2;      // offset 12
inline constexpr int first_child = 3; // offset 16
inline constexpr int last_child = 4;  // offset 20
inline constexpr int first_data = 5;  // offset 24
inline constexpr int last_data = 6;   // offset 28
} // namespace node_field
namespace block_field {
inline constexpr int prev = 0;   // offset 4
inline constexpr int next = 1;   // offset 8
inline constexpr int offset = 2; // offset 12, byte offset in NNN.DAT
inline constexpr int length = 3; // offset 16
} // namespace block_field

// YINF.DAT: one traverse field-book set.
struct FieldBookRec {
    int32_t flags; // bit 0 in use, bit 1 angles and distance, bit 2 heights
    int32_t station;
    int32_t backsight;
    int32_t sighted;
    int32_t avd; // index in YAVD.DAT, -1 when none
};
static_assert(sizeof(FieldBookRec) == 20);
static_assert(offsetof(FieldBookRec, flags) == 0);
static_assert(offsetof(FieldBookRec, station) == 4);
static_assert(offsetof(FieldBookRec, backsight) == 8);
static_assert(offsetof(FieldBookRec, sighted) == 12);
static_assert(offsetof(FieldBookRec, avd) == 16);

// YAVD.DAT.
struct FieldBookAvd {
    double horizontal;
    double vertical;
    double slope;
    double instrument_height;
    double target_height;
};
static_assert(sizeof(FieldBookAvd) == 40);
static_assert(offsetof(FieldBookAvd, horizontal) == 0);
static_assert(offsetof(FieldBookAvd, vertical) == 8);
static_assert(offsetof(FieldBookAvd, slope) == 16);
static_assert(offsetof(FieldBookAvd, instrument_height) == 24);
static_assert(offsetof(FieldBookAvd, target_height) == 32);

// ZDAT.DAT: one point of the coordinate list.
struct PointRec {
    int32_t flags; // bit 0 in use, bit 1 XY, bit 2 Z, bit 3 angle and distance triple
    int32_t number;
    char16_t name[18]; // blank-padded to 16, the NUL, one spare
    int32_t xyz;       // index in ZXYZ.DAT, -1 when none
    int32_t avd;       // index in ZAVD.DAT, -1 when none
};
static_assert(sizeof(PointRec) == 52);
static_assert(offsetof(PointRec, flags) == 0);
static_assert(offsetof(PointRec, number) == 4);
static_assert(offsetof(PointRec, name) == 8);
static_assert(offsetof(PointRec, xyz) == 44);
static_assert(offsetof(PointRec, avd) == 48);

// ZXYZ.DAT and ZAVD.DAT: three doubles each.
struct Triple {
    double v[3];
};
static_assert(sizeof(Triple) == 24);
static_assert(offsetof(Triple, v) == 0);

// Legacy ZINF.DAT, read once by the conversion.
struct LegacyPointRec {
    int32_t flags;
    int32_t number;
    char16_t name[kLegacyNameChars];
    int32_t xyz;
    int32_t avd;
};
static_assert(sizeof(LegacyPointRec) == 40);
static_assert(offsetof(LegacyPointRec, flags) == 0);
static_assert(offsetof(LegacyPointRec, number) == 4);
static_assert(offsetof(LegacyPointRec, name) == 8);
static_assert(offsetof(LegacyPointRec, xyz) == 32);
static_assert(offsetof(LegacyPointRec, avd) == 36);

inline constexpr int32_t kInUse = 1;

// A secondary record index the owner may use in place; anything else means append.
inline bool secondary_index_valid(int32_t index) {
    return index >= 0 && index < kRecords;
}

} // namespace olza::pointstore
