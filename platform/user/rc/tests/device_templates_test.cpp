// Every dialog template the device shows, from every library's resource script built into this
// test program, checked at the device's own metrics: the dialog font at the screen's resolution
// and the 480 x 640 screen. Nothing may lie off the screen or overlap, and a template of the
// portrait family (132 units wide) must span the screen's width, not a quarter of it.

#include "platform/core/utf.h"
#include "platform/gdi/gdi_settings.h"
#include "platform/kernel/module.h"
#include "platform/user/dialog/dialog.h"
#include "platform/user/dlglayout.h"
#include "platform/user/resource/registry.h"
#include "platform/user/styles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <utility>

namespace olza {
namespace {

constexpr SHORT kPortraitWidth = 132;

// Screens whose controls of different steps or pages share their places in the template: the
// program shows one set at a time. Any other template must be free of overlaps.
const std::set<std::pair<std::string, int>> kShownInTurn = {
    {"alignstake.rc", 131},
    {"alignstake.rc", 145},
    {"boundobs.rc", 129},
    {"fixobs.rc", 146},
    {"gnsslink.rc", 464},
    {"kinobs.rc", 161},
    {"observation.rc", 132},
    {"observe.rc", 135},
    {"olza.rc", 210},
    {"olza.rc", 220},
    {"olza.rc", 221},
    {"olza.rc", 228},
    {"olza.rc", 232},
    {"olza.rc", 236},
    {"planeobs.rc", 131},
    {"planeobs.rc", 133},
    {"refstation.rc", 132},
    {"routecalc.rc", 137},
    {"routecalc.rc", 138},
    {"settings_screens.rc", 712},
    {"settings_screens.rc", 725},
    {"spur_screens.rc", 8009},
    {"sweepobs.rc", 137},
    {"tableobs.rc", 552},
    {"tp_screens.rc", 142},
    {"views.rc", 146},
};

bool inside(const DialogControl& a, const DialogControl& b) {
    return a.x >= b.x && a.y >= b.y && a.x + a.cx <= b.x + b.cx && a.y + a.cy <= b.y + b.cy;
}

// Controls a screen shows in turn are drawn over each other on purpose: one of them hidden in the
// template, the same box, or one placed inside the other (a tab control over its fields, a frame
// around a picture). Any other overlap is a layout fault.
bool by_design(const LayoutProblem& p, const DialogTemplate& t) {
    if (p.kind != LayoutProblem::Kind::overlap)
        return false;
    auto controls = t.controls();
    const DialogControl& a = controls[static_cast<size_t>(p.first)];
    const DialogControl& b = controls[static_cast<size_t>(p.second)];
    return !(a.style & WS_VISIBLE) || !(b.style & WS_VISIBLE) || inside(a, b) || inside(b, a);
}

std::string describe(const ResourceEntry& entry, const DialogTemplate& t) {
    std::string name = entry.name.by_id() ? std::to_string(entry.name.id) : to_utf8(entry.name.name);
    return std::string(resource_detail::script_of(&entry)) + " dialog " + name + " \"" + to_utf8(t.caption) +
           "\" " + std::to_string(t.cx) + " x " + std::to_string(t.cy) + " units";
}

TEST(DeviceTemplates, EveryTemplateFitsTheScreenAtTheDeviceMetrics) {
    const ScreenCaps caps = screen_caps();
    const SIZE screen{caps.width, caps.height};
    auto entries = resource_detail::entries_of_type(module_from_address(&kPortraitWidth), 5);
    ASSERT_GT(entries.size(), 100u) << "the device libraries' scripts are not built in";
    int portrait = 0;
    for (const ResourceEntry* entry : entries) {
        const auto& t = *static_cast<const DialogTemplate*>(entry->data);
        SCOPED_TRACE(describe(*entry, t));
        const DialogBaseUnits units = dialog_base_units(t);
        const std::string script = std::filesystem::path(resource_detail::script_of(entry)).filename();
        const bool in_turn = entry->name.by_id() && kShownInTurn.count({script, entry->name.id}) != 0;
        for (const LayoutProblem& p : check_dialog_layout(t, units, screen))
            if (!by_design(p, t) && !(in_turn && p.kind == LayoutProblem::Kind::overlap))
                ADD_FAILURE() << p.text;
        if (t.cx == kPortraitWidth) {
            ++portrait;
            const RECT r = map_dialog_rect(RECT{0, 0, t.cx, t.cy}, units);
            EXPECT_GE(r.right * 10, screen.cx * 9)
                << "the portrait template is " << r.right << " pixels wide";
        }
    }
    EXPECT_GT(portrait, 100);
}

} // namespace
} // namespace olza
