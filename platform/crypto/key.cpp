// RC4 keys derived from a hash value, and encryption with them.

#include "platform/crypto/crypt_objects.h"

using namespace olza::crypt;

namespace {

// Hashes the plain text alongside encryption, when the caller passes a hash.
BOOL hash_plain(HCRYPTHASH hHash, const BYTE* data, DWORD length) {
    return hHash == 0 ? TRUE : CryptHashData(hHash, data, length, 0);
}

} // namespace

BOOL CryptDeriveKey(HCRYPTPROV hProv, ALG_ID Algid, HCRYPTHASH hBaseData, DWORD dwFlags, HCRYPTKEY* phKey) {
    if (!get<Provider>(hProv))
        return fail(NTE_BAD_UID);
    auto hash = get<Hash>(hBaseData);
    if (!hash)
        return fail(NTE_BAD_HASH);
    if (!phKey)
        return fail(ERROR_INVALID_PARAMETER);
    *phKey = 0;
    if (Algid != CALG_RC4)
        return fail(NTE_BAD_ALGID);
    if ((dwFlags & 0xFFFFu) & ~(CRYPT_EXPORTABLE | CRYPT_NO_SALT))
        return fail(NTE_BAD_FLAGS);
    DWORD bits = dwFlags >> 16;
    if (bits == 0)
        bits = 128;
    if (bits < 40 || bits > 128 || bits % 8 != 0)
        return fail(NTE_BAD_FLAGS);
    // The key is the leading bytes of the hash value, with no salt; deriving finishes the hash,
    // so a caller that wants to go on hashing duplicates it first.
    std::lock_guard g(hash->lock);
    const auto& value = hash->finish();
    *phKey = insert(std::make_shared<Key>(olza::Rc4(value.data(), bits / 8)));
    return TRUE;
}

BOOL CryptEncrypt(HCRYPTKEY hKey, HCRYPTHASH hHash, BOOL Final, DWORD dwFlags, BYTE* pbData,
                  DWORD* pdwDataLen, DWORD dwBufLen) {
    (void)Final; // a stream cipher has nothing to pad or flush
    auto key = get<Key>(hKey);
    if (!key)
        return fail(NTE_BAD_KEY);
    if (!pdwDataLen)
        return fail(ERROR_INVALID_PARAMETER);
    if (dwFlags != 0)
        return fail(NTE_BAD_FLAGS);
    // RC4 output is as long as the input: a null buffer only asks for that length.
    if (!pbData)
        return TRUE;
    if (dwBufLen < *pdwDataLen)
        return fail(ERROR_MORE_DATA);
    if (!hash_plain(hHash, pbData, *pdwDataLen))
        return FALSE;
    std::lock_guard g(key->lock);
    key->stream.crypt(pbData, *pdwDataLen);
    return TRUE;
}

BOOL CryptDecrypt(HCRYPTKEY hKey, HCRYPTHASH hHash, BOOL Final, DWORD dwFlags, BYTE* pbData,
                  DWORD* pdwDataLen) {
    (void)Final;
    auto key = get<Key>(hKey);
    if (!key)
        return fail(NTE_BAD_KEY);
    if (!pdwDataLen || (!pbData && *pdwDataLen > 0))
        return fail(ERROR_INVALID_PARAMETER);
    if (dwFlags != 0)
        return fail(NTE_BAD_FLAGS);
    {
        std::lock_guard g(key->lock);
        key->stream.crypt(pbData, *pdwDataLen);
    }
    return hash_plain(hHash, pbData, *pdwDataLen);
}

BOOL CryptDestroyKey(HCRYPTKEY hKey) {
    if (!get<Key>(hKey))
        return fail(NTE_BAD_KEY);
    erase(hKey);
    return TRUE;
}
