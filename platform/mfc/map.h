#pragma once
// CMap: a hash table of KEY to VALUE with the class library's shape, 17 buckets unless
// InitHashTable says otherwise. Iteration (GetStartPosition, GetNextAssoc) walks the buckets in
// order and each bucket from its newest entry to its oldest, so the order depends only on the
// keys and the order they went in. HashKey<ARG_KEY> may be specialised for a key type; the
// default for integers and pointers is the value shifted right by 4.

#include "platform/core/types.h"
#include "platform/mfc/cstring.h"
#include "platform/mfc/exception.h"
#include "platform/mfc/object.h"
#include "platform/mfc/position.h"

#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

template <class ARG_KEY>
inline UINT HashKey(ARG_KEY key) {
    using Key = std::remove_cv_t<std::remove_reference_t<ARG_KEY>>;
    if constexpr (std::is_pointer_v<Key>)
        return static_cast<UINT>(reinterpret_cast<uintptr_t>(key) >> 4);
    else
        return static_cast<UINT>(static_cast<uintptr_t>(key) >> 4);
}

// Texts hash by their characters (each step: hash * 33 + unit).
template <>
inline UINT HashKey<LPCTSTR>(LPCTSTR key) {
    UINT hash = 0;
    if (key)
        while (*key)
            hash = (hash << 5) + hash + *key++;
    return hash;
}
template <>
inline UINT HashKey<const CString&>(const CString& key) {
    return HashKey<LPCTSTR>(key.GetString());
}
template <>
inline UINT HashKey<CString>(CString key) {
    return HashKey<LPCTSTR>(key.GetString());
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
class CMap : public CObject {
public:
    // nBlockSize is how the device allocates entries; each entry is its own allocation here.
    explicit CMap(INT_PTR nBlockSize = 10) { (void)nBlockSize; }
    ~CMap() override { RemoveAll(); }

    INT_PTR GetCount() const { return m_count; }
    INT_PTR GetSize() const { return m_count; }
    BOOL IsEmpty() const { return m_count == 0; }
    UINT GetHashTableSize() const { return m_hashSize; }

    // Takes effect while the map is empty (the class library asks that); later calls are ignored.
    void InitHashTable(UINT hashSize, BOOL bAllocNow = TRUE) {
        (void)bAllocNow;
        if (m_count == 0 && hashSize > 0) {
            m_buckets.clear();
            m_hashSize = hashSize;
        }
    }

    BOOL Lookup(ARG_KEY key, VALUE& rValue) const {
        const Assoc* a = find(key);
        if (a == nullptr)
            return FALSE;
        rValue = a->value;
        return TRUE;
    }
    // The value of key, inserted (value-initialised) when missing.
    VALUE& operator[](ARG_KEY key) {
        if (Assoc* a = find(key))
            return a->value;
        UINT hash = HashKey<ARG_KEY>(key);
        if (m_buckets.empty())
            m_buckets.resize(m_hashSize);
        auto& head = m_buckets[hash % m_hashSize];
        auto assoc = std::make_unique<Assoc>(key, hash);
        assoc->next = std::move(head);
        head = std::move(assoc);
        ++m_count;
        return head->value;
    }
    void SetAt(ARG_KEY key, ARG_VALUE newValue) { (*this)[key] = newValue; }
    BOOL RemoveKey(ARG_KEY key) {
        if (m_buckets.empty())
            return FALSE;
        auto* slot = &m_buckets[HashKey<ARG_KEY>(key) % m_hashSize];
        for (; *slot; slot = &(*slot)->next) {
            if ((*slot)->key == key) {
                auto gone = std::move(*slot);
                *slot = std::move(gone->next);
                --m_count;
                return TRUE;
            }
        }
        return FALSE;
    }
    void RemoveAll() {
        for (auto& head : m_buckets)
            while (head)
                head = std::move(head->next);
        m_buckets.clear();
        m_count = 0;
    }

    POSITION GetStartPosition() const { return m_count == 0 ? nullptr : BEFORE_START_POSITION; }
    // The entry at rNextPosition; rNextPosition moves to the next entry, null after the last.
    void GetNextAssoc(POSITION& rNextPosition, KEY& rKey, VALUE& rValue) const {
        const Assoc* a = rNextPosition == BEFORE_START_POSITION
                             ? first_from(0)
                             : reinterpret_cast<const Assoc*>(rNextPosition);
        if (a == nullptr)
            AfxThrowInvalidArgException();
        rKey = a->key;
        rValue = a->value;
        const Assoc* next = a->next ? a->next.get() : first_from(a->hash % m_hashSize + 1);
        rNextPosition = reinterpret_cast<POSITION>(const_cast<Assoc*>(next));
    }

private:
    struct Assoc {
        Assoc(ARG_KEY k, UINT h) : key(k), hash(h), value() {}
        std::unique_ptr<Assoc> next;
        KEY key;
        UINT hash;
        VALUE value;
    };

    Assoc* find(ARG_KEY key) const {
        if (m_buckets.empty())
            return nullptr;
        for (Assoc* a = m_buckets[HashKey<ARG_KEY>(key) % m_hashSize].get(); a; a = a->next.get())
            if (a->key == key)
                return a;
        return nullptr;
    }
    const Assoc* first_from(size_t bucket) const {
        for (; bucket < m_buckets.size(); ++bucket)
            if (m_buckets[bucket])
                return m_buckets[bucket].get();
        return nullptr;
    }

    std::vector<std::unique_ptr<Assoc>> m_buckets;
    UINT m_hashSize = 17;
    INT_PTR m_count = 0;
};
