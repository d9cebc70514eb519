/*
 * Serves the Reg* calls from one process-wide tree of keys in memory and carries its changes to a
 * store on disk. A Reg* call takes the one lock and makes sure the tree belongs to the current
 * device root before it looks at a handle. Calls that change something alter the tree first, then
 * persist the change, and undo it in the tree when the write fails. A RegistryBatch holds back its
 * thread's changes as text, to be written together when the outermost batch ends. Other code can
 * compare registry_stamp() values to notice changes.
 */
#include "platform/files/registry.h"

#include "platform/files/device_root.h"
#include "platform/files/file_ops.h"
#include "platform/files/path_internal.h"
#include "platform/files/registry_journal.h"
#include "platform/files/registry_stamp.h"
#include "platform/files/registry_store.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

using namespace olza::registry_detail;

namespace {

// Counts the changes to the tree in this process (writes, reloads), for registry_stamp().
std::atomic<uint64_t> g_changes{0};

// The lock guards all the other members. Handles share ownership of their key, so a key taken out
// of the tree lives on while a handle names it, and key_of() can still tell a deleted key from an
// unknown handle.
struct Registry {
    std::mutex lock;
    Tree tree;
    uint64_t loaded_generation = 0; // 0: not loaded
    Store store;
    std::map<uintptr_t, std::shared_ptr<Key>> handles;
    uintptr_t next_handle = 0x1000;
    // An open batch: its thread's changes gather in pending and are written as one group.
    int batch_depth = 0;
    std::thread::id batch_thread;
    std::string pending;

    Registry() {
        // The file-operation counters must outlive this object, which flushes at exit.
        olza::file_ops::count(olza::FileOp::any);
    }
    // A tree that was never loaded has nothing to save. Waiting changes go first, and the flush is
    // skipped when they cannot be written.
    ~Registry() {
        if (loaded_generation != 0 && write_pending())
            store.flush(tree);
    }

    bool write_pending() {
        if (pending.empty())
            return true;
        // Taken out before the write, then cleared explicitly, because a moved-from string has no
        // promised content.
        std::string changes = std::move(pending);
        pending.clear();
        // A group that cannot be appended is written with the whole tree, so that the disk does
        // not stay behind the tree in memory.
        return store.commit(tree, changes) || store.compact(tree);
    }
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
    // The waiting changes belong to the old root's store, so they are written before open() turns
    // the store to the new root.
    if (r.loaded_generation != 0)
        r.write_pending();
    r.handles.clear();
    r.pending.clear();
    r.tree = r.store.open(olza::device_root());
    r.loaded_generation = generation;
    g_changes.fetch_add(1);
}

// Registry calls report through their return value and leave the last error alone.
template <typename Write>
bool keeping_last_error(Write write) {
    const DWORD last_error = GetLastError();
    const bool ok = write();
    SetLastError(last_error);
    return ok;
}

// Writes a change that the tree already holds; false when it could not be written. Inside a
// batch of this thread the change joins the batch; another thread's change first writes the
// batch so far, so that the journal keeps the order of the changes.
bool persist(Registry& r, std::string_view changes) {
    // The tree holds the change already; a failed write takes it back, still under the lock.
    g_changes.fetch_add(1);
    // Returning true here only means that the change was gathered. The caller keeps it in the
    // tree, and a failure to write it comes out of RegistryBatch::commit() instead.
    if (r.batch_depth > 0 && r.batch_thread == std::this_thread::get_id()) {
        r.pending += changes;
        return true;
    }
    // Changes still waiting from another thread's batch are older than this one, so they go first.
    // If they fail, this change is not attempted and the caller takes it back.
    return keeping_last_error([&] { return r.write_pending() && r.store.commit(r.tree, changes); });
}

// The key behind a handle, or an error code.
LONG key_of(Registry& r, HKEY h, std::shared_ptr<Key>& out) {
    auto value = reinterpret_cast<uintptr_t>(h);
    // The three predefined roots have fixed handle values and no entry in the table: 0x80000001
    // gives roots[1]. The range check also keeps the index within 0 to 2.
    if (value >= 0x80000000u && value <= 0x80000002u) {
        out = r.tree.roots[value - 0x80000000u];
        return ERROR_SUCCESS;
    }
    auto it = r.handles.find(value);
    if (it == r.handles.end())
        return ERROR_INVALID_HANDLE;
    // Deleting a key leaves its handles in the table, so they report ERROR_KEY_DELETED until they
    // are closed.
    if (it->second->deleted())
        return ERROR_KEY_DELETED;
    out = it->second;
    return ERROR_SUCCESS;
}

// Values go up by 4 from 0x1000 (0x1000, 0x1004, 0x1008) and closing a handle does not give its
// value back, so a stale handle does not come to name a newer key.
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
    // The bound includes path.size(), so an empty path takes one harmless turn: i and j are both
    // 0, no part is added, and i becomes 1. For "a\\b" with a doubled separator, the turns find
    // "a", an empty part that is skipped, and "b".
    while (i <= path.size()) {
        size_t j = path.find(u'\\', i);
        if (j == std::u16string_view::npos)
            j = path.size();
        if (j > i) {
            // The limit holds for each part by itself, not for the whole path. Parts found earlier
            // stay in out, so a caller must not use it after an error.
            if (j - i > kMaxKeyName)
                return ERROR_INVALID_PARAMETER;
            out.emplace_back(path.substr(i, j - i));
        }
        i = j + 1;
    }
    return ERROR_SUCCESS;
}

// Looks keys up without creating any. With no parts it returns the starting key itself; a missing
// part ends the walk with null.
std::shared_ptr<Key> walk(std::shared_ptr<Key> from, const std::vector<std::u16string>& parts) {
    for (const auto& p : parts) {
        from = from->find_child(p);
        if (!from)
            return nullptr;
    }
    return from;
}

// A null name and an empty one both mean the key's default value.
std::u16string_view name_or_default(LPCWSTR name) {
    return name ? std::u16string_view(name) : std::u16string_view();
}

// Copies a name into a caller's buffer of *size characters; *size becomes its length.
LONG copy_name(const std::u16string& name, LPWSTR buffer, LPDWORD size) {
    if (!buffer || !size)
        return ERROR_INVALID_PARAMETER;
    // The buffer must also hold the terminating zero: a name of 5 characters needs *size to be at
    // least 6, and *size comes back as 5. When the buffer is too small, *size is left as it was.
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
    // A call without a buffer asks only for type and size, and succeeds even when both pointers
    // are null.
    if (!data) {
        if (size)
            *size = static_cast<DWORD>(v.data.size());
        return ERROR_SUCCESS;
    }
    if (!size)
        return ERROR_INVALID_PARAMETER;
    // The full size is stored before the room is checked, so a caller that falls short learns what
    // it needs: with room for 4 bytes and a value of 10, *size becomes 10, nothing is copied and
    // the result is ERROR_MORE_DATA.
    DWORD room = *size;
    *size = static_cast<DWORD>(v.data.size());
    if (room < v.data.size())
        return ERROR_MORE_DATA;
    // An empty vector may have a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (!v.data.empty())
        std::memcpy(data, v.data.data(), v.data.size());
    return ERROR_SUCCESS;
}

// The class and last-write time the keys do not keep: an empty class and time 0.
void no_class_or_time(LPWSTR cls, LPDWORD cls_size, PFILETIME last_write) {
    if (cls && cls_size && *cls_size > 0)
        cls[0] = 0;
    if (cls_size)
        *cls_size = 0;
    if (last_write)
        *last_write = FILETIME{0, 0};
}

// Runs use(r, key) with the registry locked and loaded on the key behind a handle; the
// handle's error code instead when it names no key.
template <typename Use>
LONG with_key(HKEY h, Use use) {
    // The lock is held until use() returns, so a change and its undoing look like one step to
    // other threads. For that reason use() must not call a Reg* function, which would take the
    // same lock again.
    Registry& r = registry();
    std::lock_guard g(r.lock);
    ensure_loaded(r);
    // A local copy of the handle's pointer: use() may point it at another key without altering the
    // handle table.
    std::shared_ptr<Key> key;
    if (LONG rc = key_of(r, h, key))
        return rc;
    return use(r, key);
}

// with_key, and the sub-key path split into its parts for use(r, key, parts).
template <typename Use>
LONG with_key_path(HKEY h, LPCWSTR sub_key, Use use) {
    return with_key(h, [&](Registry& r, std::shared_ptr<Key>& key) {
        std::vector<std::u16string> parts;
        if (LONG rc = split_path(sub_key, parts))
            return rc;
        return use(r, key, parts);
    });
}

} // namespace

// Opens the key at the path and creates the levels that are missing. An empty or null path gives a
// further handle to the key itself.
LONG RegCreateKeyEx(HKEY hKey, LPCWSTR lpSubKey, DWORD, LPWSTR, DWORD, REGSAM, LPSECURITY_ATTRIBUTES,
                    PHKEY phkResult, LPDWORD lpdwDisposition) {
    if (!phkResult)
        return ERROR_INVALID_PARAMETER;
    return with_key_path(
        hKey, lpSubKey,
        [&](Registry& r, std::shared_ptr<Key>& key, const std::vector<std::u16string>& parts) -> LONG {
            // The device nests keys only so deep.
            if (key->depth() + parts.size() > kMaxDepth)
                return ERROR_INVALID_PARAMETER;
            // The topmost key made by this call. With "a\b\c" where only "a" exists, it is "b",
            // and taking "b" out again removes "c" with it.
            std::shared_ptr<Key> first_new;
            for (const auto& p : parts) {
                bool created = false;
                key = key->child(p, &created);
                if (created && !first_new)
                    first_new = key;
            }
            // A path that existed in full changes nothing, so nothing is written. Otherwise
            // put_create() is given just the deepest key, however many levels are new.
            if (first_new) {
                std::string changes;
                put_create(changes, *key);
                if (!persist(r, changes)) {
                    first_new->parent()->remove_child(*first_new);
                    first_new->mark_deleted();
                    return ERROR_CANTWRITE;
                }
            }
            *phkResult = new_handle(r, key);
            if (lpdwDisposition)
                *lpdwDisposition = first_new ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
            return ERROR_SUCCESS;
        });
}

LONG RegOpenKeyEx(HKEY hKey, LPCWSTR lpSubKey, DWORD, REGSAM, PHKEY phkResult) {
    if (!phkResult)
        return ERROR_INVALID_PARAMETER;
    return with_key_path(
        hKey, lpSubKey,
        [&](Registry& r, std::shared_ptr<Key>& key, const std::vector<std::u16string>& parts) -> LONG {
            // An empty path leaves the key as it is, so the caller gets a second handle that must
            // be closed separately.
            key = walk(key, parts);
            if (!key)
                return ERROR_FILE_NOT_FOUND;
            *phkResult = new_handle(r, key);
            return ERROR_SUCCESS;
        });
}

// Does not go through key_of(), because a handle whose key was deleted must still be closable.
// Closing a root succeeds and does nothing; closing another handle twice gives
// ERROR_INVALID_HANDLE.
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
    return with_key(hKey, [&](Registry&, std::shared_ptr<Key>& key) -> LONG {
        const Value* v = key->find_value(name_or_default(lpValueName));
        if (!v)
            return ERROR_FILE_NOT_FOUND;
        return copy_data(*v, lpType, lpData, lpcbData);
    });
}

// Null data is accepted with a size of 0 and stores an empty value.
LONG RegSetValueEx(HKEY hKey, LPCWSTR lpValueName, DWORD, DWORD dwType, const BYTE* lpData, DWORD cbData) {
    if (!lpData && cbData)
        return ERROR_INVALID_PARAMETER;
    return with_key(hKey, [&](Registry& r, std::shared_ptr<Key>& key) -> LONG {
        std::u16string_view name = name_or_default(lpValueName);
        std::vector<BYTE> data(lpData, lpData + cbData);
        std::optional<Value> old;
        if (Value* v = key->find_value(name)) {
            // Setting the same type and data again writes nothing and leaves registry_stamp()
            // unchanged.
            if (v->type == dwType && v->data == data)
                return ERROR_SUCCESS;
            // Copied before set_value() changes the value, so that a failed write can bring back
            // the old name, type and data.
            old = *v;
        }
        key->set_value(name, dwType, std::move(data));
        std::string changes;
        put_set(changes, *key, *key->find_value(name));
        if (!persist(r, changes)) {
            if (old)
                key->set_value(old->name, old->type, std::move(old->data));
            else
                key->remove_value(name, nullptr);
            return ERROR_CANTWRITE;
        }
        return ERROR_SUCCESS;
    });
}

LONG RegEnumKeyEx(HKEY hKey, DWORD dwIndex, LPWSTR lpName, LPDWORD lpcName, LPDWORD, LPWSTR lpClass,
                  LPDWORD lpcClass, PFILETIME lpftLastWriteTime) {
    return with_key(hKey, [&](Registry&, std::shared_ptr<Key>& key) -> LONG {
        // The index is a position in the current list of children, so creating or deleting keys
        // between calls can shift what an index names.
        if (dwIndex >= key->children().size())
            return ERROR_NO_MORE_ITEMS;
        if (LONG rc = copy_name(key->children()[dwIndex]->name(), lpName, lpcName))
            return rc;
        no_class_or_time(lpClass, lpcClass, lpftLastWriteTime);
        return ERROR_SUCCESS;
    });
}

LONG RegEnumValue(HKEY hKey, DWORD dwIndex, LPWSTR lpValueName, LPDWORD lpcValueName, LPDWORD, LPDWORD lpType,
                  LPBYTE lpData, LPDWORD lpcbData) {
    return with_key(hKey, [&](Registry&, std::shared_ptr<Key>& key) -> LONG {
        if (dwIndex >= key->values().size())
            return ERROR_NO_MORE_ITEMS;
        const Value& v = key->values()[dwIndex];
        // The name is copied first. If the data buffer then turns out too small, the name and its
        // length have already been handed out. A caller must set *lpcValueName to the buffer's
        // size again before the next call.
        if (LONG rc = copy_name(v.name, lpValueName, lpcValueName))
            return rc;
        return copy_data(v, lpType, lpData, lpcbData);
    });
}

LONG RegDeleteKey(HKEY hKey, LPCWSTR lpSubKey) {
    return with_key_path(
        hKey, lpSubKey,
        [&](Registry& r, std::shared_ptr<Key>& key, const std::vector<std::u16string>& parts) -> LONG {
            // The key itself or a root is never deleted this way.
            if (parts.empty())
                return ERROR_INVALID_PARAMETER;
            auto target = walk(key, parts);
            if (!target)
                return ERROR_FILE_NOT_FOUND;
            std::string changes;
            // The change is recorded while the target is still attached to its parent. The shared
            // pointer from walk() keeps the key alive once the parent lets go of it.
            put_delete_key(changes, *target);
            Key* parent = target->parent();
            size_t index = parent->remove_child(*target);
            if (!persist(r, changes)) {
                // Back at its old index, so that the enumeration order is the same as before the
                // call.
                parent->insert_child(index, target);
                return ERROR_CANTWRITE;
            }
            // Marked only after the change was accepted; until then a failure can put the same key
            // back with its handles still working.
            target->mark_deleted();
            return ERROR_SUCCESS;
        });
}

LONG RegDeleteValue(HKEY hKey, LPCWSTR lpValueName) {
    return with_key(hKey, [&](Registry& r, std::shared_ptr<Key>& key) -> LONG {
        std::u16string_view name = name_or_default(lpValueName);
        if (!key->find_value(name))
            return ERROR_FILE_NOT_FOUND;
        std::string changes;
        put_delete_value(changes, *key, name);
        Value old;
        // Keeps both the value and its position, so that a failed write restores the list in its
        // old order.
        size_t index = key->remove_value(name, &old);
        if (!persist(r, changes)) {
            key->insert_value(index, std::move(old));
            return ERROR_CANTWRITE;
        }
        return ERROR_SUCCESS;
    });
}

LONG RegFlushKey(HKEY hKey) {
    return with_key(hKey, [&](Registry& r, std::shared_ptr<Key>&) -> LONG {
        // The handle only has to be valid: the whole tree is flushed, along with changes that an
        // open batch has gathered so far, whichever thread owns it.
        return keeping_last_error([&] { return r.write_pending() && r.store.flush(r.tree); })
                   ? ERROR_SUCCESS
                   : ERROR_CANTWRITE;
    });
}

LONG RegQueryInfoKey(HKEY hKey, LPWSTR lpClass, LPDWORD lpcClass, LPDWORD, LPDWORD lpcSubKeys,
                     LPDWORD lpcMaxSubKeyLen, LPDWORD lpcMaxClassLen, LPDWORD lpcValues,
                     LPDWORD lpcMaxValueNameLen, LPDWORD lpcMaxValueLen, LPDWORD lpcbSecurityDescriptor,
                     PFILETIME lpftLastWriteTime) {
    return with_key(hKey, [&](Registry&, std::shared_ptr<Key>& key) -> LONG {
        no_class_or_time(lpClass, lpcClass, lpftLastWriteTime);
        // Key and value names are measured in characters without the terminating zero, data in
        // bytes. Names "ab" and "abcd" give 4, so a buffer for RegEnumKeyEx needs room for 5. A
        // key with no children or values reports 0.
        size_t max_key = 0, max_name = 0, max_data = 0;
        for (const auto& c : key->children())
            max_key = std::max(max_key, c->name().size());
        for (const auto& v : key->values()) {
            max_name = std::max(max_name, v.name.size());
            max_data = std::max(max_data, v.data.size());
        }
        if (lpcSubKeys)
            *lpcSubKeys = static_cast<DWORD>(key->children().size());
        if (lpcMaxSubKeyLen)
            *lpcMaxSubKeyLen = static_cast<DWORD>(max_key);
        if (lpcMaxClassLen)
            *lpcMaxClassLen = 0;
        if (lpcValues)
            *lpcValues = static_cast<DWORD>(key->values().size());
        if (lpcMaxValueNameLen)
            *lpcMaxValueNameLen = static_cast<DWORD>(max_name);
        if (lpcMaxValueLen)
            *lpcMaxValueLen = static_cast<DWORD>(max_data);
        if (lpcbSecurityDescriptor)
            *lpcbSecurityDescriptor = 0;
        return ERROR_SUCCESS;
    });
}

namespace olza {

// Waiting changes are dropped, not written. Generation 0 makes the next call load the tree afresh,
// and next_handle runs on, so handles from before the reset stay invalid.
void registry_reset_for_tests() {
    Registry& r = registry();
    std::lock_guard g(r.lock);
    r.handles.clear();
    r.tree = Tree();
    r.loaded_generation = 0;
    r.store.close();
    r.batch_depth = 0;
    r.pending.clear();
    g_changes.fetch_add(1);
}

// Takes no lock. The root's generation is part of the stamp because a new root is loaded only at
// the next registry call, and the count alone would not show it before then.
RegistryStamp registry_stamp() {
    return {olza::files_detail::device_root_generation(), g_changes.load()};
}

void registry_flush() {
    Registry& r = registry();
    std::lock_guard g(r.lock);
    // With nothing loaded there is nothing to write, and the flush does not load the tree just for
    // that.
    if (r.loaded_generation == 0)
        return;
    keeping_last_error([&] { return r.write_pending() && r.store.flush(r.tree); });
}

// Batches nest by depth, and the first one opened decides whose changes are gathered. The lock is
// released on return, so other threads can go on using the registry while the batch is open.
RegistryBatch::RegistryBatch() {
    Registry& r = registry();
    std::lock_guard g(r.lock);
    ensure_loaded(r);
    if (r.batch_depth++ == 0)
        r.batch_thread = std::this_thread::get_id();
}

RegistryBatch::~RegistryBatch() {
    commit();
}

// Ends the batch once; later calls, the destructor's included, return the first result. With two
// nested batches, the inner commit takes the depth from 2 to 1 and writes nothing, and the outer
// one takes it to 0 and writes the group.
bool RegistryBatch::commit() {
    if (m_done)
        return m_ok;
    m_done = true;
    Registry& r = registry();
    std::lock_guard g(r.lock);
    // The depth can already be 0 when registry_reset_for_tests() ran while the batch was open; it
    // must not go below that.
    if (r.batch_depth == 0 || --r.batch_depth > 0)
        return m_ok;
    m_ok = keeping_last_error([&] { return r.write_pending(); });
    return m_ok;
}

} // namespace olza
