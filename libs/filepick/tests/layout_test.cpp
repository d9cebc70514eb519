// Both screen templates fit the device's smallest screen and keep the layout rules.

#include "libs/filepick/filepick.h"
#include "libs/filepick/filepick_resource.h"

#include "platform/kernel/module.h"
#include "platform/user/dialog/dialog.h"
#include "platform/user/dlglayout.h"

#include <gtest/gtest.h>

namespace olza::filepick {
namespace {

// The device's screen, at its resolution (dialog units follow the dialog font at 184 DPI).
constexpr SIZE kDeviceScreen{480, 640};

TEST(FilePickLayout, EveryTemplateFitsTheDevice) {
    HMODULE module = module_from_address(reinterpret_cast<const void*>(&JFileListOpen));
    ASSERT_NE(module, nullptr);
    for (UINT id : {IDD_FILE_LIST, IDD_FOLDER_LIST}) {
        SCOPED_TRACE(id);
        const DialogTemplate* t = find_dialog_template(module, id);
        ASSERT_NE(t, nullptr);
        const DialogBaseUnits units = dialog_base_units(*t);
        for (const LayoutProblem& p : check_dialog_layout(*t, units, kDeviceScreen))
            ADD_FAILURE() << p.text;
    }
}

} // namespace
} // namespace olza::filepick
