/*
 * Finds dialog and menu templates by handing the name to the registry and casting the entry's data
 * to the template type. The returned pointers refer to the library's own table, so callers must
 * neither free them nor keep them after the library unregisters. A failed single look-up writes a
 * line to the debug output and leaves the last error for the caller.
 */
#include "platform/core/utf.h"
#include "platform/kernel/debug.h"
#include "platform/kernel/module.h"
#include "platform/user/dlgtemplate.h"
#include "platform/user/menutemplate.h"
#include "platform/user/resource.h"

#include "registry.h"

#include <string>

namespace olza {
namespace {

std::u16string describe(LPCWSTR name) {
    // Null is tested first because IS_INTRESOURCE also accepts it and would print it as 0.
    if (name == nullptr)
        return u"(null)";
    if (IS_INTRESOURCE(name))
        return from_utf8(std::to_string(LOWORD(reinterpret_cast<ULONG_PTR>(name))));
    std::u16string quoted = u"\"";
    quoted += name;
    return quoted += u"\"";
}

// A missing template is a programming error somewhere (a wrong id, a library's resources not
// built in); the diagnostic output names both, while the caller sees the documented failure.
void report_missing(const char16_t* what, HMODULE module, const std::u16string& name) {
    // The calls below may change the last error, so the look-up's own is saved and put back at the
    // end.
    DWORD error = GetLastError();
    char16_t path[MAX_PATH] = {};
    // The 17 units copied are the 16 characters and their terminator.
    if (GetModuleFileNameW(module, path, MAX_PATH) == 0)
        std::char_traits<char16_t>::copy(path, u"(unknown module)", 17);
    debug_output(std::u16string(what) + u" " + name + u" not found in " + path + u"\n");
    SetLastError(error);
}

} // namespace

const DialogTemplate* find_dialog_template(HMODULE module, LPCWSTR name) {
    const ResourceEntry* entry = name ? resource_detail::find_entry(module, name, RT_DIALOG) : nullptr;
    if (entry == nullptr) {
        // find_entry sets the error when it fails; a null name never reaches it.
        if (name == nullptr)
            SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        report_missing(u"dialog", module, describe(name));
        return nullptr;
    }
    return static_cast<const DialogTemplate*>(entry->data);
}

const DialogTemplate* find_dialog_template(HMODULE module, UINT id) {
    // Checked before MAKEINTRESOURCE, which keeps just the low 16 bits: 65637 would otherwise find
    // dialog 101.
    if (id == 0 || id > 0xFFFF) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        report_missing(u"dialog", module, from_utf8(std::to_string(id)));
        return nullptr;
    }
    return find_dialog_template(module, MAKEINTRESOURCE(id));
}

// A module without dialogs gives an empty list, with no diagnostic line.
std::vector<const DialogTemplate*> all_dialog_templates(HMODULE module) {
    std::vector<const DialogTemplate*> found;
    for (const ResourceEntry* entry : resource_detail::entries_of_type(module, 5))
        found.push_back(static_cast<const DialogTemplate*>(entry->data));
    return found;
}

const MenuTemplate* find_menu_template(HMODULE module, LPCWSTR name) {
    const ResourceEntry* entry = name ? resource_detail::find_entry(module, name, RT_MENU) : nullptr;
    if (entry == nullptr) {
        if (name == nullptr)
            SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        report_missing(u"menu", module, describe(name));
        return nullptr;
    }
    return static_cast<const MenuTemplate*>(entry->data);
}

} // namespace olza
