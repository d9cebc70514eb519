#pragma once
// The codes the program's screens end with: each names the screen to run next.

#include "programs/crosscalc/entry_list.h"

namespace olza::crosscalc {

inline constexpr int kCodeEnd = 2;
inline constexpr int kCodeStoredEntry = 100; // the current entry, in the screen of its method
inline constexpr int kCodeMenu = 129;
inline constexpr int kCodeFirstMethod = 130; // method n is screen 129 + n
inline constexpr int kCodeLastMethod = 135;

// The screen code 100 stands for: that of the current entry's method; the menu when the entry
// cannot be read or holds no method 1 to 6, so the loop never runs on without a screen.
int StoredEntryScreen(const EntryList& list);

} // namespace olza::crosscalc
