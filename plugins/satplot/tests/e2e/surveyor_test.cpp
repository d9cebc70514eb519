// The GNSS map plug-in inside the main program against the simulated collector receiver on COM2:
// 平板観測 → GPS → RTK 移動局観測 and the set-up's 観測開始 once the receiver is up. `Register`
// (the link's recording icon until the panel asks for the next point) does not register yet.

#include "plugins/satplot/satplot_resource.h"
#include "programs/tableobs/tableobs_resource.h"

#include "shell/tests/e2e/kill_restart.h"

#include "libs/geopane/geopane.h"
#include "libs/gnsslink/face/gnss_resource.h"
#include "libs/gnssprefs/gnssprefs.h"
#include "libs/prefstore/prefstore.h"
#include "outside/gnsscalc/gnsscalc.h"
#include "platform/core/format.h"
#include "programs/gnss-common/tests/receiver_e2e.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace olza::satplot {
namespace {

using gnsscommon::test::RunUntil;

class GnssSurveyor : public shell::test::KillRestartTest {
protected:
    void SetUp() override {
        KillRestartTest::SetUp();
        const std::filesystem::path bin_dir(testkit::bin_dir());
        std::filesystem::create_symlink(bin_dir / "libtableobs.so", bin() / "libtableobs.so");
        std::filesystem::create_directories(bin() / "CadCmd");
        std::filesystem::create_symlink(bin_dir / "CadCmd/libsatplot.so", bin() / "CadCmd/libsatplot.so");
        write_host(root() / "Disk/olzadata/olza.ini", "[Page]\r\nMax=1\r\n[Menu]\r\n01-01=310\r\n");
        ASSERT_TRUE(m_receiver.Serve(gnsssim::CollectorScenario{})) << "no pseudo-terminal";
    }
    void TearDown() override {
        formkit::screen_test::answer_box(IDC_TMB_OK);
        KillRestartTest::TearDown();
        testkit::forget_pending_answers();
        m_receiver.Stop();
    }
    static HWND Main() {
        for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w != nullptr; w = GetWindow(w, GW_HWNDNEXT))
            if (IsWindowVisible(w))
                if (HWND c = testkit::find_control(w, IDC_TABLE_SYSTEM))
                    return GetParent(c);
        return nullptr;
    }
    static HWND Visible(const char16_t* caption) {
        HWND w = testkit::find_window_by_text(caption);
        return w != nullptr && IsWindowVisible(w) ? w : nullptr;
    }
    // The GNSS window's recording icon (the instrument's status bar reuses its control ids).
    static HWND RecordingIcon(HWND under = GetDesktopWindow()) {
        for (HWND w = GetWindow(under, GW_CHILD); w != nullptr; w = GetWindow(w, GW_HWNDNEXT)) {
            if (!IsWindowVisible(w))
                continue;
            HWND icon = GetDlgItem(w, IDC_RECORDING_ICON);
            if (icon != nullptr && GetDlgItem(w, IDC_RECEIVER_ICON) != nullptr &&
                GetDlgItem(w, IDC_SAT_COUNT_ICON) != nullptr && GetDlgItem(w, IDC_ANTENNA_ICON) != nullptr)
                return icon;
            if (HWND inner = RecordingIcon(w))
                return inner;
        }
        return nullptr;
    }
    // 平板観測 from the program menu, the boxes on the way answered affirmatively.
    void OpenFromMenu() {
        auto seen = std::make_shared<std::vector<std::u16string>>();
        answer_boxes_affirmatively(seen);
        testkit::tap(item(IDC_PRG_BUTTON1));
        const bool up = RunUntil([] { return Main() != nullptr; });
        testkit::forget_pending_answers();
        ASSERT_TRUE(up);
        for (const std::u16string& b : *seen)
            ADD_FAILURE() << to_utf8(b);
    }
    // The RTK rover's set-up, and 観測開始 once the receiver is up: the panel observing.
    void StartRover() {
        PostMessage(Main(), WM_COMMAND, ID_TABLE_GPS_RTK_ROVER, 0);
        ASSERT_TRUE(RunUntil([] {
            HWND s = Visible(u"RTK観測");
            return s != nullptr && IsWindowEnabled(GetDlgItem(s, IDC_GS_START)) != FALSE;
        })) << "the set-up never offered 観測開始";
        testkit::save_screenshot("satplot_e2e_rover_setup");
        HWND setup = Visible(u"RTK観測");
        auto seen = std::make_shared<std::vector<std::u16string>>();
        answer_boxes_affirmatively(seen);
        testkit::tap(GetDlgItem(setup, IDC_GS_START));
        const bool observing = RunUntil([] { return Visible(u"RTK観測(1点目)") != nullptr; });
        testkit::forget_pending_answers();
        for (const std::u16string& b : *seen)
            ADD_FAILURE() << to_utf8(b);
        ASSERT_TRUE(observing) << Shown();
    }
    // The link's recording icon: the registration runs until the panel asks for point `next`.
    static void Register(int next) {
        ASSERT_TRUE(RunUntil([] {
            HWND icon = RecordingIcon();
            return icon != nullptr && IsWindowEnabled(icon) != FALSE;
        })) << "no recording icon";
        testkit::tap(RecordingIcon());
        const std::u16string caption = format(u"RTK観測(%d点目)", next);
        ASSERT_TRUE(RunUntil([&] { return Visible(caption.c_str()) != nullptr; }))
            << "point " << next - 1 << " was not registered";
    }
    // The captions of the visible windows, for a failure's message.
    static std::string Shown() {
        std::string out;
        for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w != nullptr; w = GetWindow(w, GW_HWNDNEXT))
            if (IsWindowVisible(w)) {
                out += "[" + to_utf8(testkit::text_of(w));
                for (HWND c = GetWindow(w, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT))
                    if (IsWindowVisible(c) && !testkit::text_of(c).empty())
                        out += " <" + to_utf8(testkit::text_of(c)) + ">";
                out += "] ";
            }
        return out;
    }
    gnsscommon::test::ServedReceiver m_receiver;
};

// The rover observing on the map with the receiver up: the set-up's 観測開始 enabled once the link
// reads the receiver, the panel's "RTK観測(1点目)" after it.
TEST_F(GnssSurveyor, TheRoverObservesWithTheReceiverUp) {
    ASSERT_TRUE(start_connected());
    SetIntJkn(u"ZahyoKei", 9);
    SetGpsPortJkn(2, u"", 0);
    SetGpsRadio(0, 2);
    ASSERT_NO_FATAL_FAILURE(OpenFromMenu());
    ASSERT_NO_FATAL_FAILURE(StartRover());
    EXPECT_NE(RecordingIcon(), nullptr);
    testkit::save_screenshot("satplot_e2e_observing");
}

// The GNSS window's recording icon, tapped while the rover observes with a fix, stores the next GNSS
// point 5001 as an RTK fixed point (source 21) at the plane coordinates of the receiver's position,
// with its GNSS row.
TEST_F(GnssSurveyor, TheRecordingIconStoresTheNextGnssPoint) {
    ASSERT_TRUE(start_connected());
    SetIntJkn(u"ZahyoKei", 9);
    SetGpsPortJkn(2, u"", 0);
    SetGpsRadio(0, 2);
    ASSERT_NO_FATAL_FAILURE(OpenFromMenu());
    ASSERT_NO_FATAL_FAILURE(StartRover());
    ASSERT_NO_FATAL_FAILURE(Register(2));
    testkit::save_screenshot("satplot_e2e_registered");

    int32_t id = 0;
    ASSERT_EQ(MapdbPnt_GetId(5001, &id), 0) << "5001 on the map";
    MapPntRec p{};
    ASSERT_EQ(MapdbPnt_Get(id, &p), 0);
    EXPECT_EQ(p.source, 21);
    const gnsssim::CollectorScenario receiver;
    double x = 0, y = 0, h = 0;
    ASSERT_EQ(gc_GnssToPlane(0, 9, receiver.latitude, receiver.longitude, receiver.height, &x, &y, &h), 0);
    EXPECT_NEAR(p.x, x, 0.001);
    EXPECT_NEAR(p.y, y, 0.001);
    int32_t rows = 0;
    ASSERT_EQ(MapdbGps_GetCnt(&rows), 0);
    ASSERT_EQ(rows, 1);
    GpsRec row{};
    MapTimeRec at{};
    ASSERT_EQ(MapdbGps_Get(0, &row, &at), 0);
    EXPECT_EQ(row.point, 5001);
    EXPECT_EQ(row.method, 1);
    EXPECT_EQ(row.fixState, 0);
}

} // namespace
} // namespace olza::satplot
