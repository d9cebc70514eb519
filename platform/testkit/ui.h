#pragma once
// Driving screens headless in tests: find windows, tap, type, press keys, read texts, let time
// pass, and keep a screenshot of every failing test for people to look at.

#include "platform/core/types.h"
#include "platform/testkit/device_test.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace olza::testkit {

// Dispatches everything the calling thread has to do now (painting and due timers included).
size_t pump();
// Moves the manual clock forward and pumps, so timers that came due fire.
void advance(uint64_t milliseconds);

// The descendant of parent (any depth) with the control id, or nullptr.
HWND find_control(HWND parent, int id);
// The first visible window, top-level or child, whose text is exactly text; searched under
// `under` when given, else among all windows; nullptr when there is none.
HWND find_window_by_text(std::u16string_view text, HWND under = nullptr);
std::u16string text_of(HWND window);

// A tap (stylus down and up) at the centre of a window, or at a screen point; then pumps.
void tap(HWND window);
void tap_at(int x, int y);
// Types text as key presses on the device's keyboard (letters, digits, punctuation, Enter,
// Tab, Backspace, Esc); characters the keyboard cannot type arrive as the input panel sends
// them. Pumps after each key.
void type(std::u16string_view text);
// Presses and releases one key; then pumps.
void press(BYTE vk);

// Saves the screen as build/screenshots/<name>.png (or under $OLZA_SCREENSHOT_DIR); returns the
// file's path, empty when it could not be written.
std::string save_screenshot(const std::string& name);

// A fresh device with a fresh screen: windows, queues, timers and the screen are reset around
// each test, and a failing test leaves its screenshot behind.
class ScreenTest : public DeviceTest {
protected:
    void SetUp() override;
    void TearDown() override;
};

} // namespace olza::testkit
