// Commands and the connection through the proxy: a turn the instrument never finishes, the
// locked instrument, a missing link server, a program thread in a single-threaded apartment,
// and a surveyor's distance to a target compared with the world.

#include "libs/tslinkT/tests/cnf_default_bytes.h"
#include "libs/tslinkT/tests/statusbar/statusbar_kit.h"
#include "protocols/tswire/testing/test_bytes.h"

#include "sim/instrument/geometry.h"
#include "sim/instrument/tests/station_sighting.h"

#include "platform/com/com_api.h"
#include "platform/core/constants.h"
#include "platform/core/utf.h"
#include "platform/kernel/module.h"
#include "platform/kernel/process.h"

#include <cmath>

namespace {

using tsbar_test::run_for;
using tsbar_test::run_until;
using tsbar_test::StatusBarTest;

class SlowMotors : public StatusBarTest {
protected:
    tssim::World world() const override {
        tssim::World w = tssim::DefaultWorld();
        w.turn_speed_deg_s = 1e-6;
        return w;
    }
};

TEST_F(SlowMotors, TurnThatNeverEndsFailsAfterThirtySeconds) {
    ASSERT_TRUE(ready());
    std::u16string text;
    bool early = true, timed_out = false;
    olza::testkit::answer_next_message_box(IDOK, &text);
    // The wait screen of the turn is open all the while; the failure closes it.
    tsbar_test::inside_next_screen([&](HWND wait) {
        run_for(29000, 100);
        early = !text.empty();
        timed_out = run_until([&] { return !text.empty(); }, 100, 60000);
        run_until([&] { return !IsWindowVisible(wait); });
    });
    ASSERT_EQ(TSLINKRotateAngle(0, 324000), 0);
    run_for(100);
    EXPECT_FALSE(early);
    ASSERT_TRUE(timed_out) << ::testing::PrintToString(view().since(0));
    EXPECT_EQ(text.rfind(u"Command Failed [5](0x20000005)\n\n", 0), 0u)
        << std::string(text.begin(), text.end());
    EXPECT_GT(text.size(), std::u16string(u"Command Failed [5](0x20000005)\n\n").size());
}

using StatusBarConnection = StatusBarTest;

TEST_F(StatusBarConnection, LockedInstrumentAsksAgainUntilUnlocked) {
    instrument().control("lock");
    std::u16string first, second;
    olza::testkit::answer_next_message_box(IDOK, &first);
    olza::testkit::answer_next_message_box(IDOK, &second);
    ASSERT_EQ(TSLINKInit(view().hwnd()), 0);
    ASSERT_TRUE(run_until([&] { return !second.empty(); }));
    EXPECT_EQ(first, u"機器は現在ロックされています。\n機器をリセットしてください。");
    EXPECT_EQ(second, first);
    EXPECT_EQ(view().count(1), 0u);
    olza::testkit::forget_pending_answers();
    olza::testkit::answer_next_message_box(IDOK);
    olza::testkit::answer_next_message_box(IDOK);
    tsbar_test::answer_level_screen();
    olza::testkit::on_next_modal(close_unchanged); // the distance-correction screen
    instrument().control("unlock");
    EXPECT_TRUE(run_until([&] { return view().count(1) > 0; }));
}

// A stored deviation limit the wire cannot carry (NaN, 30 km) used to fail every connect before
// the settings after it went out: it loads as the default, and the connect sends every setting.
TEST_F(StatusBarConnection, StoredValueTheWireCannotCarryLoadsAsItsDefault) {
    for (const char* limit : {"00 00 00 00 00 00 F8 7F", "00 00 00 00 00 4C DD 40"}) {
        SCOPED_TRACE(limit);
        std::vector<uint8_t> record = tslink_test::hex(tslink_test::k_default_cnf);
        const std::vector<uint8_t> bytes = tslink_test::hex(limit);
        std::copy(bytes.begin(), bytes.end(), record.begin() + 120);
        write_host(root() / "Disk/olzadata/tslink.cfg", std::string(record.begin(), record.end()));
        std::u16string box;
        olza::testkit::answer_next_message_box(IDOK, &box);
        ASSERT_TRUE(ready());
        EXPECT_EQ(box, u"");
        const tssim::Instrument::State sent = instrument().state();
        EXPECT_EQ(sent.deviation_limit, 0.003);
        EXPECT_EQ(sent.weak_signals, 0);
        EXPECT_EQ(sent.range_from, 2);
        EXPECT_EQ(sent.range_to, 300);
        olza::testkit::forget_pending_answers();
        tsbar_test::close_library();
        view().clear();
    }
}

// A setting the instrument refuses fails the connect with the box of the command's end, which
// names the setting; the next try, once it is taken, connects.
TEST_F(StatusBarConnection, RefusedSettingIsNamedInTheFailureBox) {
    instrument().control("refuse 116");
    std::u16string box;
    olza::testkit::answer_next_message_box(IDOK, &box);
    ASSERT_EQ(TSLINKInit(view().hwnd()), 0);
    ASSERT_TRUE(run_until([&] { return !box.empty(); }));
    EXPECT_EQ(box.rfind(u"Command Failed [1](0x2000000F)\n\n", 0), 0u) << olza::to_utf8(box);
    EXPECT_TRUE(box.ends_with(u"\n\n次の設定を送れませんでした。\nノンプリズム設定：標準偏差"))
        << olza::to_utf8(box);
    EXPECT_EQ(view().count(1), 0u);
    instrument().control("accept 116");
    tsbar_test::answer_level_screen();
    olza::testkit::on_next_modal(close_unchanged); // the distance-correction screen
    EXPECT_TRUE(run_until([&] { return view().count(1) > 0; }));
    EXPECT_EQ(instrument().state().deviation_limit, 0.003);
}

// The link server's class is missing at the start: the library registers it through the proxy
// library and the server's program, then shows the notice and resets the device.
class MissingLinkServer : public StatusBarTest {
protected:
    void SetUp() override {
        StatusBarTest::SetUp();
        linkhost::unregister_class();
        olza::process_logs_reset_for_tests();
        olza::register_process_standin(u"\\Windows\\linkhost.exe", [](std::u16string) -> DWORD { return 0; });
        s_registrations = 0;
    }
    void TearDown() override {
        olza::register_process_standin(u"\\Windows\\linkhost.exe", {});
        StatusBarTest::TearDown();
    }
    // The proxy library as this device has it: with its registration function, or without.
    static void proxy_library(bool registers) {
        std::vector<olza::BuiltinExport> exports;
        if (registers)
            exports.push_back({"DllRegisterServer", 0,
                               reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(&count_registration))});
        olza::register_builtin_module(u"linkhostps", std::move(exports));
    }
    // The programs started, each as image and command line.
    static std::vector<std::u16string> started() {
        std::vector<std::u16string> out;
        for (const auto& call : olza::process_standin_log())
            out.push_back(call.image + u" " + call.command_line);
        return out;
    }
    static HRESULT count_registration() {
        ++s_registrations;
        return S_OK;
    }
    static inline int s_registrations = 0;
};

const std::u16string kRegisterServer = u"\\Windows\\linkhost.exe -regserver";
const std::u16string kSoftReset = u"\\Windows\\unittool.exe -softreset -noprompt";

// The notice has only OK; closed either way, the reset follows, and only then.
class MissingLinkServerNotice : public MissingLinkServer, public ::testing::WithParamInterface<bool> {};

TEST_P(MissingLinkServerNotice, ResetStartsOnceTheNoticeIsClosed) {
    const bool with_esc = GetParam();
    proxy_library(true);
    std::u16string caption;
    std::vector<std::u16string> while_shown;
    olza::testkit::on_next_modal([&](HWND notice) {
        caption = olza::testkit::text_of(notice);
        while_shown = started();
        olza::testkit::save_screenshot("tslinkT_soft_reset");
        if (with_esc)
            olza::testkit::press(VK_ESCAPE);
        else
            olza::testkit::tap(GetDlgItem(notice, IDOK));
    });
    ASSERT_EQ(TSLINKInit(view().hwnd()), 0);
    ASSERT_TRUE(run_until([&] { return started().size() >= 2; })) << "no reset";
    EXPECT_EQ(caption, u"Soft Reset");
    EXPECT_EQ(s_registrations, 1);
    EXPECT_EQ(while_shown, std::vector<std::u16string>{kRegisterServer});
    EXPECT_EQ(started(), (std::vector<std::u16string>{kRegisterServer, kSoftReset}));
    EXPECT_EQ(view().count(0), 0u);
}

INSTANTIATE_TEST_SUITE_P(ClosedWith, MissingLinkServerNotice, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Esc" : "OK"; });

// Without the proxy library's registration function the user is told to reinstall; no notice,
// no reset.
TEST_F(MissingLinkServer, WithoutTheProxyRegistrationTheUserIsToldToReinstall) {
    proxy_library(false);
    std::u16string text;
    bool notice = false;
    olza::testkit::answer_next_message_box(IDOK, &text);
    olza::testkit::on_next_modal([&](HWND) { notice = true; });
    ASSERT_EQ(TSLINKInit(view().hwnd()), 0);
    ASSERT_TRUE(run_until([&] { return !text.empty(); }));
    run_for(500);
    EXPECT_EQ(text, u"KLPコンポーネントが見つかりません。\nOSを再インストールしてください。");
    EXPECT_FALSE(notice);
    EXPECT_EQ(started(), std::vector<std::u16string>{kRegisterServer});
    EXPECT_EQ(view().count(0), 0u);
}

// An input panel loaded before the library puts the program's thread in a single-threaded
// apartment, which the library's start cannot change: the link server is made all the same, so
// nothing is registered and no reset is asked for.
TEST_F(StatusBarConnection, ProgramThreadInSingleThreadedApartmentConnects) {
    ASSERT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
    struct Leave {
        ~Leave() { CoUninitialize(); }
    } leave;
    olza::process_logs_reset_for_tests();
    std::u16string box;
    olza::testkit::answer_next_message_box(IDOK, &box);
    EXPECT_TRUE(connect());
    EXPECT_EQ(box, u"");
    EXPECT_TRUE(olza::process_standin_log().empty());
}

// A world without noise whose air the library is told about.
class Surveyor : public StatusBarTest {
protected:
    tssim::World world() const override { return tsbar_test::QuietWorld(); }
};

TEST_F(Surveyor, SingleDistanceToTargetOneMatchesTheWorld) {
    ASSERT_TRUE(ready());
    const tssim::World w = world();
    TSLINKSetCnfFactor(0, w.temperature_c);
    TSLINKSetCnfFactor(1, w.pressure_hpa);
    const tssim::Target* t = w.target(1);
    const tssim::Sighting s = tssim_test::station_sighting(w, 1);
    double ha = 0, va = 0;
    tssim::readings(s, 0.0, false, ha, va);
    ASSERT_EQ(TSLINKStartDistWithAve(1), 0);
    ASSERT_TRUE(run_until([&] { return view().count(20) > 0; }));
    const double dx = t->x - w.station_x, dy = t->y - w.station_y;
    const double dz = t->z - (w.station_z + w.instrument_height);
    const double hd = std::hypot(dx, dy);
    struct Item {
        int item;
        double expected;
    };
    const Item items[] = {{4, s.slope}, {5, hd}, {6, dz}, {8, dx}, {9, dy}, {10, dz}};
    for (const Item& i : items)
        EXPECT_NEAR(TSLINKGetDistData(i.item), i.expected, 0.001 + 1e-9) << "item " << i.item;
    const double arcsec = 648000.0 / tssim::kPi;
    EXPECT_NEAR(TSLINKGetAngleData(1), ha * arcsec, 1.0);
}

} // namespace

namespace {

using PassThrough = tsbar_test::StatusBarTest;

TEST_F(PassThrough, LoopbackPlugSendsTheBytesBack) {
    ASSERT_TRUE(tsbar_test::StatusBarTest::ready());
    ASSERT_EQ(TSLINKComInit(1), 0);
    // The link thread opens the port in its own time, which a busy machine may stretch.
    ASSERT_TRUE(tsbar_test::run_until([] { return TSLINKGetStatus(4) != 0; })) << "the port never opened";
    ASSERT_EQ(TSLINKComSend("abc", 3), 0);
    std::string got;
    view().on_event = [&](int code) {
        char ch = 0;
        if (code == 60)
            while (TSLINKComRecv(&ch) == 0)
                got.push_back(ch);
    };
    EXPECT_TRUE(tsbar_test::run_until([&] { return got.size() >= 3; }));
    view().on_event = nullptr;
    EXPECT_EQ(got, "abc");
    EXPECT_GE(view().count(60), 1u);
}

} // namespace

// A guide light without a camera in the way, with the automatic blink or without it.
template <int blinks>
class GuideLight : public StatusBarTest {
protected:
    tssim::World world() const override {
        tssim::World w = tssim::DefaultWorld();
        w.camera = false;
        w.capability_words[0] &= ~(1u << 26);
        w.guide_blinks = blinks;
        return w;
    }
};
using GuideLightWithAutomaticBlink = GuideLight<3>;
using GuideLightWithoutAutomaticBlink = GuideLight<2>;

// The automatic blink switched on: an instrument that has it blinks so; one that refuses it blinks
// slowly, with no failure box.
TEST_F(GuideLightWithAutomaticBlink, AutomaticBlinkIsSent) {
    ASSERT_TRUE(ready());
    ASSERT_EQ(TSLINKSetCnfMode(20, 2), 0);
    TSLINKGuideBeacon(1);
    EXPECT_TRUE(run_until([&] { return instrument().state().guide_light == 4; }));
}

TEST_F(GuideLightWithoutAutomaticBlink, AutomaticBlinkBecomesTheSlowOne) {
    ASSERT_TRUE(ready());
    ASSERT_EQ(TSLINKSetCnfMode(20, 2), 0);
    std::u16string failure;
    olza::testkit::answer_next_message_box(IDOK, &failure);
    TSLINKGuideBeacon(1);
    EXPECT_TRUE(run_until([&] { return instrument().state().guide_light == 2 || !failure.empty(); }));
    run_for(300);
    EXPECT_EQ(failure, u"");
    EXPECT_EQ(instrument().state().guide_light, 2);
    EXPECT_EQ(view().count(36), 1u);
    EXPECT_EQ(TSLINKGuideBeacon(2), 1) << "the light is on";
}
