/*
 * Answers and operates popup menus from a test. Functions queued by on_next_menu wait in one
 * process-wide queue behind a mutex; the hook menu_idle, set at the same time, takes the front one
 * when the menu loop is idle and runs it with the menu. Inside that function the test reads the
 * items, chooses one or closes the menu. choose_menu_item and close_menu work by tapping screen
 * positions, and the first of them opens the submenus on the way.
 */
#include "platform/testkit/menu_ui.h"

#include "platform/testkit/ui.h"
#include "platform/user/menu.h"
#include "platform/user/menu_testing.h"
#include "platform/user/metrics.h"

#include <gtest/gtest.h>

#include <deque>
#include <mutex>
#include <thread>

namespace olza::testkit {
namespace {

struct MenuAnswer {
    std::function<void(HMENU)> fn;
    std::thread::id thread;
};

struct MenuAnswers {
    std::mutex lock;
    std::deque<MenuAnswer> queue;
};

MenuAnswers& menu_answers() {
    static MenuAnswers a;
    return a;
}

// Runs the front answer if this thread queued it. Another thread's answer at the front is left
// there, and those behind it wait too.
void menu_idle(HMENU menu) {
    std::function<void(HMENU)> fn;
    {
        MenuAnswers& a = menu_answers();
        std::lock_guard lk(a.lock);
        if (a.queue.empty() || a.queue.front().thread != std::this_thread::get_id())
            return;
        fn = std::move(a.queue.front().fn);
        a.queue.pop_front();
    }
    // The answer is off the queue and the lock released by now, so fn may queue more answers or
    // open another menu, whose idle call takes the next one. Under the lock, queueing would
    // deadlock.
    fn(menu);
}

std::u16string without_prefixes(std::u16string_view text) {
    std::u16string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // "&Open" gives "Open" and "A&&B" gives "A&B", as the character after an "&" is copied
        // unread; an "&" at the very end stays.
        if (text[i] == u'&' && i + 1 < text.size())
            ++i;
        out += text[i];
    }
    return out;
}

std::u16string item_text(HMENU menu, UINT position) {
    int length = GetMenuString(menu, position, nullptr, 0, MF_BYPOSITION);
    std::u16string text(static_cast<size_t>(length) + 1, u'\0');
    GetMenuString(menu, position, text.data(), length + 1, MF_BYPOSITION);
    text.resize(static_cast<size_t>(length));
    return text;
}

bool matches(HMENU menu, UINT position, std::u16string_view text) {
    std::u16string shown = item_text(menu, position);
    return shown == text || without_prefixes(shown) == text;
}

// The positions of the popup items leading from `from` down to `target`, outermost first.
bool path_to(HMENU from, HMENU target, std::vector<UINT>& path, int depth = 0) {
    if (from == target)
        return true;
    if (depth > 16)
        return false;
    int n = GetMenuItemCount(from);
    for (int i = 0; i < n; ++i) {
        HMENU sub = GetSubMenu(from, i);
        if (!sub)
            continue;
        path.push_back(static_cast<UINT>(i));
        if (path_to(sub, target, path, depth + 1))
            return true;
        // A branch that failed takes its position off again, so on success path holds just the way
        // to target.
        path.pop_back();
    }
    return false;
}

void tap_item(HMENU menu, UINT position) {
    RECT r{};
    ASSERT_TRUE(menu_item_screen_rect(menu, position, &r)) << "menu item " << position << " is not shown";
    tap_at((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

} // namespace

void on_next_menu(std::function<void(HMENU)> fn) {
    MenuAnswers& a = menu_answers();
    std::lock_guard lk(a.lock);
    a.queue.push_back({std::move(fn), std::this_thread::get_id()});
    // Hooked every time: a script run in the test process hooks menus too and unhooks them at its end.
    menu_set_idle_hook(menu_idle);
}

void clear_menu_handlers() {
    MenuAnswers& a = menu_answers();
    std::lock_guard lk(a.lock);
    a.queue.clear();
}

std::vector<std::u16string> menu_texts(HMENU menu) {
    std::vector<std::u16string> out;
    int n = GetMenuItemCount(menu);
    for (int i = 0; i < n; ++i) {
        auto pos = static_cast<UINT>(i);
        out.push_back((GetMenuState(menu, pos, MF_BYPOSITION) & MF_SEPARATOR) ? u"-" : item_text(menu, pos));
    }
    return out;
}

void choose_menu_item(HMENU menu, std::u16string_view text) {
    HMENU root = menu_tracked();
    ASSERT_NE(root, nullptr) << "no popup menu is open";
    std::vector<UINT> path;
    ASSERT_TRUE(path_to(root, menu, path)) << "the menu is not inside the open popup menu";
    HMENU level = root;
    for (UINT position : path) {
        // A submenu already open stays as it is.
        HMENU sub = GetSubMenu(level, static_cast<int>(position));
        // A submenu counts as open when its first item has a place on the screen; only a closed
        // one is tapped.
        RECT shown{};
        if (!menu_item_screen_rect(sub, 0, &shown))
            tap_item(level, position);
        level = sub;
    }
    int n = GetMenuItemCount(menu);
    for (int i = 0; i < n; ++i) {
        auto pos = static_cast<UINT>(i);
        if (!(GetMenuState(menu, pos, MF_BYPOSITION) & MF_SEPARATOR) && matches(menu, pos, text)) {
            tap_item(menu, pos);
            return;
        }
    }
    ADD_FAILURE() << "the menu has no item with that text";
}

void close_menu() {
    std::vector<RECT> open = menu_open_rects();
    ASSERT_FALSE(open.empty()) << "no popup menu is open";
    int w = GetSystemMetrics(SM_CXSCREEN);
    int h = GetSystemMetrics(SM_CYSCREEN);
    // RECT's right and bottom lie outside it, hence the minus one: on a 240 by 320 screen the last
    // corner is (239, 319). The first corner in no open level is tapped.
    const POINT corners[] = {{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}};
    for (POINT p : corners) {
        bool inside = false;
        for (const RECT& r : open)
            inside = inside || (p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom);
        if (!inside) {
            tap_at(p.x, p.y);
            return;
        }
    }
    ADD_FAILURE() << "the menu covers every corner of the screen";
}

bool menu_item_rect(HMENU menu, UINT position, RECT* rect) {
    return menu_item_screen_rect(menu, position, rect);
}

} // namespace olza::testkit
