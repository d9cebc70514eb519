#pragma once
// ScbrChannel: the encrypted channel of the robotic protocol, both ends in one class. The local
// role (the collector) negotiates keys from a Diffie-Hellman exchange against the host's fixed
// public value; the host role (the external device) accepts that negotiation. Each message is
// RC4 under its own key, derived with SHA-1 from the negotiated state and the sender's counter.
//
// The channel hides the commands from a listener; it does not authenticate either end: anyone
// who knows the fixed values can negotiate. It never logs keys or plain texts.

#include "shell/tstab/extlink/scbr_codec.h"
#include "shell/tstab/extlink/scbr_errors.h"

#include "platform/crypto/crypt_api.h"

#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_set>

namespace hm {

// Acquires a provider that serves RC4 (128-bit keys), MD5, SHA-1 and random bytes; 0 for none.
using ProviderFinder = HCRYPTPROV (*)();
HCRYPTPROV FindCryptoProvider();

class ScbrChannel {
public:
    // Raises scbr_notsupported_exception when the finder yields no provider.
    explicit ScbrChannel(int hostMode, ProviderFinder finder = FindCryptoProvider);
    ~ScbrChannel();
    ScbrChannel(const ScbrChannel&) = delete;
    ScbrChannel& operator=(const ScbrChannel&) = delete;

    bool IsKeyed() const;
    void DropKeys();
    // Local role: the negotiation text for this scramble code (8 to 80 characters).
    std::string Negotiate(std::string_view scrambleCode);
    std::string Encrypt(std::string_view text);
    // Host role: a negotiation message keys the channel and yields "@_ACK" and its scramble code.
    // A data message must decrypt to text without control characters that `wellFormed` (when
    // given) accepts. A data message taken since keying is refused when it comes again (a
    // recorded frame replayed). Nothing proves a message came from the keyed peer, and short
    // forged ones decrypt to a command often enough: so only the very frames taken are refused,
    // never a frame for its counter alone, and no forged frame can shut the peer out.
    using TextCheck = bool (*)(std::string_view text);
    std::string Decrypt(std::string_view text, TextCheck wellFormed = nullptr);

    static constexpr size_t kRememberedFrames = 4096;

private:
    void ForgetTaken();
    void SetKeys(std::string_view scrambleCode, uint64_t shared);
    HCRYPTKEY NegotiationKey(uint64_t shared, uint32_t n);
    HCRYPTKEY MessageKey(uint32_t n);
    void Crypt(HCRYPTKEY key, Bytes* bytes, bool encrypt);
    std::string AcceptNegotiation(Bytes bytes, uint32_t n, uint8_t kind);
    uint64_t RandomExponent();

    WordMap m_words;
    mutable std::recursive_mutex m_lock;
    int m_hostMode = 0;
    uint32_t m_counter = 0;
    // The data frames taken since keying, newest last, at most kRememberedFrames of them.
    std::deque<std::string> m_takenOrder;
    std::unordered_set<std::string> m_taken;
    HCRYPTPROV m_provider = 0;
    HCRYPTHASH m_keyHash = 0;
};

// The modular power of 56-bit numbers, in 64-bit arithmetic only.
uint64_t PowMod56(uint64_t base, uint64_t exponent, uint64_t modulus);

} // namespace hm
