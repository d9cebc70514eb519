// Hash objects: MD5 and SHA-1 over nettle.

#include "platform/crypto/crypt_objects.h"

#include <cstring>

using namespace olza::crypt;

namespace {

// Follows the API's size protocol: a null buffer is a size query that succeeds, a short one fails
// with ERROR_MORE_DATA, and in each case *cb ends up as the full size. With *cb = 10 and size =
// 20, nothing is copied and *cb becomes 20.
BOOL copy_out(const void* value, DWORD size, BYTE* out, DWORD* cb) {
    if (!out) {
        *cb = size;
        return TRUE;
    }
    if (*cb < size) {
        *cb = size;
        return fail(ERROR_MORE_DATA);
    }
    if (value != nullptr && size != 0)
        std::memcpy(out, value, size);
    *cb = size;
    return TRUE;
}

} // namespace

// The context is only checked, not stored in the hash, so releasing it later leaves the hash
// usable. From the *phHash = 0 line on, a failure leaves the caller with handle 0.
BOOL CryptCreateHash(HCRYPTPROV hProv, ALG_ID Algid, HCRYPTKEY hKey, DWORD dwFlags, HCRYPTHASH* phHash) {
    if (!get<Provider>(hProv))
        return fail(NTE_BAD_UID);
    if (!phHash)
        return fail(ERROR_INVALID_PARAMETER);
    *phHash = 0;
    // Keyed hashes (MAC, HMAC) are not offered.
    if (hKey != 0)
        return fail(NTE_BAD_KEY);
    if (dwFlags != 0)
        return fail(NTE_BAD_FLAGS);
    olza::Digest::Kind kind;
    if (Algid == CALG_MD5)
        kind = olza::Digest::Kind::md5;
    else if (Algid == CALG_SHA1)
        kind = olza::Digest::Kind::sha1;
    else
        return fail(NTE_BAD_ALGID);
    *phHash = insert(std::make_shared<Hash>(Algid, olza::Digest(kind)));
    return TRUE;
}

BOOL CryptHashData(HCRYPTHASH hHash, const BYTE* pbData, DWORD dwDataLen, DWORD dwFlags) {
    auto hash = get<Hash>(hHash);
    if (!hash)
        return fail(NTE_BAD_HASH);
    if (dwFlags != 0)
        return fail(NTE_BAD_FLAGS);
    if (!pbData && dwDataLen > 0)
        return fail(ERROR_INVALID_PARAMETER);
    std::lock_guard g(hash->lock);
    // Checked under the lock, so no data can slip in after another thread has read the value or
    // derived a key from it.
    if (hash->final_value)
        return fail(NTE_BAD_HASH_STATE);
    hash->digest.update(pbData, dwDataLen);
    return TRUE;
}

BOOL CryptGetHashParam(HCRYPTHASH hHash, DWORD dwParam, BYTE* pbData, DWORD* pdwDataLen, DWORD dwFlags) {
    auto hash = get<Hash>(hHash);
    if (!hash)
        return fail(NTE_BAD_HASH);
    if (!pdwDataLen)
        return fail(ERROR_INVALID_PARAMETER);
    if (dwFlags != 0)
        return fail(NTE_BAD_FLAGS);
    std::lock_guard g(hash->lock);
    switch (dwParam) {
    case HP_ALGID: {
        ALG_ID id = hash->algid();
        return copy_out(&id, sizeof id, pbData, pdwDataLen);
    }
    case HP_HASHSIZE: {
        DWORD size = static_cast<DWORD>(hash->digest.size());
        return copy_out(&size, sizeof size, pbData, pdwDataLen);
    }
    case HP_HASHVAL: {
        // Asking for the size does not finish the hash; reading the value does.
        DWORD size = static_cast<DWORD>(hash->digest.size());
        // Both cases must return before finish() is reached. The null value is never copied,
        // because copy_out returns at its size checks first.
        if (!pbData || *pdwDataLen < size)
            return copy_out(nullptr, size, pbData, pdwDataLen);
        const auto& value = hash->finish();
        return copy_out(value.data(), size, pbData, pdwDataLen);
    }
    default:
        return fail(NTE_BAD_TYPE);
    }
}

// Copies the running state and, if present, the stored final value, so the duplicate of a finished
// hash is finished too and refuses data.
BOOL CryptDuplicateHash(HCRYPTHASH hHash, DWORD* pdwReserved, DWORD dwFlags, HCRYPTHASH* phHash) {
    auto hash = get<Hash>(hHash);
    if (!hash)
        return fail(NTE_BAD_HASH);
    if (pdwReserved || !phHash)
        return fail(ERROR_INVALID_PARAMETER);
    if (dwFlags != 0)
        return fail(NTE_BAD_FLAGS);
    std::shared_ptr<Hash> copy;
    {
        std::lock_guard g(hash->lock);
        copy = std::make_shared<Hash>(hash->algid(), hash->digest);
        copy->final_value = hash->final_value;
    }
    *phHash = insert(std::move(copy));
    return TRUE;
}

// The typed lookup comes first because erase() would remove an object of any kind, such as a key
// passed here by mistake.
BOOL CryptDestroyHash(HCRYPTHASH hHash) {
    if (!get<Hash>(hHash))
        return fail(NTE_BAD_HASH);
    erase(hHash);
    return TRUE;
}
