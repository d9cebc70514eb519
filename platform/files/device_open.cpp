/*
 * Sends a device name to the opener registered for its first three characters, through one table
 * shared by the whole process. Registration and look-up fold the prefix alike, so case makes no
 * difference, and both hold the table's lock. The look-up copies the opener out of the table, so
 * one replaced or removed meanwhile still serves the call that found it.
 */
#include "platform/files/device_open.h"

#include "platform/core/errors.h"
#include "platform/files/file_object.h"
#include "platform/files/text_util.h"

#include <map>
#include <mutex>

namespace olza {
namespace {

struct Openers {
    std::mutex lock;
    std::map<std::u16string, DeviceOpener> by_prefix; // folded prefix
};

Openers& openers() {
    static Openers o;
    return o;
}

bool is_letter(char16_t c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

} // namespace

// An empty opener removes the registration.
void register_device_opener(std::u16string_view prefix, DeviceOpener opener) {
    Openers& o = openers();
    std::lock_guard g(o.lock);
    std::u16string key = files_detail::folded(prefix);
    if (opener)
        o.by_prefix[key] = std::move(opener);
    else
        o.by_prefix.erase(key);
}

namespace files_detail {

bool is_device_name(std::u16string_view name) {
    // Five characters is the shortest form: "COM1:" passes, "COM:" has no digit and fails.
    if (name.size() < 5 || name.back() != u':')
        return false;
    for (size_t i = 0; i < 3; ++i)
        if (!is_letter(name[i]))
            return false;
    // Stops short of the colon, already checked as the last character.
    for (size_t i = 3; i + 1 < name.size(); ++i)
        if (name[i] < u'0' || name[i] > u'9')
            return false;
    return true;
}

HANDLE open_device(std::u16string_view name, DWORD access, DWORD share, DWORD creation, DWORD flags) {
    DeviceOpener opener;
    {
        Openers& o = openers();
        std::lock_guard g(o.lock);
        // For "COM12:" the key is the folded "COM"; the digits reach the opener inside the full
        // name.
        auto it = o.by_prefix.find(folded(name.substr(0, 3)));
        if (it != o.by_prefix.end())
            opener = it->second;
    }
    // The opener runs outside the lock: it may take a while, or open another device.
    if (!opener) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    return opener(name, access, share, creation, flags);
}

} // namespace files_detail
} // namespace olza
