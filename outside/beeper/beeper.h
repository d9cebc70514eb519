#pragma once
// Numbered beeps of the device maker's sound library.

extern "C" {
// flag 1 plays the sound to its end before returning, 0 returns at once.
void SoundBeep(int number, int flag);
}
