// The core against the simulated instrument behind the link server: the pass-through port over
// the instrument's connector (its loopback plug) and the face-2 image sent through the link.

#include "libs/tslinkT/core/face2_frame.h"
#include "libs/tslinkT/core/pass_kind.h"
#include "libs/tslinkT/core/pass_port.h"
#include "libs/tslinkT/driver/camera_transfer.h"
#include "libs/tslinkT/driver/ts_link.h"
#include "libs/tslinkT/tests/connected_link_test.h"
#include "libs/tslinkT/tests/core/core_fixture.h"
#include "libs/tslinkT/tests/link_test_kit.h"

#include "protocols/tswire/link_status.h"

#include "libs/tslink/tslink.h"

#include <string>

namespace tscore_test {
namespace {

using tslink_test::connect_instrument;
using tslink_test::pump_until;

// Passes each message on to the link layer and keeps what the instrument answered.
class CountingFace2Link : public TsFace2Link {
public:
    int32_t SendRect(const TsFace2Rect& rect) override {
        shapes.push_back({rect.x, rect.y, rect.width, rect.height});
        rects.push_back(InstrumentFace2Link().SendRect(rect));
        return rects.back();
    }
    int32_t SendRelease() override {
        releases.push_back(InstrumentFace2Link().SendRelease());
        return releases.back();
    }
    std::vector<int32_t> rects, releases;
    std::vector<std::vector<int>> shapes; // x, y, width, height of each rectangle
};

class InstrumentLink : public tslink_test::LinkLibraryTest {
protected:
    bool start_module() const override { return false; }
    void SetUp() override {
        LinkLibraryTest::SetUp();
        SetPassThroughPortFactory(&TsPassPort::Make);
        TsModuleStart();
        ImSetLinkLayers(kLinkLocal, kLinkNone, kLinkNone);
        SetRequestedPassKind(0);
        SetOpenPassKind(0);
    }
    void TearDown() override {
        TsCore::MakeCurrent(nullptr);
        DestroyCameraTransfer();
        tslink_test::run_elsewhere<int>([] {
            LinkReleaseServer();
            return 0;
        });
        SetPassThroughPortFactory(nullptr);
        LinkLibraryTest::TearDown();
    }
};

TEST_F(InstrumentLink, PassThroughOverTheInstrumentsConnector) {
    tslink_test::StatusBar bar;
    RecordingHost host;
    TsCore core(bar.hwnd(), &host);
    TsCore::MakeCurrent(&core);
    core.Measure().link_kind = 1;
    std::vector<int> taken;
    host.on_event = [&](int code) {
        char c = 0;
        while (code == 60 && TSLINKComRecv(&c) == 0)
            taken.push_back(static_cast<unsigned char>(c));
    };
    bar.on_report = [&](const tslink_test::Received& r) {
        if (r.kind == kReportBytesArrived)
            HandleBytesArrived(core);
    };
    connect_instrument();

    TsPassPort* port = TsPassPort::Current();
    ASSERT_NE(port, nullptr);
    ASSERT_EQ(TSLINKComInit(1), 0);
    EXPECT_EQ(host.commands, std::vector<int>{28});
    port->SetUp(); // command 28
    ASSERT_EQ(TSLINKGetStatus(4), 1);

    ASSERT_EQ(TSLINKComSend("\x41\x07\x42", 3), 0);
    ASSERT_TRUE(pump_until([&] { return bar.count(kReportPressKey) == 1; }, 10));
    EXPECT_EQ(taken, (std::vector<int>{0x41, 0x42}));
    EXPECT_EQ(host.event_codes(), std::vector<int>{60});
    // More than the tunnel's 16-bit count carries is refused, not sent cut short.
    const std::string too_long(0x10000 + 3, 'x');
    EXPECT_EQ(TSLINKComSend(too_long.data(), static_cast<int>(too_long.size())), -1);

    port->Close();
    EXPECT_EQ(TSLINKGetStatus(4), 0);
    EXPECT_EQ(TSLINKComSend("x", 1), -1);
}

TEST_F(InstrumentLink, Face2RectangleThenTheReleaseOnceThenNothing) {
    connect_instrument();
    TsFace2Exchange exchange;
    CountingFace2Link link;
    uint8_t packed[kFace2Bytes] = {};
    packed[5 * 96 + 30] = 0xFF; // only the bottom band
    for (int i = 0; i < 4; ++i) {
        exchange.Publish(packed);
        exchange.Send(link);
    }
    EXPECT_EQ(link.rects, std::vector<int32_t>{kImSuccess});
    EXPECT_EQ(link.releases, std::vector<int32_t>{kImSuccess});
    EXPECT_EQ(link.shapes, (std::vector<std::vector<int>>{{30, 40, 1, 8}}));
    // The instrument took one rectangle and one release.
    EXPECT_EQ(instrument().state().face2_updates, 1);
    EXPECT_EQ(instrument().state().face2_releases, 1);
}

} // namespace
} // namespace tscore_test
