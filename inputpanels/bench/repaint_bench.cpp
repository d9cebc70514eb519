// Repainting the numeric panel's registered-strings page: the picture's band and twelve strings
// read from the registry, as each tap on the page's button does. The goal is under 1 ms.

#include "inputpanels/panel_registry.h"
#include "inputpanels/tests/panel_library.h"

#include "platform/files/registry.h"
#include "platform/screen/screen.h"
#include "platform/testkit/device_test.h"
#include "platform/user/testing.h"
#include "platform/user/user.h"

#include "bench/support/ratios.h"

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

using olza::panels::test::PanelLibrary;

LRESULT CALLBACK parent_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    return DefWindowProc(hwnd, message, wparam, lparam);
}

// Takes the size in bytes, so a string's caller counts its terminating zero too. Failures go
// unreported here; the benchmark finds out by reading string 12 back.
void put_registry(HKEY root, const std::u16string& path, const std::u16string& name, DWORD type,
                  const void* data, DWORD size) {
    HKEY key = nullptr;
    if (RegCreateKeyEx(root, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return;
    RegSetValueEx(key, name.c_str(), 0, type, static_cast<const BYTE*>(data), size);
    RegCloseKey(key);
}

// The program folder is the build's bin folder beside this program's, unless CTest said so.
void find_program_folder() {
    if (std::getenv("OLZA_BIN_DIR"))
        return;
    // The link leads to the running program. The first parent_path drops the file name, the second
    // its folder: build/bench/prog gives build/bin.
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe");
    setenv("OLZA_BIN_DIR", (exe.parent_path().parent_path() / "bin").c_str(), 1);
}

void BM_RepaintRegisteredStrings(benchmark::State& state) {
    find_program_folder();
    olza::testkit::TempDevice device;
    olza::user_reset_for_tests();
    olza::screen_reset_for_tests();
    // Strings 1 to 11 are P-1 to P-11; the twelfth is full-width text, which also serves below as
    // proof that the registry was filled.
    for (int n = 1; n <= 12; ++n) {
        std::string digits = std::to_string(n);
        std::u16string text =
            n == 12 ? u"測点ＡＢＣＤ" : u"P-" + std::u16string(digits.begin(), digits.end());
        put_registry(HKEY_LOCAL_MACHINE, u"Software\\Morvane\\olza\\Data\\Joken\\Common",
                     u"Toroku" + std::u16string(digits.begin(), digits.end()), REG_SZ, text.c_str(),
                     static_cast<DWORD>((text.size() + 1) * sizeof(char16_t)));
    }
    // Page 1 shows strings 1 to 12. It is stored before the panel is created, so that the page is
    // already in place when the panel opens.
    const DWORD page = 1;
    put_registry(HKEY_CLASSES_ROOT, olza::panels::class_key(olza::panels::kNumboard), u"KBMode", REG_DWORD,
                 &page, sizeof page);

    WNDCLASS wc{};
    wc.lpfnWndProc = parent_proc;
    wc.lpszClassName = u"PanelBenchParent";
    RegisterClass(&wc);
    HWND parent = CreateWindowEx(0, u"PanelBenchParent", u"", WS_POPUP | WS_VISIBLE, 120, 560, 240, 80,
                                 nullptr, nullptr, nullptr, nullptr);
    auto lib = std::make_unique<PanelLibrary>(u"numboard.dll");
    IClassFactory* factory = nullptr;
    IInputMethod* method = nullptr;
    if (lib->loaded() && SUCCEEDED(lib->get_class_object(olza::panels::kNumboard.clsid, IID_IClassFactory,
                                                         reinterpret_cast<void**>(&factory)))) {
        factory->CreateInstance(nullptr, IID_IInputMethod, reinterpret_cast<void**>(&method));
        factory->Release();
    }
    // Select creates the panel as a child of the window it is given, so the parent's first child
    // is the panel.
    HWND panel = method && SUCCEEDED(method->Select(parent)) ? GetWindow(parent, GW_CHILD) : nullptr;
    if (!panel || olza::panels::registered_string(12) != u"測点ＡＢＣＤ") {
        state.SkipWithError("the numeric panel could not be opened on its strings page");
        if (method)
            method->Release();
        return;
    }
    // Messages left from creating the windows are handled here, outside the timed loop.
    olza::pump_until_idle();
    // RDW_INVALIDATE marks the whole client area as needing paint, and RDW_UPDATENOW has it
    // painted before the call returns. Each iteration therefore times one complete repaint.
    for (auto _ : state)
        RedrawWindow(panel, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    olza::bench::memcpy_ratio(state);
    // Deselect comes first because it restores the parent's style and destroys the panel, which
    // needs both windows alive. The method is released before lib goes out of scope, since its
    // code lives in that library.
    method->Deselect();
    method->Release();
    DestroyWindow(parent);
    olza::user_reset_for_tests();
}
BENCHMARK(BM_RepaintRegisteredStrings)->Unit(benchmark::kMicrosecond);

} // namespace
