/*
 * Holds the window layer's shared state and gives each thread its message queue. The first state()
 * call builds the desktop window, and handle lookups then go through the window table kept there.
 * current_queue() makes a queue on first use, enters it in the table by thread id and leaves a
 * reference in a thread-local holder. When the thread ends, the holder's destructor answers
 * waiting senders, unlinks the thread's windows and drops the queue. That destructor takes the
 * layer lock itself; the lookup, queue and unlink functions expect the caller to hold it.
 */
#include "platform/user/user_state.h"

#include "platform/core/errors.h"
#include "platform/core/no_destroy.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/thread.h"
#include "platform/user/metrics.h"
#include "platform/user/window.h"

#include <algorithm>
#include <new>
#include <utility>

namespace olza::user {
namespace {

void make_desktop(State& s) {
    auto cls = std::make_shared<WindowClass>();
    cls->name = u"#32769";
    cls->window_count = 1;
    auto w = std::make_shared<Window>();
    // Handles only count up, in steps of 4: the desktop gets 0x10010 and the next window 0x10014.
    w->handle = reinterpret_cast<HWND>(s.next_handle);
    s.next_handle += 4;
    w->cls = cls;
    w->style = WS_VISIBLE;
    w->rect = RECT{0, 0, s.display.cx, s.display.cy};
    w->client = w->rect;
    // Windows cover the desktop on most runs: its 1.2 MB are made when something shows it.
    s.desktop_background = pixel_from_colorref(GetSysColor(COLOR_BACKGROUND));
    s.desktop = w;
    s.windows.emplace(reinterpret_cast<uintptr_t>(w->handle), w);
}

// Ends the thread's queue when the thread ends: senders waiting on it get 0, its windows go.
struct QueueHolder {
    std::shared_ptr<Queue> queue;
    ~QueueHolder();
};

thread_local QueueHolder t_holder;
thread_local Queue* t_queue = nullptr;
// Set once the thread's holder has been destroyed: code that runs after it (the main thread's
// exit handlers unloading a library) gets a queue of its own that the holder no longer owns.
thread_local bool t_holder_gone = false;

QueueHolder::~QueueHolder() {
    t_holder_gone = true;
    if (!queue)
        return;
    // Cleared first, so that a later current_queue() on this thread makes a new queue instead of
    // using this dying one.
    t_queue = nullptr;
    auto lk = lock();
    State& s = state();
    Queue& q = *queue;
    q.alive = false;
    for (auto& sm : q.sent) {
        // The result is in place before the wake, so a sender that looks again finds its call
        // finished with 0.
        sm->done = true;
        sm->result = 0;
        if (sm->sender)
            wake(*sm->sender);
    }
    q.sent.clear();
    // Collected first because unlink_window erases from s.windows, which would break a loop over
    // it.
    std::vector<std::shared_ptr<Window>> mine;
    for (auto& [h, w] : s.windows)
        if (w->thread_id == q.thread_id && w->alive)
            mine.push_back(w);
    // Unlinking a parent takes its descendants too, so a later entry may be dead already; the
    // shared pointers keep it readable.
    for (auto& w : mine)
        if (w->alive)
            unlink_window(*w);
    std::erase_if(s.hotkeys, [&](const HotKey& k) { return k.thread_id == q.thread_id; });
    s.queues.erase(q.thread_id);
}

} // namespace

State& state() {
    static State& s = []() -> State& {
        // Never destroyed: threads that end while exit() runs the static destructors still
        // unregister their queues here.
        static NoDestroy<State> storage;
        // Works on the storage directly, since calling state() here would re-enter the
        // initialization of s.
        make_desktop(storage.get());
        return storage.get();
    }();
    return s;
}

Window& desktop() {
    return *state().desktop;
}

const std::shared_ptr<Surface>& desktop_surface() {
    State& s = state();
    Window& d = *s.desktop;
    if (!d.surface) {
        d.surface = Surface::create(d.rect.right - d.rect.left, d.rect.bottom - d.rect.top);
        d.surface->fill(s.desktop_background);
    }
    return d.surface;
}

Window* find(HWND hwnd) {
    State& s = state();
    auto it = s.windows.find(reinterpret_cast<uintptr_t>(hwnd));
    if (it == s.windows.end() || !it->second->alive)
        return nullptr;
    return it->second.get();
}

std::shared_ptr<Window> find_shared(HWND hwnd) {
    State& s = state();
    auto it = s.windows.find(reinterpret_cast<uintptr_t>(hwnd));
    if (it == s.windows.end() || !it->second->alive)
        return nullptr;
    return it->second;
}

Window* find_or_error(HWND hwnd) {
    Window* w = find(hwnd);
    if (!w)
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return w;
}

Queue& current_queue() {
    if (t_queue)
        return *t_queue;
    DWORD id = GetCurrentThreadId();
    auto q = std::make_shared<Queue>(id);
    state().queues[id] = q;
    // Once the holder is gone, only the table's reference keeps the new queue alive, and t_queue
    // points into it.
    if (!t_holder_gone)
        t_holder.queue = q;
    t_queue = q.get();
    return *q;
}

std::shared_ptr<Queue> current_queue_shared() {
    current_queue();
    return t_holder_gone ? state().queues[GetCurrentThreadId()] : t_holder.queue;
}

Queue* current_queue_if_any() {
    return t_queue;
}

void wake(Queue& q) {
    // One event per wait: further wakes do nothing while woken is set, and a thread that isn't
    // waiting needs none.
    if (q.waiting && !q.woken) {
        q.woken = true;
        q.wake.set();
    }
}

void wake_all_waiting() {
    for (auto& [id, q] : state().queues)
        wake(*q);
}

DWORD message_time() {
    // Keeps the low 32 bits, so the time wraps to 0 after about 49.7 days.
    return static_cast<DWORD>(clock_now_ms());
}

void unlink_window(Window& w) {
    State& s = state();
    // Walks a copy, because each child erases itself from w.children as it is unlinked.
    for (Window* child : std::vector<Window*>(w.children))
        unlink_window(*child);
    w.children.clear();
    if (w.parent)
        std::erase(w.parent->children, &w);
    w.alive = false;
    HWND h = w.handle;
    for (auto& [key, other] : s.windows)
        if (other->owner == h)
            other->owner = nullptr;
    if (w.queue)
        std::erase_if(w.queue->timers, [&](const Timer& t) { return t.hwnd == h; });
    std::erase_if(s.hotkeys, [&](const HotKey& k) { return k.hwnd == h; });
    for (HWND* ref : {&s.focus, &s.focus_notified, &s.active, &s.capture, &s.nc_track})
        if (*ref == h)
            *ref = nullptr;
    if (s.last_tap.hwnd == h)
        s.last_tap = State::Tap{};
    if (w.cls)
        --w.cls->window_count;
    // Comes last: the table may hold the final reference, so w may be destroyed here.
    s.windows.erase(reinterpret_cast<uintptr_t>(h));
}

} // namespace olza::user
