#include "platform/testkit/ui.h"
#include "platform/testkit/menu_ui.h"

#include "platform/core/constants.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/thread.h"
#include "platform/kernel/utf.h"
#include "platform/screen/screen.h"
#include "platform/user/controls/controls.h"
#include "platform/user/dialog/message_box.h"
#include "platform/user/dialog/modal_testing.h"
#include "platform/user/input.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/queue.h"
#include "platform/user/styles.h"
#include "platform/user/testing.h"
#include "platform/user/window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <thread>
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

constexpr std::chrono::milliseconds kUnansweredLimit{15000};

// Queued answers for modal loops and message boxes. The hooks are process-wide; each answer
// belongs to the thread that queued it.
struct ModalAnswer {
    std::function<void(HWND)> fn;
    std::thread::id thread;
};

struct BoxAnswer {
    int result = 0;
    std::u16string* text = nullptr;
    std::u16string* caption = nullptr;
    std::thread::id thread;
};

struct Answers {
    std::mutex lock;
    std::deque<ModalAnswer> modal;
    std::deque<BoxAnswer> boxes;
    // The loops served so far: an outer loop that gets idle again after the box it opened was
    // answered is not the "next" loop any more. One whose messages opened a box before it was
    // ever idle (a wait screen shown on idle, say) still is, however new the box was.
    std::set<uint64_t> served;
    bool modal_hooked = false;
    bool box_hooked = false;
    std::chrono::milliseconds unanswered_limit = kUnansweredLimit;
};

Answers& answers() {
    static Answers a;
    return a;
}

// The modal loops this thread is inside of through on_next_modal, innermost last; pump() hands
// messages to the innermost one's pretranslation.
thread_local std::vector<const ModalLoop*> t_inside;

struct InsideLoop {
    explicit InsideLoop(const ModalLoop& loop) { t_inside.push_back(&loop); }
    ~InsideLoop() { t_inside.pop_back(); }
    InsideLoop(const InsideLoop&) = delete;
    InsideLoop& operator=(const InsideLoop&) = delete;
};

// When each loop without an answer was first idle, for the loops started inside an answer.
thread_local std::map<uint64_t, std::chrono::steady_clock::time_point> t_unanswered;

BOOL CALLBACK add_text(HWND window, LPARAM param) {
    if (IsWindowVisible(window))
        if (std::u16string text = text_of(window); !text.empty())
            *reinterpret_cast<std::u16string*>(param) += u" | " + text;
    return TRUE;
}

// A loop inside an answer that nothing queued answers now (none was queued for it, or its own
// answer returned and left it open): the answer below it on this thread's stack cannot go on
// until it ends, so only another thread could end it. Waits for a message
// (which the loop then handles) up to the limit in real time, counted from its first idle; then
// fails the test with the loop's texts and ends it, instead of hanging the test for ever.
void serve_unanswered(const ModalLoop& loop, std::chrono::milliseconds limit) {
    const auto first = t_unanswered.try_emplace(loop.serial, std::chrono::steady_clock::now()).first->second;
    MSG peek{};
    while (std::chrono::steady_clock::now() < first + limit) {
        // Peeking also serves what other threads send to this one.
        if (PeekMessage(&peek, nullptr, 0, 0, PM_NOREMOVE) || !IsWindow(loop.window))
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    t_unanswered.erase(loop.serial);
    std::u16string texts = text_of(loop.window);
    EnumChildWindows(loop.window, add_text, reinterpret_cast<LPARAM>(&texts));
    ADD_FAILURE() << "a screen inside a modal answer left with nothing to answer it, ended after "
                  << limit.count() << " ms: " << to_utf8(texts);
    if (loop.end)
        loop.end();
}

void modal_idle(const ModalLoop& loop) {
    std::function<void(HWND)> fn;
    std::chrono::milliseconds limit{};
    {
        Answers& a = answers();
        std::lock_guard lk(a.lock);
        if (!IsWindowVisible(loop.window))
            return;
        // Served already (its answer left it open), or nothing queued for it.
        if (a.served.contains(loop.serial) || a.modal.empty() ||
            a.modal.front().thread != std::this_thread::get_id()) {
            limit = a.unanswered_limit;
        } else {
            fn = std::move(a.modal.front().fn);
            a.modal.pop_front();
            a.served.insert(loop.serial);
        }
    }
    if (!fn) {
        if (!t_inside.empty())
            serve_unanswered(loop, limit);
        return;
    }
    {
        InsideLoop inside(loop);
        fn(loop.window);
    }
    // A fatal failure returned from fn: nothing will end the loop now, so end it here and let
    // the test's failure unwind instead of waiting for input that never comes.
    if (::testing::Test::HasFatalFailure() && loop.end && IsWindow(loop.window))
        loop.end();
    // Inside another answer, a loop fn left open would wait next without being idle again:
    // woken once, it comes back here served and is waited for as one with no answer.
    else if (!t_inside.empty() && IsWindow(loop.window))
        PostMessage(loop.window, WM_NULL, 0, 0);
}

int message_box_answer(const MessageBoxRequest& request) {
    Answers& a = answers();
    std::lock_guard lk(a.lock);
    if (a.boxes.empty() || a.boxes.front().thread != std::this_thread::get_id())
        return 0;
    BoxAnswer answer = a.boxes.front();
    a.boxes.pop_front();
    if (answer.text)
        *answer.text = request.text;
    if (answer.caption)
        *answer.caption = request.caption;
    return answer.result;
}

// pump_until_idle, with each message offered to the loop's pretranslation first.
size_t pump_inside(const ModalLoop& loop) {
    constexpr size_t kLimit = 100000;
    size_t n = 0;
    MSG m{};
    while (n < kLimit && PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
        if (m.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(m.wParam));
            break;
        }
        if (!loop.pretranslate || !loop.pretranslate(&m)) {
            TranslateMessage(&m);
            DispatchMessage(&m);
        }
        ++n;
    }
    return n;
}

BOOL CALLBACK paint_pending(HWND window, LPARAM) {
    // Windows of other threads paint in their own loops; a send to them could wait for ever.
    if (IsWindowVisible(window) && GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId())
        RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    return TRUE;
}

std::filesystem::path screenshot_folder() {
    if (const char* dir = std::getenv("OLZA_SCREENSHOT_DIR"))
        return dir;
    if (const char* bin = std::getenv("OLZA_BIN_DIR"))
        return std::filesystem::path(bin).parent_path() / "screenshots";
    return std::filesystem::temp_directory_path() / "olza-screenshots";
}

std::function<void()>& before_clock_step() {
    static std::function<void()> wait;
    return wait;
}

} // namespace

size_t pump() {
    if (!t_inside.empty())
        return pump_inside(*t_inside.back());
    return pump_until_idle();
}

void advance(uint64_t milliseconds) {
    if (const std::function<void()>& wait = before_clock_step())
        wait();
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

void drag(POINT from, POINT to) {
    input_stylus_down(from.x, from.y);
    pump();
    input_stylus_move(to.x, to.y);
    pump();
    input_stylus_up(to.x, to.y);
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

void on_next_modal(std::function<void(HWND)> fn) {
    Answers& a = answers();
    std::lock_guard lk(a.lock);
    a.modal.push_back({std::move(fn), std::this_thread::get_id()});
    if (!a.modal_hooked) {
        modal_set_idle_hook(modal_idle);
        a.modal_hooked = true;
    }
}

void answer_next_message_box(int result, std::u16string* text, std::u16string* caption) {
    Answers& a = answers();
    std::lock_guard lk(a.lock);
    a.boxes.push_back({result, text, caption, std::this_thread::get_id()});
    if (!a.box_hooked) {
        message_box_set_hook(message_box_answer);
        a.box_hooked = true;
    }
}

void forget_pending_answers() {
    Answers& a = answers();
    std::lock_guard lk(a.lock);
    a.modal.clear();
    a.boxes.clear();
    // Inside an answer the idle hook stays: a loop that starts there unanswered must still be
    // seen and ended.
    if (a.modal_hooked && t_inside.empty()) {
        modal_set_idle_hook({});
        a.modal_hooked = false;
    }
    if (a.box_hooked)
        message_box_set_hook({});
    a.box_hooked = false;
}

void set_unanswered_modal_limit(std::chrono::milliseconds limit) {
    Answers& a = answers();
    std::lock_guard lk(a.lock);
    a.unanswered_limit = limit;
}

void set_before_clock_step(std::function<void()> wait) {
    before_clock_step() = std::move(wait);
}

namespace {

// What a test set for itself, back to the defaults.
void reset_answering() {
    forget_pending_answers();
    set_unanswered_modal_limit(kUnansweredLimit);
    set_before_clock_step({});
    t_unanswered.clear();
}

} // namespace

std::string save_screenshot(const std::string& name) {
    // A window shown or changed since the last pump has not painted yet: paint what is pending
    // (and only that) so the file shows the screen as the user would see it.
    EnumWindows(paint_pending, 0);
    std::error_code ec;
    std::filesystem::path folder = screenshot_folder();
    std::filesystem::create_directories(folder, ec);
    std::filesystem::path file = folder / (name + ".png");
    return screen_save_png(file.string()) ? file.string() : std::string();
}

HWND show_status_strip_stand_in() {
    const SIZE screen = display_size();
    constexpr int kStripHeight = 80;
    register_standard_controls();
    HWND strip = CreateWindowEx(WS_EX_TOPMOST | WS_EX_NOACTIVATE, u"Static", u"status strip",
                                WS_POPUP | WS_VISIBLE | WS_BORDER | SS_CENTER, 0, screen.cy - kStripHeight,
                                screen.cx, kStripHeight, nullptr, nullptr, nullptr, nullptr);
    if (strip)
        display_dock_at_foot(strip);
    pump();
    return strip;
}

void ScreenTest::SetUp() {
    DeviceTest::SetUp();
    reset_answering();
    clear_menu_handlers();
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
    reset_answering();
    clear_menu_handlers();
    user_reset_for_tests();
    screen_reset_for_tests();
    DeviceTest::TearDown();
}

} // namespace olza::testkit
