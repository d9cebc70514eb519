// The input panel's state and the Sip* calls. The window showing the panel and the loaded input
// method are the host's (sip_host.h); every change is made under the lock and reported to the
// host after it.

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
    std::optional<CLSID> current;    // the chosen method
    bool current_unreadable = false; // SipGetCurrentIM fails (a test's setting)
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

// Tells the host; when it could load no method the panel cannot be on, so a shown state is
// dropped (and the host told of that too). Answers the host's result.
HRESULT notify_host() {
    SipHost* h = host();
    if (!h)
        return S_OK;
    HRESULT hr = h->changed();
    if (FAILED(hr)) {
        bool was_shown = false;
        {
            std::lock_guard lock(shared().mutex);
            PanelState& p = panel_locked();
            was_shown = p.shown;
            p.shown = false;
        }
        if (was_shown)
            h->changed();
    }
    return hr;
}

// The current method of a list: the chosen one while it is in it, else the first.
std::optional<SipMethod> current_of(std::vector<SipMethod> list, const std::optional<CLSID>& chosen) {
    if (list.empty())
        return std::nullopt;
    if (chosen)
        for (SipMethod& m : list)
            if (m.clsid == *chosen)
                return std::move(m);
    return std::move(list.front());
}

std::optional<CLSID> chosen_method() {
    std::lock_guard lock(shared().mutex);
    return panel_locked().current;
}

std::optional<SipMethod> current_method() {
    return current_of(registered_input_methods(), chosen_method());
}

// A device without methods has no panel to be on.
bool panel_exists() {
    return !registered_input_methods().empty();
}

// Shows or hides unless the lock keeps the state; `lock` is the new lock state (SipSetInfo).
BOOL change_shown(bool shown, std::optional<bool> lock = std::nullopt) {
    if (!panel_exists()) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return FALSE;
    }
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
    if (!changed)
        return TRUE;
    HRESULT hr = notify_host();
    if (FAILED(hr) && shown) {
        SetLastError(static_cast<DWORD>(hr));
        return FALSE;
    }
    return TRUE;
}

} // namespace

void sip_set_host(SipHost* h) {
    std::lock_guard lock(shared().mutex);
    shared().host = h;
}

void sip_refresh_host() {
    notify_host();
}

void sip_host_loaded(const CLSID& clsid) {
    std::lock_guard lock(shared().mutex);
    panel_locked().current = clsid;
}

SipSnapshot sip_snapshot() {
    SipSnapshot s;
    s.methods = registered_input_methods();
    std::optional<CLSID> chosen;
    {
        std::lock_guard lock(shared().mutex);
        PanelState& p = panel_locked();
        s.shown = p.shown && !s.methods.empty();
        s.locked = p.locked;
        chosen = p.current;
    }
    if (std::optional<SipMethod> m = current_of(s.methods, chosen)) {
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
    return registered_input_methods();
}

bool sip_install_input_methods(const std::vector<SipMethod>& methods, bool keyboard) {
    bool ok = unregister_input_methods();
    if (keyboard)
        ok = register_input_method({kKeyboardMethodName, kKeyboardMethodClsid}) && ok;
    for (const SipMethod& m : methods)
        ok = register_input_method(m) && ok;
    if (!panel_exists()) {
        std::lock_guard lock(shared().mutex);
        panel_locked().shown = false;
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

void sip_set_current_unreadable(bool unreadable) {
    std::lock_guard lock(shared().mutex);
    panel_locked().current_unreadable = unreadable;
}

bool sip_is_locked() {
    std::lock_guard lock(shared().mutex);
    return panel_locked().locked;
}

bool sip_is_shown() {
    return sip_snapshot().shown;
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
    SipSnapshot snap = sip_snapshot();
    RECT work = h ? h->work_area() : RECT{};
    info->dwImDataSize = 0;
    info->rcVisibleDesktop = work;
    if (snap.methods.empty()) {
        // No panel: nothing on, nothing covered.
        info->fdwFlags = 0;
        info->rcSipRect = RECT{};
        return TRUE;
    }
    info->fdwFlags = SIPF_DOCKED | (snap.shown ? SIPF_ON : 0u) | (snap.locked ? SIPF_LOCKED : 0u);
    info->rcSipRect = h ? h->panel_rect() : RECT{};
    if (h && snap.shown)
        info->rcVisibleDesktop.bottom = std::max(work.top, std::min(work.bottom, info->rcSipRect.top));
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
    std::vector<SipMethod> methods = sip_input_methods();
    if (!proc)
        return static_cast<int>(methods.size());
    int calls = 0;
    for (const SipMethod& m : methods) {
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
    bool unreadable = false;
    {
        std::lock_guard lock(shared().mutex);
        unreadable = panel_locked().current_unreadable;
    }
    std::optional<SipMethod> m = current_method();
    if (!m || unreadable) {
        SetLastError(unreadable ? ERROR_GEN_FAILURE : ERROR_FILE_NOT_FOUND);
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
    std::optional<SipMethod> before = current_of(std::move(list), chosen_method());
    {
        std::lock_guard lock(shared().mutex);
        panel_locked().current = *clsid;
    }
    if (!before || !(before->clsid == *clsid))
        notify_host();
    return TRUE;
}
