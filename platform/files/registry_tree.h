#pragma once
// Private to platform/files: the registry's keys and values in memory. Names compare without case
// and keep their case; subkeys and values keep their creation order. Each key indexes its
// subkeys and values by folded name, so that loading and looking up stay linear however many
// entries a key holds.

#include "platform/core/types.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace olza::registry_detail {

inline constexpr size_t kMaxKeyName = 255;
// The device nests at most 16 levels of keys below a root.
inline constexpr size_t kMaxDepth = 16;

struct Value {
    std::u16string name;
    DWORD type = 0;
    std::vector<BYTE> data;
};

class Key {
public:
    Key(std::u16string name, Key* parent);
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;

    const std::u16string& name() const { return m_name; }
    Key* parent() const { return m_parent; }
    size_t depth() const { return m_depth; } // 0 for a root
    bool deleted() const { return m_deleted; }
    const std::vector<std::shared_ptr<Key>>& children() const { return m_children; }
    const std::vector<Value>& values() const { return m_values; }

    std::shared_ptr<Key> find_child(std::u16string_view name) const;
    // The existing child of that name, or a new last one.
    std::shared_ptr<Key> child(std::u16string_view name, bool* created = nullptr);
    // Takes a child out and returns its place; insert_child puts it back there.
    size_t remove_child(const Key& child);
    void insert_child(size_t index, std::shared_ptr<Key> child);

    Value* find_value(std::u16string_view name);
    // Sets the value in its place, or adds it as the last one.
    void set_value(std::u16string_view name, DWORD type, std::vector<BYTE> data);
    // Takes the value out and returns its place; insert_value puts it back there.
    size_t remove_value(std::u16string_view name, Value* removed);
    void insert_value(size_t index, Value value);

    // Marks this key and every key below it deleted and detaches it from its parent's pointer.
    void mark_deleted();

private:
    void reindex_values(size_t from);

    std::u16string m_name;
    Key* m_parent;
    size_t m_depth;
    bool m_deleted = false;
    std::vector<std::shared_ptr<Key>> m_children;
    std::vector<Value> m_values;
    std::unordered_map<std::u16string, std::shared_ptr<Key>> m_child_index; // by folded name
    std::unordered_map<std::u16string, size_t> m_value_index;               // by folded name
};

// HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE in the order of their handle values.
inline constexpr std::array<std::u16string_view, 3> kRootNames = {u"HKEY_CLASSES_ROOT", u"HKEY_CURRENT_USER",
                                                                  u"HKEY_LOCAL_MACHINE"};
struct Tree {
    std::array<std::shared_ptr<Key>, 3> roots;
    Tree();
};

// The keys from the root down to key, the root first.
std::vector<const Key*> path_of(const Key& key);

} // namespace olza::registry_detail
