#pragma once
// Driving screens headless in tests: find windows, tap, type, press keys, read texts, let time
// pass, and keep a screenshot of every failing test for people to look at.

#include "platform/core/types.h"
#include "platform/testkit/device_test.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace olza::testkit {

// Dispatches everything the calling thread has to do now (painting and due timers included).
size_t pump();
// Moves the manual clock forward and pumps, so timers that came due fire.
void advance(uint64_t milliseconds);
// What advance waits for (bounded, in real time) before it moves the clock: a fixture whose
// peers answer from other threads of this process sets it, so that a step never overtakes what
// they have already sent. Empty: nothing; ScreenTest clears it around each test.
void set_before_clock_step(std::function<void()> wait);

// The descendant of parent (any depth) with the control id, or nullptr.
HWND find_control(HWND parent, int id);
// The first visible window, top-level or child, whose text is exactly text; searched under
// `under` when given, else among all windows; nullptr when there is none.
HWND find_window_by_text(std::u16string_view text, HWND under = nullptr);
std::u16string text_of(HWND window);

// A tap (stylus down and up) at the centre of a window, or at a screen point; then pumps.
void tap(HWND window);
void tap_at(int x, int y);
// A stroke of the stylus from one screen point to another: down, one move, up, pumping after each.
void drag(POINT from, POINT to);
// Types text as key presses on the device's keyboard (letters, digits, punctuation, Enter,
// Tab, Backspace, Esc); characters the keyboard cannot type arrive as the input panel sends
// them. Pumps after each key.
void type(std::u16string_view text);
// Presses and releases one key; then pumps.
void press(BYTE vk);

// Modal windows. A modal loop (DialogBox, MessageBox, CDialog::DoModal) waits for input the test
// can only give from inside it, so the test says beforehand what to do there.
//
// fn runs once, on this thread, inside the next modal loop that starts, once its window is shown
// and the loop has nothing left to do; it gets the loop's window and drives it with tap, press,
// type and text_of (which pump as that loop would: keys go through its IsDialogMessage or
// PreTranslateMessage). Calls queue up: the first fn answers the next loop, the second the loop
// after that, whether nested inside the first (a box the dialog opens) or after it.
void on_next_modal(std::function<void(HWND)> fn);
// The next MessageBox of this thread returns result (non-zero) without showing; its text and
// caption are copied where asked. Calls queue up like on_next_modal's; boxes answered here take
// no on_next_modal turn.
void answer_next_message_box(int result, std::u16string* text = nullptr, std::u16string* caption = nullptr);
// Drops what on_next_modal and answer_next_message_box queued and not used yet (ScreenTest
// does it after each test).
void forget_pending_answers();
// A modal loop inside an on_next_modal answer of this thread that has no answer queued for it,
// or whose own answer returned and left it open, waits for input only another thread could
// give: when it has not ended after `limit` of real time, the test fails with its texts and the
// loop is ended. 15 s unless set; ScreenTest sets it back around each test.
void set_unanswered_modal_limit(std::chrono::milliseconds limit);

// Saves the screen as build/screenshots/<name>.png (or under $OLZA_SCREENSHOT_DIR); returns the
// file's path, empty when it could not be written.
std::string save_screenshot(const std::string& name);

// A stand-in for the instrument's status strip: a topmost window over the screen's 80-pixel foot
// that takes no activation, docked there as the strip docks itself, so that screens get the work
// area above it. Destroy it (or let ScreenTest reset the windows) to give the foot back.
HWND show_status_strip_stand_in();

// A fresh device with a fresh screen: windows, queues, timers and the screen are reset around
// each test, and a failing test leaves its screenshot behind.
class ScreenTest : public DeviceTest {
protected:
    void SetUp() override;
    void TearDown() override;
};

} // namespace olza::testkit
