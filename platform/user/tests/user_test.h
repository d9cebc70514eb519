#pragma once
// Shared by the window-layer tests: a fresh window layer, the real clock and a 480 x 640
// display per test, the logging classes, and a bounded real-time wait for other threads.

#include "platform/testkit/message_log.h"

#include "platform/core/constants.h"
#include "platform/core/errors.h"
#include "platform/device/sound.h"
#include "platform/kernel/clock.h"
#include "platform/user/testing.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

namespace olza::test {

class UserTest : public ::testing::Test {
protected:
    void SetUp() override {
        register_test_classes();
        user_reset_for_tests();
        clock_reset_for_tests();
        display_set_size(480, 640);
        sound_log_clear();
        MessageLog::get().reset();
        set_hook({});
    }
    void TearDown() override {
        set_hook({});
        user_reset_for_tests();
        clock_reset_for_tests();
        MessageLog::get().reset();
    }

    static HWND make(DWORD style, RECT r, HWND parent = nullptr, DWORD ex = 0, UINT id = 0,
                     const char16_t* cls = kLogClass, const char16_t* title = u"") {
        return CreateWindowEx(ex, cls, title, style, r.left, r.top, r.right - r.left, r.bottom - r.top,
                              parent, reinterpret_cast<HMENU>(static_cast<uintptr_t>(id)), nullptr, nullptr);
    }
};

// Polls in real time until `done` holds; a test that goes wrong fails after limit_ms instead of
// hanging.
inline bool eventually(const std::function<bool()>& done, int limit_ms = 5000) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limit_ms);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace olza::test
