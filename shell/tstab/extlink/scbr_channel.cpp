/*
 * Keys a channel by a Diffie-Hellman exchange, then turns message texts into printable encrypted
 * frames and back. Negotiate and AcceptNegotiation reach the same shared value from opposite ends
 * and pass it with the scramble code to SetKeys, which keeps a SHA-1 state in m_keyHash.
 * MessageKey extends a copy of that state by a counter, which gives each message its own RC4 key.
 * The sender takes the counter from m_counter and puts it in the frame's tail, where Decrypt reads
 * it. The lock is recursive because methods that hold it call others that take it.
 */
#include "shell/tstab/extlink/scbr_channel.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace hm {
namespace {

// The channel's fixed values, the same at both ends; kPeerPublic = kGenerator^kHostExponent
// mod kModulus.
constexpr uint64_t kModulus = 0x00FFFFFFFFFFFFFBull;
constexpr uint64_t kGenerator = 5;
constexpr uint64_t kHostExponent = 0x00A3C51E9B2D4F67ull;
constexpr uint64_t kPeerPublic = 0x0026CDEA49A0EEE5ull;
constexpr std::string_view kNegotiationString = "olza-ext-link-negotiate!";
constexpr std::string_view kKeyStateString = "olza-key-state:1";
constexpr std::array<uint8_t, 2> kMarker = {0x5A, 0xC3};
static_assert(kNegotiationString.size() == 24 && kKeyStateString.size() == 16);

constexpr uint64_t kMinExponent = 256;
constexpr size_t kValueBytes = 7;
constexpr size_t kMinScramble = 8;
constexpr size_t kMaxScramble = 80;
constexpr size_t kMinNegotiation = 12;
constexpr size_t kMaxNegotiationText = 85;
constexpr std::string_view kAckWord = "@_ACK";
// CryptDeriveKey reads the key length in bits from the upper 16 bits of its flags, so this asks
// for 128-bit keys.
constexpr DWORD kKeyFlags = 128u << 16;

std::array<uint8_t, kValueBytes> value_bytes(uint64_t v) {
    std::array<uint8_t, kValueBytes> out{};
    for (size_t i = 0; i < kValueBytes; ++i)
        out[kValueBytes - 1 - i] = static_cast<uint8_t>(v >> (8 * i));
    return out;
}

std::array<uint8_t, 4> counter_bytes(uint32_t n) {
    return {static_cast<uint8_t>(n >> 24), static_cast<uint8_t>(n >> 16), static_cast<uint8_t>(n >> 8),
            static_cast<uint8_t>(n)};
}

// Every message of the protocol is text without control characters (a name may be Shift-JIS).
bool readable(std::string_view text) {
    return std::ranges::all_of(text, [](char c) {
        auto u = static_cast<unsigned char>(c);
        return u >= 0x20 && u != 0x7F;
    });
}

void hash(HCRYPTHASH h, std::span<const uint8_t> bytes) {
    if (!CryptHashData(h, bytes.data(), static_cast<DWORD>(bytes.size()), 0))
        throw scbr_exception("hash failed");
}

void hash(HCRYPTHASH h, std::string_view text) {
    hash(h, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

// An open hash or key handle, destroyed on every way out.
struct HashHandle {
    HCRYPTHASH h = 0;
    ~HashHandle() {
        if (h != 0)
            CryptDestroyHash(h);
    }
};
struct KeyHandle {
    HCRYPTKEY h = 0;
    ~KeyHandle() {
        if (h != 0)
            CryptDestroyKey(h);
    }
};

// Walks the provider's algorithm list until RC4, MD5 and SHA-1 are all found or the list ends. RC4
// counts only if its key length range includes 128 bits. The call overwrites size, so it is set
// again for each step.
bool offers_all(HCRYPTPROV provider) {
    bool rc4 = false, md5 = false, sha1 = false;
    PROV_ENUMALGS_EX alg{};
    DWORD size = sizeof alg;
    for (DWORD flag = CRYPT_FIRST;
         !(rc4 && md5 && sha1) &&
         CryptGetProvParam(provider, PP_ENUMALGS_EX, reinterpret_cast<BYTE*>(&alg), &size, flag);
         flag = CRYPT_NEXT, size = sizeof alg) {
        const std::string_view name(alg.szName, strnlen(alg.szName, sizeof alg.szName));
        if (name == "RC4" && alg.dwMinLen <= 128 && alg.dwMaxLen >= 128)
            rc4 = true;
        else if (name == "MD5")
            md5 = true;
        else if (name == "SHA-1")
            sha1 = true;
    }
    return rc4 && md5 && sha1;
}

bool random_bytes(HCRYPTPROV provider, BYTE* out, DWORD n) {
    return CryptGenRandom(provider, n, out) || CeGenRandom(n, out);
}

HCRYPTPROV open_provider(LPCWSTR name, DWORD type) {
    HCRYPTPROV provider = 0;
    if (!CryptAcquireContextW(&provider, nullptr, name, type, CRYPT_VERIFYCONTEXT))
        return 0;
    BYTE probe[4];
    if (offers_all(provider) && random_bytes(provider, probe, sizeof probe))
        return provider;
    CryptReleaseContext(provider, 0);
    return 0;
}

// Multiplies by doubling and adding from bit 55 down, so 64 bits are enough: with m below 2^56, r
// << 1 and r + a stay below 2^57. b must be below 2^56 too, since higher bits are not read.
uint64_t mul_mod(uint64_t a, uint64_t b, uint64_t m) {
    a %= m;
    uint64_t r = 0;
    for (int bit = 55; bit >= 0; --bit) {
        r = (r << 1) % m;
        if ((b >> bit & 1) != 0)
            r = (r + a) % m;
    }
    return r;
}

uint64_t read_value(std::span<const uint8_t> bytes) {
    uint64_t v = 0;
    for (const uint8_t b : bytes)
        v = v << 8 | b;
    return v;
}

} // namespace

// Squares base once per exponent bit and multiplies it into the result where the bit is set:
// exponent 13 (binary 1101) takes in base^1, base^4 and base^8. The modulus must not be zero; 1 %
// modulus makes the result 0 for a modulus of 1.
uint64_t PowMod56(uint64_t base, uint64_t exponent, uint64_t modulus) {
    uint64_t result = 1 % modulus;
    base %= modulus;
    while (exponent != 0) {
        if ((exponent & 1) != 0)
            result = mul_mod(result, base, modulus);
        base = mul_mod(base, base, modulus);
        exponent >>= 1;
    }
    return result;
}

HCRYPTPROV FindCryptoProvider() {
    if (HCRYPTPROV p = open_provider(u"olza Cryptographic Provider", PROV_RSA_FULL))
        return p;
    WCHAR name[256];
    DWORD size = sizeof name;
    if (CryptGetDefaultProviderW(PROV_RSA_FULL, nullptr, CRYPT_USER_DEFAULT, name, &size))
        if (HCRYPTPROV p = open_provider(name, PROV_RSA_FULL))
            return p;
    for (DWORD index = 0;; ++index) {
        DWORD type = 0;
        size = sizeof name;
        if (!CryptEnumProvidersW(index, nullptr, 0, &type, name, &size))
            return 0;
        if (type == PROV_RSA_FULL || type == PROV_RSA_SCHANNEL || type == PROV_RSA_AES)
            if (HCRYPTPROV p = open_provider(name, type))
                return p;
    }
}

ScbrChannel::ScbrChannel(int hostMode, ProviderFinder finder) : m_hostMode(hostMode) {
    m_provider = finder != nullptr ? finder() : 0;
    if (m_provider == 0)
        throw scbr_notsupported_exception();
    m_words = BuildWordMap();
}

ScbrChannel::~ScbrChannel() {
    // The hash belongs to the provider, so it must be destroyed before the provider is released.
    DropKeys();
    CryptReleaseContext(m_provider, 0);
}

bool ScbrChannel::IsKeyed() const {
    std::lock_guard guard(m_lock);
    return m_keyHash != 0;
}

void ScbrChannel::DropKeys() {
    std::lock_guard guard(m_lock);
    if (m_keyHash != 0)
        CryptDestroyHash(m_keyHash);
    m_keyHash = 0;
}

// The order of the hashed parts is fixed, as the other end must feed the same bytes to reach the
// same state. The old keys go first, so a failure here leaves the channel unkeyed. Callers hold
// m_lock.
void ScbrChannel::SetKeys(std::string_view scrambleCode, uint64_t shared) {
    DropKeys();
    HashHandle h;
    if (!CryptCreateHash(m_provider, CALG_SHA1, 0, 0, &h.h))
        throw scbr_exception("hash failed");
    hash(h.h, scrambleCode);
    hash(h.h, kKeyStateString);
    hash(h.h, value_bytes(shared));
    m_keyHash = h.h;
    // m_keyHash owns the handle now; clearing h keeps its destructor from destroying it.
    h.h = 0;
    ForgetTaken();
}

void ScbrChannel::ForgetTaken() {
    m_taken.clear();
    m_takenOrder.clear();
}

HCRYPTKEY ScbrChannel::NegotiationKey(uint64_t shared, uint32_t n) {
    HashHandle h;
    if (!CryptCreateHash(m_provider, CALG_SHA1, 0, 0, &h.h))
        throw scbr_exception("hash failed");
    hash(h.h, kNegotiationString);
    hash(h.h, value_bytes(shared));
    hash(h.h, counter_bytes(n));
    HCRYPTKEY key = 0;
    if (!CryptDeriveKey(m_provider, CALG_RC4, h.h, kKeyFlags, &key))
        throw scbr_exception("key derivation failed");
    return key;
}

// Works on a duplicate, because adding the counter and deriving a key would alter and finish
// m_keyHash, which later messages still need. The same state and counter give the same RC4 key at
// both ends.
HCRYPTKEY ScbrChannel::MessageKey(uint32_t n) {
    std::lock_guard guard(m_lock);
    HashHandle h;
    if (m_keyHash == 0 || !CryptDuplicateHash(m_keyHash, nullptr, 0, &h.h))
        throw scbr_badoperation_exception(kNotKeyedMessage);
    hash(h.h, counter_bytes(n));
    HCRYPTKEY key = 0;
    if (!CryptDeriveKey(m_provider, CALG_RC4, h.h, kKeyFlags, &key))
        throw scbr_exception("key derivation failed");
    return key;
}

// Takes over the key and destroys it on return or throw, so a key serves one call. RC4 keeps the
// length, so the bytes change in place.
void ScbrChannel::Crypt(HCRYPTKEY key, Bytes* bytes, bool encrypt) {
    KeyHandle k{key};
    DWORD length = static_cast<DWORD>(bytes->size());
    const BOOL done = encrypt ? CryptEncrypt(k.h, 0, TRUE, 0, bytes->data(), &length, length)
                              : CryptDecrypt(k.h, 0, TRUE, 0, bytes->data(), &length);
    if (!done)
        throw scbr_exception("cipher failed");
}

uint64_t ScbrChannel::RandomExponent() {
    for (;;) {
        uint32_t high = 0, low = 0;
        if (!random_bytes(m_provider, reinterpret_cast<BYTE*>(&high), sizeof high) ||
            !random_bytes(m_provider, reinterpret_cast<BYTE*>(&low), sizeof low))
            throw scbr_exception("no random bytes");
        // 24 bits of high and 32 of low make a 56-bit number. Values out of range are drawn again;
        // reducing them instead would favour some exponents.
        const uint64_t x = static_cast<uint64_t>(high & 0xFFFFFF) << 32 | low;
        if (x >= kMinExponent && x <= kModulus - 2)
            return x;
    }
}

std::string ScbrChannel::Negotiate(std::string_view scrambleCode) {
    std::lock_guard guard(m_lock);
    if (m_hostMode != 0)
        throw scbr_badoperation_exception(kHostModeMessage);
    if (scrambleCode.size() < kMinScramble || scrambleCode.size() > kMaxScramble)
        throw scbr_invalidparams_exception();
    const uint64_t x = RandomExponent();
    const uint64_t local = PowMod56(kGenerator, x, kModulus);
    const uint64_t shared = PowMod56(kPeerPublic, x, kModulus);
    SetKeys(scrambleCode, shared);
    const uint32_t n = ++m_counter;
    Bytes marker(kMarker.begin(), kMarker.end());
    // The keys must be set before this call. The marker is encrypted here under the message key
    // and again with the body under the negotiation key, so the host gets it back only if it
    // derived both keys.
    Crypt(MessageKey(n), &marker, true);
    std::string text(kAckWord);
    text += scrambleCode;
    Bytes body = CodeMessageText(m_words, text);
    body.insert(body.end(), marker.begin(), marker.end());
    Crypt(NegotiationKey(shared, n), &body, true);
    // The public value follows unencrypted, since the host needs it to derive the key for the
    // bytes before it.
    const auto a = value_bytes(local);
    body.insert(body.end(), a.begin(), a.end());
    return BuildCounterTail(std::move(body), n, kKindNegotiation);
}

std::string ScbrChannel::Encrypt(std::string_view text) {
    std::lock_guard guard(m_lock);
    // Empty text and a lone 0x06 pass unchanged, need no keys and use no counter value; Decrypt
    // lets the same two through.
    if (text.empty() || text == "\x06")
        return std::string(text);
    if (m_keyHash == 0)
        throw scbr_badoperation_exception(kNotKeyedMessage);
    Bytes body = CodeMessageText(m_words, text);
    const uint32_t n = ++m_counter;
    Crypt(MessageKey(n), &body, true);
    return BuildCounterTail(std::move(body), n, kKindData);
}

std::string ScbrChannel::Decrypt(std::string_view text, TextCheck wellFormed) {
    std::lock_guard guard(m_lock);
    if (text.empty() || text == "\x06")
        return std::string(text);
    CounterTail tail = ReadCounterTail(text);
    // Kinds 16 to 31 take the negotiation path in host mode, where only kKindNegotiation is then
    // accepted. In the local role they fail the next check as a bad format.
    if (m_hostMode != 0 && tail.kind >= 16 && tail.kind <= 31)
        return AcceptNegotiation(std::move(tail.cipher), tail.counter, tail.kind);
    if (tail.kind > 15 || (tail.kind & 0x0F) != kKindData)
        throw scbr_badformat_exception();
    if (m_keyHash == 0)
        throw scbr_badoperation_exception(kNotKeyedMessage);
    if (m_taken.contains(std::string(text)))
        throw scbr_badformat_exception();
    Crypt(MessageKey(tail.counter), &tail.cipher, false);
    std::string plain = DecodeMessageText(tail.cipher);
    if (!readable(plain) || (wellFormed != nullptr && !wellFormed(plain)))
        throw scbr_badformat_exception();
    // A frame is recorded only after its text passed the checks, so a refused one takes no place.
    // The 4097th pushes out the oldest, which is erased from m_taken first, while the front still
    // holds its text.
    m_takenOrder.emplace_back(text);
    m_taken.emplace(text);
    if (m_takenOrder.size() > kRememberedFrames) {
        m_taken.erase(m_takenOrder.front());
        m_takenOrder.pop_front();
    }
    return plain;
}

// Undoes the steps of Negotiate. The sender's public value raised to kHostExponent equals
// kPeerPublic raised to the sender's secret exponent, so both ends get the same shared value. The
// keys are dropped first, so a refused message leaves the channel unkeyed.
std::string ScbrChannel::AcceptNegotiation(Bytes bytes, uint32_t n, uint8_t kind) {
    DropKeys();
    if (bytes.size() <= kMinNegotiation || kind != kKindNegotiation)
        throw scbr_badformat_exception(kBadNegotiationMessage);
    const uint64_t local = read_value(std::span(bytes).last(kValueBytes));
    bytes.resize(bytes.size() - kValueBytes);
    const uint64_t shared = PowMod56(local, kHostExponent, kModulus);
    Crypt(NegotiationKey(shared, n), &bytes, false);
    // At least 13 - 7 = 6 bytes are left here, so the two marker bytes exist. They are still under
    // the message key and must wait until the scramble code is read and SetKeys has run.
    Bytes marker(bytes.end() - 2, bytes.end());
    bytes.resize(bytes.size() - 2);
    const std::string text = DecodeMessageText(bytes);
    if (text.size() <= kMinNegotiation || text.size() > kMaxNegotiationText ||
        text.substr(0, kAckWord.size()) != kAckWord)
        throw scbr_badformat_exception(kBadNegotiationMessage);
    SetKeys(std::string_view(text).substr(kAckWord.size()), shared);
    Crypt(MessageKey(n), &marker, false);
    if (!std::equal(marker.begin(), marker.end(), kMarker.begin())) {
        DropKeys();
        throw scbr_badformat_exception(kBadNegotiationMessage);
    }
    return text;
}

} // namespace hm
