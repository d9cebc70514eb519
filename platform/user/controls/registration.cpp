// Registers the standard control classes when the library is loaded.

#include "platform/user/controls/registration.h"

#include "platform/user/controls/control_base.h"
#include "platform/user/controls/controls.h"
#include "platform/user/window.h"

#include <mutex>

namespace olza {
namespace {

struct ClassInfo {
    const char16_t* name;
    WNDPROC (*procedure)();
    UINT style;
};

void register_all() {
    const ClassInfo classes[] = {
        {WC_BUTTON, controls::button_procedure, CS_DBLCLKS},
        {WC_STATIC, controls::static_procedure, CS_DBLCLKS},
        {WC_EDIT, controls::edit_procedure, CS_DBLCLKS},
        {WC_LISTBOX, controls::listbox_procedure, CS_DBLCLKS},
        {WC_COMBOLBOX, controls::listbox_procedure, CS_DBLCLKS},
        {WC_COMBOBOX, controls::combobox_procedure, CS_DBLCLKS},
        {WC_SCROLLBAR, controls::scrollbar_procedure, CS_DBLCLKS},
    };
    for (const ClassInfo& c : classes) {
        WNDCLASS wc{};
        wc.style = c.style;
        wc.lpfnWndProc = c.procedure();
        wc.cbWndExtra = controls::kControlExtra;
        wc.lpszClassName = c.name;
        // A class of that name registered already (a second load) is kept.
        RegisterClass(&wc);
    }
}

// Registered while the library loads, before anybody can ask for a control.
struct LoadTimeRegistration {
    LoadTimeRegistration() { register_standard_controls(); }
} g_registration;

} // namespace

void register_standard_controls() {
    static std::once_flag once;
    std::call_once(once, register_all);
}

} // namespace olza
