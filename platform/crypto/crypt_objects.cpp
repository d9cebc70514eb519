/*
 * Keeps each context, hash and key in one process-wide table behind a mutex, addressed by integer
 * handles. insert() takes shared ownership and get_object() hands out another reference, so an
 * object stays alive for a call still using it after erase().
 */
#include "platform/crypto/crypt_objects.h"

#include <unordered_map>

namespace olza::crypt {
namespace {

struct Table {
    std::mutex lock;
    std::unordered_map<ULONG_PTR, std::shared_ptr<Object>> entries;
    ULONG_PTR next = 1;
};

Table& table() {
    static Table t;
    return t;
}

} // namespace

const std::vector<ProviderInfo>& providers() {
    static const std::vector<ProviderInfo> list = {
        {u"olza Cryptographic Provider", PROV_RSA_FULL},
        {u"olza AES Cryptographic Provider", PROV_RSA_AES},
        {u"olza Channel Cryptographic Provider", PROV_RSA_SCHANNEL},
    };
    return list;
}

const ProviderInfo* default_provider(DWORD type) {
    for (const ProviderInfo& p : providers())
        if (p.type == type)
            return &p;
    return nullptr;
}

ULONG_PTR insert(std::shared_ptr<Object> object) {
    Table& t = table();
    std::lock_guard g(t.lock);
    // Never 0, and never reused, so a stale handle is refused rather than aliased.
    ULONG_PTR value = (t.next++) * 8 + 0x20000;
    t.entries.emplace(value, std::move(object));
    return value;
}

std::shared_ptr<Object> get_object(ULONG_PTR handle) {
    Table& t = table();
    std::lock_guard g(t.lock);
    auto it = t.entries.find(handle);
    return it == t.entries.end() ? nullptr : it->second;
}

bool erase(ULONG_PTR handle) {
    // Declared before the guard, so it is destroyed after the mutex is released: if this is the
    // last reference, the object's destructor runs outside the table lock.
    std::shared_ptr<Object> dying;
    Table& t = table();
    std::lock_guard g(t.lock);
    auto it = t.entries.find(handle);
    if (it == t.entries.end())
        return false;
    dying = std::move(it->second);
    t.entries.erase(it);
    return true;
}

} // namespace olza::crypt
