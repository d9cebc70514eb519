#pragma once
// The stake points on the instrument's live video: all of them while a point is chosen, the
// backsight and the target once a stakeout starts.

#include <string>

namespace olza::stakerun {

// Overlay kinds.
inline constexpr int kOverlayBacksight = 0;
inline constexpr int kOverlayStake = 1;
inline constexpr int kOverlayStaked = 2;
inline constexpr int kOverlayBacksightStaking = 3;
inline constexpr int kOverlayTarget = 5;
inline constexpr int kOverlayTargetWithHeight = 6;

bool StakeHasCamera();
std::u16string StakeOverlayLabel(int kind, bool byName, int number);
void StakeBuildOverlay();
void StakeTargetOverlay();

} // namespace olza::stakerun
