// The intersection program inside the main program itself (build/bin/olza, played by scripts),
// as a surveyor meets it: started from the program menu, the work record named and created by
// choosing a method, the program ended from its menu.

#include "programs/crosscalc/calc_record.h"
#include "programs/crosscalc/entry_list.h"
#include "programs/crosscalc/tests/e2e/olza_run.h"

#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "platform/files/device_root.h"
#include "platform/testkit/device_test.h"

#include <gtest/gtest.h>

#include <string>

namespace olza::crosscalc {
namespace {

using e2e::kStartUp;
using e2e::Play;
using e2e::ReadText;

constexpr const char16_t* kTitle = u"交点計算";

TEST(CrossSurveyor, TheWorkRecordIsNamedAndCreatedFromTheMenu) {
    testkit::TempDevice device({.manual_clock = false});
    e2e::WriteMenuLayout(device.root());

    // 交点計算 from the program menu: the name typed, a method chosen (which creates the work
    // record and opens its screen), 終了 there, then the menu again and 終了.
    ASSERT_TRUE(Play(device.root(), device.outside(), "menu",
                     std::string(kStartUp) + "tap-id 1003\n"
                                             "wait-for パート名 30000\n"
                                             "tap-id 1007\n"
                                             "type KOUTEN\n"
                                             "shot crosscalc_e2e_menu.png\n"
                                             "tap-id 1009\n"
                                             "wait-for ２円交点 30000\n"
                                             "expect-text 1014 [  1/  0]\n"
                                             "tap-id 1001\n"
                                             "wait-for パート名 30000\n"
                                             "expect-text 1007 KOUTEN\n"
                                             "tap-id 1001\n"
                                             "wait-for 交点計算 30000\n"))
        << ReadText(device.outside() / "menu.log");

    set_device_root(device.root());
    JKJknInit();
    ASSERT_EQ(JZaInit(), 0);
    ASSERT_EQ(JDbInit(), 0);
    ASSERT_EQ(JDbPart0cnt(), 1);
    int part = 0;
    ASSERT_EQ(JDbPart0first(&part, kProgramNo), 0);
    EntryList list;
    list.LoadEntries(kProgramNo, kTitle, part);
    EXPECT_EQ(std::u16string(list.GetWorkHeader().name), u"KOUTEN");
    EXPECT_EQ(list.GetEntryCount(), 0);

    // Chosen on the work-record tab and corrected, the program opens on it with its name.
    ASSERT_TRUE(Play(device.root(), device.outside(), "again",
                     std::string(kStartUp) + "tap-tab 59648 2\n"
                                             "wait-for-id 1037\n"
                                             "tap-row 1037 1\n"
                                             "tap-id 1041\n"
                                             "wait-for パート名 30000\n"
                                             "expect-text 1007 KOUTEN\n"
                                             "shot crosscalc_e2e_menu_again.png\n"
                                             "tap-id 1001\n"
                                             "wait-for-id 1037\n"))
        << ReadText(device.outside() / "again.log");
    EXPECT_EQ(JDbPart0cnt(), 1);
}

} // namespace
} // namespace olza::crosscalc
