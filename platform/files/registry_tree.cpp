/*
 * Keeps registry keys in memory, with subkeys and values in ordered lists and a hash index by
 * folded name beside each list. The child index holds pointers and survives shifts of its list,
 * while the value index holds positions and must be renumbered when values move. A remove call
 * returns a place that the matching insert call accepts, so a change can be undone in order.
 * Parents own their children through shared pointers; the pointer upward is a plain one.
 */
#include "platform/files/registry_tree.h"

#include "platform/files/text_util.h"

#include <algorithm>

namespace olza::registry_detail {

using files_detail::folded;

Key::Key(std::u16string name, Key* parent)
    : m_name(std::move(name)), m_parent(parent), m_depth(parent ? parent->m_depth + 1 : 0) {}

std::shared_ptr<Key> Key::find_child(std::u16string_view name) const {
    auto it = m_child_index.find(folded(name));
    return it == m_child_index.end() ? nullptr : it->second;
}

std::shared_ptr<Key> Key::child(std::u16string_view name, bool* created) {
    std::u16string key = folded(name);
    auto it = m_child_index.find(key);
    if (created)
        *created = it == m_child_index.end();
    if (it != m_child_index.end())
        return it->second;
    auto fresh = std::make_shared<Key>(std::u16string(name), this);
    m_children.push_back(fresh);
    m_child_index.emplace(std::move(key), fresh);
    return fresh;
}

size_t Key::remove_child(const Key& child) {
    auto at =
        std::find_if(m_children.begin(), m_children.end(), [&](const auto& c) { return c.get() == &child; });
    // For a key that is not a child here this is m_children.size(), and nothing is removed.
    size_t index = static_cast<size_t>(at - m_children.begin());
    if (at != m_children.end()) {
        // The index entry goes first: erasing from the list may drop the last reference to child,
        // whose name is read here.
        m_child_index.erase(folded(child.m_name));
        m_children.erase(at);
    }
    return index;
}

void Key::insert_child(size_t index, std::shared_ptr<Key> child) {
    index = std::min(index, m_children.size());
    m_child_index.emplace(folded(child->m_name), child);
    m_children.insert(m_children.begin() + static_cast<ptrdiff_t>(index), std::move(child));
}

Value* Key::find_value(std::u16string_view name) {
    auto it = m_value_index.find(folded(name));
    return it == m_value_index.end() ? nullptr : &m_values[it->second];
}

void Key::set_value(std::u16string_view name, DWORD type, std::vector<BYTE> data) {
    if (Value* v = find_value(name)) {
        v->type = type;
        v->data = std::move(data);
        return;
    }
    m_value_index.emplace(folded(name), m_values.size());
    m_values.push_back(Value{std::u16string(name), type, std::move(data)});
}

size_t Key::remove_value(std::u16string_view name, Value* removed) {
    auto it = m_value_index.find(folded(name));
    if (it == m_value_index.end())
        return m_values.size();
    size_t index = it->second;
    m_value_index.erase(it);
    if (removed)
        *removed = std::move(m_values[index]);
    m_values.erase(m_values.begin() + static_cast<ptrdiff_t>(index));
    // Later values have moved down by one: with a, b, c, removing b leaves c indexed at 2 until
    // this writes 1.
    reindex_values(index);
    return index;
}

void Key::insert_value(size_t index, Value value) {
    index = std::min(index, m_values.size());
    m_values.insert(m_values.begin() + static_cast<ptrdiff_t>(index), std::move(value));
    reindex_values(index);
}

void Key::reindex_values(size_t from) {
    for (size_t i = from; i < m_values.size(); ++i)
        m_value_index[folded(m_values[i].name)] = i;
}

void Key::mark_deleted() {
    std::vector<Key*> pending{this};
    while (!pending.empty()) {
        Key* k = pending.back();
        pending.pop_back();
        k->m_deleted = true;
        for (const auto& c : k->m_children)
            pending.push_back(c.get());
    }
    // Only the top key is cut off. Keys below keep their parent pointers, so path_of for one of
    // them starts at this key instead of a root.
    m_parent = nullptr;
}

Tree::Tree() {
    for (size_t i = 0; i < roots.size(); ++i)
        roots[i] = std::make_shared<Key>(std::u16string(kRootNames[i]), nullptr);
}

std::vector<const Key*> path_of(const Key& key) {
    std::vector<const Key*> path;
    for (const Key* k = &key; k; k = k->parent())
        path.push_back(k);
    std::reverse(path.begin(), path.end());
    return path;
}

} // namespace olza::registry_detail
