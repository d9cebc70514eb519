#pragma once
// Shared by the tests of the window half of the class library: a fresh device, window layer and
// screen per test, and a log that the test windows write to.

#include "platform/core/constants.h"
#include "platform/kernel/module.h"
#include "platform/mfc/hooks.h"
#include "platform/mfc/win_app.h"
#include "platform/mfc/wnd.h"
#include "platform/screen/screen.h"
#include "platform/testkit/device_test.h"
#include "platform/user/testing.h"
#include "platform/user/user.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace olza::test {

class MfcWindowTest : public testkit::DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        user_reset_for_tests();
        screen_reset_for_tests();
        // The class library registers its window class with the first CreateEx; the tests make
        // windows of it directly too.
        mfc_detail::register_wnd_class();
    }
    void TearDown() override {
        user_reset_for_tests();
        mfc_delete_temp_maps();
        screen_reset_for_tests();
        DeviceTest::TearDown();
    }
};

using Log = std::vector<std::string>;

// printf into a std::string, for log lines.
template <typename... A>
std::string line(const char* format, A... args) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, format, args...);
    return buffer;
}

} // namespace olza::test
