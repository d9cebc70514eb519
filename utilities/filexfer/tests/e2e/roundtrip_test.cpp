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
            JZaReset();
            for (const KeptPoint& k : kept) {
                const int r = JZaAppendNoName(k.no, k.name.c_str());
                JZaPutXY(r, k.x, k.y);
                if (k.hasZ)
                    JZaPutZ(r, k.z);
            }
            const std::u16string path = u"\\trip" + std::u16string(1, static_cast<char16_t>(u'0' + format)) +
                                        std::u16string(1, static_cast<char16_t>(u'0' + mode)) + u"." +
                                        ext[format];
            Box sent;
            Transfer(kSendItem, format, mode, path, &sent);
            ASSERT_EQ(sent.text, u"座標送信を終了しました。") << format << mode;
            answer_box(IDC_TMB_OC_OK);
            Box wiped;
            answer_box(IDC_TMB_OK, &wiped);
            TapItem(kResetItem);
            ASSERT_EQ(wiped.text, u"初期化を終了しました。");
            ASSERT_EQ(JZaGetCnt(), 0);
            Box received;
            Transfer(kReceiveItem, format, mode, path, &received);
            ASSERT_EQ(received.text, u"座標受信を終了しました。") << format << mode;
            ASSERT_EQ(JZaGetCnt(), 200);
            for (size_t i = 0; i < kept.size(); ++i) {
                const KeptPoint& k = kept[i];
                const int r = format == kApa ? JZaSearchNo(static_cast<int>(i) + 1) : JZaSearchNo(k.no);
                ASSERT_GE(r, 0) << format << " " << k.no;
                WCHAR name[32] = {};
                JZaGetName(r, name);
                std::u16string padded = k.name;
                padded.resize(16, u' ');
                EXPECT_EQ(std::u16string(name), padded);
                double x = 0, y = 0, z = 0;
                ASSERT_EQ(JZaGetXY(r, &x, &y), 0);
                EXPECT_NEAR(x, k.x, 1e-4);
                EXPECT_NEAR(y, k.y, 1e-4);
                EXPECT_EQ(JZaGetZ(r, &z) == 0, mode == k3D && k.hasZ) << format << " " << k.no;
                if (mode == k3D && k.hasZ) {
                    EXPECT_NEAR(z, k.z, 1e-4);
                }
            }
        }
    }
    testkit::save_screenshot("filexfer_e2e_utility_tab");
}

} // namespace
} // namespace olza::filexfer
