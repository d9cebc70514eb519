#pragma once
// What the restorer's headless screen tests share: a screen still in its modal loop, the store
// and the log opened empty before each test, and ticks until a screen closes by itself.

#include "programs/restorer/tests/store_tree.h"

#include "platform/testkit/ui.h"
#include "platform/user/window.h"

namespace olza::restorer::test {

// A screen whose modal loop goes on (an ended one is destroyed only once its loop returns).
inline bool Open(HWND screen) {
    auto* d = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(screen));
    return IsWindow(screen) && d && d->ContinueModal();
}

// Ticks of `ms` until the screen closes, `ticks` at the most; it must have closed.
inline void TickUntilClosed(HWND screen, int ms, int ticks = 10) {
    for (int i = 0; i < ticks && Open(screen); ++i)
        testkit::advance(ms);
    EXPECT_FALSE(Open(screen));
}

class RestorerScreenTest : public testkit::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(OpenEmptyStore());
    }
};

} // namespace olza::restorer::test
