/*
 * Checks that a change of mode signals the event once, that repeating a mode does not, and that
 * out-of-range modes read back as 0.
 */
#include "outside/padstate/padstate.h"

#include "platform/kernel/wait.h"

#include <gtest/gtest.h>

TEST(Padstate, ModeChangesSignalTheEventOnce) {
    Padstate_AppInitialize();
    HANDLE event = Padstate_GetMultitapEvent();
    ASSERT_NE(event, nullptr);
    // The mode outlives a test, so 0 is forced here; that may signal, and the wait below uses the
    // signal up.
    Padstate_SetMultitapMode(0);
    WaitForSingleObject(event, 0); // start from a reset event

    Padstate_SetMultitapMode(1);
    EXPECT_EQ(Padstate_GetMultitapMode(), 1);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
    // Auto-reset: the wait consumed the signal.
    EXPECT_EQ(WaitForSingleObject(event, 0), static_cast<DWORD>(WAIT_TIMEOUT));

    // Setting the mode it already has is no change.
    Padstate_SetMultitapMode(1);
    EXPECT_EQ(WaitForSingleObject(event, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    Padstate_AppDeinitialize();
}

TEST(Padstate, UnknownModesMeanDigits) {
    // Valid modes come before the invalid ones, so a 3 after 2 must reset to 0 and not keep the 2.
    struct Case {
        int set;
        int got;
    } cases[] = {{2, 2}, {3, 0}, {1, 1}, {-1, 0}, {0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        Padstate_SetMultitapMode(c.set);
        EXPECT_EQ(Padstate_GetMultitapMode(), c.got);
    }
}
