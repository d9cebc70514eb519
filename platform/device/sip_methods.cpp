/*
 * Finds, lists, deletes and writes the registry keys that mark a class as an input method. Listing
 * and deletion both start from the names method_key_names collects, and registration writes the
 * same marker that search tests for. Nothing is cached, so each call reads the registry as it
 * stands.
 */
#include "platform/device/sip_methods.h"

#include "platform/com/com_api.h"
#include "platform/files/registry.h"

#include <optional>
#include <string_view>

namespace olza {
namespace {

constexpr std::u16string_view kMarkerKey = u"IsSIPInputMethod";

// Owns one registry handle and closes it on every return path. Copying is deleted because two
// owners would close the same handle twice.
class Key {
public:
    Key() = default;
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;
    ~Key() {
        if (m_key)
            RegCloseKey(m_key);
    }
    // For one open call per object: a second would overwrite the handle without closing the first.
    HKEY* out() { return &m_key; }
    HKEY get() const { return m_key; }

private:
    HKEY m_key = nullptr;
};

// The default value of `parent`\`sub` as text; nullopt when the key or the value is missing or
// not text.
std::optional<std::u16string> default_text(HKEY parent, const std::u16string& sub) {
    Key key;
    if (RegOpenKeyEx(parent, sub.c_str(), 0, KEY_READ, key.out()) != ERROR_SUCCESS)
        return std::nullopt;
    DWORD type = 0;
    DWORD size = 0;
    // With no data buffer this call yields only the type and the size in bytes.
    if (RegQueryValueEx(key.get(), nullptr, nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
        type != REG_SZ)
        return std::nullopt;
    // "1" stored with its terminator is 4 bytes: the buffer gets 3 characters, 4 bytes come back,
    // and the loop below strips the zero. Text stored without a terminator gives the same result.
    std::u16string text(size / sizeof(char16_t) + 1, u'\0');
    size = static_cast<DWORD>(text.size() * sizeof(char16_t));
    if (RegQueryValueEx(key.get(), nullptr, nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &size) !=
        ERROR_SUCCESS)
        return std::nullopt;
    text.resize(size / sizeof(char16_t));
    while (!text.empty() && text.back() == u'\0')
        text.pop_back();
    return text;
}

// The subkey names of HKEY_CLASSES_ROOT "CLSID" that mark an input method, in registry order.
std::vector<std::u16string> method_key_names() {
    std::vector<std::u16string> names;
    Key classes;
    if (RegOpenKeyEx(HKEY_CLASSES_ROOT, u"CLSID", 0, KEY_READ, classes.out()) != ERROR_SUCCESS)
        return names;
    for (DWORD index = 0;; ++index) {
        char16_t name[256];
        // Reset on each turn, since RegEnumKeyEx replaces it with the length of the name it
        // returned.
        DWORD length = 256;
        LONG rc = RegEnumKeyEx(classes.get(), index, name, &length, nullptr, nullptr, nullptr, nullptr);
        if (rc == ERROR_MORE_DATA)
            continue; // longer than any class id
        if (rc != ERROR_SUCCESS)
            break;
        std::u16string key(name, length);
        // A missing marker gives nullopt, which never equals the text, so such a key is passed
        // over.
        if (default_text(classes.get(), key + u"\\" + std::u16string(kMarkerKey)) == u"1")
            names.push_back(std::move(key));
    }
    return names;
}

bool set_default_text(HKEY parent, const std::u16string& sub, std::u16string_view text) {
    Key key;
    if (RegCreateKeyEx(parent, sub.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr,
                       key.out(), nullptr) != ERROR_SUCCESS)
        return false;
    // A view need not end in a zero; the copy supplies the terminator that size() + 1 counts.
    std::u16string value(text);
    return RegSetValueEx(key.get(), nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                         static_cast<DWORD>((value.size() + 1) * sizeof(char16_t))) == ERROR_SUCCESS;
}

} // namespace

std::vector<SipMethod> registered_input_methods() {
    std::vector<SipMethod> methods;
    Key classes;
    if (RegOpenKeyEx(HKEY_CLASSES_ROOT, u"CLSID", 0, KEY_READ, classes.out()) != ERROR_SUCCESS)
        return methods;
    for (const std::u16string& key : method_key_names()) {
        SipMethod method;
        if (FAILED(CLSIDFromString(key.c_str(), &method.clsid)))
            continue;
        method.name = default_text(classes.get(), key).value_or(key);
        methods.push_back(std::move(method));
    }
    return methods;
}

bool unregister_input_methods() {
    bool ok = true;
    // The names are gathered before the first deletion, because deleting during an indexed
    // enumeration would shift the keys still to come. One failure does not stop the rest.
    for (const std::u16string& key : method_key_names())
        if (RegDeleteKey(HKEY_CLASSES_ROOT, (u"CLSID\\" + key).c_str()) != ERROR_SUCCESS)
            ok = false;
    return ok;
}

bool register_input_method(const SipMethod& method) {
    // The braced text takes 38 characters and a terminator, 39 in all.
    char16_t text[40];
    StringFromGUID2(method.clsid, text, 40);
    std::u16string key = u"CLSID\\" + std::u16string(text);
    // Stops at the first failed write and leaves the earlier ones in place.
    return set_default_text(HKEY_CLASSES_ROOT, key, method.name) &&
           set_default_text(HKEY_CLASSES_ROOT, key + u"\\" + std::u16string(kMarkerKey), u"1") &&
           (method.server.empty() ||
            set_default_text(HKEY_CLASSES_ROOT, key + u"\\InProcServer32", method.server));
}

} // namespace olza
