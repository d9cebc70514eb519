// Provider contexts: acquiring and releasing them, the provider list, the algorithm walk and
// random bytes.

#include "platform/crypto/crypt_objects.h"

#include <sys/random.h>

#include <cerrno>
#include <cstring>

using namespace olza::crypt;

namespace {

// Compares without regard to case for the letters a to z only; other characters must match
// exactly. Subtracting 32 turns u'a' (97) into u'A' (65). b must be non-null and terminated.
bool same_name(std::u16string_view a, LPCWSTR b) {
    std::u16string_view bv(b);
    if (a.size() != bv.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char16_t x = a[i], y = bv[i];
        if (x >= u'a' && x <= u'z')
            x = static_cast<char16_t>(x - 32);
        if (y >= u'a' && y <= u'z')
            y = static_cast<char16_t>(y - 32);
        if (x != y)
            return false;
    }
    return true;
}

// Copies a provider name out with the size rules of the API: a null buffer asks for the size,
// a small one fails with ERROR_MORE_DATA; sizes are in bytes and count the terminator.
BOOL copy_name(std::u16string_view name, LPWSTR out, DWORD* cb) {
    // For the 27 characters of "olza Cryptographic Provider" this is (27 + 1) * 2 = 56 bytes.
    DWORD need = static_cast<DWORD>((name.size() + 1) * sizeof(char16_t));
    if (!out) {
        *cb = need;
        return TRUE;
    }
    if (*cb < need) {
        *cb = need;
        return fail(ERROR_MORE_DATA);
    }
    std::memcpy(out, name.data(), name.size() * sizeof(char16_t));
    // The view's data is copied without relying on a terminator behind it, so the terminator is
    // written separately.
    out[name.size()] = u'\0';
    *cb = need;
    return TRUE;
}

// A row of the algorithm table. The lengths are in bits, and the RC4 range of 40 to 128 matches
// what CryptDeriveKey accepts, so the two must change together.
struct Algorithm {
    ALG_ID id;
    DWORD default_bits, min_bits, max_bits;
    const char* name;
    const char* long_name;
};

// What every provider here offers, in the order of the walk.
const Algorithm k_algorithms[] = {
    {CALG_RC4, 128, 40, 128, "RC4", "RC4 stream cipher"},
    {CALG_MD5, 128, 128, 128, "MD5", "Message Digest 5 (MD5)"},
    {CALG_SHA1, 160, 160, 160, "SHA-1", "Secure Hash Algorithm (SHA-1)"},
};

// The zero initialisation leaves dwProtocols at 0 and pads the names. The copies have no bounds
// check, so a new table row must fit 19 characters in szName and 39 in szLongName; the longest
// long name now takes 30 bytes with its terminator.
PROV_ENUMALGS_EX describe(const Algorithm& a) {
    PROV_ENUMALGS_EX e{};
    e.aiAlgid = a.id;
    e.dwDefaultLen = a.default_bits;
    e.dwMinLen = a.min_bits;
    e.dwMaxLen = a.max_bits;
    e.dwNameLen = static_cast<DWORD>(std::strlen(a.name) + 1);
    std::memcpy(e.szName, a.name, e.dwNameLen);
    e.dwLongNameLen = static_cast<DWORD>(std::strlen(a.long_name) + 1);
    std::memcpy(e.szLongName, a.long_name, e.dwLongNameLen);
    return e;
}

// getrandom may deliver fewer bytes than asked, so the loop goes on from where it stopped, and a
// call interrupted by a signal is repeated. A length of 0 returns true without touching the
// buffer.
bool fill_random(BYTE* buffer, DWORD length) {
    size_t done = 0;
    while (done < length) {
        ssize_t n = getrandom(buffer + done, length - done, 0);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

} // namespace

// Selects a provider by name, or the default of the type when the name is null or empty. A named
// provider must also have the requested type. The output handle is cleared before the other
// checks, so it is 0 after any later failure.
BOOL CryptAcquireContextW(HCRYPTPROV* phProv, LPCWSTR szContainer, LPCWSTR szProvider, DWORD dwProvType,
                          DWORD dwFlags) {
    if (!phProv)
        return fail(ERROR_INVALID_PARAMETER);
    *phProv = 0;
    if (dwFlags & ~(CRYPT_VERIFYCONTEXT | CRYPT_SILENT | CRYPT_MACHINE_KEYSET))
        return fail(NTE_BAD_FLAGS);
    // There are no key containers: only verify-only contexts exist.
    if (!(dwFlags & CRYPT_VERIFYCONTEXT) || (szContainer && *szContainer))
        return fail(NTE_BAD_KEYSET);
    const ProviderInfo* info = nullptr;
    if (szProvider && *szProvider) {
        // The listed names all differ, so at most one entry matches and the loop needs no early
        // exit.
        for (const ProviderInfo& p : providers())
            if (same_name(p.name, szProvider))
                info = &p;
        if (!info)
            return fail(NTE_KEYSET_NOT_DEF);
        if (info->type != dwProvType)
            return fail(NTE_PROV_TYPE_NO_MATCH);
    } else {
        info = default_provider(dwProvType);
        if (!info)
            return fail(NTE_PROV_TYPE_NOT_DEF);
    }
    *phProv = insert(std::make_shared<Provider>(*info));
    return TRUE;
}

// Hashes and keys made with this context hold no reference to it and keep working after the
// release.
BOOL CryptReleaseContext(HCRYPTPROV hProv, DWORD dwFlags) {
    if (!get<Provider>(hProv))
        return fail(NTE_BAD_UID);
    if (dwFlags != 0)
        return fail(NTE_BAD_FLAGS);
    erase(hProv);
    return TRUE;
}

BOOL CryptGetDefaultProviderW(DWORD dwProvType, DWORD* pdwReserved, DWORD dwFlags, LPWSTR pszProvName,
                              DWORD* pcbProvName) {
    if (pdwReserved || !pcbProvName)
        return fail(ERROR_INVALID_PARAMETER);
    // Exactly one of the two flags must be given; both lead to the same answer, as there is a
    // single default for each type.
    if (dwFlags != CRYPT_USER_DEFAULT && dwFlags != CRYPT_MACHINE_DEFAULT)
        return fail(NTE_BAD_FLAGS);
    const ProviderInfo* info = default_provider(dwProvType);
    if (!info)
        return fail(NTE_PROV_TYPE_NOT_DEF);
    return copy_name(info->name, pszProvName, pcbProvName);
}

// The type is written before the name is copied, so a size query or a too short buffer already
// yields it. Callers count dwIndex up from 0 until ERROR_NO_MORE_ITEMS.
BOOL CryptEnumProvidersW(DWORD dwIndex, DWORD* pdwReserved, DWORD dwFlags, DWORD* pdwProvType,
                         LPWSTR szProvName, DWORD* pcbProvName) {
    if (pdwReserved || !pdwProvType || !pcbProvName)
        return fail(ERROR_INVALID_PARAMETER);
    if (dwFlags != 0)
        return fail(NTE_BAD_FLAGS);
    const auto& list = providers();
    if (dwIndex >= list.size())
        return fail(ERROR_NO_MORE_ITEMS);
    *pdwProvType = list[dwIndex].type;
    return copy_name(list[dwIndex].name, szProvName, pcbProvName);
}

BOOL CryptGetProvParam(HCRYPTPROV hProv, DWORD dwParam, BYTE* pbData, DWORD* pdwDataLen, DWORD dwFlags) {
    auto prov = get<Provider>(hProv);
    if (!prov)
        return fail(NTE_BAD_UID);
    if (!pdwDataLen)
        return fail(ERROR_INVALID_PARAMETER);
    if (dwParam != PP_ENUMALGS_EX)
        return fail(NTE_BAD_TYPE);
    if (dwFlags != 0 && dwFlags != CRYPT_FIRST && dwFlags != CRYPT_NEXT)
        return fail(NTE_BAD_FLAGS);
    // Held through the read and the increment of the position, so two threads walking the same
    // context cannot be given the same entry by one step.
    std::lock_guard g(prov->lock);
    // The reset happens before the size query below, so a query with CRYPT_FIRST also rewinds the
    // walk. Flags of 0 continue like CRYPT_NEXT.
    if (dwFlags == CRYPT_FIRST)
        prov->next_algorithm = 0;
    // Tested ahead of the buffer, so past the last entry even a size query fails.
    if (prov->next_algorithm >= std::size(k_algorithms))
        return fail(ERROR_NO_MORE_ITEMS);
    const DWORD need = sizeof(PROV_ENUMALGS_EX);
    // A size query or a short buffer leaves the walk where it is.
    if (!pbData) {
        *pdwDataLen = need;
        return TRUE;
    }
    if (*pdwDataLen < need) {
        *pdwDataLen = need;
        return fail(ERROR_MORE_DATA);
    }
    // The position moves only here, once the buffer is known to be large enough.
    PROV_ENUMALGS_EX e = describe(k_algorithms[prov->next_algorithm++]);
    std::memcpy(pbData, &e, need);
    *pdwDataLen = need;
    return TRUE;
}

// The context is only checked for validity; the bytes come from the same source as those of
// CeGenRandom.
BOOL CryptGenRandom(HCRYPTPROV hProv, DWORD dwLen, BYTE* pbBuffer) {
    if (!get<Provider>(hProv))
        return fail(NTE_BAD_UID);
    if (!pbBuffer && dwLen > 0)
        return fail(ERROR_INVALID_PARAMETER);
    if (!fill_random(pbBuffer, dwLen))
        return fail(NTE_FAIL);
    return TRUE;
}

BOOL CeGenRandom(DWORD dwLen, BYTE* pbBuffer) {
    if (!pbBuffer && dwLen > 0)
        return fail(ERROR_INVALID_PARAMETER);
    if (!fill_random(pbBuffer, dwLen))
        return fail(NTE_FAIL);
    return TRUE;
}
