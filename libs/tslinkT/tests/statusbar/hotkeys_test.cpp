// The status bar's hot keys pressed on the collector's keyboard: Ctrl+1 with "0" held saves the
// face-2 image, F14 and F16 work the soft input panel, and while the control screen is open only
// F18 acts (it closes the screen and starts the search). The instrument's own keys reach the
// same hot keys.

#include "libs/tslinkT/screens/settings_screens_resource.h"
#include "libs/tslinkT/screens/video_resource.h"
#include "libs/tslinkT/tests/statusbar/statusbar_kit.h"

#include "platform/device/sip.h"
#include "platform/device/sip_testing.h"
#include "platform/kernel/time.h"
#include "platform/user/input.h"
#include "protocols/tswire/link_notices.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

namespace tsbar_test {
namespace {

constexpr BYTE kF14 = 125, kF16 = 127, kF18 = 129, kF22 = 133;
constexpr UINT kInstScreen = 0x0400 + 112;

std::string face2_name(const SYSTEMTIME& t) {
    char name[64];
    std::snprintf(name, sizeof name, "Face2LCD%04u%02u%02u %02u.%02u.%02u.bmp", t.wYear, t.wMonth, t.wDay,
                  t.wHour, t.wMinute, t.wSecond);
    return name;
}

uint32_t le32(const std::vector<unsigned char>& b, size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

class HotKeys : public StatusBarTest {
protected:
    // The face-2 images in the device's root folder.
    std::vector<std::filesystem::path> saved_images() const {
        std::vector<std::filesystem::path> out;
        for (const auto& e : std::filesystem::directory_iterator(root()))
            if (e.path().filename().string().rfind("Face2LCD", 0) == 0)
                out.push_back(e.path());
        return out;
    }
    // Ctrl+1 on the keyboard, with "0" held down through it or not.
    static void ctrl_1(bool zero_held) {
        if (zero_held)
            olza::input_key_down('0');
        olza::input_key_down(VK_CONTROL);
        olza::input_key_down('1');
        olza::input_key_up('1');
        olza::input_key_up(VK_CONTROL);
        olza::testkit::pump();
        if (zero_held)
            olza::input_key_up('0');
        olza::testkit::pump();
    }
};

TEST_F(HotKeys, CtrlOneWithZeroHeldSavesTheFace2Image) {
    ASSERT_TRUE(ready());
    ASSERT_TRUE(run_until([&] { return instrument().state().face2_updates > 0; }));
    olza::wave_log_clear();

    ctrl_1(false);
    run_for(200);
    EXPECT_TRUE(saved_images().empty()) << "Ctrl+1 alone writes nothing";
    EXPECT_FALSE(played(895));
    EXPECT_FALSE(played(893)) << "the key acts on the collector alone and is never refused";

    SYSTEMTIME before{};
    GetLocalTime(&before);
    ctrl_1(true);
    SYSTEMTIME after{};
    GetLocalTime(&after);
    ASSERT_TRUE(run_until([&] { return played(895); }, 5, 5000));
    const std::vector<std::filesystem::path> images = saved_images();
    ASSERT_EQ(images.size(), 1u);
    const std::string name = images[0].filename().string();
    EXPECT_GE(name, face2_name(before));
    EXPECT_LE(name, face2_name(after));

    // A 96 x 48 24-bit bitmap of the status lines: black text on white.
    std::ifstream in(images[0], std::ios::binary);
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), {}};
    ASSERT_EQ(bytes.size(), 54u + 96u * 48u * 3u);
    EXPECT_EQ(bytes[0], 'B');
    EXPECT_EQ(bytes[1], 'M');
    EXPECT_EQ(le32(bytes, 2), bytes.size());
    EXPECT_EQ(le32(bytes, 10), 54u);
    EXPECT_EQ(le32(bytes, 18), 96u);
    EXPECT_EQ(bytes[28], 24);
    size_t black = 0, white = 0;
    for (size_t i = 54; i + 2 < bytes.size(); i += 3) {
        black += bytes[i] == 0 && bytes[i + 1] == 0 && bytes[i + 2] == 0;
        white += bytes[i] == 0xFF && bytes[i + 1] == 0xFF && bytes[i + 2] == 0xFF;
    }
    EXPECT_GT(black, 50u);
    EXPECT_EQ(black + white, 96u * 48u);
}

// A key of the instrument with its state (2 pressed, 3 held), as the link reports it.
void instrument_key(int number, int state) {
    StateNotice key{static_cast<uint8_t>(number), static_cast<uint8_t>(state)};
    SendMessage(TSLINKHwnd(), 0x0400 + 110, 21, reinterpret_cast<LPARAM>(&key));
    olza::testkit::pump();
}

TEST_F(HotKeys, InstrumentKeysActAsTheStripsKeys) {
    ASSERT_TRUE(ready());
    // The record keys: 41 half a second after the key, 42 at once.
    const struct {
        const char* what;
        int number, state, event;
    } records[] = {
        {"key 3", 3, 2, 41},
        {"key 3 held", 3, 3, 41},
        {"key 4", 4, 2, 42},
        {"key 4 held, the focus switch off", 4, 3, 41},
    };
    for (const auto& c : records) {
        SCOPED_TRACE(c.what);
        const size_t from = view().events().size();
        instrument_key(c.number, c.state);
        run_for(700);
        EXPECT_EQ(view().since(from), std::vector<int>{c.event});
    }
    // Key 2 lights the instrument's back face; held, it starts tracking (prism mode).
    instrument_key(2, 2);
    EXPECT_TRUE(run_until([&] { return instrument().state().back_face_light == 1; }));
    instrument_key(2, 3);
    EXPECT_TRUE(run_until([&] { return TSLINKGetStatus(5) != 0; }));
    EXPECT_GE(view().count(35), 1u);
    // Key 1 reverses to the other face, under the wait screen of a turn.
    const int face = TSLINKGetAngleFace();
    bool waited = false;
    inside_next_screen([&](HWND wait) {
        waited = true;
        run_until([&] { return !IsWindowVisible(wait); }, 5, 60000); // closed at the turn's end
    });
    instrument_key(1, 2);
    EXPECT_TRUE(run_until([&] { return TSLINKGetAngleFace() != face; }, 5, 60000));
    EXPECT_TRUE(waited);
    // Held with the autofocus screen's trigger switch on, key 4 focuses instead of recording.
    olza::testkit::on_next_modal([](HWND screen) {
        olza::testkit::tap(olza::testkit::find_control(screen, IDC_FS_TRIGGER));
        SendMessage(screen, WM_COMMAND, IDOK, 0);
    });
    ASSERT_EQ(TSLINKDlgExecute(9), 0);
    olza::wave_log_clear();
    const size_t records_before = view().count(41);
    instrument_key(4, 3);
    run_for(700);
    EXPECT_TRUE(played(897));
    EXPECT_EQ(view().count(41), records_before) << "recorded";
}

class InputPanelKeys : public StatusBarTest {
protected:
    void SetUp() override {
        StatusBarTest::SetUp();
        olza::sip_reset_for_tests();
        ASSERT_TRUE(olza::sip_install_input_methods({{u"漢字", kMethodA}, {u"数字", kMethodB}}));
    }
    void TearDown() override {
        olza::sip_set_current_unreadable(false);
        olza::sip_set_locked(false);
        olza::sip_reset_for_tests();
        StatusBarTest::TearDown();
    }
    static std::u16string current() {
        CLSID clsid{};
        if (!SipGetCurrentIM(&clsid))
            return u"(none)";
        for (const olza::SipMethod& m : olza::sip_input_methods())
            if (std::memcmp(&m.clsid, &clsid, sizeof clsid) == 0)
                return m.name;
        return u"(unknown)";
    }
    static constexpr CLSID kMethodA = {0x1A2B3C4D, 0x1111, 0x2222, {1, 2, 3, 4, 5, 6, 7, 8}};
    static constexpr CLSID kMethodB = {0x1A2B3C4D, 0x1111, 0x2222, {1, 2, 3, 4, 5, 6, 7, 9}};
};

// Neither key needs the instrument: they work before anything is connected.
TEST_F(InputPanelKeys, F14ShowsTheNextMethodAndWrapsToTheFirst) {
    ASSERT_EQ(TSLINKInit(view().hwnd()), 0);
    olza::wave_log_clear();
    ASSERT_EQ(current(), olza::kKeyboardMethodName);
    ASSERT_FALSE(olza::sip_is_shown());
    const std::u16string expected[] = {u"漢字", u"数字", olza::kKeyboardMethodName, u"漢字"};
    for (const std::u16string& method : expected) {
        olza::testkit::press(kF14);
        EXPECT_EQ(current(), method);
        EXPECT_TRUE(olza::sip_is_shown());
    }
    EXPECT_FALSE(played(893));
}

// When the device cannot say which method is current, F14 starts again from the first one.
TEST_F(InputPanelKeys, F14WithTheCurrentMethodUnreadableChoosesTheFirst) {
    ASSERT_EQ(TSLINKInit(view().hwnd()), 0);
    CLSID last = kMethodB;
    ASSERT_TRUE(SipSetCurrentIM(&last));
    olza::sip_set_current_unreadable(true);
    olza::testkit::press(kF14);
    olza::sip_set_current_unreadable(false);
    EXPECT_EQ(current(), olza::kKeyboardMethodName);
    EXPECT_TRUE(olza::sip_is_shown());
}

TEST_F(InputPanelKeys, F16ShowsAndHidesAnUnlockedPanelOnly) {
    ASSERT_EQ(TSLINKInit(view().hwnd()), 0);
    olza::testkit::press(kF16);
    EXPECT_TRUE(olza::sip_is_shown());
    olza::testkit::press(kF16);
    EXPECT_FALSE(olza::sip_is_shown());
    olza::sip_set_locked(true);
    olza::testkit::press(kF16);
    EXPECT_FALSE(olza::sip_is_shown()) << "a locked panel keeps its state";
    olza::sip_set_locked(false);
    olza::testkit::press(kF16);
    EXPECT_TRUE(olza::sip_is_shown());
}

TEST_F(HotKeys, WhileTheControlScreenIsOpenOnlyF18Acts) {
    ASSERT_TRUE(ready());
    bool opened = false, refused = false, closed = false, searched = false;
    inside_next_screen([&](HWND control) {
        opened = true;
        olza::wave_log_clear();
        olza::testkit::press(kF22); // a turn to the stored angles: refused
        run_for(100);
        refused = played(893);
        inside_next_screen([&](HWND wait) {
            searched = true;
            closed = !IsWindowVisible(control);
            run_until([&] { return !IsWindowVisible(wait); }, 20, 30000);
        });
        olza::testkit::press(kF18);
        if (IsWindowVisible(control))
            SendMessage(control, WM_CLOSE, 0, 0);
    });
    PostMessage(TSLINKHwnd(), kInstScreen, 3, 0);
    ASSERT_TRUE(run_until([&] { return opened; }, 5, 5000));
    ASSERT_TRUE(run_until([&] { return searched; }, 5, 5000));
    olza::testkit::forget_pending_answers();
    EXPECT_TRUE(refused) << "F22 with the control screen open";
    EXPECT_TRUE(closed) << "F18 closes the control screen before the search's wait screen opens";
}

} // namespace
} // namespace tsbar_test
