// The coordinate utility inside the main program, over RS-232C as a surveyor uses it with an
// office computer: 300 points sent over COM2 in each format to olza-pcpeer's computer, the list
// wiped, and what the computer kept sent back. Every number, name, X, Y and Z comes back to
// 0.1 mm (APA under new numbers in order); the point numbered 70000, which a block-protocol record
// cannot carry, is left out of the standard send, which says so, and travels in the other two.

#include "utilities/filexfer/tests/e2e/utility_tab.h"
#include "utilities/filexfer/tests/points.h"

#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "sim/pcpeer/peer_thread.h"

#include <gtest/gtest.h>

namespace olza::filexfer {
namespace {

using pcpeer::Protocol;

using SerialTrip = UtilityTab;

TEST_F(SerialTrip, ThreeHundredPointsThroughTheComputerInEachFormat) {
    std::vector<KeptPoint> kept = KeptPoints(1000, 3, 299);
    kept.push_back({70000, u"FAR", 1.5, 2.5, true, 3.5});
    const Protocol protocols[] = {Protocol::zhy, Protocol::apa, Protocol::sima};
    for (int format : {kStandard, kApa, kSima}) {
        Fill(kept);
        std::string held;
        {
            pcpeer::PeerThread computer(protocols[format], {});
            Connect(computer.near_end());
            Box sent;
            Transfer(kSendItem, format, k3D, u"", &sent, [&](HWND run) {
                Pace(run, computer, format == kStandard ? "filexfer_e2e_block_send" : nullptr);
            });
            EXPECT_EQ(sent.text,
                      format == kStandard ? u"座標送信を中断しました。" : u"座標送信を終了しました。")
                << format;
            computer.settle(); // the run's last bytes taken in
            computer.join();
            ASSERT_TRUE(computer.receiver().done()) << format;
            held = computer.receiver().accepted();
        }
        Wipe();
        {
            pcpeer::SenderThread computer(protocols[format], held, {});
            Connect(computer.near_end());
            Box received;
            Transfer(kReceiveItem, format, k3D, u"", &received, [&](HWND run) {
                computer.start();
                Pace(run, computer, format == kSima ? "filexfer_e2e_sima_receive" : nullptr);
            });
            computer.join();
            ASSERT_EQ(received.text, u"座標受信を終了しました。") << format;
        }
        // A record's number field cannot carry 70000: the standard send left it out.
        EXPECT_EQ(JZaSearchNo(70000) >= 0, format == kSima) << format;
        ExpectBack(kept, format == kStandard ? kept.size() - 1 : kept.size(), format, k3D);
    }
    testkit::save_screenshot("filexfer_e2e_serial_trip");
}

} // namespace
} // namespace olza::filexfer
