#pragma once
// The CryptoAPI subset the suite uses: verify-only provider contexts, MD5 and SHA-1 hashes,
// RC4 keys derived from a hash, and random bytes. Failures return FALSE and set the last
// error to an NTE_* code or a Win32 error, as the device's providers do.

#include "platform/core/errors.h"
#include "platform/core/types.h"

using ALG_ID = UINT;
using HCRYPTPROV = ULONG_PTR;
using HCRYPTHASH = ULONG_PTR;
using HCRYPTKEY = ULONG_PTR;

// Provider types.
#define PROV_RSA_FULL 1u
#define PROV_RSA_SCHANNEL 12u
#define PROV_RSA_AES 24u

// CryptAcquireContext flags.
#define CRYPT_VERIFYCONTEXT 0xF0000000u
#define CRYPT_MACHINE_KEYSET 0x00000020u
#define CRYPT_SILENT 0x00000040u

// CryptGetDefaultProvider flags.
#define CRYPT_MACHINE_DEFAULT 0x00000001u
#define CRYPT_USER_DEFAULT 0x00000002u

// CryptGetProvParam.
#define PP_ENUMALGS_EX 22u
#define CRYPT_FIRST 1u
#define CRYPT_NEXT 2u

// CryptGetHashParam.
#define HP_ALGID 1u
#define HP_HASHVAL 2u
#define HP_HASHSIZE 4u

// CryptDeriveKey flags; the key length in bits goes into the upper 16 bits.
#define CRYPT_EXPORTABLE 0x00000001u
#define CRYPT_NO_SALT 0x00000010u

// Algorithm identifiers: class, type and sub-id as the API composes them.
#define ALG_CLASS_DATA_ENCRYPT (3u << 13)
#define ALG_CLASS_HASH (4u << 13)
#define ALG_TYPE_ANY 0u
#define ALG_TYPE_STREAM (4u << 9)
#define ALG_SID_MD5 3u
#define ALG_SID_SHA1 4u
#define ALG_SID_RC4 1u
#define CALG_MD5 (ALG_CLASS_HASH | ALG_TYPE_ANY | ALG_SID_MD5)
#define CALG_SHA1 (ALG_CLASS_HASH | ALG_TYPE_ANY | ALG_SID_SHA1)
#define CALG_SHA CALG_SHA1
#define CALG_RC4 (ALG_CLASS_DATA_ENCRYPT | ALG_TYPE_STREAM | ALG_SID_RC4)
static_assert(CALG_MD5 == 0x8003 && CALG_SHA1 == 0x8004 && CALG_RC4 == 0x6801);

// Last-error codes of the providers (they are HRESULTs, set as the DWORD last error).
#define NTE_BAD_UID 0x80090001u
#define NTE_BAD_HASH 0x80090002u
#define NTE_BAD_KEY 0x80090003u
#define NTE_BAD_LEN 0x80090004u
#define NTE_BAD_DATA 0x80090005u
#define NTE_BAD_ALGID 0x80090008u
#define NTE_BAD_FLAGS 0x80090009u
#define NTE_BAD_TYPE 0x8009000Au
#define NTE_BAD_HASH_STATE 0x8009000Cu
#define NTE_NO_MEMORY 0x8009000Eu
#define NTE_BAD_PROV_TYPE 0x80090014u
#define NTE_BAD_KEYSET 0x80090016u
#define NTE_PROV_TYPE_NOT_DEF 0x80090017u
#define NTE_KEYSET_NOT_DEF 0x80090019u
#define NTE_PROV_TYPE_NO_MATCH 0x8009001Bu
#define NTE_FAIL 0x80090020u

// One entry of the PP_ENUMALGS_EX walk. Names are ANSI; the lengths count the terminator.
struct PROV_ENUMALGS_EX {
    ALG_ID aiAlgid;
    DWORD dwDefaultLen;
    DWORD dwMinLen;
    DWORD dwMaxLen;
    DWORD dwProtocols;
    DWORD dwNameLen;
    CHAR szName[20];
    DWORD dwLongNameLen;
    CHAR szLongName[40];
};
static_assert(sizeof(PROV_ENUMALGS_EX) == 88);
static_assert(offsetof(PROV_ENUMALGS_EX, dwDefaultLen) == 4);
static_assert(offsetof(PROV_ENUMALGS_EX, dwMinLen) == 8);
static_assert(offsetof(PROV_ENUMALGS_EX, dwMaxLen) == 12);
static_assert(offsetof(PROV_ENUMALGS_EX, dwProtocols) == 16);
static_assert(offsetof(PROV_ENUMALGS_EX, dwNameLen) == 20);
static_assert(offsetof(PROV_ENUMALGS_EX, szName) == 24);
static_assert(offsetof(PROV_ENUMALGS_EX, dwLongNameLen) == 44);
static_assert(offsetof(PROV_ENUMALGS_EX, szLongName) == 48);

// Contexts and providers.
BOOL CryptAcquireContextW(HCRYPTPROV* phProv, LPCWSTR szContainer, LPCWSTR szProvider, DWORD dwProvType,
                          DWORD dwFlags);
BOOL CryptReleaseContext(HCRYPTPROV hProv, DWORD dwFlags);
BOOL CryptGetDefaultProviderW(DWORD dwProvType, DWORD* pdwReserved, DWORD dwFlags, LPWSTR pszProvName,
                              DWORD* pcbProvName);
BOOL CryptEnumProvidersW(DWORD dwIndex, DWORD* pdwReserved, DWORD dwFlags, DWORD* pdwProvType,
                         LPWSTR szProvName, DWORD* pcbProvName);
BOOL CryptGetProvParam(HCRYPTPROV hProv, DWORD dwParam, BYTE* pbData, DWORD* pdwDataLen, DWORD dwFlags);
BOOL CryptGenRandom(HCRYPTPROV hProv, DWORD dwLen, BYTE* pbBuffer);
BOOL CeGenRandom(DWORD dwLen, BYTE* pbBuffer);

// Hashes.
BOOL CryptCreateHash(HCRYPTPROV hProv, ALG_ID Algid, HCRYPTKEY hKey, DWORD dwFlags, HCRYPTHASH* phHash);
BOOL CryptHashData(HCRYPTHASH hHash, const BYTE* pbData, DWORD dwDataLen, DWORD dwFlags);
BOOL CryptGetHashParam(HCRYPTHASH hHash, DWORD dwParam, BYTE* pbData, DWORD* pdwDataLen, DWORD dwFlags);
BOOL CryptDuplicateHash(HCRYPTHASH hHash, DWORD* pdwReserved, DWORD dwFlags, HCRYPTHASH* phHash);
BOOL CryptDestroyHash(HCRYPTHASH hHash);

// Keys.
BOOL CryptDeriveKey(HCRYPTPROV hProv, ALG_ID Algid, HCRYPTHASH hBaseData, DWORD dwFlags, HCRYPTKEY* phKey);
BOOL CryptEncrypt(HCRYPTKEY hKey, HCRYPTHASH hHash, BOOL Final, DWORD dwFlags, BYTE* pbData,
                  DWORD* pdwDataLen, DWORD dwBufLen);
BOOL CryptDecrypt(HCRYPTKEY hKey, HCRYPTHASH hHash, BOOL Final, DWORD dwFlags, BYTE* pbData,
                  DWORD* pdwDataLen);
BOOL CryptDestroyKey(HCRYPTKEY hKey);

// Text is UTF-16 throughout the suite, so the generic names are the wide calls.
inline BOOL CryptAcquireContext(HCRYPTPROV* phProv, LPCWSTR szContainer, LPCWSTR szProvider, DWORD dwProvType,
                                DWORD dwFlags) {
    return CryptAcquireContextW(phProv, szContainer, szProvider, dwProvType, dwFlags);
}
inline BOOL CryptGetDefaultProvider(DWORD dwProvType, DWORD* pdwReserved, DWORD dwFlags, LPWSTR pszProvName,
                                    DWORD* pcbProvName) {
    return CryptGetDefaultProviderW(dwProvType, pdwReserved, dwFlags, pszProvName, pcbProvName);
}
inline BOOL CryptEnumProviders(DWORD dwIndex, DWORD* pdwReserved, DWORD dwFlags, DWORD* pdwProvType,
                               LPWSTR szProvName, DWORD* pcbProvName) {
    return CryptEnumProvidersW(dwIndex, pdwReserved, dwFlags, pdwProvType, szProvName, pcbProvName);
}
