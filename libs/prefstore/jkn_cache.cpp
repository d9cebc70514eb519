#include "libs/prefstore/jkn_cache.h"

#include "libs/prefstore/jkn_registry.h"
#include "platform/core/errors.h"
#include "platform/files/registry.h"
#include "platform/files/registry_stamp.h"

#include <functional>
#include <unordered_map>

namespace olza::jkn {

namespace {

// One look-up key: type, subkey and value name, the name exactly as asked (the registry folds
// case; two spellings simply get two entries, both dropped at the next change).
struct Where {
    int type;
    std::u16string_view subkey;
    std::u16string_view name;
};

struct Entry {
    std::optional<DWORD> number;
    std::optional<std::u16string> text;
    bool number_read = false;
    bool text_read = false;
};

std::u16string stored_key(const Where& w) {
    std::u16string key;
    key.reserve(w.subkey.size() + w.name.size() + 2);
    key += static_cast<char16_t>(u'0' + w.type);
    key += w.subkey;
    key += u'\0';
    key += w.name;
    return key;
}

struct WhereHash {
    using is_transparent = void;
    size_t operator()(const Where& w) const {
        std::hash<std::u16string_view> h;
        return h(w.name) ^ (h(w.subkey) * 31u) ^ static_cast<size_t>(w.type);
    }
    size_t operator()(const std::u16string& key) const { return (*this)(split(key)); }
    static Where split(const std::u16string& key) {
        std::u16string_view all(key);
        size_t zero = all.find(u'\0');
        return {all[0] - u'0', all.substr(1, zero - 1), all.substr(zero + 1)};
    }
};

struct WhereEqual {
    using is_transparent = void;
    static bool same(const Where& a, const Where& b) {
        return a.type == b.type && a.subkey == b.subkey && a.name == b.name;
    }
    bool operator()(const std::u16string& a, const std::u16string& b) const { return a == b; }
    bool operator()(const std::u16string& a, const Where& b) const { return same(WhereHash::split(a), b); }
    bool operator()(const Where& a, const std::u16string& b) const { return same(a, WhereHash::split(b)); }
};

struct Cache {
    RegistryStamp stamp;
    std::unordered_map<std::u16string, Entry, WhereHash, WhereEqual> entries;
};

// The thread's entry for w, the thread's cache emptied first when the registry has moved on.
Entry& entry(const Where& w) {
    thread_local Cache cache;
    RegistryStamp now = registry_stamp();
    if (!(now == cache.stamp)) {
        cache.entries.clear();
        cache.stamp = now;
    }
    auto it = cache.entries.find(w);
    if (it == cache.entries.end())
        it = cache.entries.emplace(stored_key(w), Entry{}).first;
    return it->second;
}

} // namespace

std::optional<DWORD> cached_number(int type, std::u16string_view subkey, std::u16string_view name) {
    // Looked up before the registry is asked, so that a change during the read moves the stamp
    // past the one the value is kept under.
    Entry& e = entry({type, subkey, name});
    if (!e.number_read) {
        RegKey key;
        DWORD value = 0;
        if (OpenJknKey(type, subkey, key) == ERROR_SUCCESS && GetJknNumber(key, name, value) == ERROR_SUCCESS)
            e.number = value;
        e.number_read = true;
    }
    set_current_key_type(type);
    return e.number;
}

std::optional<std::u16string> cached_text(int type, std::u16string_view subkey, std::u16string_view name) {
    Entry& e = entry({type, subkey, name});
    if (!e.text_read) {
        RegKey key;
        std::u16string value;
        if (OpenJknKey(type, subkey, key) == ERROR_SUCCESS && GetJknText(key, name, value) == ERROR_SUCCESS)
            e.text = std::move(value);
        e.text_read = true;
    }
    set_current_key_type(type);
    return e.text;
}

} // namespace olza::jkn
