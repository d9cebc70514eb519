#include "platform/files/registry.h"

#include "platform/files/device_root.h"
#include "platform/files/file_ops.h"
#include "platform/files/path_internal.h"
#include "platform/files/registry_tree.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

namespace fs = std::filesystem;
using namespace olza::registry_detail;

namespace {

constexpr const char* kFileName = ".olza-registry";
constexpr const char* kBrokenName = ".olza-registry.broken";
constexpr size_t kMaxKeyName = 255;

struct Registry {
    std::mutex lock;
    Tree tree;
    uint64_t loaded_generation = 0; // 0: not loaded
    fs::path file;
    std::map<uintptr_t, std::shared_ptr<Key>> handles;
    uintptr_t next_handle = 0x1000;
};

Registry& registry() {
    static Registry r;
    return r;
}

// Called with the lock held. Handles of a tree that was replaced simply stop existing.
void ensure_loaded(Registry& r) {
    uint64_t generation = olza::files_detail::device_root_generation();
    if (generation == r.loaded_generation)
        return;
    r.handles.clear();
    r.tree = Tree();
    r.file = olza::device_root() / kFileName;
    r.loaded_generation = generation;
    std::ifstream in(r.file, std::ios::binary);
    if (!in)
        return;
    std::stringstream buffer;
    buffer << in.rdbuf();
    if (auto tree = from_text(buffer.str())) {
        r.tree = std::move(*tree);
        return;
    }
    // Our writes are atomic, so a damaged file was damaged from outside: keep it for a person to
    // look at and start empty rather than overwrite it at the next change.
    std::error_code ec;
    fs::rename(r.file, r.file.parent_path() / kBrokenName, ec);
}

bool persist(Registry& r) {
    std::error_code ec;
    fs::create_directories(r.file.parent_path(), ec);
    // Registry calls report through their return value and leave the last error alone.
    DWORD last_error = GetLastError();
    bool ok = olza::write_file_atomically(r.file, to_text(r.tree));
    SetLastError(last_error);
    return ok;
}

// The key behind a handle, or an error code.
LONG key_of(Registry& r, HKEY h, std::shared_ptr<Key>& out) {
    auto value = reinterpret_cast<uintptr_t>(h);
    if (value >= 0x80000000u && value <= 0x80000002u) {
        out = r.tree.roots[value - 0x80000000u];
        return ERROR_SUCCESS;
    }
    auto it = r.handles.find(value);
    if (it == r.handles.end())
        return ERROR_INVALID_HANDLE;
    if (it->second->deleted)
        return ERROR_KEY_DELETED;
    out = it->second;
    return ERROR_SUCCESS;
}

HKEY new_handle(Registry& r, std::shared_ptr<Key> key) {
    uintptr_t value = r.next_handle;
    r.next_handle += 4;
    r.handles.emplace(value, std::move(key));
    return reinterpret_cast<HKEY>(value);
}

// Splits "a\b\c"; empty parts (a leading, doubled or trailing '\') are skipped.
LONG split_path(LPCWSTR sub_key, std::vector<std::u16string>& out) {
    out.clear();
    if (!sub_key)
        return ERROR_SUCCESS;
    std::u16string_view path(sub_key);
    size_t i = 0;
    while (i <= path.size()) {
        size_t j = path.find(u'\\', i);
        if (j == std::u16string_view::npos)
            j = path.size();
        if (j > i) {
            if (j - i > kMaxKeyName)
                return ERROR_INVALID_PARAMETER;
            out.emplace_back(path.substr(i, j - i));
        }
        i = j + 1;
    }
    return ERROR_SUCCESS;
}

std::shared_ptr<Key> walk(std::shared_ptr<Key> from, const std::vector<std::u16string>& parts) {
    for (const auto& p : parts) {
        from = from->find_child(p);
        if (!from)
            return nullptr;
    }
    return from;
}

void mark_deleted(Key& key) {
    key.deleted = true;
    for (auto& c : key.children)
        mark_deleted(*c);
}

std::u16string_view name_or_default(LPCWSTR name) {
    return name ? std::u16string_view(name) : std::u16string_view();
}

// Copies a name into a caller's buffer of *size characters; *size becomes its length.
LONG copy_name(const std::u16string& name, LPWSTR buffer, LPDWORD size) {
    if (!buffer || !size)
        return ERROR_INVALID_PARAMETER;
    if (*size <= name.size())
        return ERROR_MORE_DATA;
    std::copy(name.begin(), name.end(), buffer);
    buffer[name.size()] = 0;
    *size = static_cast<DWORD>(name.size());
    return ERROR_SUCCESS;
}

// Hands out a value's data the way RegQueryValueEx and RegEnumValue do.
LONG copy_data(const Value& v, LPDWORD type, LPBYTE data, LPDWORD size) {
    if (type)
        *type = v.type;
    if (!data) {
        if (size)
            *size = static_cast<DWORD>(v.data.size());
        return ERROR_SUCCESS;
    }
    if (!size)
        return ERROR_INVALID_PARAMETER;
    DWORD room = *size;
    *size = static_cast<DWORD>(v.data.size());
    if (room < v.data.size())
        return ERROR_MORE_DATA;
    if (!v.data.empty())
        std::memcpy(data, v.data.data(), v.data.size());
    return ERROR_SUCCESS;
}

} // namespace

LONG RegCreateKeyEx(HKEY hKey, LPCWSTR lpSubKey, DWORD, LPWSTR, DWORD, REGSAM, LPSECURITY_ATTRIBUTES,
                    PHKEY phkResult, LPDWORD lpdwDisposition) {
    if (!phkResult)
        return ERROR_INVALID_PARAMETER;
    Registry& r = registry();
    std::lock_guard g(r.lock);
    ensure_loaded(r);
    std::shared_ptr<Key> key;
    if (LONG rc = key_of(r, hKey, key))
        return rc;
    std::vector<std::u16string> parts;
    if (LONG rc = split_path(lpSubKey, parts))
        return rc;
    std::shared_ptr<Key> first_new;
    for (const auto& p : parts) {
        auto child = key->find_child(p);
        if (!child) {
            child = std::make_shared<Key>();
            child->name = p;
            child->parent = key.get();
            key->children.push_back(child);
            if (!first_new)
                first_new = child;
        }
        key = child;
    }
    if (first_new && !persist(r)) {
        first_new->parent->children.pop_back();
        return ERROR_CANTWRITE;
    }
    *phkResult = new_handle(r, key);
    if (lpdwDisposition)
        *lpdwDisposition = first_new ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    return ERROR_SUCCESS;
}

LONG RegOpenKeyEx(HKEY hKey, LPCWSTR lpSubKey, DWORD, REGSAM, PHKEY phkResult) {
    if (!phkResult)
        return ERROR_INVALID_PARAMETER;
    Registry& r = registry();
    std::lock_guard g(r.lock);
    ensure_loaded(r);
    std::shared_ptr<Key> key;
    if (LONG rc = key_of(r, hKey, key))
        return rc;
    std::vector<std::u16string> parts;
    if (LONG rc = split_path(lpSubKey, parts))
        return rc;
    key = walk(key, parts);
    if (!key)
        return ERROR_FILE_NOT_FOUND;
    *phkResult = new_handle(r, key);
    return ERROR_SUCCESS;
}

LONG RegCloseKey(HKEY hKey) {
    Registry& r = registry();
    std::lock_guard g(r.lock);
    ensure_loaded(r);
    auto value = reinterpret_cast<uintptr_t>(hKey);
    if (value >= 0x80000000u && value <= 0x80000002u)
        return ERROR_SUCCESS;
    return r.handles.erase(value) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

LONG RegQueryValueEx(HKEY hKey, LPCWSTR lpValueName, LPDWORD, LPDWORD lpType, LPBYTE lpData,
                     LPDWORD lpcbData) {
    Registry& r = registry();
    std::lock_guard g(r.lock);
    ensure_loaded(r);
    std::shared_ptr<Key> key;
    if (LONG rc = key_of(r, hKey, key))
        return rc;
    const Value* v = key->find_value(name_or_default(lpValueName));
    if (!v)
        return ERROR_FILE_NOT_FOUND;
    return copy_data(*v, lpType, lpData, lpcbData);
}

LONG RegSetValueEx(HKEY hKey, LPCWSTR lpValueName, DWORD, DWORD dwType, const BYTE* lpData, DWORD cbData) {
    if (!lpData && cbData)
        return ERROR_INVALID_PARAMETER;
    Registry& r = registry();
    std::lock_guard g(r.lock);
    ensure_loaded(r);
    std::shared_ptr<Key> key;
    if (LONG rc = key_of(r, hKey, key))
        return rc;
    std::vector<BYTE> data(lpData, lpData + cbData);
    if (Value* v = key->find_value(name_or_default(lpValueName))) {
        if (v->type == dwType && v->data == data)
            return ERROR_SUCCESS;
        Value old = *v;
        v->type = dwType;
        v->data = std::move(data);
        if (!persist(r)) {
            *key->find_value(old.name) = std::move(old);
            return ERROR_CANTWRITE;
        }
        return ERROR_SUCCESS;
    }
    key->values.push_back(Value{std::u16string(name_or_default(lpValueName)), dwType, std::move(data)});
    if (!persist(r)) {
        key->values.pop_back();
        return ERROR_CANTWRITE;
    }
    return ERROR_SUCCESS;
}

LONG RegEnumKeyEx(HKEY hKey, DWORD dwIndex, LPWSTR lpName, LPDWORD lpcName, LPDWORD, LPWSTR lpClass,
                  LPDWORD lpcClass, PFILETIME lpftLastWriteTime) {
    Registry& r = registry();
    std::lock_guard g(r.lock);
    ensure_loaded(r);
    std::shared_ptr<Key> key;
    if (LONG rc = key_of(r, hKey, key))
        return rc;
    if (dwIndex >= key->children.size())
        return ERROR_NO_MORE_ITEMS;
    if (LONG rc = copy_name(key->children[dwIndex]->name, lpName, lpcName))
        return rc;
    if (lpClass && lpcClass && *lpcClass > 0)
        lpClass[0] = 0;
    if (lpcClass)
        *lpcClass = 0;
    if (lpftLastWriteTime)
        *lpftLastWriteTime = FILETIME{0, 0};
    return ERROR_SUCCESS;
}

LONG RegEnumValue(HKEY hKey, DWORD dwIndex, LPWSTR lpValueName, LPDWORD lpcValueName, LPDWORD, LPDWORD lpType,
                  LPBYTE lpData, LPDWORD lpcbData) {
    Registry& r = registry();
    std::lock_guard g(r.lock);
    ensure_loaded(r);
    std::shared_ptr<Key> key;
    if (LONG rc = key_of(r, hKey, key))
        return rc;
    if (dwIndex >= key->values.size())
        return ERROR_NO_MORE_ITEMS;
    const Value& v = key->values[dwIndex];
    if (LONG rc = copy_name(v.name, lpValueName, lpcValueName))
        return rc;
    return copy_data(v, lpType, lpData, lpcbData);
}

LONG RegDeleteKey(HKEY hKey, LPCWSTR lpSubKey) {
    Registry& r = registry();
    std::lock_guard g(r.lock);
    ensure_loaded(r);
    std::shared_ptr<Key> key;
    if (LONG rc = key_of(r, hKey, key))
        return rc;
    std::vector<std::u16string> parts;
    if (LONG rc = split_path(lpSubKey, parts))
        return rc;
    // The key itself or a root is never deleted this way.
    if (parts.empty())
        return ERROR_INVALID_PARAMETER;
    auto target = walk(key, parts);
    if (!target)
        return ERROR_FILE_NOT_FOUND;
    Key* parent = target->parent;
    auto at = std::find(parent->children.begin(), parent->children.end(), target);
    size_t index = static_cast<size_t>(at - parent->children.begin());
    parent->children.erase(at);
    if (!persist(r)) {
        parent->children.insert(parent->children.begin() + static_cast<ptrdiff_t>(index), target);
        return ERROR_CANTWRITE;
    }
    target->parent = nullptr;
    mark_deleted(*target);
    return ERROR_SUCCESS;
}

LONG RegDeleteValue(HKEY hKey, LPCWSTR lpValueName) {
    Registry& r = registry();
    std::lock_guard g(r.lock);
    ensure_loaded(r);
    std::shared_ptr<Key> key;
    if (LONG rc = key_of(r, hKey, key))
        return rc;
    Value* v = key->find_value(name_or_default(lpValueName));
    if (!v)
        return ERROR_FILE_NOT_FOUND;
    size_t index = static_cast<size_t>(v - key->values.data());
    Value old = std::move(*v);
    key->values.erase(key->values.begin() + static_cast<ptrdiff_t>(index));
    if (!persist(r)) {
        key->values.insert(key->values.begin() + static_cast<ptrdiff_t>(index), std::move(old));
        return ERROR_CANTWRITE;
    }
    return ERROR_SUCCESS;
}

LONG RegFlushKey(HKEY hKey) {
    Registry& r = registry();
    std::lock_guard g(r.lock);
    ensure_loaded(r);
    std::shared_ptr<Key> key;
    return key_of(r, hKey, key);
}

LONG RegQueryInfoKey(HKEY hKey, LPWSTR lpClass, LPDWORD lpcClass, LPDWORD, LPDWORD lpcSubKeys,
                     LPDWORD lpcMaxSubKeyLen, LPDWORD lpcMaxClassLen, LPDWORD lpcValues,
                     LPDWORD lpcMaxValueNameLen, LPDWORD lpcMaxValueLen, LPDWORD lpcbSecurityDescriptor,
                     PFILETIME lpftLastWriteTime) {
    Registry& r = registry();
    std::lock_guard g(r.lock);
    ensure_loaded(r);
    std::shared_ptr<Key> key;
    if (LONG rc = key_of(r, hKey, key))
        return rc;
    if (lpClass && lpcClass && *lpcClass > 0)
        lpClass[0] = 0;
    if (lpcClass)
        *lpcClass = 0;
    size_t max_key = 0, max_name = 0, max_data = 0;
    for (const auto& c : key->children)
        max_key = std::max(max_key, c->name.size());
    for (const auto& v : key->values) {
        max_name = std::max(max_name, v.name.size());
        max_data = std::max(max_data, v.data.size());
    }
    if (lpcSubKeys)
        *lpcSubKeys = static_cast<DWORD>(key->children.size());
    if (lpcMaxSubKeyLen)
        *lpcMaxSubKeyLen = static_cast<DWORD>(max_key);
    if (lpcMaxClassLen)
        *lpcMaxClassLen = 0;
    if (lpcValues)
        *lpcValues = static_cast<DWORD>(key->values.size());
    if (lpcMaxValueNameLen)
        *lpcMaxValueNameLen = static_cast<DWORD>(max_name);
    if (lpcMaxValueLen)
        *lpcMaxValueLen = static_cast<DWORD>(max_data);
    if (lpcbSecurityDescriptor)
        *lpcbSecurityDescriptor = 0;
    if (lpftLastWriteTime)
        *lpftLastWriteTime = FILETIME{0, 0};
    return ERROR_SUCCESS;
}

namespace olza {

void registry_reset_for_tests() {
    Registry& r = registry();
    std::lock_guard g(r.lock);
    r.handles.clear();
    r.tree = Tree();
    r.loaded_generation = 0;
}

} // namespace olza
