// The geoid switch: the settings choose a grid file, the calls sample it.
#include "libs/prefstore/prefstore.h"
#include "outside/gnsscalc/geoid.h"
#include "outside/gnsscalc/gnsscalc.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>

using olza::gnsscalc::GeoidGrid;
using olza::gnsscalc::ProjSession;

namespace {

#define GC_EXPORT extern "C" __attribute__((visibility("default")))

// Guarded by the session's mutex: each export below takes it before touching this state.
struct GeoidState {
    std::optional<GeoidGrid> current;
    bool correction_on = false;
};

GeoidState& state() {
    static GeoidState s;
    return s;
}

std::u16string common_setting(const char16_t* name) {
    // Zero-filled, so a buffer left untouched reads as an empty string.
    WCHAR text[260] = {};
    GetAppJkn(99999, name, text);
    return std::u16string(text);
}

// Text that does not start with a number gives 0, so a switch set to a word counts as off.
int to_int(const std::u16string& text) {
    std::string ascii(text.begin(), text.end());
    return std::atoi(ascii.c_str());
}

// Folds both cases, no grid loaded and no value at the position, into kNoGeoidHeight. The caller
// must hold the session's mutex.
double geoid_height(double lat, double lon) {
    const std::optional<GeoidGrid>& grid = state().current;
    if (!grid)
        return kNoGeoidHeight;
    std::optional<double> n = olza::gnsscalc::sample_geoid(*grid, lat, lon);
    return n ? *n : kNoGeoidHeight;
}

} // namespace

GC_EXPORT void gc_Init(void) {
    ProjSession& s = ProjSession::instance();
    std::lock_guard lock(s.mutex());
    GeoidState& g = state();
    // The programs keep the switch as a number; a text one is taken as well.
    g.correction_on = GetIntJkn(u"GeoHosei") != 0 || to_int(common_setting(u"GeoHosei")) != 0;
    std::u16string folder = common_setting(u"GeoFolder");
    std::u16string file = common_setting(u"GeoFile");
    // Dropped before the new file is tried, so a missing or unusable one leaves no geoid rather
    // than the previous one.
    g.current.reset();
    if (file.empty())
        return;
    // Adds a backslash only where the folder lacks one: \Disk\geo and a.jpn give \Disk\geo\a.jpn.
    std::u16string path = folder.empty() || folder.back() == u'\\' ? folder + file : folder + u"\\" + file;
    g.current = olza::gnsscalc::open_geoid(0, path);
}

GC_EXPORT void gc_Fini(void) {
    ProjSession& s = ProjSession::instance();
    std::lock_guard lock(s.mutex());
    state().current.reset();
    s.release();
}

GC_EXPORT int gc_LoadGeoid(int datum, const WCHAR* path, WCHAR version[22]) {
    if (path == nullptr || *path == u'\0')
        return 1;
    ProjSession& s = ProjSession::instance();
    std::lock_guard lock(s.mutex());
    std::optional<GeoidGrid> grid = olza::gnsscalc::open_geoid(datum, path);
    if (!grid)
        return 1;
    // The buffer holds 22 characters, 21 of the name and the terminator. This copy must precede
    // the move of the grid below.
    if (version) {
        size_t n = std::min<size_t>(grid->version.size(), 21);
        std::copy_n(grid->version.begin(), n, version);
        version[n] = u'\0';
    }
    // With the correction off the file is only checked and its version reported; the current geoid
    // stays.
    if (state().correction_on)
        state().current = std::move(grid);
    return 0;
}

GC_EXPORT int gc_GeoidHeight(double lat, double lon, int, void*, double* N) {
    if (N == nullptr)
        return -1;
    ProjSession& s = ProjSession::instance();
    std::lock_guard lock(s.mutex());
    *N = geoid_height(lat, lon);
    return 0;
}

GC_EXPORT int gc_Elevation(double lat, double lon, double h, double* elev) {
    if (elev == nullptr)
        return -1;
    ProjSession& s = ProjSession::instance();
    std::lock_guard lock(s.mutex());
    // The sentinel must never be subtracted. With h 75 and n 40 the elevation is 35; with n 999 it
    // is 75, the height itself.
    double n = state().correction_on ? geoid_height(lat, lon) : kNoGeoidHeight;
    *elev = n < kNoGeoidHeight ? h - n : h;
    return 0;
}
