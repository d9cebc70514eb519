#pragma once
// 縦横断設定 in the cross-section program (screen 138): the shared settings screen with this
// program's identifiers; a missing intermediate pitch shows as 10 here.

#include "programs/section-common/pitches.h"

namespace olza::xsecobs {

inline constexpr int kXsecInterMissing = 10;

// Runs the screen modally; true when it stored the settings (read back into *pitches).
bool RunSettingsScreen(section::Pitches* pitches);

} // namespace olza::xsecobs
