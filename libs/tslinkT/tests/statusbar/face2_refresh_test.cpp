// The instrument's face-2 display through the proxy: the idle link thread sends the image the
// window drew (the status lines and the program's text, the level while its screen is open),
// and only when it changed.

#include "libs/tslinkT/tests/statusbar/statusbar_kit.h"

namespace {

using tsbar_test::run_for;
using tsbar_test::run_until;

// Angles without noise: the lines, and so the image, stand still while nothing moves.
class Face2Refresh : public tsbar_test::StatusBarTest {
protected:
    tssim::World world() const override {
        tssim::World w = tssim::DefaultWorld();
        w.angle_noise_sec = 0;
        return w;
    }
    int updates() { return instrument().state().face2_updates; }
    int releases() { return instrument().state().face2_releases; }
};

TEST_F(Face2Refresh, SentWhenTheImageChangesOnly) {
    ASSERT_TRUE(ready());
    ASSERT_TRUE(run_until([&] { return updates() > 0 && releases() > 0; }));
    // Settled: the last change was sent, then the release once; nothing more while it stays.
    run_for(1000);
    const int settled = updates(), released = releases();
    run_for(2000);
    EXPECT_EQ(updates(), settled);
    EXPECT_EQ(releases(), released);

    // The program's text changes the image: sent, then released again.
    ASSERT_EQ(TSLINKSetFace2String(u"STN A"), 0);
    ASSERT_TRUE(run_until([&] { return updates() > settled && releases() > released; }));
    const int after_text = updates();
    run_for(1000);
    EXPECT_EQ(updates(), after_text);

    // Reports on hold: no drawing, nothing sent.
    TSLINKProcessEnable(0);
    ASSERT_EQ(TSLINKSetFace2String(u"STN B"), 0);
    run_for(1000);
    EXPECT_EQ(updates(), after_text);
    TSLINKProcessEnable(1);
    EXPECT_TRUE(run_until([&] { return updates() > after_text; }));
    TSLINKClrFace2String();
}

TEST_F(Face2Refresh, LevelScreenShowsOnTheSecondFace) {
    ASSERT_TRUE(ready());
    ASSERT_TRUE(run_until([&] { return releases() > 0; }));
    run_for(1000);
    const int before = updates();
    int while_open = 0;
    tsbar_test::inside_next_screen([&](HWND level) {
        run_until(
            [&] { return updates() > before && tsbar_test::range_text(level) == u"コンペンセータ：範囲内"; });
        while_open = updates();
        olza::testkit::tap(olza::testkit::find_control(level, IDOK));
    });
    // The level screen on request, as the functions menu asks for it.
    PostMessage(TSLINKHwnd(), 0x0400 + 112, 0, 0);
    run_for(500);
    EXPECT_GT(while_open, before);
    // Closed: back to the lines, a change again.
    EXPECT_TRUE(run_until([&] { return updates() > while_open; }));
}

} // namespace
