#pragma once
// WAVE sounds: from a module's "WAVE" resources or from files on the device. Nothing is heard
// here; each sound that would play goes to the sound sink (sound.h) as a Wave event (number: the
// resource id, 0 for a named resource or a file; flag 1 when the caller waits for its end), and
// its name and size to the wave log. Data that is no RIFF/WAVE file plays nothing and fails.

#include "platform/core/types.h"

#include <cstddef>
#include <string>
#include <vector>

#define SND_SYNC 0x00000000u
#define SND_ASYNC 0x00000001u
#define SND_NODEFAULT 0x00000002u
#define SND_MEMORY 0x00000004u
#define SND_LOOP 0x00000008u
#define SND_NOSTOP 0x00000010u
#define SND_NOWAIT 0x00002000u
#define SND_ALIAS 0x00010000u
#define SND_FILENAME 0x00020000u
#define SND_RESOURCE 0x00040004u

// sound NULL stops what plays (TRUE, nothing recorded). SND_RESOURCE: a WAVE resource of module
// (MAKEINTRESOURCE or a name); SND_FILENAME, or no kind given: a device path. FALSE when the
// sound cannot be found or is no WAVE data; SND_MEMORY and SND_ALIAS are not supported (FALSE).
BOOL PlaySoundW(LPCWSTR sound, HMODULE module, DWORD flags);
inline BOOL PlaySound(LPCWSTR sound, HMODULE module, DWORD flags) {
    return PlaySoundW(sound, module, flags);
}
// A file (device path), SND_SYNC or SND_ASYNC.
BOOL sndPlaySoundW(LPCWSTR sound, UINT flags);
inline BOOL sndPlaySound(LPCWSTR sound, UINT flags) {
    return sndPlaySoundW(sound, flags);
}

namespace olza {

struct WaveSound {
    std::u16string name; // "#888" for a numbered resource, the resource name, or the file's device path
    size_t bytes = 0;    // the WAVE data's size
    bool wait = false;   // played to the end before the call returned
};
// What played since the last clear, in order.
std::vector<WaveSound> wave_log();
void wave_log_clear();

} // namespace olza
