#include "platform/screen/script.h"

#include "platform/core/constants.h"
#include "platform/core/utf.h"
#include "platform/device/power.h"
#include "platform/kernel/clock.h"
#include "platform/screen/key_names.h"
#include "platform/screen/layout_check.h"
#include "platform/screen/screen.h"
#include "platform/user/commctrl/listview.h"
#include "platform/user/commctrl/tab.h"
#include "platform/user/controls/combobox.h"
#include "platform/user/controls/listbox.h"
#include "platform/user/dialog/modal_testing.h"
#include "platform/user/focus.h"
#include "platform/user/input.h"
#include "platform/user/menu.h"
#include "platform/user/menu_testing.h"
#include "platform/user/metrics.h"
#include "platform/user/position.h"
#include "platform/user/queue.h"
#include "platform/user/testing.h"
#include "platform/user/window.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace olza {
namespace {

// The longest wait a script may ask for: a typo should not hang a test run for hours.
constexpr long kMaxWaitMs = 10 * 60 * 1000;
// How long wait-for, wait-for-id and wait-gone-id wait when the line does not say.
constexpr long kDefaultWaitForMs = 10000;

struct Failure {
    std::string message;
};

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// Splits off the first word; rest keeps everything after the single separating blank run.
std::string_view next_word(std::string_view& rest) {
    rest = trim(rest);
    size_t end = rest.find_first_of(" \t");
    std::string_view word = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    return word;
}

std::optional<long> parse_int(std::string_view word) {
    long value = 0;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (word.empty() || ec != std::errc() || end != word.data() + word.size())
        return std::nullopt;
    return value;
}

long int_argument(std::string_view& rest, const char* what) {
    std::string_view word = next_word(rest);
    if (word.empty())
        throw Failure{std::string("missing ") + what};
    auto value = parse_int(word);
    if (!value)
        throw Failure{std::string("bad ") + what + " \"" + std::string(word) + "\""};
    return *value;
}

void expect_end(std::string_view rest) {
    if (!trim(rest).empty())
        throw Failure{"unexpected \"" + std::string(trim(rest)) + "\" at the end of the line"};
}

// The modal loops a line runs inside of, innermost last: their messages go through the loop's
// own pretranslation (a dialog's keys), as the loop would pass them.
thread_local std::vector<const ModalLoop*> t_loops;
// Outside every modal loop: the program's own loop's pretranslation (ScriptOptions), which the
// messages pass through as that loop passes them (a screen's ENTER moving on, the windows watching
// what is typed).
thread_local const std::function<bool(MSG*)>* t_top_pretranslate = nullptr;

void pump() {
    const bool modal = !t_loops.empty();
    const std::function<bool(MSG*)>* pretranslate =
        modal ? &t_loops.back()->pretranslate : t_top_pretranslate;
    if (pretranslate == nullptr || !*pretranslate) {
        pump_until_idle();
        return;
    }
    MSG m{};
    for (int n = 0; n < 100000 && PeekMessage(&m, nullptr, 0, 0, PM_REMOVE); ++n) {
        if (m.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(m.wParam));
            break;
        }
        if (!(*pretranslate)(&m)) {
            TranslateMessage(&m);
            DispatchMessage(&m);
        }
    }
}

struct IdSearch {
    int id;
    HWND found = nullptr;
    const char16_t* class_name = nullptr; // only a control of this class, when given
};

// The window is of the class, or is a control view of the class library made from it (the main
// frame's tabs: its class is named "OlzaView:" and the control's class).
bool of_class(HWND window, const char16_t* class_name) {
    if (!class_name)
        return true;
    char16_t name[64]{};
    GetClassName(window, name, 64);
    const std::u16string_view own(name), wanted(class_name);
    return own == wanted || (own.size() > wanted.size() && own.ends_with(wanted) &&
                             own[own.size() - wanted.size() - 1] == u':');
}

// A combo box's own edit (id 1001 in every editable combo box, as the system gives it) is a part
// of the box, not a control of the screen: it must not shadow a screen's control 1001.
bool part_of_combo_box(HWND window) {
    char16_t name[32]{};
    GetClassName(GetParent(window), name, 32);
    return std::u16string_view(name) == WC_COMBOBOX;
}

BOOL CALLBACK match_child(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<IdSearch*>(param);
    if (GetDlgCtrlID(window) == search->id && IsWindowVisible(window) && !part_of_combo_box(window) &&
        of_class(window, search->class_name)) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

BOOL CALLBACK match_top_level(HWND window, LPARAM param) {
    if (!IsWindowVisible(window))
        return TRUE;
    auto* search = reinterpret_cast<IdSearch*>(param);
    EnumChildWindows(window, match_child, param);
    return search->found ? FALSE : TRUE;
}

// The first visible control with the id: in the active window (the screen being worked on)
// first, so that a window that stays on top with controls of the same ids (the instrument's
// strip) never shadows it, then top-level windows from the top of the z-order down.
HWND find_control_if_any(int id, const char16_t* class_name = nullptr) {
    IdSearch search{id, nullptr, class_name};
    if (HWND active = GetActiveWindow(); active != nullptr && IsWindowVisible(active))
        EnumChildWindows(active, match_child, reinterpret_cast<LPARAM>(&search));
    if (!search.found)
        EnumWindows(match_top_level, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND find_control(int id) {
    HWND found = find_control_if_any(id);
    if (!found)
        throw Failure{"no visible control with id " + std::to_string(id)};
    return found;
}

struct BesideSearch {
    int id;
    int beside;
    HWND found = nullptr;
};

BOOL CALLBACK match_beside(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<BesideSearch*>(param);
    if (GetDlgCtrlID(window) != search->beside || !IsWindowVisible(window))
        return TRUE;
    IdSearch inner{search->id};
    if (HWND holder = GetParent(window))
        EnumChildWindows(holder, match_child, reinterpret_cast<LPARAM>(&inner));
    search->found = inner.found;
    return inner.found ? FALSE : TRUE;
}

BOOL CALLBACK match_beside_top_level(HWND window, LPARAM param) {
    if (IsWindowVisible(window))
        EnumChildWindows(window, match_beside, param);
    return reinterpret_cast<BesideSearch*>(param)->found ? FALSE : TRUE;
}

// The visible control with the id in the window that also holds a visible control with id
// `beside`: a screen's button where a window shown with it (the GNSS status window docked under
// the RTK pages) uses the same id. Looked for in the same order as find_control.
HWND find_control_beside(int id, int beside) {
    BesideSearch search{id, beside};
    if (HWND active = GetActiveWindow(); active != nullptr && IsWindowVisible(active))
        EnumChildWindows(active, match_beside, reinterpret_cast<LPARAM>(&search));
    if (!search.found)
        EnumWindows(match_beside_top_level, reinterpret_cast<LPARAM>(&search));
    if (!search.found)
        throw Failure{"no visible control with id " + std::to_string(id) + " beside a control with id " +
                      std::to_string(beside)};
    return search.found;
}

// A text a control is to show, as a script line names it: a backslash and n stand for a line
// break (a control of more than one line); and back, for a failure's message.
std::u16string shown_text(std::string_view line) {
    std::string text;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '\\' && i + 1 < line.size() && line[i + 1] == 'n') {
            text += '\n';
            ++i;
        } else {
            text += line[i];
        }
    }
    return from_utf8(text);
}

std::string as_written(const std::u16string& text) {
    std::string out = "\"";
    for (char c : to_utf8(text))
        out += c == '\n' ? std::string("\\n") : std::string(1, c);
    return out + "\"";
}

struct TextSearch {
    std::u16string text;
    bool enabled = false; // only a window that takes input
    bool found = false;
    HWND window = nullptr; // the one found
};

std::u16string text_of(HWND window);

BOOL CALLBACK match_text(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<TextSearch*>(param);
    if (IsWindowVisible(window) && (!search->enabled || IsWindowEnabled(window)) &&
        text_of(window) == search->text) {
        search->found = true;
        search->window = window;
        return FALSE;
    }
    return TRUE;
}

BOOL CALLBACK match_text_top_level(HWND window, LPARAM param) {
    if (!IsWindowVisible(window))
        return TRUE;
    if (match_text(window, param) == FALSE)
        return FALSE;
    EnumChildWindows(window, match_text, param);
    return reinterpret_cast<TextSearch*>(param)->found ? FALSE : TRUE;
}

// A visible window (a control, or a screen by its title) shows exactly the text; with `enabled`,
// one that takes input.
bool text_shown(const std::u16string& text, bool enabled = false) {
    TextSearch search{text, enabled};
    EnumWindows(match_text_top_level, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The visible control that takes input and shows exactly the text: in the active window first,
// as for ids, then from the top of the z-order down.
HWND find_enabled_text(const std::u16string& text) {
    TextSearch search{text, true};
    if (HWND active = GetActiveWindow(); active != nullptr && IsWindowVisible(active))
        EnumChildWindows(active, match_text, reinterpret_cast<LPARAM>(&search));
    if (!search.found)
        EnumWindows(match_text_top_level, reinterpret_cast<LPARAM>(&search));
    if (!search.found)
        throw Failure{"nothing enabled shows " + as_written(text)};
    return search.window;
}

std::u16string text_of(HWND window) {
    int length = GetWindowTextLength(window);
    std::u16string text(static_cast<size_t>(length) + 1, u'\0');
    int got = GetWindowText(window, text.data(), length + 1);
    text.resize(static_cast<size_t>(got > 0 ? got : 0));
    return text;
}

// What a box or screen shows: its title and its controls' texts.
std::string shown_on(HWND screen) {
    std::u16string shown = text_of(screen);
    EnumChildWindows(
        screen,
        [](HWND child, LPARAM param) -> BOOL {
            auto* all = reinterpret_cast<std::u16string*>(param);
            if (const std::u16string text = text_of(child); IsWindowVisible(child) && !text.empty())
                *all += (all->empty() ? u"" : u" | ") + text;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&shown));
    return as_written(shown);
}

// For a failure's message inside a modal loop: what its box or screen shows, so that a box
// nobody expected is named at once.
std::string on_screen() {
    if (t_loops.empty() || !IsWindowVisible(t_loops.back()->window))
        return {};
    return "; the screen shows " + shown_on(t_loops.back()->window);
}

void tap_at(int x, int y) {
    input_stylus_down(x, y);
    input_stylus_up(x, y);
    pump();
}

// A stroke of the stylus: down, moves of at most 8 pixels a step, up; painted after each.
void drag(int x1, int y1, int x2, int y2) {
    input_stylus_down(x1, y1);
    pump();
    const int steps = std::max(1, std::max(std::abs(x2 - x1), std::abs(y2 - y1)) / 8);
    for (int i = 1; i <= steps; ++i) {
        input_stylus_move(x1 + (x2 - x1) * i / steps, y1 + (y2 - y1) * i / steps);
        pump();
    }
    input_stylus_up(x2, y2);
    pump();
}

void press(const KeyStroke& key) {
    if (key.shift)
        input_key_down(VK_SHIFT);
    input_key_down(key.vk);
    input_key_up(key.vk);
    if (key.shift)
        input_key_up(VK_SHIFT);
    pump();
}

// A line waiting for something (wait-for, wait-for-id, a wait on the real clock). The wait
// belongs to the script, not to the loop its line ran in: the line only starts it, and whatever
// loop the thread runs goes on with it, a step at a time, from its idle time. So a screen that
// opens meanwhile does not cut it short, a screen it started in can still end (its loop returns,
// and the loop outside or the next screen's goes on with the wait), and the next lines run only
// once it is over, from the loop that runs then.
struct PendingWait {
    std::function<bool()> done;
    long limit_ms = 0;
    std::string failure; // the line's message when the time runs out; empty: it just ends
    long waited_ms = 0;  // under the manual clock
    std::chrono::steady_clock::time_point deadline;
    bool satisfied = false;
    bool timed_out = false;
    bool over() const { return satisfied || timed_out; }
};

PendingWait make_wait(long ms, std::function<bool()> done, std::string failure) {
    PendingWait w;
    w.done = std::move(done);
    w.limit_ms = ms;
    w.failure = std::move(failure);
    w.deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    return w;
}

// One step of a wait: looks, else lets 10 ms pass. True once it is over.
bool tick(PendingWait& w) {
    constexpr long kStepMs = 10;
    if (w.done()) {
        w.satisfied = true;
    } else if (clock_is_manual()) {
        if (w.waited_ms >= w.limit_ms) {
            w.timed_out = true;
        } else {
            clock_advance(kStepMs);
            w.waited_ms += kStepMs;
        }
    } else if (std::chrono::steady_clock::now() >= w.deadline) {
        w.timed_out = true;
    } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(kStepMs));
    }
    return w.over();
}

// A wait on the clock: at once under the manual clock, else a wait that cannot fail.
std::optional<PendingWait> wait_ms(long ms) {
    if (clock_is_manual()) {
        clock_advance(static_cast<uint64_t>(ms));
        pump();
        return std::nullopt;
    }
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    return make_wait(
        ms + 1000, [end] { return std::chrono::steady_clock::now() >= end; }, "");
}

long checked_wait(long ms) {
    if (ms < 0 || ms > kMaxWaitMs)
        throw Failure{"wait of " + std::to_string(ms) + " ms is out of range (0 to " +
                      std::to_string(kMaxWaitMs) + ")"};
    return ms;
}

// wait-for's text and its optional limit: a last word that is a number is the limit, unless it
// is the whole text.
long text_wait_limit(std::string_view& rest) {
    rest = trim(rest);
    const size_t blank = rest.find_last_of(" \t");
    if (blank != std::string_view::npos) {
        if (auto ms = parse_int(rest.substr(blank + 1))) {
            rest = trim(rest.substr(0, blank));
            return checked_wait(*ms);
        }
    }
    return kDefaultWaitForMs;
}

// wait-for (shown), wait-gone (no longer shown) and wait-enabled (shown and enabled) of a text.
PendingWait text_wait(std::string_view rest, bool shown, bool enabled = false) {
    const long ms = text_wait_limit(rest);
    const std::u16string text = shown_text(trim(rest));
    if (text.empty())
        throw Failure{"missing text to wait for"};
    return make_wait(
        ms, [text, shown, enabled] { return text_shown(text, enabled) == shown; },
        (enabled ? "nothing enabled shows " + as_written(text)
         : shown ? "nothing visible shows " + as_written(text)
                 : as_written(text) + " still shows") +
            " after " + std::to_string(ms) + " ms");
}

// `wait-for-id` (shown), `wait-gone-id` and `wait-enabled-id` (shown and taking input): ID [MS].
PendingWait id_wait(std::string_view rest, bool shown, bool enabled = false) {
    long id = int_argument(rest, "control id");
    const long ms = trim(rest).empty() ? kDefaultWaitForMs : checked_wait(int_argument(rest, "milliseconds"));
    expect_end(rest);
    return make_wait(
        ms,
        [id, shown, enabled] {
            HWND found = find_control_if_any(static_cast<int>(id));
            return (found != nullptr && (!enabled || IsWindowEnabled(found))) == shown;
        },
        (enabled ? "no enabled control with id "
         : shown ? "no visible control with id "
                 : "a control with id ") +
            std::to_string(id) + (shown ? "" : " still visible") + " after " + std::to_string(ms) + " ms");
}

// The middle of the OK button in the active window's caption, where the frame puts it. Screens
// that take their OK there have no control to tap by id, and the button moves with the window's
// width.
POINT caption_ok_point() {
    HWND active = GetActiveWindow();
    if (!active || !IsWindowVisible(active))
        throw Failure{"no active window to tap the OK of"};
    const RECT ok = caption_ok_button(active);
    if (ok.right <= ok.left || ok.bottom <= ok.top)
        throw Failure{"the active window " + as_written(text_of(active)) + " has no OK in its caption"};
    return POINT{(ok.left + ok.right) / 2, (ok.top + ok.bottom) / 2};
}

enum class ListKind { none, view, box };

ListKind list_kind(HWND control) {
    char16_t name[32]{};
    GetClassName(control, name, 32);
    return std::u16string_view(name) == WC_LISTVIEW  ? ListKind::view
           : std::u16string_view(name) == u"ListBox" ? ListKind::box
                                                     : ListKind::none;
}

// Whether the control is a list view (true) or a list box (false); fails for anything else.
bool is_list_view(HWND list, int id) {
    const ListKind kind = list_kind(list);
    if (kind == ListKind::none)
        throw Failure{"control " + std::to_string(id) + " is no list"};
    return kind == ListKind::view;
}

long list_rows(HWND list, bool view) {
    return static_cast<long>(SendMessage(list, view ? LVM_GETITEMCOUNT : LB_GETCOUNT, 0, 0));
}

// `wait-rows ID N [MS]`: until the visible list view or list box with that id has at least N
// rows (a list a screen fills on a timer once it shows).
PendingWait rows_wait(std::string_view rest) {
    const long id = int_argument(rest, "control id");
    const long rows = int_argument(rest, "rows");
    const long ms = trim(rest).empty() ? kDefaultWaitForMs : checked_wait(int_argument(rest, "milliseconds"));
    expect_end(rest);
    if (HWND list = find_control_if_any(static_cast<int>(id)))
        is_list_view(list, static_cast<int>(id));
    return make_wait(
        ms,
        [id, rows] {
            HWND list = find_control_if_any(static_cast<int>(id));
            const ListKind kind = list != nullptr ? list_kind(list) : ListKind::none;
            return kind != ListKind::none && list_rows(list, kind == ListKind::view) >= rows;
        },
        "list " + std::to_string(id) + " has fewer than " + std::to_string(rows) + " rows after " +
            std::to_string(ms) + " ms");
}

// Whether the screen between two corners (inclusive, clipped to the screen) shows more than one
// colour.
bool more_than_one_colour(RECT r) {
    const auto picture = screen_compose();
    r.left = std::max<LONG>(r.left, 0);
    r.top = std::max<LONG>(r.top, 0);
    r.right = std::min<LONG>(r.right, picture->width() - 1);
    r.bottom = std::min<LONG>(r.bottom, picture->height() - 1);
    if (r.left > r.right || r.top > r.bottom)
        return false;
    const uint32_t first = picture->pixel(r.left, r.top);
    for (int y = r.top; y <= r.bottom; ++y)
        for (int x = r.left; x <= r.right; ++x)
            if (picture->pixel(x, y) != first)
                return true;
    return false;
}

// `wait-picture X1 Y1 X2 Y2 [MS]`: until the screen between the two corners shows more than one
// colour: a picture a device sends (a camera's first frame) drawn where the screen left a plain
// background, and no control says it came.
PendingWait picture_wait(std::string_view rest) {
    RECT r{};
    r.left = int_argument(rest, "left");
    r.top = int_argument(rest, "top");
    r.right = int_argument(rest, "right");
    r.bottom = int_argument(rest, "bottom");
    const long ms = trim(rest).empty() ? kDefaultWaitForMs : checked_wait(int_argument(rest, "milliseconds"));
    expect_end(rest);
    if (r.left > r.right || r.top > r.bottom)
        throw Failure{"the picture's first corner must be above and left of its second"};
    return make_wait(
        ms, [r] { return more_than_one_colour(r); },
        "the screen from " + std::to_string(r.left) + " " + std::to_string(r.top) + " to " +
            std::to_string(r.right) + " " + std::to_string(r.bottom) + " still shows one colour after " +
            std::to_string(ms) + " ms");
}

// The middle of row `row` (from 1) of the list view or list box with that id, brought into view
// first: list rows are drawn in the list's own font, so their places follow the screen's scale.
POINT list_row_point(int id, long row) {
    HWND list = find_control(id);
    const bool view = is_list_view(list, id);
    const auto rows = list_rows(list, view);
    if (row < 1 || row > rows)
        throw Failure{"list " + std::to_string(id) + " has " + std::to_string(rows) + " rows, no row " +
                      std::to_string(row)};
    const auto index = static_cast<WPARAM>(row - 1);
    RECT client{}, r{};
    GetClientRect(list, &client);
    if (view) {
        SendMessage(list, LVM_ENSUREVISIBLE, index, FALSE);
        r.left = LVIR_BOUNDS;
        SendMessage(list, LVM_GETITEMRECT, index, reinterpret_cast<LPARAM>(&r));
    } else {
        SendMessage(list, LB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&r));
        if (r.top < client.top || r.bottom > client.bottom) {
            SendMessage(list, LB_SETTOPINDEX, index, 0);
            SendMessage(list, LB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&r));
        }
    }
    // The part of the row the list shows: a wide report row runs on past its right edge.
    r.left = std::max(r.left, client.left);
    r.right = std::min(r.right, client.right);
    POINT p{(r.left + r.right) / 2, (std::max(r.top, client.top) + std::min(r.bottom, client.bottom)) / 2};
    ClientToScreen(list, &p);
    return p;
}

// The middle of tab `tab` (from 1) of the tab control with that id: tabs are as wide as their
// texts in the control's font.
// A tab control's id may be shared by the page under it (the main frame's view and its page):
// the tab control with the id is taken, wherever it lies in the windows' order, and a control
// view made from a tab control counts as one.
POINT tab_point(int id, long tab) {
    HWND tabs = find_control_if_any(id, WC_TABCONTROL);
    if (!tabs) {
        find_control(id);
        throw Failure{"control " + std::to_string(id) + " is no tab control"};
    }
    const auto count = static_cast<long>(SendMessage(tabs, TCM_GETITEMCOUNT, 0, 0));
    if (tab < 1 || tab > count)
        throw Failure{"tab control " + std::to_string(id) + " has " + std::to_string(count) +
                      " tabs, no tab " + std::to_string(tab)};
    RECT r{};
    SendMessage(tabs, TCM_GETITEMRECT, static_cast<WPARAM>(tab - 1), reinterpret_cast<LPARAM>(&r));
    POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ClientToScreen(tabs, &p);
    return p;
}

// A finding of the layout check the script allows (allow-cut): from its line on, and the first
// shot after it must show it.
struct AllowedCut {
    std::string text;
    int line = 0;
    bool shot = false; // a shot came since the line
};

// What the shown screens cut, said on stderr beside the shot; with the strict option, the reason
// the line fails (a finding the script does not allow, or an allowance the first shot after it
// does not meet: the screen no longer cuts it, and the allowance goes), else "".
std::string shot_layout_failure(const std::string& shot, const ScriptOptions& options,
                                std::vector<AllowedCut>& allowed) {
    std::string failing;
    std::vector<bool> met(allowed.size(), false);
    for (const std::string& problem : visible_screens_layout_problems()) {
        auto allowance = std::find_if(allowed.begin(), allowed.end(), [&](const AllowedCut& a) {
            return problem.find(a.text) != std::string::npos;
        });
        if (allowance != allowed.end())
            met[static_cast<size_t>(allowance - allowed.begin())] = true;
        std::fprintf(stderr, "script: %s: layout%s: %s\n", shot.c_str(),
                     allowance != allowed.end() ? " (allowed)" : "", problem.c_str());
        if (allowance == allowed.end())
            failing += (failing.empty() ? "" : "; ") + problem;
    }
    std::vector<const AllowedCut*> unmet;
    for (size_t i = 0; i < allowed.size(); ++i) {
        if (!allowed[i].shot && !met[i])
            unmet.push_back(&allowed[i]);
        allowed[i].shot = true;
    }
    if (!options.layout_strict)
        return {};
    if (!failing.empty())
        return shot + " shows what its screens cut: " + failing;
    if (!unmet.empty())
        return shot + " shows nothing the allowance of line " + std::to_string(unmet.front()->line) + " (\"" +
               unmet.front()->text + "\") allows";
    return {};
}

// Runs one line; a line that waits returns its wait, begun.
std::optional<PendingWait> run_line(std::string_view line, int number, const ScriptOptions& options,
                                    std::vector<AllowedCut>& allowed) {
    std::string_view rest = line;
    std::string_view command = next_word(rest);
    if (command == "tap") {
        long x = int_argument(rest, "x");
        long y = int_argument(rest, "y");
        expect_end(rest);
        tap_at(static_cast<int>(x), static_cast<int>(y));
    } else if (command == "drag") {
        long x1 = int_argument(rest, "x");
        long y1 = int_argument(rest, "y");
        long x2 = int_argument(rest, "x");
        long y2 = int_argument(rest, "y");
        expect_end(rest);
        drag(static_cast<int>(x1), static_cast<int>(y1), static_cast<int>(x2), static_cast<int>(y2));
    } else if (command == "tap-id") {
        long id = int_argument(rest, "control id");
        HWND control = nullptr;
        if (std::string_view word = next_word(rest); word == "beside") {
            long beside = int_argument(rest, "control id");
            expect_end(rest);
            control = find_control_beside(static_cast<int>(id), static_cast<int>(beside));
        } else if (!word.empty()) {
            throw Failure{"tap-id takes \"beside ID\" after its id, not \"" + std::string(word) + "\""};
        } else {
            control = find_control(static_cast<int>(id));
        }
        RECT r{};
        GetWindowRect(control, &r);
        tap_at((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    } else if (command == "tap-in") {
        long id = int_argument(rest, "control id");
        long x = int_argument(rest, "x");
        long y = int_argument(rest, "y");
        expect_end(rest);
        // Pixels from the control's left and top edges; negative ones from its right and bottom.
        RECT r{};
        GetWindowRect(find_control(static_cast<int>(id)), &r);
        tap_at(static_cast<int>(x < 0 ? r.right + x : r.left + x),
               static_cast<int>(y < 0 ? r.bottom + y : r.top + y));
    } else if (command == "tap-text") {
        const std::u16string text = shown_text(trim(rest));
        if (text.empty())
            throw Failure{"missing text to tap"};
        RECT r{};
        GetWindowRect(find_enabled_text(text), &r);
        tap_at((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    } else if (command == "tap-row" || command == "tap-tab") {
        const bool row = command == "tap-row";
        long id = int_argument(rest, "control id");
        long n = int_argument(rest, row ? "row" : "tab");
        expect_end(rest);
        const POINT p = row ? list_row_point(static_cast<int>(id), n) : tab_point(static_cast<int>(id), n);
        tap_at(static_cast<int>(p.x), static_cast<int>(p.y));
    } else if (command == "tap-ok") {
        expect_end(rest);
        const POINT p = caption_ok_point();
        tap_at(static_cast<int>(p.x), static_cast<int>(p.y));
    } else if (command == "key") {
        std::string_view name = next_word(rest);
        if (name.empty())
            throw Failure{"missing key name"};
        expect_end(rest);
        std::optional<BYTE> vk = key_from_name(name);
        if (!vk)
            throw Failure{"unknown key \"" + std::string(name) + "\""};
        press({*vk, false});
    } else if (command == "type") {
        std::u16string text = from_utf8(rest);
        if (text.empty())
            throw Failure{"missing text to type"};
        for (char16_t ch : text) {
            KeyStroke key = key_for_char(ch);
            if (key.vk == 0) {
                input_char(ch);
                pump();
            } else {
                press(key);
            }
        }
    } else if (command == "wait") {
        long ms = int_argument(rest, "milliseconds");
        expect_end(rest);
        return wait_ms(checked_wait(ms));
    } else if (command == "shot") {
        std::string_view file = trim(rest);
        if (file.empty())
            throw Failure{"missing file name"};
        std::filesystem::path path(file);
        if (path.extension() != ".png")
            throw Failure{"shot file \"" + std::string(file) + "\" is not a .png file"};
        if (path.is_relative() && !options.folder.empty())
            path = options.folder / path;
        if (path.has_parent_path()) {
            std::error_code ec;
            std::filesystem::create_directories(path.parent_path(), ec);
        }
        pump();
        // What a surveyor would see cut on this screen, said beside the picture, and checked
        // before the picture is written under its name: a test that acts once a shot exists (a
        // kill at a mark) must never act on a screen that fails the check. A failing screen's
        // picture goes beside it as NAME.cut.png.
        const std::string failure = shot_layout_failure(path.filename().string(), options, allowed);
        if (!failure.empty()) {
            std::filesystem::path cut = path;
            cut.replace_extension(".cut.png");
            screen_save_png(cut.string());
            throw Failure{failure};
        }
        if (!screen_save_png(path.string()))
            throw Failure{"cannot write " + path.string()};
    } else if (command == "allow-cut") {
        const std::string_view text = trim(rest);
        if (text.empty())
            throw Failure{"missing the finding to allow"};
        allowed.push_back(AllowedCut{std::string(text), number});
    } else if (command == "expect-text") {
        long id = int_argument(rest, "control id");
        std::u16string expected = shown_text(rest);
        pump();
        std::u16string actual = text_of(find_control(static_cast<int>(id)));
        if (actual != expected)
            throw Failure{"control " + std::to_string(id) + " shows " + as_written(actual) + ", expected " +
                          as_written(expected)};
    } else if (command == "wait-for") {
        return text_wait(rest, true);
    } else if (command == "wait-gone") {
        // A screen that closes on its own (a wait screen at a turn's end) before the next tap.
        return text_wait(rest, false);
    } else if (command == "wait-gone-id") {
        // A screen that closes itself (a progress screen at its end) before the script goes on.
        return id_wait(rest, false);
    } else if (command == "wait-for-id") {
        return id_wait(rest, true);
    } else if (command == "wait-enabled-id") {
        // A control without a text (an icon) that a device's answer enables.
        return id_wait(rest, true, true);
    } else if (command == "wait-rows") {
        return rows_wait(rest);
    } else if (command == "wait-picture") {
        return picture_wait(rest);
    } else if (command == "wait-enabled") {
        // A button that stays disabled until a device answers; found by its text, since screens
        // and the windows shown with them share ids.
        return text_wait(rest, true, true);
    } else if (command == "sim") {
        const std::string text(trim(rest));
        if (text.empty())
            throw Failure{"missing line for the simulated instrument"};
        if (!options.sim)
            throw Failure{"no simulated instrument to hand \"" + text + "\" to"};
        const std::string answer = options.sim(text);
        if (answer.rfind("error", 0) == 0)
            throw Failure{"the simulated instrument answered \"" + answer + "\" to \"" + text + "\""};
        pump();
    } else if (command == "power") {
        std::string_view what = next_word(rest);
        expect_end(rest);
        if (what == "suspend")
            power_suspend();
        else if (what == "resume")
            power_resume();
        else
            throw Failure{"power needs suspend or resume, not \"" + std::string(what) + "\""};
        pump();
    } else {
        throw Failure{"unknown command \"" + std::string(command) + "\""};
    }
    return std::nullopt;
}

// Closes an idle screen as a user would: Cancel, or OK where it takes no cancel (the level
// screen after a connection takes OK only once its readings are in). A screen that takes
// neither (the program screens that only their own buttons end) is left by its "終了" button
// every third time, once a Cancel and an OK went unheeded. Asked again at most twice a second
// while the screen stays, for 30 seconds; after a failed script only once each way, as the
// failure has already named it. A screen that is still open then (a box of Yes and No) is ended
// by its loop, its texts on the standard error, so that the run ends instead of waiting for good.
constexpr int kCloseTries = 60;
constexpr int kCloseTriesAfterFailure = 3;
constexpr auto kCloseInterval = std::chrono::milliseconds(500);

struct Closing {
    int tries = 0;
    bool ended = false;
    std::chrono::steady_clock::time_point last;
    // Wakes the loop once the next try is due: a screen that ignored this one may have nothing
    // else to wake it.
    std::jthread waker;
};

// The screen's own exit: a visible, enabled button captioned "終了"; none when it has no such.
HWND exit_button(HWND screen) {
    HWND found = nullptr;
    EnumChildWindows(
        screen,
        [](HWND child, LPARAM param) -> BOOL {
            WCHAR text[8] = {};
            const LRESULT code = SendMessage(child, WM_GETDLGCODE, 0, 0);
            if (!IsWindowVisible(child) || !IsWindowEnabled(child) ||
                (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) == 0 ||
                GetWindowText(child, text, 8) == 0 || std::u16string_view(text) != u"終了")
                return TRUE;
            *reinterpret_cast<HWND*>(param) = child;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// `named`: the screen's texts go to the standard error as it is first asked, so that the log of a
// run the program's end cut short says what each screen said on the way out.
void close_screen(const ModalLoop& loop, std::map<uint64_t, Closing>& closing, int tries,
                  bool named = false) {
    Closing& c = closing[loop.serial];
    const auto now = std::chrono::steady_clock::now();
    if (c.ended || (c.tries > 0 && now - c.last < kCloseInterval))
        return;
    if (c.tries >= tries) {
        c.ended = true;
        std::fprintf(stderr, "script: a screen that took no Cancel, OK or 終了 was ended: %s\n",
                     shown_on(loop.window).c_str());
        if (loop.end)
            loop.end();
        return;
    }
    c.last = now;
    if (named && c.tries == 0)
        std::fprintf(stderr, "olza: closing, as the program was asked to end: %s\n",
                     shown_on(loop.window).c_str());
    const int attempt = c.tries++;
    c.waker = std::jthread([window = loop.window](std::stop_token stop) {
        std::mutex mutex;
        std::condition_variable_any never;
        std::unique_lock lock(mutex);
        never.wait_for(lock, stop, kCloseInterval, [] { return false; });
        if (!stop.stop_requested())
            PostMessage(window, WM_NULL, 0, 0);
    });
    if (HWND exit = attempt % 3 == 2 ? exit_button(loop.window) : nullptr) {
        PostMessage(loop.window, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(exit), BN_CLICKED),
                    reinterpret_cast<LPARAM>(exit));
        return;
    }
    PostMessage(loop.window, WM_COMMAND, attempt % 2 == 0 ? IDCANCEL : IDOK, 0);
}

// Watches, from a thread of its own, that the script goes on: a wait must be over by its limit
// and the grace, and a line without a wait must let the script go on (end, or reach a loop that
// runs the next lines) within the stall limit. Should neither happen (a loop that never reports
// itself idle holds the thread), the caller is told the line's failure instead of the run
// hanging. Only with ScriptOptions::overdue.
class Overseer {
public:
    explicit Overseer(const ScriptOptions& options) : m_options(options) {
        if (m_options.overdue)
            m_thread = std::jthread([this](std::stop_token stop) { watch(stop); });
    }
    ~Overseer() {
        m_thread.request_stop();
        m_wake.notify_all();
    }
    Overseer(const Overseer&) = delete;
    Overseer& operator=(const Overseer&) = delete;

    // The script went on (a line began or returned, a loop let it run): line `line` now has
    // until the stall limit, or a wait begun by it until `wait_due`.
    void went_on(int line, const std::string& what,
                 std::optional<std::chrono::steady_clock::time_point> wait_due) {
        if (!m_options.overdue)
            return;
        std::lock_guard lock(m_mutex);
        m_line = line;
        m_what = what;
        m_due = wait_due ? *wait_due + m_options.overdue_grace
                         : std::chrono::steady_clock::now() + m_options.stall_limit;
        m_armed = true;
        m_wake.notify_all();
    }
    void stop() {
        std::lock_guard lock(m_mutex);
        m_armed = false;
        m_wake.notify_all();
    }

private:
    void watch(std::stop_token stop) {
        std::unique_lock lock(m_mutex);
        while (!stop.stop_requested()) {
            if (!m_armed) {
                m_wake.wait(lock, stop, [this] { return m_armed; });
                continue;
            }
            const auto due = m_due;
            if (m_wake.wait_until(lock, stop, due, [this, due] { return !m_armed || m_due != due; }))
                continue;
            if (stop.stop_requested())
                return;
            m_armed = false;
            ScriptResult failure{false, m_line, "line " + std::to_string(m_line) + ": " + m_what};
            lock.unlock();
            m_options.overdue(failure);
            return;
        }
    }

    const ScriptOptions& m_options;
    std::mutex m_mutex;
    std::condition_variable_any m_wake;
    bool m_armed = false;
    std::chrono::steady_clock::time_point m_due;
    int m_line = 0;
    std::string m_what;
    std::jthread m_thread;
};

// The script being run on this thread: the lines go on from wherever the thread is pumping,
// the main loop of run_script or a modal loop a line (or a wait) opened.
struct Runner {
    Runner(std::istream& in, const ScriptOptions& opts) : script(in), options(opts), overseer(options) {}
    std::istream& script;
    const ScriptOptions options; // a copy: a Script may be made with options that do not outlive it
    int number = 0;
    bool finished = false;
    ScriptResult result;
    std::map<uint64_t, Closing> closing; // the loops told to close
    std::optional<PendingWait> wait;     // begun by the line `wait_line`, not over yet
    int wait_line = 0;
    std::vector<AllowedCut> allowed_cuts;
    Overseer overseer;

    // The program is asked to end (ScriptOptions::stopping).
    bool stop_asked() const { return options.stopping && options.stopping(); }
    // Ends the script at `line` for the program's end; `what` befell the line.
    void stop(int line, const char* what) {
        result = {false, line,
                  "line " + std::to_string(line) + ": " + what + ", as the program was asked to end", true};
        wait.reset();
        finished = true;
    }

    // The script got the thread back: what the overseer watches from now on.
    void went_on() {
        if (finished) {
            overseer.stop();
        } else if (wait) {
            overseer.went_on(wait_line,
                             (wait->failure.empty() ? std::string("the wait did not end") : wait->failure) +
                                 " (no screen went on with the wait)",
                             wait->deadline);
        } else {
            overseer.went_on(number, "the line did not end, and no screen let the script go on",
                             std::nullopt);
        }
    }
};

thread_local Runner* t_runner = nullptr;

// Runs the next line; false once the script has ended or failed.
bool step(Runner& r) {
    std::string text;
    while (!r.finished) {
        if (!std::getline(r.script, text)) {
            r.finished = true;
            break;
        }
        ++r.number;
        std::string_view line = trim(text);
        if (line.empty() || line.front() == '#')
            continue;
        // A line that opens a screen runs the next lines inside it before it returns itself; one
        // of them may have begun a wait, which this line's own end must not drop.
        const int number = r.number;
        if (r.stop_asked()) {
            r.stop(number, "not run");
            break;
        }
        r.went_on();
        try {
            if (std::optional<PendingWait> wait = run_line(line, number, r.options, r.allowed_cuts)) {
                r.wait = std::move(wait);
                r.wait_line = number;
            }
        } catch (const Failure& failure) {
            // A line the program's end broke off (a screen it opened ended, a sim line's answer
            // given up) failed for that end.
            if (r.stop_asked()) {
                r.stop(number, "cut short");
            } else {
                r.result = {false, number,
                            "line " + std::to_string(number) + ": " + failure.message + on_screen()};
                r.finished = true;
            }
        }
        break;
    }
    r.went_on();
    return !r.finished;
}

// Goes on with the script's wait by one step; true once there is none left, so that the next
// line may run (or the script has failed at the waiting line).
bool wait_settled(Runner& r) {
    if (!r.wait)
        return true;
    if (r.stop_asked()) {
        r.stop(r.wait_line, "its wait cut short");
        r.went_on();
        return true;
    }
    if (!tick(*r.wait))
        return false;
    if (r.wait->timed_out && !r.wait->failure.empty()) {
        r.result = {false, r.wait_line,
                    "line " + std::to_string(r.wait_line) + ": " + r.wait->failure + on_screen()};
        r.finished = true;
    }
    r.wait.reset();
    r.went_on();
    return true;
}

// Every modal loop, a hidden screen's too (one that hid itself and goes on waiting): a line's
// wait must go on and run out there, and the next lines act on what is visible meanwhile.
void on_modal_idle(const ModalLoop& loop) {
    Runner* r = t_runner;
    if (!r)
        return;
    r->went_on();
    t_loops.push_back(&loop);
    const bool settled = r->finished || wait_settled(*r);
    t_loops.pop_back();
    if (!settled) {
        // A line is still waiting: the wait goes on here (this loop may also end meanwhile),
        // and the next lines only after it.
        PostMessage(loop.window, WM_NULL, 0, 0);
        return;
    }
    if (!r->finished) {
        t_loops.push_back(&loop);
        step(*r);
        t_loops.pop_back();
        // The loop waits once it is idle again: wake it so that it checks whether the line ended
        // it, and otherwise comes back here for the next line.
        PostMessage(loop.window, WM_NULL, 0, 0);
    } else {
        close_screen(loop, r->closing, r->result.ok ? kCloseTries : kCloseTriesAfterFailure,
                     r->result.stopped);
    }
}

// A popup menu runs a loop of its own, which is no screen's: the lines go on inside it until a
// tap or key chose an item or cancelled it, so that a script picks menu items as a surveyor
// does. A script that ends with the menu open leaves it, as a screen left open is cancelled.
void on_menu_idle(HMENU menu) {
    Runner* r = t_runner;
    if (!r)
        return;
    r->went_on();
    // The menu's loop dispatches what comes without any pretranslation, so that its keys reach
    // the menu, not the screen it was opened from: the lines run here do the same.
    ModalLoop plain;
    plain.window = t_loops.empty() ? nullptr : t_loops.back()->window;
    t_loops.push_back(&plain);
    while (!r->finished && menu_tracked() == menu) {
        if (r->wait) {
            pump();
            wait_settled(*r);
        } else {
            step(*r);
        }
    }
    t_loops.pop_back();
    if (menu_tracked() == menu)
        EndMenu();
}

} // namespace

struct Script::State {
    State(std::istream& in, const ScriptOptions& options) : runner(in, options) {}
    Runner runner;
    Runner* outer = nullptr;
    const std::function<bool(MSG*)>* outer_pretranslate = nullptr;
};

Script::Script(std::istream& script, const ScriptOptions& options)
    : m_state(std::make_unique<State>(script, options)) {
    m_state->outer = t_runner;
    m_state->outer_pretranslate = t_top_pretranslate;
    t_runner = &m_state->runner;
    t_top_pretranslate = &m_state->runner.options.pretranslate;
    modal_set_idle_hook(on_modal_idle);
    menu_set_idle_hook(on_menu_idle);
}

Script::~Script() {
    t_runner = m_state->outer;
    t_top_pretranslate = m_state->outer_pretranslate;
    if (!m_state->outer) {
        modal_set_idle_hook({});
        menu_set_idle_hook({});
    }
}

ScriptResult Script::run() {
    Runner& r = m_state->runner;
    pump();
    while (!r.finished) {
        if (r.wait) {
            // Pumped first: a screen opening now goes on with the wait inside its own loop.
            pump();
            wait_settled(r);
        } else {
            step(r);
        }
    }
    return r.result;
}

ScriptResult run_script(std::istream& script, const ScriptOptions& options) {
    Script s(script, options);
    return s.run();
}

void cancel_screens_from_now(bool named) {
    // Hidden screens too: one left waiting would keep the run from ending.
    modal_set_idle_hook([closing = std::make_shared<std::map<uint64_t, Closing>>(),
                         named](const ModalLoop& loop) { close_screen(loop, *closing, kCloseTries, named); });
}

} // namespace olza
