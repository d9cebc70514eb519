/*
 * Keeps one process-wide set of camera and reticle settings and moves it to and from the settings
 * record. Loading builds a complete new set and puts it in place through SetVideoSettings(), so a
 * copying reader gets either the old set or the new one.
 */
#include "libs/tslinkT/screens/video_settings.h"

#include "libs/tslinkT/core/cnf_record.h"

#include <algorithm>
#include <mutex>

namespace {

struct Shared {
    std::mutex lock;
    VideoSettings settings;
};

Shared& shared() {
    static Shared s;
    return s;
}

} // namespace

// Takes no lock and returns a reference to the live settings, so other threads must use
// VideoSettingsCopy().
const VideoSettings& CurrentVideoSettings() {
    return shared().settings;
}

void SetVideoSettings(const VideoSettings& settings) {
    Shared& s = shared();
    std::lock_guard g(s.lock);
    s.settings = settings;
}

VideoSettings VideoSettingsCopy() {
    Shared& s = shared();
    std::lock_guard g(s.lock);
    return s.settings;
}

void StoreVideoSettings(const VideoSettings& settings, TsCnfRecord& record) {
    record.video[0] = settings.brightness;
    record.video[1] = settings.contrast;
    record.video[2] = settings.white_balance;
    record.video[3] = settings.reticle_mode;
    record.video5 = static_cast<int32_t>(settings.reticle_colour);
    record.video6 = settings.reticle_shape;
}

void LoadStoredVideoSettings(const TsCnfRecord& record) {
    if (record.video[0] == 0)
        return;
    VideoSettings v;
    // Out-of-range values go to the nearest limit: a stored brightness of 12 becomes 9.
    v.brightness = std::clamp(record.video[0], 1, 9);
    v.contrast = std::clamp(record.video[1], 1, 9);
    v.white_balance = std::clamp(record.video[2], 1, 3);
    v.reticle_mode = std::clamp(record.video[3], 0, 2);
    v.reticle_colour = static_cast<COLORREF>(record.video5);
    v.reticle_shape = std::clamp(record.video6, 0, 2);
    SetVideoSettings(v);
}
