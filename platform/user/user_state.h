#pragma once
// Private to platform/user: the window objects, the per-thread queues and the process-wide state
// of the window layer, all guarded by one lock (the layer lock). Window procedures are never
// called with the lock held: code that sends a message works out what it needs under the lock,
// lets go, sends, and locks again to look at the result (checking that the window is still
// alive).

#include "platform/gdi/surface.h"
#include "platform/kernel/sync.h"
#include "platform/user/messages.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace olza::user {

struct Queue;

struct WindowClass {
    std::u16string name;
    ATOM atom = 0;
    UINT style = 0;
    WNDPROC proc = nullptr;
    int class_extra = 0;
    int window_extra = 0;
    HINSTANCE instance = nullptr;
    HICON icon = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
    int window_count = 0;
};

struct Window {
    HWND handle = nullptr;
    DWORD thread_id = 0;
    std::shared_ptr<Queue> queue; // null for the desktop, which no thread owns
    std::shared_ptr<WindowClass> cls;
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD ex_style = 0;
    Window* parent = nullptr;      // the desktop for a top-level window
    HWND owner = nullptr;          // top-level windows only
    std::vector<Window*> children; // z-order, the top first
    RECT rect{};                   // window rectangle in the parent's client coordinates
    RECT client{};                 // client rectangle in window coordinates
    UINT_PTR id = 0;
    LONG_PTR user_data = 0;
    std::vector<LONG_PTR> extra; // one slot per 4 bytes of cbWndExtra
    std::u16string text;
    HINSTANCE instance = nullptr;
    bool alive = true;
    bool destroying = false;

    // Painting.
    RECT update{}; // bounding box of the update region, client coordinates
    bool erase = false;
    bool frame_dirty = false;
    bool redraw_off = false; // WM_SETREDRAW FALSE
    bool nc_active = false;  // the caption shows active
    int nc_pressed = 0;      // caption button held down (hit code), 0 for none
    bool maximized = false;
    bool caption_label = false; // the screen draws its input-mode label on its caption
    RECT restore{};
    std::shared_ptr<Surface> surface; // top-level windows and the desktop

    bool is_desktop() const { return parent == nullptr; }
    bool is_top_level() const { return parent != nullptr && parent->parent == nullptr; }
    bool is_child() const { return (style & 0x40000000u) != 0; } // WS_CHILD
};

struct SentMessage {
    HWND hwnd = nullptr;
    UINT message = 0;
    WPARAM wparam = 0;
    LPARAM lparam = 0;
    // Set for work carried out on the owning thread instead of a window procedure.
    std::function<LRESULT()> call;
    LRESULT result = 0;
    bool done = false;
    std::shared_ptr<Queue> sender;
};

struct Timer {
    HWND hwnd = nullptr;
    UINT_PTR id = 0;
    UINT period = 1;
    TIMERPROC proc = nullptr;
    uint64_t due = 0;
    uint64_t order = 0; // ties between timers due at the same time go by when they were set
};

struct Queue {
    explicit Queue(DWORD thread) : thread_id(thread) {}

    const DWORD thread_id;
    bool alive = true;
    std::deque<std::shared_ptr<SentMessage>> sent;
    std::deque<MSG> posted;
    bool quit = false;
    int quit_code = 0;
    // Set by the thread while it waits; whoever adds something for it sets `wake` once.
    bool waiting = false;
    bool woken = false;
    EventObject wake{true, false};
    std::vector<Timer> timers;
    UINT_PTR next_thread_timer = 1;
    int serving_sent = 0; // depth of cross-thread sends being handled (InSendMessage)
};

struct RawInput {
    enum class Kind { StylusDown, StylusMove, StylusUp, KeyDown, KeyUp, Char };
    Kind kind = Kind::StylusDown;
    POINT pt{};
    BYTE vk = 0;
    BYTE scan = 0;
    bool was_down = false; // keys: the key was down already; moves: the stylus is down
    WCHAR ch = 0;
    DWORD time = 0;
    uint64_t seq = 0;
};

struct HotKey {
    HWND hwnd = nullptr;
    DWORD thread_id = 0;
    int id = 0;
    UINT modifiers = 0; // without MOD_KEYUP
    bool on_release = false;
    UINT vk = 0;
};

struct State {
    std::mutex lock;
    std::unordered_map<uintptr_t, std::shared_ptr<Window>> windows;
    uintptr_t next_handle = 0x10010;
    std::vector<std::shared_ptr<WindowClass>> classes;
    ATOM next_atom = 0xC000;
    std::shared_ptr<Window> desktop;
    // The colour the desktop's pixels are to be, taken when the desktop or the display's size
    // was set: its surface is made only when something reads or draws it (desktop_surface).
    uint32_t desktop_background = 0;
    std::unordered_map<DWORD, std::shared_ptr<Queue>> queues;

    HWND focus = nullptr;
    HWND focus_notified = nullptr; // the window that got WM_SETFOCUS and not yet WM_KILLFOCUS
    HWND active = nullptr;
    HWND capture = nullptr;
    HWND nc_track = nullptr;  // frame press in progress: its moves and release go there
    HWND menu_keys = nullptr; // an open popup menu takes every key (menu.h)

    std::deque<RawInput> input;
    uint64_t input_seq = 0;
    std::vector<HotKey> hotkeys;
    BYTE async_keys[256]{}; // 0x80 down, 0x01 toggled
    BYTE sync_keys[256]{};
    POINT cursor_pos{};
    bool stylus_down = false;
    struct Tap {
        bool valid = false;
        HWND hwnd = nullptr;
        DWORD time = 0;
        POINT pt{};
    } last_tap;

    SIZE display{480, 640};
    RECT work_area{0, 0, 480, 640}; // as SPI_SETWORKAREA set it, before the docked windows
    std::vector<HWND> foot_docks;   // windows docked along the foot (display_dock_at_foot)
    HCURSOR cursor = nullptr;
};

State& state();
using Lock = std::unique_lock<std::mutex>;
inline Lock lock() {
    return Lock(state().lock);
}

// Under the lock. The window behind a handle, or nullptr when the handle is stale.
Window* find(HWND hwnd);
std::shared_ptr<Window> find_shared(HWND hwnd);
// Sets ERROR_INVALID_WINDOW_HANDLE when the handle is stale.
Window* find_or_error(HWND hwnd);
Window& desktop();
// The desktop's pixels, made and filled with the background on first use.
const std::shared_ptr<Surface>& desktop_surface();
// The work area screens get: the one set, less the visible windows docked along the foot.
RECT work_area();
// The calling thread's queue, made on first use.
Queue& current_queue();
std::shared_ptr<Queue> current_queue_shared();
// The calling thread's queue if it has one.
Queue* current_queue_if_any();
// Lets a waiting thread look at its queue again.
void wake(Queue& q);
void wake_all_waiting();
DWORD message_time();

// Not under the lock. Runs `work` on the thread that owns hwnd: at once on that thread, else
// sent there like a cross-thread message (returns 0 if the window or its thread goes first).
LRESULT run_on_owner(HWND hwnd, const std::function<LRESULT()>& work);
// Calls the window procedure on this thread (the window must be this thread's); 0 for a stale
// handle.
LRESULT call_procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
// Serves the messages other threads have sent to this thread; true if it served any.
bool serve_sent_messages();

// Under the lock: takes a window out of every table and list, with no messages (its
// descendants too). Used by DestroyWindow after the messages and for windows of a thread that
// has ended.
void unlink_window(Window& w);

} // namespace olza::user
