// The caster wait dialog against RTKLIB's str2str as the caster, in a private network namespace
// (CTest starts it under `unshare -rn`): connect, a refused login and a second disconnect.

#include "libs/formkit/formkit_resource.h"
#include "libs/gnsslink/face/caster_wait_dialog.h"
#include "libs/gnsslink/face/tests/face_fixture.h"
#include "libs/gnsslink/settings/ntrip_settings.h"
#include "outside/castlink/castlink.h"
#include "outside/castlink/tests/str2str_caster.h"

#include "platform/files/file_system.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace olza::gnss::face_test {
namespace {

// Runs connect and disconnect through the real dialog against a separate caster process, checking
// both the text of the closing box and the value DoModal returns. The fixture starts the caster
// and then opens the window; the test stores settings before a connect and drives the dialog
// through run. Its steps depend on their order, since each run starts from the connection state
// the one before it left.
constexpr int kCasterPort = 2101, kFeedPort = 2102;

class CasterE2e : public FaceTest {
protected:
    void SetUp() override {
        FaceTest::SetUp();
        // A skip returns from SetUp but TearDown still runs, so TearDown has to cope with a null
        // caster.
        if (std::getenv("OLZA_NETNS") == nullptr)
            GTEST_SKIP()
                << "needs its own network namespace (unshare -rn), which this machine does not offer";
        if (std::system("command -v str2str > /dev/null 2>&1") != 0)
            GTEST_SKIP() << "str2str (Debian rtklib) is not installed";
        caster = std::make_unique<castlink::test::Str2str>(kCasterPort, kFeedPort, "JVR30");
        ASSERT_TRUE(caster->ready()) << "str2str did not start as a caster";
        CreateDirectory(u"\\Disk\\olzadata", nullptr);
        open_window(0);
    }
    void TearDown() override {
        // Disconnecting comes first, while the caster at the other end still exists.
        Ntrip_Disconnect();
        caster.reset();
        FaceTest::TearDown();
    }
    void store(const std::u16string& password) {
        NtripSettings s;
        s.entry = u"LAN";
        s.address = u"127.0.0.1";
        s.port = kCasterPort;
        s.user = u"rover";
        s.password = password;
        s.format = 2; // provider 0: JVR30
        ASSERT_EQ(SaveNtripSettings(s), 0);
    }
    int run(int mode) {
        CasterWaitDialog wait(CWnd::FromHandle(caller));
        wait.mode = mode;
        // Registered before DoModal, which blocks until the dialog closes. The answer to the
        // closing box is arranged before the clock moves, because the advance is what lets the
        // dialog's work begin.
        testkit::on_next_modal([&](HWND) {
            answer_box(IDC_TMB_OK, &box);
            testkit::advance(1);
        });
        return wait.DoModal();
    }
    std::unique_ptr<castlink::test::Str2str> caster;
    std::u16string box;
};

TEST_F(CasterE2e, ConnectRefusedLoginAndDisconnect) {
    store(u"secret");
    EXPECT_EQ(run(kCasterConnect), 0);
    EXPECT_EQ(box, u"配信サーバーに接続しました。");
    EXPECT_EQ(run(kCasterDisconnect), 0);
    store(u"wrong");
    EXPECT_EQ(run(kCasterConnect), -1);
    EXPECT_EQ(box, u"ユーザーIDまたはパスワードが違います。[-1]");
    // The refused login left no connection behind, so there is nothing to disconnect and the
    // result is -2.
    EXPECT_EQ(run(kCasterDisconnect), -2);
    EXPECT_EQ(box, u"現在切断されています。[-2]");
}

} // namespace
} // namespace olza::gnss::face_test
