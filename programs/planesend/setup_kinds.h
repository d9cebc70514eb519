#pragma once
// Where the set-up kinds (coordinate collector, face measurement, coordinate check, fixed-point
// measurement, stakeout results and stakeout coordinate observation) keep what a writer reads:
// the set-up record, which observation blocks count, and a block's values.

#include "libs/pointstore/pointstore.h"

#include <cstdint>
#include <cstring>

namespace olza::planesend::setup_kinds {

struct SetupValues {
    int station = 0, backsight = 0;
    double instrumentHeight = 0;
    const uint8_t* times = nullptr; // date, start and end time, three bytes each
};

struct SightValues {
    int pointNo = 0, prism = 0;
    double ha = 0, va = 0, distance = 0, targetHeight = 0;
};

template <typename T>
T as(const uint8_t* bytes) {
    T record;
    std::memcpy(static_cast<void*>(&record), bytes, sizeof record);
    return record;
}

struct SetupKind {
    int program;
    int setupSize;
    int blockSize;
    bool secondNode; // the observations are the blocks of the root's second child
    SetupValues (*setup)(const uint8_t* block);
    bool (*measured)(const uint8_t* block);
    SightValues (*sight)(const uint8_t* block);
    bool targetHeight = true; // false: the program keeps none
    // A block observed on both faces: its second face's values; false for one face.
    bool (*secondFace)(const uint8_t* block, SightValues* values) = nullptr;
};

inline constexpr int kMaxSetupSize = 48;
inline constexpr int kMaxBlockSize = 72;

extern const SetupKind kGrab;
extern const SetupKind kFace;
extern const SetupKind kCheckSurface;
extern const SetupKind kCheckPrism;
extern const SetupKind kStakeResults;
extern const SetupKind kStakeObservations;

// The work record's program must be the kind's; its set-up (kMaxSetupSize bytes of room), the
// observation node and its first block. False skips the work record.
bool OpenSetupWorkRecord(const SetupKind& kind, int workRecord, uint8_t* setup, JDbNodeLoc* node,
                         int* dataIndex);

} // namespace olza::planesend::setup_kinds
