// Starting the Bluetooth manager and waiting for it.

#include "libs/gnssprefs/bluetooth_manager.h"

#include "libs/gnssprefs/kernel_handle.h"
#include "platform/core/text.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/module.h"
#include "platform/kernel/process.h"
#include "platform/user/focus.h"
#include "platform/user/queue.h"
#include "platform/user/window.h"

#include <array>
#include <chrono>
#include <thread>

namespace olza::gnssprefs {
namespace {

constexpr std::array<const char16_t*, 2> kManagerImages = {u"\\Windows\\ctlpnl.exe",
                                                           u"\\Windows\\Shell32.exe"};
constexpr std::array<std::u16string_view, 2> kManagerCaptions = {u"Bluetooth Manager", u"Inquiry Running..."};
constexpr DWORD kLookInterval = 1000;
constexpr int kAppearIntervalMs = 20;

WindowImageLookup& image_lookup() {
    static WindowImageLookup lookup;
    return lookup;
}

std::u16string image_of(HWND window) {
    if (image_lookup())
        return image_lookup()(window);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    WCHAR path[260] = {};
    GetModuleFileName(nullptr, path, 260);
    return path;
}

HWND top_ancestor(HWND window) {
    for (HWND parent = GetParent(window); parent != nullptr; parent = GetParent(parent))
        window = parent;
    return window;
}

bool is_manager(HWND window) {
    std::u16string image = image_of(window);
    bool image_matches = false;
    for (const char16_t* name : kManagerImages)
        image_matches = image_matches || _wcsicmp(image.c_str(), name) == 0;
    if (!image_matches)
        return false;
    WCHAR caption[256] = {};
    GetWindowText(top_ancestor(window), caption, 256);
    for (std::u16string_view wanted : kManagerCaptions)
        if (wanted == caption)
            return true;
    return false;
}

BOOL find_first(HWND window, LPARAM found) {
    if (!is_manager(window))
        return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

// Dispatches what is waiting; false once WM_QUIT arrived (it is posted again for the
// application's own loop).
bool dispatch_waiting() {
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            return false;
        }
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return true;
}

// The owner stays disabled while the manager is open, so that a tap on it cannot start a second
// manager or close the screen under the wait.
class DisabledWindow {
public:
    explicit DisabledWindow(HWND window) : m_window(window), m_was_enabled(IsWindowEnabled(window) != FALSE) {
        if (m_was_enabled)
            EnableWindow(m_window, FALSE);
    }
    ~DisabledWindow() {
        if (m_was_enabled && IsWindow(m_window))
            EnableWindow(m_window, TRUE);
    }
    DisabledWindow(const DisabledWindow&) = delete;
    DisabledWindow& operator=(const DisabledWindow&) = delete;

private:
    HWND m_window;
    bool m_was_enabled;
};

} // namespace

void set_window_image_lookup(WindowImageLookup lookup) {
    image_lookup() = std::move(lookup);
}

HWND find_bluetooth_manager() {
    HWND found = nullptr;
    EnumWindows(find_first, reinterpret_cast<LPARAM>(&found));
    return found;
}

void run_bluetooth_manager(HWND owner) {
    KernelHandle process;
    KernelHandle thread;
    bool started = false;
    if (find_bluetooth_manager() == nullptr) {
        std::u16string command_line = u" \\Windows\\bthpnl.cpl,0";
        PROCESS_INFORMATION info{};
        // A manager that cannot be started is not reported: the wait below then ends at once.
        if (CreateProcess(u"\\Windows\\ctlpnl.exe", command_line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                          nullptr, nullptr, &info)) {
            process = KernelHandle(info.hProcess);
            thread = KernelHandle(info.hThread);
            started = true;
        }
    }
    DisabledWindow disabled(owner);
    HWND manager = find_bluetooth_manager();
    if (manager == nullptr && started) {
        // Bounded by the device's clock and by real time, whichever ends first.
        uint64_t appear_by = clock_now_ms() + kManagerAppearLimitMs;
        auto real_limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(kManagerAppearLimitMs);
        while (manager == nullptr && dispatch_waiting() && IsWindow(owner) && clock_now_ms() < appear_by &&
               std::chrono::steady_clock::now() < real_limit) {
            // Real time: the device's clock may stand still (a test's manual clock).
            std::this_thread::sleep_for(std::chrono::milliseconds(kAppearIntervalMs));
            manager = find_bluetooth_manager();
        }
    }
    if (manager == nullptr)
        return;
    SetForegroundWindow(manager);

    uint64_t deadline = clock_now_ms() + kManagerWaitLimitMs;
    while (dispatch_waiting() && IsWindow(owner) && find_bluetooth_manager() != nullptr &&
           clock_now_ms() < deadline)
        MsgWaitForMultipleObjects(0, nullptr, FALSE, kLookInterval, QS_ALLINPUT);
    if (IsWindow(owner))
        SetForegroundWindow(owner);
}

} // namespace olza::gnssprefs
