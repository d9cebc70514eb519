/*
 * Answers sound requests by testing the data for a RIFF/WAVE header and recording the sound
 * instead of playing it. The entry points sort out the flags, then hand over to the resource path
 * or the file path; both find the bytes, test the header and end in play(). That function appends
 * to the log and then sends the event, so a request refused earlier leaves no trace in either. The
 * log is one process-wide list, guarded by its own mutex.
 */
#include "platform/device/play_sound.h"

#include "platform/device/sound.h"
#include "platform/files/device_root.h"
#include "platform/user/resource.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>

namespace olza {
namespace {

// "RIFF" <size> "WAVE" at least: anything else would be noise on the device.
bool is_wave(const BYTE* data, size_t size) {
    // The size test comes before the compares so that neither reads past the end; bytes 4 to 7,
    // the RIFF size, are not checked.
    return data != nullptr && size >= 12 && std::memcmp(data, "RIFF", 4) == 0 &&
           std::memcmp(data + 8, "WAVE", 4) == 0;
}

std::u16string resource_name(LPCWSTR name) {
    if (IS_INTRESOURCE(name))
        return u"#" + [&] {
            std::string n = std::to_string(reinterpret_cast<ULONG_PTR>(name));
            return std::u16string(n.begin(), n.end());
        }();
    return name;
}

struct WaveLog {
    std::mutex lock;
    std::vector<WaveSound> entries;
};

WaveLog& wave_state() {
    static WaveLog log;
    return log;
}

BOOL play(LPCWSTR sound, std::u16string name, size_t bytes, DWORD flags) {
    // SND_SYNC is 0 and cannot be tested for, so waiting is the absence of SND_ASYNC.
    const bool wait = (flags & SND_ASYNC) == 0;
    {
        WaveLog& log = wave_state();
        std::lock_guard g(log.lock);
        log.entries.push_back({std::move(name), bytes, wait});
    }
    SoundEvent e;
    e.kind = SoundEvent::Kind::Wave;
    e.number = IS_INTRESOURCE(sound) ? static_cast<int>(reinterpret_cast<ULONG_PTR>(sound)) : 0;
    e.flag = wait ? 1 : 0;
    sound_record(e);
    return TRUE;
}

BOOL play_resource(LPCWSTR sound, HMODULE module, DWORD flags) {
    HRSRC found = FindResourceW(module, sound, u"WAVE");
    if (!found)
        return FALSE;
    HGLOBAL loaded = LoadResource(module, found);
    const auto* data = static_cast<const BYTE*>(LockResource(loaded));
    DWORD size = SizeofResource(module, found);
    if (!is_wave(data, size))
        return FALSE;
    return play(sound, resource_name(sound), size, flags);
}

BOOL play_file(LPCWSTR sound, DWORD flags) {
    auto host = map_device_path(sound);
    if (!host)
        return FALSE;
    std::ifstream in(*host, std::ios::binary);
    if (!in)
        return FALSE;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!is_wave(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size()))
        return FALSE;
    return play(sound, sound, bytes.size(), flags);
}

} // namespace

std::vector<WaveSound> wave_log() {
    WaveLog& log = wave_state();
    std::lock_guard g(log.lock);
    return log.entries;
}

void wave_log_clear() {
    WaveLog& log = wave_state();
    std::lock_guard g(log.lock);
    log.entries.clear();
}

} // namespace olza

BOOL PlaySoundW(LPCWSTR sound, HMODULE module, DWORD flags) {
    if (sound == nullptr)
        return TRUE;
    // SND_RESOURCE (0x40004) contains the SND_MEMORY bit (0x4), so all its bits are compared, and
    // before the next test, which would otherwise refuse every resource sound.
    if ((flags & SND_RESOURCE) == SND_RESOURCE)
        return olza::play_resource(sound, module, flags);
    if ((flags & (SND_MEMORY | SND_ALIAS)) != 0 || IS_INTRESOURCE(sound))
        return FALSE;
    return olza::play_file(sound, flags);
}

BOOL sndPlaySoundW(LPCWSTR sound, UINT flags) {
    if (sound == nullptr)
        return TRUE;
    // With SND_MEMORY the pointer leads to sound bytes, not to a path.
    if ((flags & SND_MEMORY) != 0)
        return FALSE;
    return olza::play_file(sound, flags);
}
