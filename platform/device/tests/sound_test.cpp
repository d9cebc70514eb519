// WAVE sounds from resources and files go to the sound log; bad data plays nothing.

#include "platform/device/play_sound.h"
#include "platform/device/sound.h"

#include "platform/testkit/device_test.h"
#include "platform/user/resource.h"

#include <gtest/gtest.h>

namespace olza::test {
namespace {

// sounds/beep.wav: a RIFF/WAVE header of 44 bytes and four 8-bit samples.
constexpr size_t kBeepBytes = 48;

// Both logs outlive a single test, so they are cleared before and after each one; the tests
// compare exact entry counts.
class PlaySoundTest : public testkit::DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        sound_log_clear();
        wave_log_clear();
    }
    void TearDown() override {
        sound_log_clear();
        wave_log_clear();
        DeviceTest::TearDown();
    }
};

TEST_F(PlaySoundTest, ResourcesAndFilesAreRecorded) {
    // "RIFF", size 40, "WAVE", "fmt " chunk (PCM, mono, 8000 Hz, 8 bit), "data" with 4 bytes.
    const std::string wave("RIFF\x28\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x40\x1f\0\0\x40\x1f\0\0\x01\0\x08\0"
                           "data\x04\0\0\0\x80\x90\x80\x70",
                           48);
    // The header's 44 bytes and 4 samples make 48, equal to kBeepBytes, so file and resource cases
    // share one size check. The length is passed to the string explicitly because the data
    // contains zero bytes, which would otherwise end it early.
    write_host(root() / "Disk" / "Pic.wav", wave);
    write_host(root() / "Disk" / "not-a-sound.wav", "just text, no RIFF header");

    struct Case {
        const char* name;
        bool (*play)();
        bool ok;
        const char16_t* logged; // nullptr: nothing recorded
        // 1 where the call waits for the end of the sound, 0 where it returns at once.
        int flag;
        // The resource number, or 0 for a sound given by name or path; resource 888 is logged as
        // "#888" with number 888.
        int number;
    };
    const Case cases[] = {
        {"numbered resource, async",
         [] {
             return PlaySound(MAKEINTRESOURCE(888), nullptr, SND_RESOURCE | SND_ASYNC | SND_NODEFAULT) != 0;
         },
         true, u"#888", 0, 888},
        {"named resource, to the end",
         [] { return PlaySound(u"click", nullptr, SND_RESOURCE | SND_SYNC) != 0; }, true, u"click", 1, 0},
        {"missing resource",
         [] { return PlaySound(MAKEINTRESOURCE(899), nullptr, SND_RESOURCE | SND_ASYNC) != 0; }, false,
         nullptr, 0, 0},
        {"file, synchronous",
         [] { return PlaySound(u"\\Disk\\Pic.wav", nullptr, SND_FILENAME | SND_SYNC) != 0; }, true,
         u"\\Disk\\Pic.wav", 1, 0},
        {"file by sndPlaySound", [] { return sndPlaySound(u"\\disk\\pic.wav", SND_ASYNC) != 0; }, true,
         u"\\disk\\pic.wav", 0, 0},
        {"missing file", [] { return PlaySound(u"\\Disk\\none.wav", nullptr, SND_FILENAME) != 0; }, false,
         nullptr, 0, 0},
        {"file that is no WAVE",
         [] { return PlaySound(u"\\Disk\\not-a-sound.wav", nullptr, SND_FILENAME) != 0; }, false, nullptr, 0,
         0},
        {"path out of the device", [] { return sndPlaySound(u"\\..\\..\\etc\\passwd", SND_SYNC) != 0; },
         false, nullptr, 0, 0},
        {"stop", [] { return PlaySound(nullptr, nullptr, 0) != 0; }, true, nullptr, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so the single entry expected below can only come from this call.
        sound_log_clear();
        wave_log_clear();
        EXPECT_EQ(c.play(), c.ok);
        auto log = sound_log();
        auto waves = wave_log();
        // Covers the refused sounds and also the stop call, which succeeds yet records nothing.
        // The continue keeps log[0] from being read on an empty log.
        if (!c.logged) {
            EXPECT_TRUE(log.empty());
            EXPECT_TRUE(waves.empty());
            continue;
        }
        // ASSERT rather than EXPECT, because the next lines index the first entry.
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0].kind, SoundEvent::Kind::Wave);
        EXPECT_EQ(log[0].number, c.number);
        EXPECT_EQ(log[0].flag, c.flag);
        ASSERT_EQ(waves.size(), 1u);
        EXPECT_EQ(waves[0].name, c.logged);
        EXPECT_EQ(waves[0].bytes, kBeepBytes);
        // The two logs must agree: a synchronous call has flag 1 in one and wait set in the other.
        EXPECT_EQ(waves[0].wait, c.flag == 1);
    }
}

TEST_F(PlaySoundTest, APlayerHearsWhatIsRecorded) {
    int heard = 0;
    // The player holds a reference to heard, so it must be removed before this test returns.
    sound_set_player([&](const SoundEvent& e) { heard += e.kind == SoundEvent::Kind::Wave ? 1 : 0; });
    EXPECT_TRUE(PlaySound(MAKEINTRESOURCE(888), nullptr, SND_RESOURCE | SND_ASYNC));
    sound_set_player(nullptr);
    // Played without a player: it still reaches the log, which ends with 2 entries, while heard
    // stays at 1.
    EXPECT_TRUE(PlaySound(MAKEINTRESOURCE(888), nullptr, SND_RESOURCE | SND_ASYNC));
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(sound_log().size(), 2u);
}

TEST_F(PlaySoundTest, TheLogKeepsOnlyTheLatestBeeps) {
    // A device sending refused frames all day beeps for each: the log must not grow with them.
    for (int i = 0; i < 50000; ++i)
        sound_record({SoundEvent::Kind::MessageBeep, i, 0});
    std::vector<SoundEvent> log = sound_log();
    ASSERT_EQ(log.size(), kSoundLogLength);
    // The oldest entry kept. If the length were 100, the log would hold 49900 to 49999, the last
    // 100 in order.
    EXPECT_EQ(log.front().number, 50000 - static_cast<int>(kSoundLogLength));
    EXPECT_EQ(log.back().number, 49999);
}

} // namespace
} // namespace olza::test
