// Every dialog template the device shows, from every library's resource script built into this
// test program, checked at the device's own metrics: the dialog font at the screen's resolution
// and the 480 x 640 screen. Nothing may lie off the screen or overlap, nothing under the
// instrument's status strip, and a template of the portrait family (132 units wide) must span the
// screen's width, not a quarter of it.

#include "platform/core/text.h"
#include "platform/core/utf.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_raii.h"
#include "platform/gdi/gdi_settings.h"
#include "platform/kernel/module.h"
#include "platform/testkit/ui.h"
#include "platform/user/dialog/dialog.h"
#include "platform/user/dialog/dialog_internal.h"
#include "platform/user/dlglayout.h"
#include "platform/user/metrics.h"
#include "platform/user/position.h"
#include "platform/user/resource/registry.h"
#include "platform/user/styles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <utility>

namespace olza {
namespace {

constexpr SHORT kPortraitWidth = 132;

// The instrument's status strip covers the screen's foot from this pixel down.
constexpr LONG kStatusStripTop = 560;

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

// How far down the controls a template shows reach, in pixels of its client area: a drop-down
// list counts closed, one line.
LONG controls_foot(const DialogTemplate& t, DialogBaseUnits units) {
    int bottom = 0;
    for (const DialogControl& c : t.controls()) {
        const bool combo = c.class_name == u"ComboBox" && (c.style & 3) != CBS_SIMPLE;
        bottom = std::max(bottom, c.y + (combo ? std::min<int>(c.cy, 14) : c.cy));
    }
    return map_dialog_rect(RECT{0, 0, 0, bottom}, units).bottom;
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

// The scripts of the GNSS programs and of the GNSS link: their screens show while the GNSS status
// window is docked at the foot of the program's frame, and get the work area above it.
const std::set<std::string> kWithGnssWindow = {"gnsslink.rc", "kinobs.rc", "refstation.rc"};
// Their screens shown on their own, before any GNSS window: the base station's confirmation, which
// the program shows instead of its frame.
const std::set<std::pair<std::string, int>> kWithoutGnssWindow = {{"refstation.rc", 142}};

// Screens a description places over the instrument's strip on purpose, with its words.
const std::set<std::pair<std::string, int>> kOverTheStrip = {
    // "the panel takes exactly that window's screen rectangle (...), so that it covers the
    // instrument status bar" (the GNSS map plug-in's panel)
    {"satplot.rc", 650},
};

class DeviceWorkArea : public testkit::ScreenTest {};

// Every screen lies in the work area the platform gives the program's screens: the screen less
// the instrument's status strip docked at its foot, and less the GNSS status window while a GNSS
// program's frame docks it. A top-level screen is placed as the dialog manager places it (under
// an owner whose client area starts at the work area's foot: kept inside the work area, or at its
// top when larger, as a maximised screen is); a page or panel as filling a captioned screen over
// the work area. No control may reach below the work area: a tap there would reach the strip's
// keys, or the GNSS window's.
TEST_F(DeviceWorkArea, EveryScreenLiesInTheWorkArea) {
    const HWND strip = testkit::show_status_strip_stand_in();
    RECT work{};
    SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    ASSERT_EQ(work.bottom, kStatusStripTop) << "the strip does not end the work area";
    // A GNSS program's frame over the work area, with the GNSS window docked at its client foot, as
    // high as its template (the GNSS link's 460) makes it.
    int gnss_height = 0;
    for (const ResourceEntry* entry :
         resource_detail::entries_of_type(module_from_address(&kPortraitWidth), 5)) {
        const auto& t = *static_cast<const DialogTemplate*>(entry->data);
        if (entry->name.by_id() && entry->name.id == 460 &&
            std::filesystem::path(resource_detail::script_of(entry)).filename() == "gnsslink.rc")
            gnss_height = map_dialog_rect(RECT{0, 0, 0, t.cy}, dialog_base_units(t)).bottom;
    }
    ASSERT_GT(gnss_height, 0) << "the GNSS window's template is not built in";
    const HWND frame =
        CreateWindowEx(0, u"Static", u"frame", WS_POPUP | WS_CAPTION | WS_VISIBLE, work.left, work.top,
                       work.right - work.left, work.bottom - work.top, nullptr, nullptr, nullptr, nullptr);
    RECT frame_client{};
    GetClientRect(frame, &frame_client);
    const HWND gnss =
        CreateWindowEx(0, u"Static", u"gnss", WS_CHILD | WS_VISIBLE, 0, frame_client.bottom - gnss_height,
                       frame_client.right, gnss_height, frame, nullptr, nullptr, nullptr);
    display_dock_at_foot(gnss);
    RECT above_gnss{};
    SystemParametersInfo(SPI_GETWORKAREA, 0, &above_gnss, 0);
    ASSERT_LT(above_gnss.bottom, work.bottom) << "the GNSS window does not end the work area";
    // The screens' owner, whose client area starts where a lower owner could put it.
    const HWND owner = CreateWindowEx(0, u"Static", u"owner", WS_POPUP, 0, kStatusStripTop - 1, 480, 1,
                                      nullptr, nullptr, nullptr, nullptr);
    const LONG caption = GetSystemMetrics(SM_CYDLGFRAME) + GetSystemMetrics(SM_CYCAPTION);

    int checked = 0;
    for (const ResourceEntry* entry :
         resource_detail::entries_of_type(module_from_address(&kPortraitWidth), 5)) {
        const auto& t = *static_cast<const DialogTemplate*>(entry->data);
        const std::string script = std::filesystem::path(resource_detail::script_of(entry)).filename();
        if (entry->name.by_id() && kOverTheStrip.count({script, entry->name.id}))
            continue;
        const bool with_gnss = kWithGnssWindow.count(script) != 0 &&
                               !(entry->name.by_id() && kWithoutGnssWindow.count({script, entry->name.id}));
        if (with_gnss)
            ShowWindow(frame, SW_SHOWNA);
        else
            ShowWindow(frame, SW_HIDE);
        RECT area{};
        SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0);
        const DialogBaseUnits units = dialog_base_units(t);
        const dialog::DialogFrame placed = dialog::dialog_frame(t, units, owner);
        LONG client_top = 0;
        LONG client_bottom = area.bottom;
        if (placed.style & WS_CHILD) {
            client_top = area.top + caption + placed.rect.top;
        } else {
            RECT insets{0, 0, 0, 0};
            AdjustWindowRectEx(&insets, placed.style, FALSE, placed.ex_style);
            client_top = placed.rect.top - insets.top;
            EXPECT_GE(placed.rect.top, area.top) << describe(*entry, t) << ": above the work area";
            // One larger than the work area is shown maximised or over it: its frame's foot lies
            // at the work area's.
            if (placed.rect.bottom > area.bottom)
                client_bottom = area.bottom - insets.bottom;
        }
        const LONG foot = client_top + controls_foot(t, units);
        EXPECT_LE(foot, client_bottom)
            << describe(*entry, t) << ": the lowest control ends at pixel " << foot << ", under the "
            << (with_gnss ? "GNSS window" : "status strip") << " (" << area.bottom << ")";
        ++checked;
    }
    EXPECT_GT(checked, 400);
    DestroyWindow(owner);
    DestroyWindow(frame);
    DestroyWindow(strip);
}

} // namespace
} // namespace olza
