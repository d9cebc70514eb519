/*
 * Runs a taskbar window and its modeless properties dialog through one shared Taskbar object.
 * Start resets the settings, creates the window hidden and lets apply() show it and shorten the
 * work area; the dialog's OK reads the check boxes into new settings and goes through the same
 * apply(). The object remembers whether it has taken its strip from the work area, so the strip is
 * taken once and given back once, on auto hide or when the window is destroyed. The free functions
 * at the end forward to this object, apart from the title lookup.
 */
#include "platform/device/taskbar.h"

#include "platform/core/constants.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/debug.h"
#include "platform/user/controls/button.h"
#include "platform/user/dialog/dialog.h"
#include "platform/user/screen_font.h"
#include "platform/user/user.h"

#include <algorithm>
#include <mutex>

namespace olza {
namespace {

// The templates store a pointer to this array instead of a copy, so it has to last as long as they
// do and stand above them, to be initialised first.
const DialogControl kControls[] = {
    {u"Button",
     {u"Always on &top"},
     IDC_TASKBAR_ON_TOP,
     WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX,
     0,
     0,
     8,
     8,
     116,
     12},
    {u"Button",
     {u"A&uto hide"},
     IDC_TASKBAR_AUTO_HIDE,
     WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX,
     0,
     0,
     8,
     26,
     116,
     12},
};

constexpr DWORD kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER | DS_SETFONT;

// At the screen's dialog font, as the screens it opens over, and as wide as they are.
DialogTemplate properties_template(std::u16string_view caption) {
    DialogTemplate t;
    t.style = kDialogStyle;
    t.exstyle = WS_EX_CAPTIONOKBTN;
    // Sized around the controls with a margin of 8: 8 + 116 + 8 is 132 across, and the lower box
    // ends at 26 + 12 = 38, which leaves 8 of the 46 below it. A new control needs a larger cy.
    t.cx = 132;
    t.cy = 46;
    t.caption = caption;
    t.window_class = ResourceName{TASKBAR_DIALOG_CLASS};
    t.font_size = kScreenFontPoints;
    t.font_face = kScreenFontFace;
    t.control_data = kControls;
    t.control_count = std::size(kControls);
    return t;
}

// Both titles are literals, so the templates can point at them for good.
const DialogTemplate kOldTemplate = properties_template(u"Taskbar Properties");
const DialogTemplate kNewTemplate = properties_template(u"Taskbar and Start Menu Properties");

// Gives 0 when the version cannot be read, which callers treat like any version other than 3.
DWORD major_version() {
    OSVERSIONINFO info{};
    info.dwOSVersionInfoSize = sizeof(info);
    return GetVersionEx(&info) ? info.dwMajorVersion : 0;
}

// Leaves an existing class of that name in place, so starting the taskbar again after a stop does
// not register it twice.
void register_class(const WNDCLASS& wc) {
    WNDCLASS existing{};
    if (!GetClassInfo(nullptr, wc.lpszClassName, &existing))
        RegisterClass(&wc);
}

class Taskbar {
public:
    HWND start() {
        if (HWND running = window())
            return running;
        register_classes();
        {
            std::lock_guard lock(m_mutex);
            m_settings = TaskbarSettings{};
            m_reserved = false;
        }
        SIZE screen = display_size();
        // Created without WS_VISIBLE; apply() shows it. On a screen 320 high the strip's top is at
        // 320 - 26 = 294. If creation fails, the null handle makes apply() do nothing and start()
        // returns null.
        HWND hwnd = CreateWindowEx(WS_EX_TOPMOST | WS_EX_NOACTIVATE, TASKBAR_WINDOW_CLASS, u"", WS_POPUP, 0,
                                   screen.cy - kTaskbarHeight, screen.cx, kTaskbarHeight, nullptr, nullptr,
                                   nullptr, nullptr);
        {
            std::lock_guard lock(m_mutex);
            m_hwnd = hwnd;
        }
        apply();
        return hwnd;
    }

    // The dialog is created without an owner, so it would outlive the taskbar window if it were
    // not destroyed here. DestroyWindow runs without the mutex held, because WM_DESTROY arrives
    // before it returns and destroyed() locks the same mutex.
    void stop() {
        HWND dialog = properties();
        if (dialog)
            DestroyWindow(dialog);
        if (HWND hwnd = window())
            DestroyWindow(hwnd);
    }

    // Drops a handle whose window has gone, so callers get a live window or null, and start() can
    // make a new one.
    HWND window() {
        std::lock_guard lock(m_mutex);
        if (m_hwnd && !IsWindow(m_hwnd))
            m_hwnd = nullptr;
        return m_hwnd;
    }

    HWND properties() {
        std::lock_guard lock(m_mutex);
        if (m_dialog && !IsWindow(m_dialog))
            m_dialog = nullptr;
        return m_dialog;
    }

    TaskbarSettings settings() {
        std::lock_guard lock(m_mutex);
        return m_settings;
    }

    // The settings are kept even while no taskbar runs, but the next start() that makes a window
    // replaces them with the defaults.
    void set_settings(const TaskbarSettings& s) {
        {
            std::lock_guard lock(m_mutex);
            m_settings = s;
        }
        apply();
    }

    // Opens the properties dialog, or raises the open one.
    void open_properties() {
        // Keeps the dialog single. A closed one is not reported back; properties() notices that
        // its window has gone.
        if (HWND open = properties()) {
            BringWindowToTop(open);
            return;
        }
        const DialogTemplate& t = major_version() == 3 ? kOldTemplate : kNewTemplate;
        HWND dialog = CreateDialogIndirectParam(nullptr, &t, nullptr, properties_proc, 0);
        if (!dialog)
            return;
        {
            std::lock_guard lock(m_mutex);
            m_dialog = dialog;
        }
        ShowWindow(dialog, SW_SHOW);
    }

    // The window is going: its strip goes back to the work area.
    void destroyed(HWND hwnd) {
        bool reserved = false;
        {
            std::lock_guard lock(m_mutex);
            // Ignores a window that is not the current one, so its end cannot release the current
            // strip.
            if (hwnd != m_hwnd)
                return;
            reserved = m_reserved;
            m_reserved = false;
            m_hwnd = nullptr;
        }
        // The flag was cleared under the lock, but the work area is changed after it is released.
        if (reserved)
            release_strip();
    }

private:
    static void register_classes() {
        WNDCLASS bar{};
        bar.lpfnWndProc = taskbar_proc;
        // A window class takes a system colour as its index plus one, cast to a brush handle.
        bar.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        bar.lpszClassName = TASKBAR_WINDOW_CLASS;
        register_class(bar);
        WNDCLASS dialog{};
        dialog.lpfnWndProc = DefDlgProc;
        // DefDlgProc keeps its own state in these extra window bytes, so a class that uses it has
        // to reserve them.
        dialog.cbWndExtra = DLGWINDOWEXTRA;
        dialog.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        dialog.lpszClassName = TASKBAR_DIALOG_CLASS;
        register_class(dialog);
    }

    static LRESULT CALLBACK taskbar_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
    static INT_PTR CALLBACK properties_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);

    // Puts the window where the settings say and the work area's bottom above it or not.
    void apply() {
        HWND hwnd = window();
        if (!hwnd)
            return;
        TaskbarSettings s = settings();
        SetWindowPos(hwnd, s.always_on_top ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        bool reserve = !s.auto_hide;
        bool was = false;
        {
            // Swaps the flag in one locked step, so that only a change touches the work area. With
            // auto hide off, the first call takes the strip and a second finds it taken and leaves
            // the work area alone.
            std::lock_guard lock(m_mutex);
            was = m_reserved;
            m_reserved = reserve;
        }
        // SW_SHOWNA shows the strip without activating it, so the window in use stays active.
        ShowWindow(hwnd, reserve ? SW_SHOWNA : SW_HIDE);
        if (reserve && !was)
            reserve_strip();
        else if (!reserve && was)
            release_strip();
    }

    // The work area ends above the strip; a strip docked above it by others stays excluded.
    static void reserve_strip() {
        RECT work = display_set_work_area_value();
        // On a screen 320 high, a bottom of 320 becomes 294, while a bottom of 214, left by
        // something docked higher, stays 214.
        work.bottom = std::min<LONG>(work.bottom, display_size().cy - kTaskbarHeight);
        display_set_work_area(work);
    }

    // Only a work area that ends at the strip's top grows back over it.
    static void release_strip() {
        RECT work = display_set_work_area_value();
        LONG bottom = display_size().cy;
        // With the same screen, 294 grows back to 320; 214 is left alone, since that space belongs
        // to something else.
        if (work.bottom == bottom - kTaskbarHeight) {
            work.bottom = bottom;
            display_set_work_area(work);
        }
    }

    // Guards the fields below. It is not recursive, so it is held only to read or write them and
    // not across calls that create, show, move or destroy windows, which can send messages back
    // into this class.
    std::mutex m_mutex;
    HWND m_hwnd = nullptr;
    HWND m_dialog = nullptr;
    bool m_reserved = false;
    TaskbarSettings m_settings;
};

Taskbar& taskbar() {
    static Taskbar t;
    return t;
}

LRESULT CALLBACK Taskbar::taskbar_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_COMMAND:
        if (LOWORD(wparam) == IDM_TASKBAR_PROPERTIES) {
            taskbar().open_properties();
            return 0;
        }
        break;
    case WM_PAINT: {
        PAINTSTRUCT ps{};
        HDC dc = BeginPaint(hwnd, &ps);
        RECT client{};
        GetClientRect(hwnd, &client);
        FillRect(dc, &client, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
        // A highlight line one pixel high marks the strip's top edge over the background just
        // filled.
        RECT line{client.left, client.top, client.right, client.top + 1};
        FillRect(dc, &line, reinterpret_cast<HBRUSH>(COLOR_BTNHIGHLIGHT + 1));
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_DESTROY:
        taskbar().destroyed(hwnd);
        return 0;
    default:
        break;
    }
    return DefWindowProc(hwnd, message, wparam, lparam);
}

INT_PTR CALLBACK Taskbar::properties_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG: {
        // Runs inside the dialog's creation, before its handle is stored, so the boxes are set
        // through the handle passed in.
        TaskbarSettings s = taskbar().settings();
        CheckDlgButton(dialog, IDC_TASKBAR_ON_TOP, s.always_on_top ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(dialog, IDC_TASKBAR_AUTO_HIDE, s.auto_hide ? BST_CHECKED : BST_UNCHECKED);
        return TRUE;
    }
    case WM_COMMAND:
        if (LOWORD(wparam) == IDOK) {
            // Reads both boxes before DestroyWindow, because the check boxes go with the dialog.
            // The settings are applied last, from the local copy.
            TaskbarSettings s;
            s.always_on_top = IsDlgButtonChecked(dialog, IDC_TASKBAR_ON_TOP) == BST_CHECKED;
            s.auto_hide = IsDlgButtonChecked(dialog, IDC_TASKBAR_AUTO_HIDE) == BST_CHECKED;
            DestroyWindow(dialog);
            taskbar().set_settings(s);
            return TRUE;
        }
        if (LOWORD(wparam) == IDCANCEL) {
            DestroyWindow(dialog);
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

} // namespace

HWND start_taskbar() {
    return taskbar().start();
}

void stop_taskbar() {
    taskbar().stop();
}

HWND taskbar_window() {
    return taskbar().window();
}

HWND taskbar_properties_dialog() {
    return taskbar().properties();
}

TaskbarSettings taskbar_settings() {
    return taskbar().settings();
}

void set_taskbar_settings(const TaskbarSettings& settings) {
    taskbar().set_settings(settings);
}

// Makes the same version choice as open_properties(), so the two have to change together for a
// search by title to find the dialog.
std::u16string taskbar_properties_title() {
    return major_version() == 3 ? u"Taskbar Properties" : u"Taskbar and Start Menu Properties";
}

} // namespace olza
