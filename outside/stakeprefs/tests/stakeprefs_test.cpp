// The stakeout conditions: defaults, stored values and the conditions dialog (the binding by
// ordinal is proven where the shell loads the library by name).

#include "outside/stakeprefs/stakeprefs.h"
#include "outside/stakeprefs/stakeprefs_resource.h"

#include "platform/core/constants.h"
#include "platform/files/registry.h"
#include "platform/kernel/module.h"
#include "platform/testkit/ui.h"
#include "platform/user/window.h"

#include <gtest/gtest.h>

namespace {

using olza::testkit::find_control;
using olza::testkit::on_next_modal;
using olza::testkit::tap;

class StakeprefsTest : public olza::testkit::ScreenTest {};

TEST_F(StakeprefsTest, DefaultsThenStoredValues) {
    // Repeats the library's table on purpose: a changed default must be changed here too.
    const int defaults[] = {0, 0, 0, 1, 1, 3};
    for (int i = 0; i < kStakeConditionCount; ++i)
        EXPECT_EQ(StakeprefsGet(i), defaults[i]) << i;
    // The numbers just outside 0..5 on either side.
    EXPECT_EQ(StakeprefsGet(-1), 0);
    EXPECT_EQ(StakeprefsGet(6), 0);

    EXPECT_TRUE(olza::stakeprefs::Put(0, 1));
    EXPECT_TRUE(olza::stakeprefs::Put(5, 12));
    EXPECT_FALSE(olza::stakeprefs::Put(2, 2)) << "a switch is 0 or 1";
    EXPECT_FALSE(olza::stakeprefs::Put(5, 100));
    EXPECT_FALSE(olza::stakeprefs::Put(6, 0));
    EXPECT_EQ(StakeprefsGet(0), 1);
    EXPECT_EQ(StakeprefsGet(5), 12);
    // The refused write of 2 left condition 2 at its default.
    EXPECT_EQ(StakeprefsGet(2), 0);

    // A value of the wrong type, or out of range, keeps the default.
    HKEY key = nullptr;
    DWORD disposition = 0;
    // Writes to the registry directly, since Put would refuse such values. The key and value names
    // must match those the library builds.
    ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, u"Software\\Morvane\\stakeprefs", 0, nullptr, 0, 0, nullptr,
                             &key, &disposition),
              ERROR_SUCCESS);
    const char16_t text[] = u"1";
    // With its terminator the text fills four bytes, as many as a DWORD, so the size alone does
    // not give it away; the type does.
    RegSetValueEx(key, u"Cond3", 0, REG_SZ, reinterpret_cast<const BYTE*>(text), sizeof text);
    // Condition 4 takes at most 1, so 7 is ignored and the default 1 comes back.
    const DWORD big = 7;
    RegSetValueEx(key, u"Cond4", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&big), sizeof big);
    RegCloseKey(key);
    EXPECT_EQ(StakeprefsGet(3), 1);
    EXPECT_EQ(StakeprefsGet(4), 1);
}

TEST_F(StakeprefsTest, DialogSavesOnOkOnlyWithValuesInRange) {
    // Registered before StakeprefsDialog is called, because that call returns only once the dialog
    // has ended; the steps here run while it is open.
    on_next_modal([](HWND screen) {
        HWND tolerance = find_control(screen, IDC_STAKE_VALUE0 + 5);
        ASSERT_NE(tolerance, nullptr);
        // Nothing is stored yet, so the field shows the default tolerance.
        EXPECT_EQ(olza::testkit::text_of(tolerance), u"3");
        SetWindowText(find_control(screen, IDC_STAKE_VALUE0 + 2), u"1");
        SetWindowText(tolerance, u"5");
        olza::testkit::save_screenshot("stakeprefs_conditions");
        // The guide light field out of range: OK keeps the dialog open.
        SetWindowText(find_control(screen, IDC_STAKE_VALUE0), u"4");
        // The guide light takes at most 1, so OnOK returns before storing anything and the window
        // must still exist.
        tap(find_control(screen, IDOK));
        EXPECT_TRUE(IsWindow(screen));
        // With the field corrected, the second OK stores all the fields, including the 1 and 5
        // typed before the refused attempt.
        SetWindowText(find_control(screen, IDC_STAKE_VALUE0), u"1");
        tap(find_control(screen, IDOK));
    });
    EXPECT_EQ(StakeprefsDialog(nullptr), 1);
    EXPECT_EQ(StakeprefsGet(0), 1);
    EXPECT_EQ(StakeprefsGet(2), 1);
    EXPECT_EQ(StakeprefsGet(5), 5);

    on_next_modal([](HWND screen) {
        // 9 is a valid tolerance, so only Cancel can be the reason it is not stored.
        SetWindowText(find_control(screen, IDC_STAKE_VALUE0 + 5), u"9");
        tap(find_control(screen, IDCANCEL));
    });
    EXPECT_EQ(StakeprefsDialog(nullptr), 0);
    EXPECT_EQ(StakeprefsGet(5), 5) << "Cancel stores nothing";
}

} // namespace
