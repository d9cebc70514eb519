#pragma once
// Vertical angles are stored in the instrument's vertical-zero convention of their reading. A
// record whose layout leaves a reserved byte notes that convention there, so that a
// recalculation under another setting is refused instead of reading the angles wrong. A record
// written before the note holds 0 there.

#include <cstdint>

namespace olza::records {

inline constexpr uint8_t kVerticalZeroUnnoted = 0;
inline constexpr uint8_t kVerticalZeroZenith = 1;
inline constexpr uint8_t kVerticalZeroHorizon = 2;
inline constexpr uint8_t kVerticalZeroMixed = 3; // a work record whose angles were read under both

// The note for the instrument's setting (item 10: 1 horizon zero, any other value zenith zero).
constexpr uint8_t VerticalZeroNote(int setting) {
    return setting == 1 ? kVerticalZeroHorizon : kVerticalZeroZenith;
}

} // namespace olza::records
