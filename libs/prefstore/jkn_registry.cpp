/*
 * Maps key types to registry paths, reads and writes values there, and notes which types were
 * changed. Opening or creating a key by type makes that type the current one, and a later put
 * flags the current type, whatever key it is given. A put therefore belongs after the open of its
 * own key, with no open or cached read of another type in between. The flags and the current type
 * sit in one static object without a lock, shared by all callers.
 */
#include "libs/prefstore/jkn_registry.h"

#include "libs/prefstore/jkn_text.h"
#include "platform/core/errors.h"
#include "platform/files/registry.h"

#include <array>
#include <vector>

namespace olza::jkn {

namespace {

struct StoreState {
    std::array<bool, kKeyTypes> changed{};
    int current_type = 0;
};

StoreState& state() {
    static StoreState s;
    return s;
}

// Adds no separator: a subkey brings its own leading backslash, as in "\Common", and an empty one
// gives the key of the type itself.
std::u16string join(std::u16string_view a, std::u16string_view b) {
    std::u16string path(a);
    path += b;
    return path;
}

// The registry wants terminated names.
std::u16string terminated(std::u16string_view text) {
    return std::u16string(text);
}

} // namespace

std::u16string_view key_path(int type) {
    switch (type) {
    case 0:
        return u"Software\\Morvane\\olza\\Program\\Standard";
    case 1:
        return u"Software\\Morvane\\olza\\Program\\Option";
    case 2:
        return u"Software\\Morvane\\olza\\Data\\Joken";
    case 3:
        return u"Software\\Morvane\\olza\\Data\\System";
    default:
        return kProductKey;
    }
}

void RegKey::close() {
    if (m_key) {
        RegCloseKey(m_key);
        // Cleared so that a second close, such as the one in the destructor, does nothing.
        m_key = nullptr;
    }
}

bool change_flag(int type) {
    // A type outside 0 to 3 reads as unchanged, and setting its flag is ignored, so the product
    // key has no flag.
    return type >= 0 && type < kKeyTypes && state().changed[static_cast<size_t>(type)];
}

void set_change_flag(int type, bool changed) {
    if (type >= 0 && type < kKeyTypes)
        state().changed[static_cast<size_t>(type)] = changed;
}

int current_key_type() {
    return state().current_type;
}

void set_current_key_type(int type) {
    state().current_type = type;
}

void reset_state() {
    state() = StoreState{};
}

LONG open_hklm(std::u16string_view path, RegKey& key) {
    std::u16string p = terminated(path);
    return RegOpenKeyEx(HKEY_LOCAL_MACHINE, p.c_str(), 0, KEY_ALL_ACCESS, key.out());
}

LONG create_hklm(std::u16string_view path, RegKey& key) {
    std::u16string p = terminated(path);
    DWORD disposition = 0;
    return RegCreateKeyEx(HKEY_LOCAL_MACHINE, p.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, key.out(),
                          &disposition);
}

LONG OpenJknKey(int type, std::u16string_view subkey, RegKey& key) {
    // Set before the open, so the type becomes current even when the key cannot be opened.
    set_current_key_type(type);
    return open_hklm(join(key_path(type), subkey), key);
}

LONG CreateJknKey(int type, std::u16string_view subkey, RegKey& key) {
    set_current_key_type(type);
    // Flagged before the call: a create that fails, or that only opens an existing key, counts as
    // a change too.
    set_change_flag(type, true);
    return create_hklm(join(key_path(type), subkey), key);
}

LONG OpenOrCreateJknKey(int type, std::u16string_view subkey, RegKey& key) {
    // A key that opens leaves the flag as it was; only the way through the create sets it. When
    // both fail, the caller gets the code of the create.
    if (OpenJknKey(type, subkey, key) == ERROR_SUCCESS)
        return ERROR_SUCCESS;
    return CreateJknKey(type, subkey, key);
}

LONG PutJknNumber(const RegKey& key, std::u16string_view name, DWORD value) {
    set_change_flag(state().current_type, true);
    std::u16string n = terminated(name);
    return RegSetValueEx(key.get(), n.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                         sizeof value);
}

LONG PutJknText(const RegKey& key, std::u16string_view name, std::u16string_view text) {
    set_change_flag(state().current_type, true);
    std::u16string n = terminated(name);
    std::u16string t = terminated(text);
    return RegSetValueEx(key.get(), n.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(t.c_str()),
                         static_cast<DWORD>((t.size() + 1) * sizeof(char16_t)));
}

LONG GetJknNumber(const RegKey& key, std::u16string_view name, DWORD& value) {
    std::u16string n = terminated(name);
    DWORD type = 0;
    // Read into a local first, so that the caller's value changes only after type and size have
    // passed.
    DWORD read = 0;
    DWORD size = sizeof read;
    LONG rc = RegQueryValueEx(key.get(), n.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&read), &size);
    if (rc != ERROR_SUCCESS)
        return rc;
    if (type != REG_DWORD || size != sizeof read)
        return ERROR_INVALID_DATA;
    value = read;
    return ERROR_SUCCESS;
}

LONG GetJknText(const RegKey& key, std::u16string_view name, std::u16string& text) {
    std::u16string n = terminated(name);
    // A text of 129 characters and its terminator fill the 260 bytes exactly. 130 characters
    // without a terminator also fit, and the extra zero unit ends them, but the length check below
    // refuses them.
    char16_t buffer[kTextBuffer / 2 + 1] = {};
    DWORD type = 0;
    DWORD size = kTextBuffer; // bytes, as the device reads it
    LONG rc = RegQueryValueEx(key.get(), n.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
    if (rc != ERROR_SUCCESS)
        return rc;
    // A number read as text would come back as its raw bytes; treat it as no text at all.
    if (type != REG_SZ)
        return ERROR_INVALID_DATA;
    std::u16string_view stored(buffer, size / sizeof(char16_t));
    stored = stored.substr(0, stored.find(u'\0'));
    if (stored.size() > kMaxValueChars)
        return ERROR_MORE_DATA;
    text.assign(stored);
    return ERROR_SUCCESS;
}

bool HasJknValue(const RegKey& key, std::u16string_view name) {
    std::u16string n = terminated(name);
    DWORD type = 0;
    DWORD size = 0;
    // With no data buffer only type and size are asked for, so a text too long for GetJknText is
    // still found.
    return RegQueryValueEx(key.get(), n.c_str(), nullptr, &type, nullptr, &size) == ERROR_SUCCESS;
}

LONG delete_tree(HKEY parent, std::u16string_view subkey) {
    RegKey key;
    std::u16string sub = terminated(subkey);
    LONG rc = RegOpenKeyEx(parent, sub.c_str(), 0, KEY_ALL_ACCESS, key.out());
    if (rc != ERROR_SUCCESS)
        return rc;
    // Children first, so that the delete works whether or not the registry deletes recursively.
    std::vector<std::u16string> children;
    for (DWORD index = 0;; ++index) {
        char16_t name[kTextBuffer];
        DWORD length = kTextBuffer;
        rc = RegEnumKeyEx(key.get(), index, name, &length, nullptr, nullptr, nullptr, nullptr);
        if (rc != ERROR_SUCCESS)
            break;
        children.emplace_back(name, length);
    }
    // Runs after the listing has ended, since deleting during it would shift the indexes and pass
    // over children.
    for (const auto& child : children)
        delete_tree(key.get(), child);
    // Closes this function's own handle before the key is deleted. The code returned is that of
    // this last delete; results for the children are not passed on.
    key.close();
    return RegDeleteKey(parent, sub.c_str());
}

} // namespace olza::jkn
