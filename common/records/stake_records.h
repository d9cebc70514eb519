#pragma once
// The work records of the stakeout by coordinates (program 112): the set-up record of the root
// and the stake record of the stake-point and observation nodes. The send program reads them: a
// stored format, packed and little-endian.

#include <cstddef>
#include <cstdint>

namespace olza::records {

inline constexpr int kStakeProgram = 112;
// The part-table value of a work record in this layout; any other is refused.
inline constexpr int kStakeVersion = 2;
inline constexpr int kStakeMaxPoints = 500;
inline constexpr int kStakeMaxObservations = 500;

// "None" of the instrument height and the range radius, and of the point numbers.
inline constexpr double kStakeNoValue = 999999999.0;
inline constexpr int32_t kStakeNoPoint = 999999999;

#pragma pack(push, 1)

struct StakeSetupRecord {
    double instrumentHeight = kStakeNoValue; // none: a 2D stakeout
    int32_t instrumentPoint = kStakeNoPoint;
    int32_t backsightPoint = kStakeNoPoint;
    double radius = kStakeNoValue; // from 999999999.0 up: no range
    uint8_t created[6]{};          // year mod 100, month, day, hour, minute, second
    uint8_t ended[3]{};            // hour, minute, second; 0, 0, 0 = not yet stamped
    uint8_t pad[7]{};
};

struct StakeRecord {
    int32_t pointNo = 0;
    int32_t done = 0; // 1 staked; always 0 in observation records
    double targetHeight = 0;
    int32_t reflectorMm = 0;
    uint8_t pad[4]{}; // kept as read, never interpreted
    double horizontal = 0; // ddd.mmss
    double vertical = 0;   // ddd.mmss
    double slope = 0;
    double longitudinal = 0;
    double lateral = 0;
    double height = 0;
};

#pragma pack(pop)

static_assert(sizeof(StakeSetupRecord) == 40);
static_assert(offsetof(StakeSetupRecord, instrumentPoint) == 8 && offsetof(StakeSetupRecord, backsightPoint) == 12);
static_assert(offsetof(StakeSetupRecord, radius) == 16 && offsetof(StakeSetupRecord, created) == 24);
static_assert(offsetof(StakeSetupRecord, ended) == 30 && offsetof(StakeSetupRecord, pad) == 33);

static_assert(sizeof(StakeRecord) == 72);
static_assert(offsetof(StakeRecord, done) == 4 && offsetof(StakeRecord, targetHeight) == 8);
static_assert(offsetof(StakeRecord, reflectorMm) == 16 && offsetof(StakeRecord, pad) == 20);
static_assert(offsetof(StakeRecord, horizontal) == 24 && offsetof(StakeRecord, vertical) == 32);
static_assert(offsetof(StakeRecord, slope) == 40 && offsetof(StakeRecord, longitudinal) == 48);
static_assert(offsetof(StakeRecord, lateral) == 56 && offsetof(StakeRecord, height) == 64);

} // namespace olza::records
