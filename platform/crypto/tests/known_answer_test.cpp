// Published known answers: MD5 (RFC 1321), SHA-1 (FIPS 180), RC4 (RFC 6229).

#include "platform/crypto/crypt_api.h"
#include "platform/crypto/rc4.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Two digits make one byte, so "0102030405" gives the five bytes 01 to 05. The bound i + 1 < size
// drops a lone last digit, and std::stoi throws on a pair that does not start with a number.
std::vector<uint8_t> from_hex(std::string_view hex) {
    std::vector<uint8_t> out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return out;
}

// Writes the high half of each byte first and keeps leading zeros: 0x0b becomes "0b". The digits
// are lower case and the tests compare text, so the expected values must be lower case too.
std::string to_hex(const std::vector<uint8_t>& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string s;
    for (uint8_t b : bytes) {
        s += digits[b >> 4];
        s += digits[b & 15];
    }
    return s;
}

class Provider {
public:
    Provider() {
        // The ASSERT macros return from the function and cannot be used in a constructor. A failed
        // acquire is therefore recorded and the test runs on.
        EXPECT_TRUE(CryptAcquireContextW(&m_prov, nullptr, nullptr, PROV_RSA_FULL, CRYPT_VERIFYCONTEXT));
    }
    ~Provider() { CryptReleaseContext(m_prov, 0); }
    HCRYPTPROV get() const { return m_prov; }

private:
    HCRYPTPROV m_prov = 0;
};

// Feeds the text `repeat` times in pieces of `piece` bytes, so long inputs also cross block
// boundaries inside single calls and between calls.
std::string hash_hex(ALG_ID alg, const std::string& text, size_t repeat = 1, size_t piece = 0) {
    // Declared before the hash, so the context outlives it: the hash is destroyed explicitly below
    // and the context is released on return.
    Provider prov;
    HCRYPTHASH h = 0;
    EXPECT_TRUE(CryptCreateHash(prov.get(), alg, 0, 0, &h));
    std::string all;
    for (size_t i = 0; i < repeat; ++i)
        all += text;
    // A piece of 0 means the whole text in one call.
    if (piece == 0)
        piece = all.size() ? all.size() : 1;
    for (size_t at = 0; at < all.size(); at += piece) {
        // The last piece may be shorter: 80 bytes in pieces of 7 make eleven full calls and one of
        // 3 bytes.
        DWORD n = static_cast<DWORD>(std::min(piece, all.size() - at));
        EXPECT_TRUE(CryptHashData(h, reinterpret_cast<const BYTE*>(all.data() + at), n, 0));
    }
    // The loop makes no call for an empty text, so this checks that a null pointer with length 0
    // is accepted and leaves the digest as it was.
    if (all.empty()) {
        EXPECT_TRUE(CryptHashData(h, nullptr, 0, 0));
    }
    // Room for the longer of the two digests, SHA-1 with 20 bytes. The call sets size to the bytes
    // it wrote, so MD5 shrinks the vector to 16.
    std::vector<uint8_t> value(20);
    DWORD size = static_cast<DWORD>(value.size());
    EXPECT_TRUE(CryptGetHashParam(h, HP_HASHVAL, value.data(), &size, 0));
    value.resize(size);
    EXPECT_TRUE(CryptDestroyHash(h));
    return to_hex(value);
}

TEST(KnownAnswer, Md5Rfc1321Suite) {
    struct Case {
        const char* text;
        const char* digest;
    };
    static const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(hash_hex(CALG_MD5, c.text), c.digest);
        // Since 64 is no multiple of 7, a longer text has a piece lying across the block boundary:
        // the tenth covers bytes 63 to 69.
        EXPECT_EQ(hash_hex(CALG_MD5, c.text, 1, 7), c.digest);
    }
}

TEST(KnownAnswer, Sha1Fips180) {
    struct Case {
        const char* name;
        std::string text;
        size_t repeat;
        size_t piece;
        const char* digest;
    };
    // The 448-bit message is 56 bytes, so its padding byte and 8-byte length no longer fit in the
    // first 64-byte block and spill into a second. The million bytes go in as 244 pieces of 4093
    // and one of 1308, each full piece ending at another place in its block.
    const Case cases[] = {
        {"abc", "abc", 1, 0, "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"448-bit message", "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", 1, 0,
         "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
        {"448-bit message in pieces", "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", 1, 5,
         "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
        {"a million 'a'", std::string(1000, 'a'), 1000, 4093, "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(hash_hex(CALG_SHA1, c.text, c.repeat, c.piece), c.digest);
    }
}

TEST(KnownAnswer, Rc4Rfc6229KeyStreams) {
    struct Case {
        const char* key;
        size_t offset;
        const char* stream;
    };
    static const Case cases[] = {
        {"0102030405", 0, "b2396305f03dc027ccc3524a0a1118a8"},
        {"0102030405", 16, "6982944f18fc82d589c403a47a0d0919"},
        {"0102030405", 240, "28cb1132c96ce286421dcaadb8b69eae"},
        {"0102030405", 256, "1cfcf62b03eddb641d77dfcf7f8d8c93"},
        {"0102030405", 1008, "45129048e6a0ed0b56b490338f078da5"},
        {"0102030405", 4096, "ff25b58995996707e51fbdf08b34d875"},
        {"0102030405060708090a0b0c0d0e0f10", 0, "9ac7cc9a609d1ef7b2932899cde41b97"},
        {"0102030405060708090a0b0c0d0e0f10", 16, "5248c4959014126a6e8a84f11d1a9e1c"},
        {"0102030405060708090a0b0c0d0e0f10", 240, "065902e4b620f6cc36c8589f66432f2b"},
        {"0102030405060708090a0b0c0d0e0f10", 1520, "b40110c4190b5622a96116b0017ed297"},
        {"0102030405060708090a0b0c0d0e0f10", 4080, "ff38265c1642c1abe8d3c2fe5e572bf8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " @" + std::to_string(c.offset));
        auto key = from_hex(c.key);
        // The stream continues across calls: skip to the offset in odd-sized steps.
        olza::Rc4 rc4(key.data(), key.size());
        // Offset 240 takes eighteen steps of 13 bytes and one of 6; offset 0 takes none. The
        // cipher is new for each case, so offsets count from the start of the key stream.
        std::vector<uint8_t> skip(c.offset);
        for (size_t at = 0; at < skip.size(); at += 13)
            rc4.crypt(skip.data() + at, std::min<size_t>(13, skip.size() - at));
        // RC4 XORs its key stream into the data, so zero bytes come out as the key stream itself.
        std::vector<uint8_t> block(16, 0);
        rc4.crypt(block.data(), block.size());
        EXPECT_EQ(to_hex(block), c.stream);
    }
}

} // namespace
