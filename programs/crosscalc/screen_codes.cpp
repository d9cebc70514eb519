/*
 * Maps the list's current entry to a screen code by adding its method number to the menu code, so
 * method 3 gives 132.
 */
#include "programs/crosscalc/screen_codes.h"

namespace olza::crosscalc {

int StoredEntryScreen(const EntryList& list) {
    const int current = list.GetCurEntry();
    // An empty list ends here whatever its current index.
    if (current < 0 || current >= list.GetEntryCount())
        return kCodeMenu;
    CalcRecord record;
    if (list.ReadEntry(current, &record) != 0)
        return kCodeMenu;
    const int method = record.method();
    if (method < kFourPoint || method > kCircleLine)
        return kCodeMenu;
    return kCodeMenu + method;
}

} // namespace olza::crosscalc
