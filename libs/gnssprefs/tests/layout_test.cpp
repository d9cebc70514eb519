// Every screen template keeps the layout rules at the device's metrics: the screens shown
// maximised fill the device's screen, the others keep the portrait size and fit on it.

#include "libs/formkit/tests/full_screen_layout.h"
#include "libs/gnssprefs/gnssprefs_resource.h"
#include "libs/gnssprefs/resource_module.h"
#include "platform/core/utf.h"
#include "platform/kernel/module.h"
#include "platform/user/dialog/dialog.h"
#include "platform/user/dlglayout.h"

#include <gtest/gtest.h>

#include <set>

namespace olza::gnssprefs::test {
namespace {

constexpr SIZE kDeviceScreen{formkit::screen_test::kScreenWidth, formkit::screen_test::kScreenHeight};

// The screens shown maximised: the registration conditions, the phone book and the port settings
// (the port screen before a connection is shown at its own size, as is the coordinate system).
bool maximised(int id) {
    return id == IDD_RTK_CONDITIONS || id == IDD_PHONE_BOOK || id == IDD_DGPS_CONDITIONS ||
           id == IDD_PORT_SETTINGS;
}

// The parameter fields of the three registration modes are alternatives in one place; only the
// mode's own are shown.
bool alternatives(int a, int b) {
    auto group = [](int id) {
        switch (id) {
        case IDC_DELAY:
        case IDC_DELAY_SPIN:
            return 0;
        case IDC_INTERVAL:
        case IDC_INTERVAL_SPIN:
            return 1;
        case IDC_DISTANCE:
            return 2;
        default:
            return -1;
        }
    };
    return group(a) >= 0 && group(b) >= 0 && group(a) != group(b);
}

TEST(GnssPrefsLayout, EveryTemplateFitsTheDevice) {
    HMODULE module = gnssprefs_module();
    ASSERT_NE(module, nullptr);
    auto templates = all_dialog_templates(module);
    std::set<int> expected = {IDD_RTK_CONDITIONS, IDD_PHONE_BOOK,    IDD_DGPS_CONDITIONS,
                              IDD_PORT_START,     IDD_PORT_SETTINGS, IDD_COORDINATE_SYSTEM};
    std::set<int> found;
    for (int id : expected)
        if (find_dialog_template(module, static_cast<UINT>(id)))
            found.insert(id);
    EXPECT_EQ(found, expected);
    for (int id : expected) {
        const DialogTemplate* t = find_dialog_template(module, static_cast<UINT>(id));
        ASSERT_NE(t, nullptr);
        if (maximised(id))
            formkit::screen_test::expect_fills_the_screen(*t);
        else
            EXPECT_TRUE(t->cx <= 132 && t->cy <= 176) << id;
    }
    for (const DialogTemplate* t : templates) {
        SCOPED_TRACE(to_utf8(t->caption));
        DialogBaseUnits units = dialog_base_units(*t);
        for (const LayoutProblem& p : check_dialog_layout(*t, units, kDeviceScreen)) {
            auto controls = t->controls();
            if (p.kind == LayoutProblem::Kind::overlap &&
                alternatives(controls[static_cast<size_t>(p.first)].id,
                             controls[static_cast<size_t>(p.second)].id))
                continue;
            ADD_FAILURE() << p.text;
        }
    }
}

} // namespace
} // namespace olza::gnssprefs::test
