#pragma once
// A link library test that talks to the instrument: connect() makes the link server, finds the
// instrument and shakes hands; at the end the hold flag is cleared, so that a request left
// waiting ends within one reply period, and the server is released on another thread.

#include "libs/tslinkT/driver/controller_hooks.h"
#include "libs/tslinkT/driver/ts_link.h"
#include "libs/tslinkT/tests/link_test_kit.h"
#include "protocols/tswire/link_status.h"

#include <gtest/gtest.h>

namespace tslink_test {

// Makes the link server, finds the instrument and shakes hands; a step that fails fails the test.
inline void connect_instrument() {
    LinkCreateServer();
    ASSERT_EQ(LinkServerExists(), 1);
    LinkLookForInstrument();
    ASSERT_TRUE(LinkConnection().connected);
    ASSERT_EQ(LinkHandshake(), kImSuccess);
}

class ConnectedLinkTest : public LinkLibraryTest {
protected:
    void connect() { connect_instrument(); }
    void TearDown() override {
        SetReplyDeadline(1);
        if (LinkServerExists())
            run_elsewhere<int>([] {
                LinkReleaseServer();
                return 0;
            });
        LinkLibraryTest::TearDown();
    }
};

} // namespace tslink_test
