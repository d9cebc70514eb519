// The coordinate utility inside the main program, as a surveyor uses it from the utility tab's
// "座標管理": 200 points sent to a file in each format and mode (座標送信), the list wiped
// (座標領域初期化) and the file read back (座標受信). Standard and SIMA give back every number,
// name, X, Y (and Z in 3D) to 0.1 mm; APA the names and coordinates under new numbers.

#include "utilities/filexfer/tests/e2e/utility_tab.h"

#include "utilities/filexfer/tests/points.h"

#include "libs/pointstore/pointstore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace olza::filexfer {
namespace {

using RoundTrip = UtilityTab;

TEST_F(RoundTrip, TwoHundredPointsOutAndBackInEachFormatAndMode) {
    const std::vector<KeptPoint> kept = TwoHundredPoints(2000, 3);
    const char16_t* ext[] = {u"ZHY", u"txt", u"sim"};
    for (int format : {kStandard, kApa, kSima}) {
        for (int mode : {k2D, k3D}) {
            Fill(kept);
            const std::u16string path = u"\\trip" + std::u16string(1, static_cast<char16_t>(u'0' + format)) +
                                        std::u16string(1, static_cast<char16_t>(u'0' + mode)) + u"." +
                                        ext[format];
            Box sent;
            Transfer(kSendItem, format, mode, path, &sent);
            ASSERT_EQ(sent.text, u"座標送信を終了しました。") << format << mode;
            Wipe();
            Box received;
            Transfer(kReceiveItem, format, mode, path, &received);
            ASSERT_EQ(received.text, u"座標受信を終了しました。") << format << mode;
            ExpectBack(kept, kept.size(), format, mode);
        }
    }
    testkit::save_screenshot("filexfer_e2e_utility_tab");
}

} // namespace
} // namespace olza::filexfer
