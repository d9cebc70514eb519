#pragma once
// The settings store's access to its registry tree: the four key types, the change flags that
// drive the per-site backups, and the open/create/put/get operations every part goes through.

#include "platform/core/types.h"

#include <string>
#include <string_view>

namespace olza::jkn {

inline constexpr int kKeyTypes = 4;
inline constexpr std::u16string_view kProductKey = u"Software\\Morvane\\olza";

// The key path of a type below HKEY_LOCAL_MACHINE; the product key for a type outside 0 to 3.
std::u16string_view key_path(int type);

// Closes the key it holds when it goes.
class RegKey {
public:
    RegKey() = default;
    RegKey(const RegKey&) = delete;
    RegKey& operator=(const RegKey&) = delete;
    ~RegKey() { close(); }

    HKEY get() const { return m_key; }
    HKEY* out() {
        close();
        return &m_key;
    }
    bool is_open() const { return m_key != nullptr; }
    void close();

private:
    HKEY m_key{nullptr};
};

// Library state: one change flag per key type and the type of the key opened or created last.
bool change_flag(int type);
void set_change_flag(int type, bool changed);
int current_key_type();
void set_current_key_type(int type);
// Back to the state at load (flags clear, current type 0), for tests that share a process.
void reset_state();

// Sets the current key type; opens key path of the type + subkey without creating it.
LONG OpenJknKey(int type, std::u16string_view subkey, RegKey& key);
// Sets the current key type and its change flag; creates or opens the key with full access.
LONG CreateJknKey(int type, std::u16string_view subkey, RegKey& key);
// Opens the key of a type, creating it when it cannot be opened.
LONG OpenOrCreateJknKey(int type, std::u16string_view subkey, RegKey& key);
// Both set the change flag of the current key type.
LONG PutJknNumber(const RegKey& key, std::u16string_view name, DWORD value);
LONG PutJknText(const RegKey& key, std::u16string_view name, std::u16string_view text);
// On failure the value keeps what it held.
LONG GetJknNumber(const RegKey& key, std::u16string_view name, DWORD& value);
// A REG_SZ of at most 129 characters; anything else (missing, longer, another type) fails.
LONG GetJknText(const RegKey& key, std::u16string_view name, std::u16string& text);
// True when the value exists, whatever its type or length.
bool HasJknValue(const RegKey& key, std::u16string_view name);

// Plain registry helpers below HKEY_LOCAL_MACHINE that touch no flag.
LONG open_hklm(std::u16string_view path, RegKey& key);
LONG create_hklm(std::u16string_view path, RegKey& key);
// Deletes subkey of parent with everything below it.
LONG delete_tree(HKEY parent, std::u16string_view subkey);

} // namespace olza::jkn
