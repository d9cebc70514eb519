#pragma once
// The station settings the profile and cross-section programs share (program 99999): station
// pitch `StPichi`, intermediate pitch `ClPichi` and the name prefix `FKname`.

#include <string>

namespace olza::section {

inline constexpr int kDefaultPitch = 20;
inline constexpr size_t kPrefixRoom = 5; // the screen enters at most 3

struct Pitches {
    int station = kDefaultPitch; // metres, 1..1000
    int inter = kDefaultPitch;   // metres, 1..station
    std::u16string prefix = u"No.";
};

// A station pitch outside 1..1000 or an intermediate pitch outside 1..station pitch reads as the
// default (the intermediate one no wider than the station pitch), so no station function ever
// divides by zero; a prefix is cut to its room.
Pitches CheckedPitches(int station, int inter, std::u16string prefix);

// The stored unit (missing keys read as 20, interMissing and "No."; the profile program shows
// 20 for a missing intermediate pitch, the cross-section program 10).
Pitches ReadPitches(int interMissing = kDefaultPitch);
// Writes StPichi and ClPichi as "%d" and FKname as the prefix.
void WritePitches(const Pitches& p);

} // namespace olza::section
