/*
 * Reads and changes the state of the input panel and keeps one list of the installed input methods
 * for the process. Enumerating refills that list, and choosing by index or looking up the current
 * method works on whatever it held last. An index is therefore only meaningful until the next
 * enumeration.
 */
#include "libs/formkit/input_panel.h"

#include <cstring>
#include <optional>

namespace olza::formkit {
namespace {

std::vector<IMENUMINFO>& method_list() {
    static std::vector<IMENUMINFO> methods;
    return methods;
}

// The callback gets no context argument, so it appends to the shared list. Returning 1 keeps the
// enumeration going.
int collect_method(IMENUMINFO* info) {
    if (info != nullptr)
        method_list().push_back(*info);
    return 1;
}

// The panel's flags, or nothing when they cannot be read or the panel is locked.
bool read_unlocked(SIPINFO& info) {
    info = SIPINFO{};
    // The size must be filled in before the call, as SipGetInfo uses it to recognise the
    // structure.
    info.cbSize = sizeof info;
    return SipGetInfo(&info) != FALSE && (info.fdwFlags & SIPF_LOCKED) == 0;
}

// The current method's index in the list; nothing when it is not listed or cannot be read.
std::optional<size_t> find_current_method() {
    CLSID current{};
    if (SipGetCurrentIM(&current) == FALSE)
        return std::nullopt;
    const std::vector<IMENUMINFO>& methods = method_list();
    for (size_t i = 0; i < methods.size(); ++i)
        if (std::memcmp(&methods[i].clsid, &current, sizeof current) == 0)
            return i;
    return std::nullopt;
}

} // namespace

bool input_panel_shown() {
    SIPINFO info;
    return read_unlocked(info) && (info.fdwFlags & SIPF_ON) != 0;
}

bool toggle_input_panel() {
    SIPINFO info;
    if (!read_unlocked(info))
        return false;
    // Flips only the shown bit; the other flags go back as they were read.
    info.fdwFlags ^= SIPF_ON;
    SipSetInfo(&info);
    return (info.fdwFlags & SIPF_ON) != 0;
}

const std::vector<IMENUMINFO>& enumerate_input_methods() {
    // Emptied first because the callback only appends; otherwise each enumeration would list the
    // methods again. References returned earlier see the new contents, as it is the same vector.
    method_list().clear();
    SipEnumIM(&collect_method);
    return method_list();
}

const std::vector<IMENUMINFO>& input_methods() {
    return method_list();
}

size_t current_input_method_index() {
    return find_current_method().value_or(0);
}

bool choose_input_method(size_t index) {
    std::vector<IMENUMINFO>& methods = method_list();
    if (index >= methods.size())
        return false;
    CLSID clsid = methods[index].clsid;
    if (SipSetCurrentIM(&clsid) == FALSE)
        return false;
    return SipShowIM(SIPF_ON) != FALSE;
}

int next_input_method() {
    const size_t count = enumerate_input_methods().size();
    if (count == 0)
        return -1;
    const std::optional<size_t> current = find_current_method();
    // With three methods and the last one current, (2 + 1) % 3 gives 0, the first. An unknown
    // current method is kept apart from index 0 here, so that the first method is not skipped.
    choose_input_method(current ? (*current + 1) % count : 0);
    return 0;
}

} // namespace olza::formkit
