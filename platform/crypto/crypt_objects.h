#pragma once
// The objects behind HCRYPTPROV, HCRYPTHASH and HCRYPTKEY, kept in one table of their own so
// that a hash passed where a key belongs is refused. Internal to platform/crypto.

#include "platform/crypto/crypt_api.h"
#include "platform/crypto/digest.h"
#include "platform/crypto/rc4.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

namespace olza::crypt {

class Object {
public:
    virtual ~Object() = default;
};

// The providers this platform offers, in enumeration order; each serves every algorithm.
struct ProviderInfo {
    std::u16string_view name;
    DWORD type;
};
const std::vector<ProviderInfo>& providers();
// The first provider of that type, which is also its default.
const ProviderInfo* default_provider(DWORD type);

class Provider : public Object {
public:
    explicit Provider(const ProviderInfo& info) : m_info(info) {}
    const ProviderInfo& info() const { return m_info; }

    // Position of the PP_ENUMALGS_EX walk of this context.
    std::mutex lock;
    size_t next_algorithm = 0;

private:
    ProviderInfo m_info;
};

class Hash : public Object {
public:
    Hash(ALG_ID algid, Digest digest) : digest(std::move(digest)), m_algid(algid) {}
    ALG_ID algid() const { return m_algid; }

    std::mutex lock;
    Digest digest;
    // Set once the value was read or a key was derived: the hash takes no more data.
    std::optional<std::vector<uint8_t>> final_value;

    const std::vector<uint8_t>& finish() {
        if (!final_value)
            final_value = digest.value();
        return *final_value;
    }

private:
    ALG_ID m_algid;
};

class Key : public Object {
public:
    explicit Key(Rc4 stream) : stream(stream) {}

    std::mutex lock;
    Rc4 stream;
};

ULONG_PTR insert(std::shared_ptr<Object> object);
std::shared_ptr<Object> get_object(ULONG_PTR handle);
bool erase(ULONG_PTR handle);

template <typename T>
std::shared_ptr<T> get(ULONG_PTR handle) {
    return std::dynamic_pointer_cast<T>(get_object(handle));
}

// Sets the last error and returns FALSE, so that failures read as one line.
inline BOOL fail(DWORD error) {
    SetLastError(error);
    return FALSE;
}

} // namespace olza::crypt
