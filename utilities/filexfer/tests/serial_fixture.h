#pragma once
// The utility with the test as the computer at the far end of a pseudo-terminal named COM2.

#include "utilities/filexfer/tests/utility_fixture.h"

#include "platform/testkit/pty_pair.h"
#include "platform/testkit/ui.h"

#include <string>

namespace olza::filexfer {

// The utility's items of the send and receive screens.
inline constexpr int kSend = 1;
inline constexpr int kReceive = 2;

class SerialUtility : public Utility {
protected:
    void Connect() { write_host(root() / "ports.conf", "COM2=" + pty.near_end() + "\n"); }
    // Lets the run's timer go until it has sent `want` bytes (a pty hands bytes on a little
    // later, so ticks and reads alternate), or gives up after a while; what it sent.
    std::string Ticks(size_t want) {
        std::string got;
        for (int i = 0; i < 20 && got.size() < want; ++i) {
            testkit::advance(200);
            got += pty.read(want - got.size());
        }
        return got;
    }
    testkit::PtyPair pty;
};

} // namespace olza::filexfer
