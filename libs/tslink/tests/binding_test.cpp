// TSLINKInit: which library is bound, what it returns when nothing can be bound, how a
// previous binding is let go, and the four functions that work before any binding.

#include "libs/tslink/tests/proxy_fixture.h"

namespace tslink_test {
namespace {

using Binding = ProxyTest;

TEST_F(Binding, InitBindsTheLibraryAndReturnsItsInitResultForTheTarget) {
    EXPECT_FALSE(is_loaded(k_fake_t));
    EXPECT_EQ(TSLINKInit(some_window()), k_fake_int_result);
    Fake fake(k_fake_t);
    ASSERT_TRUE(fake.loaded());
    EXPECT_FALSE(is_loaded(k_fake_a));
    FakeCall call = fake.last_call();
    EXPECT_STREQ(call.name, "TSLINKInit");
    ASSERT_EQ(call.pointer_count, 1);
    EXPECT_EQ(call.pointers[0], some_window());
    EXPECT_EQ(fake.call_count(), 1);
}

TEST_F(Binding, TheFourHoldsAndSettingsWorkBeforeBindingAndTouchNothing) {
    // Dialogs and message boxes call these around themselves before any library is bound.
    for (int on : {0, 1, 0, 0, 1}) {
        EXPECT_EQ(TSLINKKeybdEnable(on), 0);
        EXPECT_EQ(TSLINKCommandEnable(on), 0);
        EXPECT_EQ(TSLINKSetInpDialog(some_window(), on), 0);
        EXPECT_EQ(TSLINKSetCnfMode(11, on), 0);
    }
    EXPECT_FALSE(is_loaded(k_fake_t));

    // Bound later, the library has seen nothing but its TSLINKInit, so its hold counts start
    // from zero; from now on the four reach it.
    ASSERT_EQ(TSLINKInit(some_window()), k_fake_int_result);
    Fake fake(k_fake_t);
    EXPECT_EQ(fake.call_count(), 1);
    fake.reset({0, 0.0, nullptr});
    EXPECT_EQ(TSLINKKeybdEnable(0), 0);
    EXPECT_STREQ(fake.last_call().name, "TSLINKKeybdEnable");
    EXPECT_EQ(TSLINKSetCnfMode(92, 0), 0);
    EXPECT_STREQ(fake.last_call().name, "TSLINKSetCnfMode");
    EXPECT_EQ(fake.call_count(), 2);
}

TEST_F(Binding, NothingLoadableFailsAndLeavesTheProxyUnbound) {
    use_libraries(k_missing, k_missing);
    EXPECT_EQ(TSLINKInit(some_window()), -1);
    EXPECT_EQ(TSLINKKeybdEnable(0), 0);
    EXPECT_EQ(TSLINKGetAngleData(1), -1);
    EXPECT_EQ(TSLINKHwnd(), nullptr);
    EXPECT_TRUE(m_boxes.empty()) << "the box is for the library both free ports chose";
}

TEST_F(Binding, ALibraryWithoutAnyOfTheNamesIsFreedAndInitFails) {
    use_libraries(k_fake_empty, k_fake_a);
    EXPECT_EQ(TSLINKInit(some_window()), -1);
    EXPECT_FALSE(is_loaded(k_fake_empty));
    EXPECT_EQ(TSLINKGetStatus(0), 0);
}

TEST_F(Binding, ALibraryWithoutInitFailsButItsOtherFunctionsServe) {
    use_libraries(k_fake_no_init, k_fake_a);
    EXPECT_EQ(TSLINKInit(some_window()), -1);
    Fake fake(k_fake_no_init);
    ASSERT_TRUE(fake.loaded());
    EXPECT_EQ(fake.call_count(), 0);
    fake.reset({3, 0.0, nullptr});
    EXPECT_EQ(TSLINKGetStatus(0), 3);
    EXPECT_EQ(TSLINKGetAngleData(1), -1);
}

// The entries of a freed library must not survive: a later call would jump into unloaded code.
TEST_F(Binding, AFailedInitAfterABindingFreesTheOldLibraryAndItsEntries) {
    ASSERT_EQ(TSLINKInit(some_window()), k_fake_int_result);
    ASSERT_TRUE(is_loaded(k_fake_t));

    use_libraries(k_missing, k_missing);
    EXPECT_EQ(TSLINKInit(some_window()), -1);
    EXPECT_FALSE(is_loaded(k_fake_t));
    EXPECT_EQ(TSLINKGetAngleData(1), -1);
    EXPECT_EQ(TSLINKGetDistData(4), 1e-37);
    EXPECT_EQ(TSLINKGetStatus(0), 0);
    EXPECT_EQ(TSLINKStartDist(), -1);
    EXPECT_EQ(TSLINKCommandEnable(0), 0);
}

TEST_F(Binding, InitAgainFreesThePreviousLibraryBeforeLoading) {
    ASSERT_EQ(TSLINKInit(some_window()), k_fake_int_result);
    ASSERT_EQ(TSLINKInit(some_window()), k_fake_int_result);
    Fake fake(k_fake_t);
    EXPECT_EQ(fake.call_count(), 1) << "the second binding runs a freshly loaded library";
    // One unload is enough: the first binding's reference was given back.
    olza_tslink_unload_for_tests();
    EXPECT_FALSE(is_loaded(k_fake_t));
}

TEST_F(Binding, FiniForwardsAndTheLibraryStaysBoundUntilTheProxyLetsItGo) {
    ASSERT_EQ(TSLINKInit(some_window()), k_fake_int_result);
    Fake fake(k_fake_t);
    fake.reset({0, 0.0, nullptr});
    EXPECT_EQ(TSLINKFini(), 0);
    EXPECT_STREQ(fake.last_call().name, "TSLINKFini");
    EXPECT_TRUE(is_loaded(k_fake_t));
    // The library answers for itself after its TSLINKFini, as before its TSLINKInit.
    EXPECT_EQ(TSLINKGetBattery(), 0);
    EXPECT_STREQ(fake.last_call().name, "TSLINKGetBattery");

    olza_tslink_unload_for_tests(); // what the exit routine does
    EXPECT_FALSE(is_loaded(k_fake_t));
    EXPECT_EQ(TSLINKGetBattery(), -1);
}

} // namespace
} // namespace tslink_test
