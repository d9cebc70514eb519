#include "platform/testkit/ui.h"

#include "platform/core/constants.h"
#include "platform/kernel/clock.h"
#include "platform/screen/screen.h"
#include "platform/user/input.h"
#include "platform/user/position.h"
#include "platform/user/testing.h"
#include "platform/user/window.h"

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace olza::testkit {
namespace {

struct KeyStroke {
    BYTE vk = 0;
    bool shift = false;
};

// The key that types ch on the device's US keyboard; vk 0 when none does.
KeyStroke key_for(char16_t ch) {
    if (ch >= u'a' && ch <= u'z')
        return {static_cast<BYTE>(ch - u'a' + 'A'), false};
    if (ch >= u'A' && ch <= u'Z')
        return {static_cast<BYTE>(ch), true};
    if (ch >= u'0' && ch <= u'9')
        return {static_cast<BYTE>(ch), false};
    struct Pair {
        char16_t ch;
        BYTE vk;
        bool shift;
    };
    static constexpr Pair kKeys[] = {
        {u' ', VK_SPACE, false},    {u'\r', VK_RETURN, false}, {u'\n', VK_RETURN, false},
        {u'\t', VK_TAB, false},     {8, VK_BACK, false},       {27, VK_ESCAPE, false},
        {u'.', 0xBE, false},        {u'-', 0xBD, false},       {u',', 0xBC, false},
        {u'/', 0xBF, false},        {u';', 0xBA, false},       {u'=', 0xBB, false},
        {u'+', 0xBB, true},         {u'_', 0xBD, true},        {u':', 0xBA, true},
        {u'*', VK_MULTIPLY, false},
    };
    for (const Pair& p : kKeys)
        if (p.ch == ch)
            return {p.vk, p.shift};
    return {};
}

struct Search {
    std::u16string_view text;
    HWND found = nullptr;
};

BOOL CALLBACK match_text(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<Search*>(param);
    if (IsWindowVisible(window) && text_of(window) == search->text) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

BOOL CALLBACK match_top_level(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<Search*>(param);
    if (match_text(window, param) == FALSE)
        return FALSE;
    EnumChildWindows(window, match_text, param);
    return search->found ? FALSE : TRUE;
}

struct IdSearch {
    int id;
    HWND found = nullptr;
};

BOOL CALLBACK match_id(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<IdSearch*>(param);
    if (GetDlgCtrlID(window) == search->id) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

std::filesystem::path screenshot_folder() {
    if (const char* dir = std::getenv("OLZA_SCREENSHOT_DIR"))
        return dir;
    if (const char* bin = std::getenv("OLZA_BIN_DIR"))
        return std::filesystem::path(bin).parent_path() / "screenshots";
    return std::filesystem::temp_directory_path() / "olza-screenshots";
}

} // namespace

size_t pump() {
    return pump_until_idle();
}

void advance(uint64_t milliseconds) {
    clock_advance(milliseconds);
    pump();
}

HWND find_control(HWND parent, int id) {
    IdSearch search{id};
    EnumChildWindows(parent, match_id, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND find_window_by_text(std::u16string_view text, HWND under) {
    Search search{text};
    if (under)
        EnumChildWindows(under, match_text, reinterpret_cast<LPARAM>(&search));
    else
        EnumWindows(match_top_level, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::u16string text_of(HWND window) {
    int length = GetWindowTextLength(window);
    std::u16string text(static_cast<size_t>(length) + 1, u'\0');
    int got = GetWindowText(window, text.data(), length + 1);
    text.resize(static_cast<size_t>(got > 0 ? got : 0));
    return text;
}

void tap(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    tap_at((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

void tap_at(int x, int y) {
    input_stylus_down(x, y);
    input_stylus_up(x, y);
    pump();
}

void type(std::u16string_view text) {
    for (char16_t ch : text) {
        KeyStroke key = key_for(ch);
        if (key.vk == 0) {
            input_char(ch);
        } else {
            if (key.shift)
                input_key_down(VK_SHIFT);
            input_key_down(key.vk);
            input_key_up(key.vk);
            if (key.shift)
                input_key_up(VK_SHIFT);
        }
        pump();
    }
}

void press(BYTE vk) {
    input_key_down(vk);
    input_key_up(vk);
    pump();
}

std::string save_screenshot(const std::string& name) {
    std::error_code ec;
    std::filesystem::path folder = screenshot_folder();
    std::filesystem::create_directories(folder, ec);
    std::filesystem::path file = folder / (name + ".png");
    return screen_save_png(file.string()) ? file.string() : std::string();
}

void ScreenTest::SetUp() {
    DeviceTest::SetUp();
    user_reset_for_tests();
    screen_reset_for_tests();
}

void ScreenTest::TearDown() {
    if (HasFailure()) {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        std::string saved = save_screenshot(name);
        if (!saved.empty())
            std::fprintf(stderr, "screenshot of the failing test: %s\n", saved.c_str());
    }
    user_reset_for_tests();
    screen_reset_for_tests();
    DeviceTest::TearDown();
}

} // namespace olza::testkit
