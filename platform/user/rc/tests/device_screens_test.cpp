// One screen of every program and library of the device, drawn from its template at the
// device's metrics over the work area, with a stand-in for the instrument's status strip at the
// foot, kept as build/screenshots/device_scale_<script>.png for a person to look at: the texts
// whole, the controls across the screen's width, nothing under the strip. Every template, a
// screen's or a page's, made as its program makes it reads whole (platform/screen/layout_check).

#include "platform/core/utf.h"
#include "platform/kernel/module.h"
#include "platform/testkit/screen_layout.h"
#include "platform/testkit/ui.h"
#include "platform/user/commctrl/init.h"
#include "platform/user/controls/controls.h"
#include "platform/user/dialog/dialog.h"
#include "platform/user/metrics.h"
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

// Findings of the templates that the screens never show so, each with its reason: the script,
// the template and what the finding names.
struct Allowed {
    const char* script;
    int dialog;
    const char* finding;
    const char* reason;
};
const Allowed kAllowed[] = {
    // The stake guidance's legends (1043 to 1047) are drawn in small pixel fonts the screen makes
    // at run time; the template gives them the dialog font.
    {"stakerun", 135, "control 104", "the guidance's own font"},
    {"alignstake", 135, "control 104", "the guidance's own font"},
};

const Allowed* allowance(const std::string& script, const ResourceEntry* entry, const std::string& problem) {
    for (const Allowed& a : kAllowed)
        if (entry->name.by_id() && script == a.script && entry->name.id == a.dialog &&
            problem.find(a.finding) != std::string::npos)
            return &a;
    return nullptr;
}

// Every dialog template of every device script, made at the device's metrics as its program
// makes it: a screen on its own, a page or panel in a captioned screen over the work area. Each
// reads whole: its caption, every text its controls draw with their own fonts, and no list box
// row cut. Where it stands is its program's doing, not the template's (Placement::not_known);
// texts and lists the program fills at run time are its screen tests' to check.
TEST_F(DeviceScreens, EveryScreenReadsWholeAtTheDeviceMetrics) {
    register_standard_controls();
    InitCommonControls();
    HWND strip = testkit::show_status_strip_stand_in();
    RECT work{};
    SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    // The screen a page is shown in.
    HWND host =
        CreateWindowEx(0, u"Static", u"host", WS_POPUP | WS_CAPTION | WS_VISIBLE, work.left, work.top,
                       work.right - work.left, work.bottom - work.top, nullptr, nullptr, nullptr, nullptr);
    int made = 0;
    int pages = 0;
    std::set<const Allowed*> used;
    for (const ResourceEntry* entry :
         resource_detail::entries_of_type(module_from_address(&kInThisProgram), 5)) {
        const auto* t = static_cast<const DialogTemplate*>(entry->data);
        const bool page = (t->style & WS_CHILD) != 0;
        HWND screen = CreateDialogIndirectParam(nullptr, t, page ? host : nullptr, plain_dialog, 0);
        if (screen == nullptr) {
            ADD_FAILURE() << script_name(entry)
                          << ": a template that cannot be made: " << to_utf8(t->caption);
            continue;
        }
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
        const std::string script = script_name(entry);
        const std::string name =
            entry->name.by_id() ? std::to_string(entry->name.id) : to_utf8(entry->name.name);
        for (const std::string& problem :
             testkit::screen_layout_problems(page ? host : screen, testkit::Placement::not_known)) {
            if (const Allowed* a = allowance(script, entry, problem))
                used.insert(a);
            else
                ADD_FAILURE() << script << " " << (page ? "page " : "screen ") << name << ": " << problem;
        }
        DestroyWindow(screen);
        ++made;
        pages += page ? 1 : 0;
    }
    DestroyWindow(host);
    DestroyWindow(strip);
    EXPECT_GT(made, 450);
    EXPECT_GT(pages, 60);
    // An allowance no template needs any more goes.
    EXPECT_EQ(used.size(), std::size(kAllowed));
}

} // namespace
} // namespace olza
