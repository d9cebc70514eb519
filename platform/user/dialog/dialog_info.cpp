// The dialogs' records and the dialog class.

#include "platform/user/dialog/dialog_internal.h"

#include "platform/core/errors.h"
#include "platform/user/controls/controls.h"

#include <mutex>
#include <new>
#include <unordered_map>

namespace olza::dialog {
namespace {

struct Table {
    std::mutex lock;
    std::unordered_map<HWND, std::shared_ptr<DialogInfo>> dialogs;
};

// Never destroyed: a dialog's font may still be held when static destructors run, after the
// drawing layer's tables are gone.
Table& table() {
    alignas(Table) static unsigned char storage[sizeof(Table)];
    static Table* t = ::new (static_cast<void*>(storage)) Table;
    return *t;
}

} // namespace

std::shared_ptr<DialogInfo> info_of(HWND dialog) {
    Table& t = table();
    std::lock_guard lk(t.lock);
    auto it = t.dialogs.find(dialog);
    return it == t.dialogs.end() ? nullptr : it->second;
}

std::shared_ptr<DialogInfo> attach_info(HWND dialog) {
    if (std::shared_ptr<DialogInfo> known = info_of(dialog))
        return known;
    auto info = std::make_shared<DialogInfo>();
    // A class registered without DLGWINDOWEXTRA has no DWL_ slots; asking must not change the
    // caller's last error.
    DWORD error = GetLastError();
    SetLastError(ERROR_SUCCESS);
    GetWindowLong(dialog, DWL_USER);
    info->has_slots = GetLastError() == ERROR_SUCCESS;
    SetLastError(error);
    Table& t = table();
    std::lock_guard lk(t.lock);
    auto& slot = t.dialogs[dialog];
    if (!slot)
        slot = std::move(info);
    return slot;
}

void detach_info(HWND dialog) {
    std::shared_ptr<DialogInfo> gone;
    Table& t = table();
    std::lock_guard lk(t.lock);
    auto it = t.dialogs.find(dialog);
    if (it != t.dialogs.end()) {
        gone = std::move(it->second);
        t.dialogs.erase(it);
    }
}

void register_classes() {
    static std::once_flag once;
    std::call_once(once, [] {
        register_standard_controls();
        WNDCLASS wc{};
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = DefDlgProc;
        wc.cbWndExtra = DLGWINDOWEXTRA;
        wc.lpszClassName = WC_DIALOG;
        RegisterClass(&wc);
    });
}

} // namespace olza::dialog
