// The fake instrument library itself: bound behind the proxy it counts holds, records the
// input-state registrations and answers TSLINKHwnd as told; unbound, the proxy answers 0.

#include "libs/formkit/tests/fake_instrument/fake_instrument.h"

#include "platform/testkit/device_test.h"

#include <gtest/gtest.h>

namespace formkit_test {
namespace {

// Runs the proxy calls against a live fake and reads back its counters, then makes one call with
// no fake alive to show that it reaches nobody, not even a fake built afterwards.
class FakeInstrumentTest : public olza::testkit::DeviceTest {};

HWND window(uintptr_t n) {
    return reinterpret_cast<HWND>(n);
}

TEST_F(FakeInstrumentTest, CountsNestedHoldsAndRecordsRegistrations) {
    FakeInstrument fake(window(0x40));
    EXPECT_EQ(fake.init_target(), window(0x40));

    // Argument 0 takes a hold and 1 gives one back, so command holds go 0, 1, 2 and return to 0
    // while the peak stays at 2.
    TSLINKCommandEnable(0);
    TSLINKCommandEnable(0);
    TSLINKKeybdEnable(0);
    EXPECT_EQ(fake.command_holds(), 2);
    EXPECT_EQ(fake.keybd_holds(), 1);
    TSLINKCommandEnable(1);
    TSLINKCommandEnable(1);
    TSLINKKeybdEnable(1);
    // The count is already 0 here; it stays there instead of going to -1, and the extra call is
    // tallied as unbalanced.
    TSLINKKeybdEnable(1); // one release too many
    EXPECT_EQ(fake.command_holds(), 0);
    EXPECT_EQ(fake.command_holds_peak(), 2);
    EXPECT_EQ(fake.keybd_holds(), 0);
    EXPECT_EQ(fake.unbalanced_releases(), 1);
    EXPECT_EQ(fake.call_count("TSLINKCommandEnable"), 4);

    TSLINKSetInpDialog(window(0x50), 1);
    EXPECT_TRUE(fake.inp_dialog_registered(window(0x50)));
    TSLINKSetInpDialog(window(0x50), 0);
    EXPECT_FALSE(fake.inp_dialog_registered(window(0x50)));
    ASSERT_EQ(fake.inp_dialog_calls().size(), 2u);
    EXPECT_EQ(fake.inp_dialog_calls()[0].on, 1);

    EXPECT_EQ(TSLINKHwnd(), nullptr);
    fake.set_hwnd(window(0x60));
    EXPECT_EQ(TSLINKHwnd(), window(0x60));
    // Clears the call counts and the handle given to set_hwnd alike.
    fake.reset();
    EXPECT_EQ(fake.call_count("TSLINKCommandEnable"), 0);
    EXPECT_EQ(TSLINKHwnd(), nullptr);
}

TEST_F(FakeInstrumentTest, UnboundProxyHoldsNothing) {
    { FakeInstrument fake; }
    // The inner scope has ended the first fake by now.
    EXPECT_EQ(GetModuleHandleW(k_fake_instrument_library), nullptr);
    EXPECT_EQ(TSLINKCommandEnable(0), 0);
    FakeInstrument fake;
    EXPECT_EQ(fake.command_holds(), 0);
}

} // namespace
} // namespace formkit_test
