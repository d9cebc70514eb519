// One screen of every program and library of the device, drawn from its template at the
// device's metrics over the work area, with a stand-in for the instrument's status strip at the
// foot, kept as build/screenshots/device_scale_<script>.png for a person to look at: the texts
// whole, the controls across the screen's width, nothing under the strip. Every screen made
// from its template reads whole: its caption at the screen's scale and no list box row cut.

#include "platform/core/utf.h"
#include "platform/kernel/module.h"
#include "platform/testkit/screen_layout.h"
#include "platform/testkit/ui.h"
#include "platform/user/commctrl/init.h"
#include "platform/user/controls/controls.h"
#include "platform/user/dialog/dialog.h"
#include "platform/user/position.h"
#include "platform/user/resource/registry.h"
#include "platform/user/styles.h"
#include "platform/user/window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace olza {
namespace {

// An address in this test program, whose module holds the device's templates.
const int kInThisProgram = 0;

INT_PTR CALLBACK plain_dialog(HWND, UINT message, WPARAM, LPARAM) {
    return message == WM_INITDIALOG ? TRUE : FALSE;
}

// The script the template comes from, e.g. "planeobs": a program or library has one or a few.
std::string script_name(const ResourceEntry* entry) {
    return std::filesystem::path(resource_detail::script_of(entry)).stem().string();
}

class DeviceScreens : public testkit::ScreenTest {};

// The largest screen of each resource script that stands on its own (a page or a panel is shown inside
// another) and has controls (a frame a program fills at run time shows nothing of the script) is
// shot; one whose controls this test cannot make is passed over for the next.
TEST_F(DeviceScreens, OneScreenOfEveryProgramIsKeptAsAScreenshot) {
    register_standard_controls();
    InitCommonControls();
    std::map<std::string, std::vector<const DialogTemplate*>> scripts;
    for (const ResourceEntry* entry :
         resource_detail::entries_of_type(module_from_address(&kInThisProgram), 5)) {
        const auto* t = static_cast<const DialogTemplate*>(entry->data);
        if (!(t->style & WS_CHILD) && !t->controls().empty())
            scripts[script_name(entry)].push_back(t);
    }
    ASSERT_GT(scripts.size(), 20u) << "the device libraries' scripts are not built in";
    int shot = 0;
    for (auto& [script, templates] : scripts) {
        SCOPED_TRACE(script);
        std::stable_sort(
            templates.begin(), templates.end(),
            [](const DialogTemplate* a, const DialogTemplate* b) { return a->cx * a->cy > b->cx * b->cy; });
        HWND strip = testkit::show_status_strip_stand_in();
        for (const DialogTemplate* t : templates) {
            HWND screen = CreateDialogIndirectParam(nullptr, t, nullptr, plain_dialog, 0);
            if (screen == nullptr)
                continue;
            ShowWindow(screen, SW_SHOW);
            testkit::pump();
            RECT r{};
            GetWindowRect(screen, &r);
            EXPECT_LE(r.right - r.left, 480) << to_utf8(t->caption);
            EXPECT_NE(GetWindow(screen, GW_CHILD), nullptr)
                << to_utf8(t->caption) << ": a shot without controls";
            EXPECT_FALSE(testkit::save_screenshot("device_scale_" + script).empty());
            DestroyWindow(screen);
            ++shot;
            break;
        }
        DestroyWindow(strip);
    }
    EXPECT_GT(shot, 20);
}

// Screens whose only way on is the OK in their caption, kept as device_caption_<script>_<id>.png:
// the intersection result, the boundary side's result, the coordinate entry box.
const std::set<std::pair<std::string, int>> kCaptionOkShots = {
    {"crosscalc", 137},
    {"boundobs", 132},
    {"pointstore", 300},
};

// Every screen that stands on its own, made from its template at run time, shows its caption at
// the screen's scale and cuts none of its list boxes' rows.
TEST_F(DeviceScreens, EveryScreenReadsWholeAtTheDeviceMetrics) {
    register_standard_controls();
    InitCommonControls();
    HWND strip = testkit::show_status_strip_stand_in();
    int made = 0;
    for (const ResourceEntry* entry :
         resource_detail::entries_of_type(module_from_address(&kInThisProgram), 5)) {
        const auto* t = static_cast<const DialogTemplate*>(entry->data);
        if ((t->style & WS_CHILD) || t->controls().empty())
            continue;
        HWND screen = CreateDialogIndirectParam(nullptr, t, nullptr, plain_dialog, 0);
        if (screen == nullptr)
            continue;
        const bool shot = entry->name.by_id() && kCaptionOkShots.count({script_name(entry), entry->name.id});
        if (shot)
            SetWindowLong(screen, GWL_EXSTYLE, GetWindowLong(screen, GWL_EXSTYLE) | WS_EX_CAPTIONOKBTN);
        ShowWindow(screen, SW_SHOW);
        testkit::pump();
        if (shot) {
            EXPECT_FALSE(testkit::save_screenshot("device_caption_" + script_name(entry) + "_" +
                                                  std::to_string(entry->name.id))
                             .empty());
        }
        for (const std::string& problem :
             testkit::screen_layout_problems(screen, testkit::Placement::not_known))
            ADD_FAILURE() << script_name(entry) << ": " << problem;
        DestroyWindow(screen);
        ++made;
    }
    DestroyWindow(strip);
    EXPECT_GT(made, 300);
}

} // namespace
} // namespace olza
