// The video requests through the proxy: the screen shown and hidden by TSLINKDlgExecute, the
// overlay exports while the library runs, the program events of the video screen.

#include "libs/tslinkT/screens/video_point.h"
#include "libs/tslinkT/tests/statusbar/statusbar_kit.h"

#include "platform/testkit/ui.h"

#include <numbers>

namespace {

using tsbar_test::run_for;
using tsbar_test::run_until;
using tsbar_test::StatusBarTest;

constexpr UINT kInstScreen = WM_USER + 112;

using VideoRequests = StatusBarTest;

TEST_F(VideoRequests, ShowHideAndTheOverlayExportsWhileTheLibraryRuns) {
    TsPntObject ref{0, 0, 0.0, std::numbers::pi / 2, 3.0, CString(u"REF")};
    EXPECT_EQ(TSLINKAddPntObject(&ref), -1);
    EXPECT_EQ(TSLINKCntSelObject(), 0);
    EXPECT_EQ(TSLINKGetSelObject(0, &ref), nullptr);
    EXPECT_EQ(TSLINKSetAppNoNm(25, u""), -1);

    ASSERT_TRUE(ready());
    EXPECT_EQ(TSLINKAddPntObject(&ref), 0);
    EXPECT_EQ(TSLINKCntSelObject(), 0); // nothing touched yet
    EXPECT_EQ(TSLINKGetSelObject(0, &ref), nullptr);
    EXPECT_EQ(TSLINKSetAppNoNm(25, u""), 0);
    EXPECT_EQ(TSLINKClrAppNoNm(), 0);

    EXPECT_EQ(TSLINKVideoOperation(5), 0);
    TSLINKDlgExecute(10);
    run_for(50);
    EXPECT_EQ(TSLINKVideoOperation(5), 1);
    olza::testkit::save_screenshot("tslinkT_video_shown_without_frames");

    // The screen's program requests become events 80 and 81.
    SendMessage(TSLINKHwnd(), kInstScreen, 14, 30);
    SendMessage(TSLINKHwnd(), kInstScreen, 14, 40);
    EXPECT_TRUE(run_until([&] { return view().count(80) > 0 && view().count(81) > 0; }));

    TSLINKDlgExecute(11);
    run_for(50);
    EXPECT_EQ(TSLINKVideoOperation(5), 0);
    EXPECT_EQ(TSLINKClrPntObject(), 0);
}

} // namespace
