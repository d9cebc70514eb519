#include "platform/gdi/gdi_settings.h"

#include <atomic>
#include <mutex>

namespace olza {
namespace {

std::mutex g_lock;
ScreenCaps g_caps;
std::atomic<SysColorSource> g_source{nullptr};

COLORREF default_sys_color(int index) {
    switch (index) {
    case 5:  // window
    case 14: // highlight text
    case 20: // button highlight
        return RGB(255, 255, 255);
    case 13: // highlight
        return RGB(0, 0, 128);
    case 15: // button face
    case 22: // 3-D light
        return RGB(192, 192, 192);
    case 16: // button shadow
    case 17: // grey text
        return RGB(128, 128, 128);
    default: // window text, button text, caption text, 3-D dark shadow and the rest
        return RGB(0, 0, 0);
    }
}

} // namespace

void set_screen_caps(const ScreenCaps& caps) {
    std::lock_guard g(g_lock);
    g_caps = caps;
}

ScreenCaps screen_caps() {
    std::lock_guard g(g_lock);
    return g_caps;
}

void set_sys_color_source(SysColorSource source) {
    g_source.store(source);
}

COLORREF sys_color(int index) {
    SysColorSource source = g_source.load();
    return (source ? source(index) : default_sys_color(index)) & 0x00FFFFFFu;
}

} // namespace olza
