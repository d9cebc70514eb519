// The input panel's state and the Sip* calls. The window showing the panel is the host's
// (sip_host.h); every change is made under the lock and reported to the host after it.

#include "platform/device/sip.h"

#include "platform/core/errors.h"
#include "platform/device/sip_host.h"
#include "platform/device/sip_methods.h"
#include "platform/device/sip_testing.h"
#include "platform/files/device_root.h"

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <optional>

namespace olza {
namespace {

struct PanelState {
    std::filesystem::path root; // the device this state belongs to
    bool shown = false;
    bool locked = false;
    bool keyboard = true; // the built-in method is listed
    std::optional<CLSID> current;
};

struct Shared {
    std::mutex mutex;
    PanelState panel;
    SipHost* host = nullptr;
};

Shared& shared() {
    static Shared s;
    return s;
}

// The state of the current device; a device root other than the one the state was made for
// starts afresh, so a new device begins with the panel hidden. Call with the lock held.
PanelState& panel_locked() {
    PanelState& p = shared().panel;
    std::filesystem::path root = device_root();
    if (p.root != root) {
        p = PanelState{};
        p.root = std::move(root);
    }
    return p;
}

SipHost* host() {
    std::lock_guard lock(shared().mutex);
    return shared().host;
}

void notify_host() {
    if (SipHost* h = host())
        h->changed();
}

std::vector<SipMethod> methods_for(bool keyboard) {
    std::vector<SipMethod> list;
    if (keyboard)
        list.push_back({kKeyboardMethodName, kKeyboardMethodClsid});
    for (SipMethod& m : registered_input_methods()) {
        bool listed =
            std::any_of(list.begin(), list.end(), [&](const SipMethod& l) { return l.clsid == m.clsid; });
        if (!listed)
            list.push_back(std::move(m));
    }
    return list;
}

bool keyboard_listed() {
    std::lock_guard lock(shared().mutex);
    return panel_locked().keyboard;
}

// The current method: the chosen one while it is installed, else the first listed.
std::optional<SipMethod> current_method() {
    std::optional<CLSID> chosen;
    bool keyboard = true;
    {
        std::lock_guard lock(shared().mutex);
        PanelState& p = panel_locked();
        chosen = p.current;
        keyboard = p.keyboard;
    }
    std::vector<SipMethod> list = methods_for(keyboard);
    if (list.empty())
        return std::nullopt;
    if (chosen)
        for (SipMethod& m : list)
            if (m.clsid == *chosen)
                return std::move(m);
    return std::move(list.front());
}

// Shows or hides unless the lock keeps the state; `lock` is the new lock state (SipSetInfo).
BOOL change_shown(bool shown, std::optional<bool> lock = std::nullopt) {
    bool changed = false;
    {
        std::lock_guard guard(shared().mutex);
        PanelState& p = panel_locked();
        bool locked_after = lock.value_or(p.locked);
        if (p.locked && locked_after && p.shown != shown) {
            SetLastError(ERROR_ACCESS_DENIED);
            return FALSE;
        }
        changed = p.shown != shown || p.locked != locked_after;
        p.shown = shown;
        p.locked = locked_after;
    }
    if (changed)
        notify_host();
    return TRUE;
}

} // namespace

void sip_set_host(SipHost* h) {
    std::lock_guard lock(shared().mutex);
    shared().host = h;
}

SipSnapshot sip_snapshot() {
    SipSnapshot s;
    {
        std::lock_guard lock(shared().mutex);
        PanelState& p = panel_locked();
        s.shown = p.shown;
        s.locked = p.locked;
    }
    if (std::optional<SipMethod> m = current_method()) {
        s.has_method = true;
        s.method = m->clsid;
        s.method_name = std::move(m->name);
    }
    return s;
}

RECT sip_docked_rect(const RECT& work) {
    LONG top = std::max(work.top, work.bottom - kSipPanelHeight);
    return RECT{work.left, top, work.right, work.bottom};
}

std::vector<SipMethod> sip_input_methods() {
    return methods_for(keyboard_listed());
}

bool sip_install_input_methods(const std::vector<SipMethod>& methods, bool keyboard) {
    bool ok = unregister_input_methods();
    for (const SipMethod& m : methods)
        ok = register_input_method(m) && ok;
    {
        std::lock_guard lock(shared().mutex);
        panel_locked().keyboard = keyboard;
    }
    notify_host();
    return ok;
}

void sip_set_locked(bool locked) {
    bool changed = false;
    {
        std::lock_guard lock(shared().mutex);
        PanelState& p = panel_locked();
        changed = p.locked != locked;
        p.locked = locked;
    }
    if (changed)
        notify_host();
}

bool sip_is_locked() {
    std::lock_guard lock(shared().mutex);
    return panel_locked().locked;
}

bool sip_is_shown() {
    std::lock_guard lock(shared().mutex);
    return panel_locked().shown;
}

void sip_reset_for_tests() {
    {
        std::lock_guard lock(shared().mutex);
        PanelState& p = panel_locked();
        std::filesystem::path root = p.root;
        p = PanelState{};
        p.root = std::move(root);
    }
    notify_host();
}

} // namespace olza

using namespace olza;

BOOL SipGetInfo(SIPINFO* info) {
    if (!info || info->cbSize != sizeof(SIPINFO)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    SipHost* h = host();
    RECT work = h ? h->work_area() : RECT{};
    bool shown = false;
    bool locked = false;
    {
        std::lock_guard lock(shared().mutex);
        PanelState& p = panel_locked();
        shown = p.shown;
        locked = p.locked;
    }
    info->fdwFlags = SIPF_DOCKED | (shown ? SIPF_ON : 0u) | (locked ? SIPF_LOCKED : 0u);
    if (h) {
        info->rcSipRect = sip_docked_rect(work);
        info->rcVisibleDesktop = work;
        if (shown)
            info->rcVisibleDesktop.bottom = info->rcSipRect.top;
    } else {
        info->rcSipRect = RECT{};
        info->rcVisibleDesktop = RECT{};
    }
    info->dwImDataSize = 0;
    return TRUE;
}

BOOL SipSetInfo(SIPINFO* info) {
    if (!info || info->cbSize != sizeof(SIPINFO)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return change_shown((info->fdwFlags & SIPF_ON) != 0, (info->fdwFlags & SIPF_LOCKED) != 0);
}

BOOL SipShowIM(DWORD flags) {
    if (flags != SIPF_ON && flags != SIPF_OFF) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return change_shown(flags == SIPF_ON);
}

int SipEnumIM(IMENUMPROC proc) {
    if (!proc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    int calls = 0;
    for (const SipMethod& m : sip_input_methods()) {
        IMENUMINFO info{};
        size_t n = std::min(m.name.size(), static_cast<size_t>(MAX_PATH - 1));
        std::copy_n(m.name.begin(), n, info.szName);
        info.clsid = m.clsid;
        ++calls;
        if (proc(&info) == 0)
            break;
    }
    return calls;
}

BOOL SipGetCurrentIM(CLSID* clsid) {
    if (!clsid) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::optional<SipMethod> m = current_method();
    if (!m) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return FALSE;
    }
    *clsid = m->clsid;
    return TRUE;
}

BOOL SipSetCurrentIM(CLSID* clsid) {
    if (!clsid) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::vector<SipMethod> list = sip_input_methods();
    bool installed =
        std::any_of(list.begin(), list.end(), [&](const SipMethod& m) { return m.clsid == *clsid; });
    if (!installed) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::optional<SipMethod> before = current_method();
    {
        std::lock_guard lock(shared().mutex);
        panel_locked().current = *clsid;
    }
    bool changed = !before || !(before->clsid == *clsid);
    if (changed)
        notify_host();
    return TRUE;
}
