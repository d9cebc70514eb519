/*
 * Pure lookup from the page on screen and the button it reported to the page to show next. It
 * keeps no state and touches no window; acting on the answer is left to the caller.
 */
#include "programs/refstation/navigation.h"

namespace olza::refstation {

int NextPage(int page, int button, bool rtk) {
    if (page == kPageMain)
        return button == kButtonEnd ? kEndProgram : button == kButtonBack ? kPageRegister : kStay;
    if (page == kPageRegister)
        return button == kButtonEnd || button == kButtonNext ? kPageMain : kStay;
    if (page == kPageCheck) {
        if (button == kButtonEnd)
            return kEndProgram;
        if (button == kButtonExtra)
            return kPageSettingsFirst;
        return button == kButtonNext ? kPageBasePoint : kStay;
    }
    // Next adds one to the id, so 143 to 146 must stay consecutive and in wizard order. Without
    // RTK, 143 jumps straight to 146.
    if (page >= kPageBasePoint && page <= kPageCoordinates) {
        if (button == kButtonEnd)
            return kEndProgram;
        if (button != kButtonNext || page == kPageCoordinates)
            return kStay;
        // A VRS base has no receiver and no antenna.
        return page == kPageBasePoint && !rtk ? kPageCoordinates : page + 1;
    }
    // End here returns to the check page instead of closing the program.
    if (page >= kPageSettingsFirst && page <= kPageSettingsLast) {
        if (button == kButtonEnd)
            return kPageCheck;
        if (button == kButtonBack)
            return page > kPageSettingsFirst ? page - 1 : kStay;
        if (button == kButtonNext)
            return page < kPageSettingsLast ? page + 1 : kStay;
    }
    return kStay;
}

} // namespace olza::refstation
