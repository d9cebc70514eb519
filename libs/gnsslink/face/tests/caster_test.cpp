// The caster wait dialog against a caster on the loopback interface: the mount point chosen, the
// outcome boxes and the dialog's result.

#include "libs/formkit/formkit_resource.h"
#include "libs/gnsslink/face/caster_wait_dialog.h"
#include "libs/gnsslink/face/tests/face_fixture.h"
#include "libs/gnsslink/settings/ntrip_settings.h"
#include "outside/castlink/castlink.h"
#include "outside/castlink/tests/fake_caster.h"

#include "platform/files/file_system.h"
#include "platform/kernel/clock.h"

#include <gtest/gtest.h>

#include <mutex>

namespace olza::gnss::face_test {
namespace {

using castlink::test::FakeCaster;

// A caster with the mount point JVR30 for rover:secret; the requests it saw are kept.
struct Caster {
    std::mutex lock;
    std::vector<std::string> requests;
    FakeCaster fake{[this](const std::string& request, bool& keep_open) -> std::string {
        {
            std::lock_guard hold(lock);
            requests.push_back(request.substr(0, request.find("\r\n")));
        }
        const std::string table = "SOURCETABLE 200 OK\r\n\r\nSTR;JVR30;JVR30;RTCM 3;\r\nENDSOURCETABLE\r\n";
        if (request.rfind("GET /JVR30 ", 0) != 0)
            return table;
        if (request.find("Authorization: Basic cm92ZXI6c2VjcmV0\r\n") == std::string::npos) // rover:secret
            return "HTTP/1.0 401 Unauthorized\r\n\r\n";
        keep_open = true;
        return "ICY 200 OK\r\n";
    }};
    bool asked_for(const std::string& line) {
        std::lock_guard hold(lock);
        return std::find(requests.begin(), requests.end(), line) != requests.end();
    }
};

class CasterWait : public FaceTest {
protected:
    void SetUp() override {
        FaceTest::SetUp();
        CreateDirectory(u"\\Disk\\olzadata", nullptr);
        open_window(0);
    }
    void TearDown() override {
        Ntrip_Disconnect();
        FaceTest::TearDown();
    }
    void store(std::u16string password, int format, int mount_check = 0, std::u16string mount = u"") {
        NtripSettings s;
        s.entry = u"LAN";
        s.address = u"127.0.0.1";
        s.port = caster.fake.port();
        s.user = u"rover";
        s.password = std::move(password);
        s.format = format;
        s.mount_check = mount_check;
        s.mount = std::move(mount);
        ASSERT_EQ(SaveNtripSettings(s), 0);
    }
    // Runs the dialog; the box it ends with is answered and its text and caption kept.
    int run(int mode, const char* shot = nullptr) {
        CasterWaitDialog wait(CWnd::FromHandle(caller));
        wait.mode = mode;
        testkit::on_next_modal([&](HWND dialog) {
            waiting = testkit::text_of(testkit::find_control(dialog, IDC_CW_TEXT));
            if (shot != nullptr)
                testkit::save_screenshot(shot);
            answer_box(IDC_TMB_OK, &box, &title);
            testkit::advance(1); // the dialog's work starts from its timer
        });
        return wait.DoModal();
    }
    Caster caster;
    std::u16string waiting, box, title;
};

TEST_F(CasterWait, ConnectsToTheServicesMountPointAndWaitsAfterTheLogin) {
    store(u"secret", 2); // provider 0 ignores the service: any format but 0 is JVR30
    const uint64_t before = clock_now_ms();
    EXPECT_EQ(run(kCasterConnect, "gnsslink_caster_wait"), 0);
    EXPECT_GE(clock_now_ms() - before, kLoginSettleMs);
    EXPECT_EQ(waiting, u"配信サーバー接続中...");
    EXPECT_EQ(box, u"配信サーバーに接続しました。");
    EXPECT_EQ(title, u"接続");
    EXPECT_TRUE(caster.asked_for("GET /JVR30 HTTP/1.0"));
    // And off again.
    EXPECT_EQ(run(kCasterDisconnect), 0);
    EXPECT_EQ(waiting, u"切断処理中...");
    EXPECT_EQ(box, u"正常に切断完了しました。");
    EXPECT_EQ(title, u"切断");
}

TEST_F(CasterWait, RefusedLoginClosesTheConnection) {
    store(u"wrong", 1);
    EXPECT_EQ(run(kCasterConnect), -1);
    EXPECT_EQ(box, u"ユーザーIDまたはパスワードが違います。[-1]");
    EXPECT_EQ(run(kCasterDisconnect), -2); // already closed by the dialog
    EXPECT_EQ(box, u"現在切断されています。[-2]");
    EXPECT_EQ(title, u"切断");
}

TEST_F(CasterWait, StoredMountPointAndUnknownEntry) {
    store(u"secret", 1, 1, u"NOPE");
    EXPECT_EQ(run(kCasterConnect), -1);
    EXPECT_EQ(box, u"マウントポイントが存在しません。[-1]");
    NtripSettings s = LoadNtripSettings();
    s.entry = u"NOWHERE";
    ASSERT_EQ(SaveNtripSettings(s), 0);
    EXPECT_EQ(run(kCasterConnect), -4);
    EXPECT_EQ(box, u"接続設定が登録されていません。[-4]");
}

} // namespace
} // namespace olza::gnss::face_test
