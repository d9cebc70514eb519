// Every screen template of the store fits the device's portrait screen and keeps the layout
// rules.

#include "libs/pointstore/pointstore.h"
#include "libs/pointstore/pointstore_resource.h"
#include "platform/core/utf.h"
#include "platform/kernel/module.h"
#include "platform/user/dialog/dialog.h"
#include "platform/user/dlglayout.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>

namespace {

// The device's screen, at its resolution (dialog units follow the dialog font at 184 DPI).
constexpr SIZE kDeviceScreen{480, 640};

TEST(PointStoreLayout, EveryTemplateFitsTheDevice) {
    // The store's own module, found by one of its functions.
    HMODULE module =
        olza::module_from_address(reinterpret_cast<const void*>(reinterpret_cast<uintptr_t>(&JZaInit)));
    ASSERT_NE(module, nullptr);
    const std::set<int> expected = {IDD_ZA_INPUT,      IDD_ZA_FREE_INPUT, IDD_YA_TRV_INPUT, IDD_YA_INPUT,
                                    IDD_ZA_POINT_LIST, IDD_ZA_OVERWRITE,  IDD_ZA_APPEND};
    std::set<int> found;
    for (int id : expected)
        if (olza::find_dialog_template(module, static_cast<UINT>(id)))
            found.insert(id);
    EXPECT_EQ(found, expected);
    auto templates = olza::all_dialog_templates(module);
    EXPECT_EQ(templates.size(), expected.size());
    for (const olza::DialogTemplate* t : templates) {
        SCOPED_TRACE(olza::to_utf8(t->caption));
        olza::DialogBaseUnits units = olza::dialog_base_units(*t);
        for (const olza::LayoutProblem& p : olza::check_dialog_layout(*t, units, kDeviceScreen))
            ADD_FAILURE() << p.text;
    }
}

} // namespace
