// Providers, hashes and derived keys through the API, with nettle as the independent reference.

#include "platform/crypto/crypt_api.h"

#include <gtest/gtest.h>
#include <nettle/arcfour.h>
#include <nettle/md5.h>
#include <nettle/sha1.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Stops at the terminator, which is not part of the result.
Bytes bytes_of(const char* text) {
    return Bytes(text, text + std::strlen(text));
}

// Takes the default provider of the type. The expectation is not fatal, so a failure is recorded
// and 0 is returned. The caller releases the context.
HCRYPTPROV acquire(DWORD type = PROV_RSA_FULL) {
    HCRYPTPROV prov = 0;
    EXPECT_TRUE(CryptAcquireContextW(&prov, nullptr, nullptr, type, CRYPT_VERIFYCONTEXT));
    return prov;
}

// Returns a hash that has taken the data but is not finished, so a test can still add to it,
// duplicate it or derive from it. The caller destroys it.
HCRYPTHASH hash_of(HCRYPTPROV prov, ALG_ID alg, const Bytes& data) {
    HCRYPTHASH h = 0;
    EXPECT_TRUE(CryptCreateHash(prov, alg, 0, 0, &h));
    EXPECT_TRUE(CryptHashData(h, data.data(), static_cast<DWORD>(data.size()), 0));
    return h;
}

// Offers 20 bytes, enough for SHA-1, and trims to the size the call reports, which is 16 for MD5.
// Reading the value finishes the hash, so CryptHashData on it fails afterwards.
Bytes hash_value(HCRYPTHASH h) {
    Bytes value(20);
    DWORD size = static_cast<DWORD>(value.size());
    EXPECT_TRUE(CryptGetHashParam(h, HP_HASHVAL, value.data(), &size, 0));
    value.resize(size);
    return value;
}

// Calls nettle directly, without the handle table or the Digest class, so a mistake in those
// layers shows up as a difference.
Bytes nettle_sha1(const Bytes& data) {
    sha1_ctx ctx;
    sha1_init(&ctx);
    sha1_update(&ctx, data.size(), data.data());
    Bytes out(SHA1_DIGEST_SIZE);
    sha1_digest(&ctx, out.size(), out.data());
    return out;
}

Bytes nettle_md5(const Bytes& data) {
    md5_ctx ctx;
    md5_init(&ctx);
    md5_update(&ctx, data.size(), data.data());
    Bytes out(MD5_DIGEST_SIZE);
    md5_digest(&ctx, out.size(), out.data());
    return out;
}

// Takes the data by value and encrypts that copy in place, so the caller's plain text is kept for
// comparison. Each call starts a new stream from the key.
Bytes nettle_rc4(const uint8_t* key, size_t key_length, Bytes data) {
    arcfour_ctx ctx;
    arcfour_set_key(&ctx, key_length, key);
    arcfour_crypt(&ctx, data.size(), data.data(), data.data());
    return data;
}

// Asks for the size first, then for the name. Any failure of the size query, including the end of
// the list, gives an empty string, so callers tell the cases apart by the last error.
std::u16string provider_name(DWORD index, DWORD* type) {
    DWORD cb = 0;
    if (!CryptEnumProvidersW(index, nullptr, 0, type, nullptr, &cb))
        return {};
    std::u16string name(cb / sizeof(char16_t), u'\0');
    EXPECT_TRUE(CryptEnumProvidersW(index, nullptr, 0, type, name.data(), &cb));
    // cb counts the terminator: 56 bytes are 28 units, of which the 27 characters of the name are
    // kept.
    name.resize(cb / sizeof(char16_t) - 1);
    return name;
}

// Walks the provider list, then checks that the default lookup and the acquisition agree with what
// was listed.
TEST(CryptProviders, EnumerationDefaultsAndAcquisition) {
    DWORD type = 0;
    std::u16string first = provider_name(0, &type);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(type, PROV_RSA_FULL);

    // The types the suite's provider search accepts are all listed, and the list ends.
    std::vector<DWORD> types;
    DWORD index = 0;
    for (std::u16string name; !(name = provider_name(index, &type)).empty(); ++index)
        types.push_back(type);
    // The loop ended on an empty name; this confirms that the cause was the end of the list and
    // not another failure.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_ITEMS));
    for (DWORD wanted : {PROV_RSA_FULL, PROV_RSA_SCHANNEL, PROV_RSA_AES})
        EXPECT_NE(std::find(types.begin(), types.end(), wanted), types.end()) << wanted;

    // The user default of type 1 is the first provider, and a short buffer reports the size.
    char16_t small[4];
    // Four units make 8 bytes, too few for the name and its terminator.
    DWORD cb = sizeof small;
    // Plants a marker that no expected error equals, so a code left over from an earlier call
    // cannot satisfy the check.
    SetLastError(0xdeadbeef);
    EXPECT_FALSE(CryptGetDefaultProviderW(PROV_RSA_FULL, nullptr, CRYPT_USER_DEFAULT, small, &cb));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MORE_DATA));
    EXPECT_EQ(cb, (first.size() + 1) * sizeof(char16_t));
    std::u16string name(cb / sizeof(char16_t), u'\0');
    ASSERT_TRUE(CryptGetDefaultProviderW(PROV_RSA_FULL, nullptr, CRYPT_USER_DEFAULT, name.data(), &cb));
    // The buffer still ends in the terminator the call wrote, so the comparison goes through
    // c_str() to stop before it.
    EXPECT_EQ(name.c_str(), first);

    // The same name in capitals, for the case that looks a provider up regardless of case.
    std::u16string upper = first;
    for (char16_t& c : upper)
        if (c >= u'a' && c <= u'z')
            c = static_cast<char16_t>(c - 32);
    struct Case {
        const char* what;
        const char16_t* container;
        const char16_t* provider;
        DWORD type;
        DWORD flags;
        DWORD error; // 0: succeeds
    };
    // The rows point into first and upper, so both strings must stay unchanged while the table is
    // in use.
    const Case cases[] = {
        {"default of type 1", nullptr, nullptr, PROV_RSA_FULL, CRYPT_VERIFYCONTEXT, 0},
        {"default of type 12", nullptr, nullptr, PROV_RSA_SCHANNEL, CRYPT_VERIFYCONTEXT, 0},
        {"default of type 24", nullptr, nullptr, PROV_RSA_AES, CRYPT_VERIFYCONTEXT, 0},
        {"by name", nullptr, first.c_str(), PROV_RSA_FULL, CRYPT_VERIFYCONTEXT, 0},
        {"by name in other case", nullptr, upper.c_str(), PROV_RSA_FULL, CRYPT_VERIFYCONTEXT, 0},
        {"empty container", u"", nullptr, PROV_RSA_FULL, CRYPT_VERIFYCONTEXT, 0},
        {"unknown name", nullptr, u"No Such Provider", PROV_RSA_FULL, CRYPT_VERIFYCONTEXT,
         NTE_KEYSET_NOT_DEF},
        {"name of another type", nullptr, first.c_str(), PROV_RSA_AES, CRYPT_VERIFYCONTEXT,
         NTE_PROV_TYPE_NO_MATCH},
        {"unknown type", nullptr, nullptr, 3, CRYPT_VERIFYCONTEXT, NTE_PROV_TYPE_NOT_DEF},
        {"a key container", u"keys", nullptr, PROV_RSA_FULL, CRYPT_VERIFYCONTEXT, NTE_BAD_KEYSET},
        {"not verify-only", nullptr, nullptr, PROV_RSA_FULL, 0, NTE_BAD_KEYSET},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts at a non-zero value so that the check for 0 after a failure proves the call
        // cleared it.
        HCRYPTPROV prov = 1;
        SetLastError(0xdeadbeef);
        BOOL ok = CryptAcquireContextW(&prov, c.container, c.provider, c.type, c.flags);
        if (c.error == 0) {
            ASSERT_TRUE(ok);
            EXPECT_NE(prov, 0u);
            EXPECT_TRUE(CryptReleaseContext(prov, 0));
            SetLastError(0xdeadbeef);
            // A second release must be refused, which shows that the first one removed the handle
            // from the table.
            EXPECT_FALSE(CryptReleaseContext(prov, 0));
            EXPECT_EQ(GetLastError(), NTE_BAD_UID);
        } else {
            EXPECT_FALSE(ok);
            EXPECT_EQ(prov, 0u);
            EXPECT_EQ(GetLastError(), c.error);
        }
    }
}

// Walks the algorithms twice on one context, then checks that a size query does not advance the
// position.
TEST(CryptProviders, AlgorithmWalkOffersWhatTheChannelNeeds) {
    HCRYPTPROV prov = acquire();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round); // CRYPT_FIRST starts the walk again
        std::vector<PROV_ENUMALGS_EX> seen;
        // Only the first call of a round rewinds; after the first entry the flag changes to
        // CRYPT_NEXT, without which the loop would receive the same entry forever.
        DWORD flags = CRYPT_FIRST;
        for (;;) {
            PROV_ENUMALGS_EX e;
            DWORD size = sizeof e;
            SetLastError(0xdeadbeef);
            if (!CryptGetProvParam(prov, PP_ENUMALGS_EX, reinterpret_cast<BYTE*>(&e), &size, flags))
                break;
            EXPECT_EQ(size, sizeof e);
            EXPECT_EQ(e.dwNameLen, std::strlen(e.szName) + 1);
            EXPECT_EQ(e.dwLongNameLen, std::strlen(e.szLongName) + 1);
            seen.push_back(e);
            flags = CRYPT_NEXT;
        }
        // The loop leaves on any failure, so the last error has to show that it was the regular
        // end of the walk.
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_ITEMS));
        // Returns a pointer into seen, valid because the vector no longer grows once the walk is
        // done.
        auto find = [&](const char* name) -> const PROV_ENUMALGS_EX* {
            for (const auto& e : seen)
                if (std::strcmp(e.szName, name) == 0)
                    return &e;
            return nullptr;
        };
        const auto* rc4 = find("RC4");
        ASSERT_TRUE(rc4);
        EXPECT_EQ(rc4->aiAlgid, static_cast<ALG_ID>(CALG_RC4));
        EXPECT_LE(rc4->dwMinLen, 128u);
        EXPECT_EQ(rc4->dwMaxLen, 128u);
        ASSERT_TRUE(find("MD5"));
        EXPECT_EQ(find("MD5")->aiAlgid, static_cast<ALG_ID>(CALG_MD5));
        ASSERT_TRUE(find("SHA-1"));
        EXPECT_EQ(find("SHA-1")->aiAlgid, static_cast<ALG_ID>(CALG_SHA1));
    }
    // A size query neither fails nor moves the walk.
    DWORD size = 0;
    // Both rounds left the walk at its end, where a query without CRYPT_FIRST would fail with
    // ERROR_NO_MORE_ITEMS.
    EXPECT_TRUE(CryptGetProvParam(prov, PP_ENUMALGS_EX, nullptr, &size, CRYPT_FIRST));
    EXPECT_EQ(size, sizeof(PROV_ENUMALGS_EX));
    PROV_ENUMALGS_EX e;
    // The size reported by the query, 88, serves as the buffer size here. CRYPT_NEXT delivers the
    // first entry, RC4, because the query rewound the walk but did not step past it.
    EXPECT_TRUE(CryptGetProvParam(prov, PP_ENUMALGS_EX, reinterpret_cast<BYTE*>(&e), &size, CRYPT_NEXT));
    EXPECT_STREQ(e.szName, "RC4");
    EXPECT_TRUE(CryptReleaseContext(prov, 0));
}

// Encrypts through the API and compares with nettle's RC4 keyed with the first bytes of nettle's
// own digest, for both hash algorithms and several key lengths.
TEST(CryptKeys, DerivedKeyIsTheLeadingBytesOfTheHashValue) {
    const Bytes data = bytes_of("scramble code, key state and shared value");
    const Bytes plain = bytes_of("the message that travels to the device and back again");
    struct Case {
        const char* what;
        ALG_ID alg;
        DWORD flags;
        // Length of the key expected from flags: the upper 16 bits divided by 8, so 40 bits give 5
        // bytes, and 0 selects the default of 128 bits, or 16 bytes.
        size_t key_bytes;
    };
    const Case cases[] = {
        {"SHA-1, 128 bits", CALG_SHA1, 128u << 16, 16},
        {"MD5, 128 bits", CALG_MD5, 128u << 16, 16},
        {"SHA-1, default length", CALG_SHA1, 0, 16},
        {"SHA-1, 40 bits, no salt", CALG_SHA1, (40u << 16) | CRYPT_NO_SALT, 5},
    };
    HCRYPTPROV prov = acquire();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes value = c.alg == CALG_SHA1 ? nettle_sha1(data) : nettle_md5(data);
        // SHA-1 yields 20 bytes, of which a 128-bit key uses the first 16; MD5 yields exactly 16.
        Bytes expected = nettle_rc4(value.data(), c.key_bytes, plain);

        HCRYPTHASH h = hash_of(prov, c.alg, data);
        HCRYPTKEY key = 0;
        ASSERT_TRUE(CryptDeriveKey(prov, CALG_RC4, h, c.flags, &key));
        Bytes buffer = plain;
        DWORD length = static_cast<DWORD>(buffer.size());
        // The first length is the amount of data, read through the pointer, and the second is the
        // capacity of the buffer; here they are equal.
        ASSERT_TRUE(CryptEncrypt(key, 0, TRUE, 0, buffer.data(), &length, length));
        EXPECT_EQ(length, plain.size());
        EXPECT_EQ(buffer, expected);

        // A key derived again from the same hash decrypts it.
        HCRYPTKEY again = 0;
        // A finished hash can still be derived from, as its stored value is used again. A new key
        // is needed because the stream of the first has already moved past these bytes, so
        // decrypting with it would give something else.
        ASSERT_TRUE(CryptDeriveKey(prov, CALG_RC4, h, c.flags, &again));
        ASSERT_TRUE(CryptDecrypt(again, 0, TRUE, 0, buffer.data(), &length));
        EXPECT_EQ(buffer, plain);
        EXPECT_TRUE(CryptDestroyKey(key));
        EXPECT_TRUE(CryptDestroyKey(again));
        EXPECT_TRUE(CryptDestroyHash(h));
    }
    EXPECT_TRUE(CryptReleaseContext(prov, 0));
}

// Encrypts one message in uneven pieces and expects the same bytes as a single pass, which holds
// only if the key keeps its stream position between calls.
TEST(CryptKeys, StreamContinuesAcrossCalls) {
    HCRYPTPROV prov = acquire();
    HCRYPTHASH h = hash_of(prov, CALG_SHA1, bytes_of("key"));
    // Reads the value before deriving, so this also covers deriving a key from a hash that is
    // already finished.
    Bytes value = hash_value(h);
    // 300 bytes is longer than the 256-byte state of RC4, so the stream runs past one full round
    // of its index.
    Bytes plain(300);
    for (size_t i = 0; i < plain.size(); ++i)
        plain[i] = static_cast<uint8_t>(i * 7);
    // The reference key is the first 16 bytes of the 20-byte digest, matching the 128 bits
    // requested below.
    Bytes expected = nettle_rc4(value.data(), 16, plain);

    HCRYPTKEY key = 0;
    ASSERT_TRUE(CryptDeriveKey(prov, CALG_RC4, h, 128u << 16, &key));
    Bytes buffer = plain;
    size_t at = 0;
    // The pieces add up to 1 + 16 + 100 + 183 = 300 and start at offsets 0, 1, 17 and 117.
    for (size_t piece : {1u, 16u, 100u, 183u}) {
        DWORD length = static_cast<DWORD>(piece);
        // True for the last piece only, where 117 + 183 = 300. The result must not depend on it,
        // since a stream cipher has no final block.
        bool last = at + piece == buffer.size();
        ASSERT_TRUE(CryptEncrypt(key, 0, last, 0, buffer.data() + at, &length, length));
        at += piece;
    }
    // Compared before the calls below, which are about lengths only and must not alter the buffer.
    EXPECT_EQ(buffer, expected);

    // A null buffer asks for the output length; a buffer shorter than the data is refused.
    DWORD length = 10;
    EXPECT_TRUE(CryptEncrypt(key, 0, FALSE, 0, nullptr, &length, 0));
    EXPECT_EQ(length, 10u);
    SetLastError(0xdeadbeef);
    // length is still 10 while the stated capacity is 5, so the call fails before any byte is
    // encrypted.
    EXPECT_FALSE(CryptEncrypt(key, 0, FALSE, 0, buffer.data(), &length, 5));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MORE_DATA));
    EXPECT_TRUE(CryptDestroyKey(key));
    EXPECT_TRUE(CryptDestroyHash(h));
    EXPECT_TRUE(CryptReleaseContext(prov, 0));
}

// Branches a hash after a common prefix, feeds each branch a different message and checks both
// values against digests computed from scratch.
TEST(CryptHashes, DuplicateContinuesIndependently) {
    HCRYPTPROV prov = acquire();
    const Bytes a = bytes_of("common prefix|"), b = bytes_of("message 1"), c = bytes_of("message 2");
    HCRYPTHASH original = hash_of(prov, CALG_SHA1, a);
    HCRYPTHASH copy = 0;
    // The duplicate must be made before either message is added, so that the two share the prefix
    // alone.
    ASSERT_TRUE(CryptDuplicateHash(original, nullptr, 0, &copy));
    ASSERT_TRUE(CryptHashData(copy, b.data(), static_cast<DWORD>(b.size()), 0));

    // Deriving from the copy finishes the copy only: the original still takes data.
    HCRYPTKEY key = 0;
    ASSERT_TRUE(CryptDeriveKey(prov, CALG_RC4, copy, 128u << 16, &key));
    ASSERT_TRUE(CryptHashData(original, c.data(), static_cast<DWORD>(c.size()), 0));

    // Builds the complete input of each branch: ab for the copy, ac for the original.
    Bytes ab = a, ac = a;
    ab.insert(ab.end(), b.begin(), b.end());
    ac.insert(ac.end(), c.begin(), c.end());
    // The copy was finished by the key derivation, yet its value can still be read.
    EXPECT_EQ(hash_value(copy), nettle_sha1(ab));
    EXPECT_EQ(hash_value(original), nettle_sha1(ac));
    EXPECT_TRUE(CryptDestroyKey(key));
    EXPECT_TRUE(CryptDestroyHash(copy));
    EXPECT_TRUE(CryptDestroyHash(original));
    EXPECT_TRUE(CryptReleaseContext(prov, 0));
}

// Checks the size, algorithm and value queries for both algorithms, and that a hash refuses data
// once its value has been read.
TEST(CryptHashes, ParametersAndFinishedState) {
    HCRYPTPROV prov = acquire();
    struct Case {
        ALG_ID alg;
        DWORD size;
    };
    for (Case c : {Case{CALG_MD5, 16}, Case{CALG_SHA1, 20}}) {
        SCOPED_TRACE(c.alg);
        HCRYPTHASH h = hash_of(prov, c.alg, bytes_of("abc"));
        DWORD size = 0, length = sizeof size;
        ASSERT_TRUE(CryptGetHashParam(h, HP_HASHSIZE, reinterpret_cast<BYTE*>(&size), &length, 0));
        EXPECT_EQ(size, c.size);
        ALG_ID alg = 0;
        // The length is both input and output, so it is set again before each query to state the
        // size of the next buffer.
        length = sizeof alg;
        ASSERT_TRUE(CryptGetHashParam(h, HP_ALGID, reinterpret_cast<BYTE*>(&alg), &length, 0));
        EXPECT_EQ(alg, c.alg);

        // Asking for the size does not finish the hash; reading the value does.
        length = 0;
        ASSERT_TRUE(CryptGetHashParam(h, HP_HASHVAL, nullptr, &length, 0));
        EXPECT_EQ(length, c.size);
        // Accepted only because the query above passed a null buffer. The value read next must
        // therefore be that of "abcd" and not of "abc".
        EXPECT_TRUE(CryptHashData(h, reinterpret_cast<const BYTE*>("d"), 1, 0));
        Bytes value = hash_value(h);
        EXPECT_EQ(value, c.alg == CALG_MD5 ? nettle_md5(bytes_of("abcd")) : nettle_sha1(bytes_of("abcd")));
        SetLastError(0xdeadbeef);
        EXPECT_FALSE(CryptHashData(h, reinterpret_cast<const BYTE*>("e"), 1, 0));
        EXPECT_EQ(GetLastError(), NTE_BAD_HASH_STATE);
        // Later reads return the stored value, so neither the first read nor the refused "e" has
        // changed it.
        EXPECT_EQ(hash_value(h), value);
        EXPECT_TRUE(CryptDestroyHash(h));
    }
    EXPECT_TRUE(CryptReleaseContext(prov, 0));
}

// Runs calls that must each fail, and checks the exact error of every one.
TEST(CryptErrors, WrongHandlesAlgorithmsAndLengths) {
    HCRYPTPROV prov = acquire();
    HCRYPTHASH h = hash_of(prov, CALG_SHA1, bytes_of("x"));
    // Created and destroyed at once to get a handle that was valid before. Handles are not reused,
    // so it cannot come to mean one of the objects made later.
    HCRYPTHASH dead = hash_of(prov, CALG_SHA1, bytes_of("y"));
    ASSERT_TRUE(CryptDestroyHash(dead));
    HCRYPTHASH out_hash = 0;
    HCRYPTKEY out_key = 0;
    BYTE buffer[4] = {};
    DWORD length = sizeof buffer;
    struct Case {
        const char* what;
        // Wrapped in a function so that the call runs inside the loop, after the marker error is
        // set, and not while the table is built. The lambdas capture by reference, so the locals
        // above must outlive the table.
        std::function<BOOL()> call;
        DWORD error;
    };
    // The live hash h is passed where a key or a context belongs, to show that a handle of the
    // wrong kind is refused. The lengths of 256 and 36 bits lie above and below the accepted range
    // of 40 to 128.
    const Case cases[] = {
        {"RC4 is no hash", [&] { return CryptCreateHash(prov, CALG_RC4, 0, 0, &out_hash); }, NTE_BAD_ALGID},
        {"hash on no context", [&] { return CryptCreateHash(0, CALG_SHA1, 0, 0, &out_hash); }, NTE_BAD_UID},
        {"destroyed hash", [&] { return CryptHashData(dead, buffer, 1, 0); }, NTE_BAD_HASH},
        {"destroyed hash twice", [&] { return CryptDestroyHash(dead); }, NTE_BAD_HASH},
        {"a hash is no key", [&] { return CryptEncrypt(h, 0, TRUE, 0, buffer, &length, length); },
         NTE_BAD_KEY},
        {"a hash is no context", [&] { return CryptGenRandom(h, 4, buffer); }, NTE_BAD_UID},
        {"derive MD5", [&] { return CryptDeriveKey(prov, CALG_MD5, h, 128u << 16, &out_key); },
         NTE_BAD_ALGID},
        {"derive 256 bits", [&] { return CryptDeriveKey(prov, CALG_RC4, h, 256u << 16, &out_key); },
         NTE_BAD_FLAGS},
        {"derive 36 bits", [&] { return CryptDeriveKey(prov, CALG_RC4, h, 36u << 16, &out_key); },
         NTE_BAD_FLAGS},
        {"unknown hash parameter", [&] { return CryptGetHashParam(h, 99, buffer, &length, 0); },
         NTE_BAD_TYPE},
        {"unknown provider parameter", [&] { return CryptGetProvParam(prov, 99, buffer, &length, 0); },
         NTE_BAD_TYPE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetLastError(0xdeadbeef);
        EXPECT_FALSE(c.call());
        EXPECT_EQ(GetLastError(), c.error);
    }
    EXPECT_TRUE(CryptDestroyHash(h));
    EXPECT_TRUE(CryptReleaseContext(prov, 0));
}

// Draws 32 bytes three times, twice through a context and once through the call that needs none,
// and expects different results.
TEST(CryptRandom, FillsBuffers) {
    HCRYPTPROV prov = acquire();
    Bytes a(32), b(32), c(32);
    ASSERT_TRUE(CryptGenRandom(prov, 32, a.data()));
    ASSERT_TRUE(CryptGenRandom(prov, 32, b.data()));
    ASSERT_TRUE(CeGenRandom(32, c.data()));
    // 256 random bits repeat or stay zero with negligible probability.
    EXPECT_NE(a, b);
    EXPECT_NE(a, c);
    // The buffer started as zeros, so this shows that CeGenRandom wrote to it.
    EXPECT_NE(c, Bytes(32));
    // A null buffer is allowed when no bytes are requested.
    EXPECT_TRUE(CryptGenRandom(prov, 0, nullptr));
    EXPECT_TRUE(CryptReleaseContext(prov, 0));
}

} // namespace
