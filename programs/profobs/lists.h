#pragma once
// The in-memory tables that mirror a profile work record while the program runs: TP entries,
// TP points, record slots and the collected list.

#include "common/records/prof_records.h"

#include "libs/pointstore/pointstore.h"

#include <cstddef>
#include <cstdint>

namespace olza::profobs {

// TP entry states.
inline constexpr uint32_t kTpInserted = 2;
inline constexpr uint32_t kTpNew = 3;
inline constexpr uint32_t kTpStored = 4;

// Record slot kinds.
inline constexpr int32_t kSlotTp = 0;
inline constexpr int32_t kSlotObs = 1;
inline constexpr int32_t kSlotInsert = 2;
inline constexpr int32_t kSlotPastEnd = 3; // only in a record read past the end
inline constexpr int32_t kSlotIndex = 4;   // result and default-station indexes

struct ProfTpEntry {
    uint32_t state = kTpNew;
    uint8_t method = records::kProfTotalStation;
    uint8_t type = records::kProfBackBm;
    char16_t name[13]{};
    double distance = records::kProfNoValue;
    JDbNodeLoc node{};
    uint8_t reserved[4]{};
};

struct ProfPointEntry {
    int32_t tp = 0;
    uint8_t method = 0;
    uint8_t type = 0;
    char16_t name[13]{};
    double added = records::kProfNoValue;
    int32_t dataIndex = 0;
    uint8_t reserved[4]{};
};

struct ProfRecSlot {
    int32_t kind = kSlotObs;
    int32_t dataIndex = 0;
};

struct ProfCollected {
    JDbNodeLoc node{};
    int32_t dataIndex = 0;
};

static_assert(sizeof(ProfTpEntry) == 56 && offsetof(ProfTpEntry, distance) == 32 &&
              offsetof(ProfTpEntry, node) == 40);
static_assert(sizeof(ProfPointEntry) == 48 && offsetof(ProfPointEntry, added) == 32 &&
              offsetof(ProfPointEntry, dataIndex) == 40);
static_assert(sizeof(ProfRecSlot) == 8 && sizeof(ProfCollected) == 16);

} // namespace olza::profobs
