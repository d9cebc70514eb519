/*
 * Checks that SoundBeep's events reach the log in call order and the player while one is set.
 */
#include "outside/beeper/beeper.h"
#include "platform/device/sound.h"

#include <gtest/gtest.h>

TEST(Beeper, RecordsNumberAndFlagInOrder) {
    olza::sound_log_clear();
    SoundBeep(23, 0);
    SoundBeep(8, 1);
    auto log = olza::sound_log();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].kind, olza::SoundEvent::Kind::NumberedBeep);
    EXPECT_EQ(log[0].number, 23);
    EXPECT_EQ(log[0].flag, 0);
    EXPECT_EQ(log[1].number, 8);
    EXPECT_EQ(log[1].flag, 1);
}

TEST(Beeper, PlayerHearsEveryBeep) {
    olza::sound_log_clear();
    int heard = 0;
    olza::sound_set_player([&](const olza::SoundEvent& e) { heard += e.number; });
    SoundBeep(1, 0);
    SoundBeep(29, 0);
    // The player refers to the local sum, so it goes before the test ends; 100 must not join 1 +
    // 29.
    olza::sound_set_player(nullptr);
    SoundBeep(100, 0);
    EXPECT_EQ(heard, 30);
}
