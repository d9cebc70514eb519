// The shared library loaded and freed by name, as the proxy does it: its module objects are
// built at load (the power monitor's thread runs, the power key's delay is raised) and torn
// down at unload without any export being called, leaving no thread and no handle.

#include "outside/padstate/padstate.h"

#include "libs/formkit/message_box.h"
#include "platform/files/registry.h"
#include "platform/kernel/module.h"
#include "platform/kernel/wait.h"
#include "platform/testkit/device_test.h"
#include "platform/testkit/threads_at_rest.h"
#include "platform/user/dialog/message_box.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace {

size_t thread_count() {
    size_t n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("/proc/self/task"))
        ++n;
    return n;
}

bool threads_become(size_t n) {
    for (int i = 0; i < 10000; ++i) { // 10 s: only a broken run
        if (thread_count() == n)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

int (*volatile g_keep_message_box)(HWND, LPCWSTR, LPCWSTR, UINT) = nullptr;
decltype(&TMessageBox) volatile g_keep_form_library = nullptr;

class ModuleLoad : public olza::testkit::DeviceTest {
protected:
    void SetUp() override {
        // The dialog controls, the form library and the pad state stay loaded as in the main
        // program (the proxy and the program link them). The serial ports are left to tslinkT: freeing it
        // unloads them, their opener with them.
        g_keep_message_box = &MessageBoxW;
        // Loaded with the program, the form library binds its instrument calls to the proxy.
        // Were it first loaded as the link library's dependency, it would bind them to the
        // library itself and, staying loaded, keep the library from unloading.
        g_keep_form_library = &TMessageBox;
        Padstate_AppInitialize(); // its one event lives for the process
        DeviceTest::SetUp();
    }
};

TEST_F(ModuleLoad, LoadingBuildsTheModuleAndFreeingTearsItDown) {
    const size_t threads = thread_count();
    HMODULE library = LoadLibrary(u"tslinkT");
    ASSERT_NE(library, nullptr);
    EXPECT_TRUE(threads_become(threads + 1)); // the power monitor
    // Freed only once the monitor waits for notifications: a thread still starting needs the
    // loader, which the unload holds while it waits for the library's threads to end.
    ASSERT_TRUE(olza::testkit::wait_threads_at_rest([] { return true; }, std::chrono::seconds(60)));
    ASSERT_EQ(olza::waiting_thread_count(), 1u);
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, u"ControlPanel\\PowerKey", 0, KEY_READ, &key), ERROR_SUCCESS);
    DWORD delay = 0, size = sizeof delay, type = 0;
    EXPECT_EQ(RegQueryValueEx(key, u"SuspendDelay", nullptr, &type, reinterpret_cast<BYTE*>(&delay), &size),
              ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_EQ(delay, 750u);
    EXPECT_TRUE(FreeLibrary(library));
    EXPECT_TRUE(threads_become(threads));
}

} // namespace
