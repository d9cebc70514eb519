// Both ends of the encrypted channel: negotiation, messages each way, and what they refuse.

#include "shell/tstab/extlink/scbr_channel.h"

#include <gtest/gtest.h>

namespace hm {
namespace {

constexpr std::string_view kScramble = "00000000000000012345061314";

// The character with the high bit of its 7-bit value turned over: a bit that always counts, also
// in the last character, whose low bits may be padding.
char flip(char c) {
    const unsigned u = static_cast<unsigned char>(c);
    const unsigned v = (u <= 126 ? u - 33 : u - 83) ^ 0x40;
    return static_cast<char>(v < 94 ? v + 33 : v + 83);
}

struct Linked {
    ScbrChannel local{0};
    ScbrChannel host{1};
    Linked() { EXPECT_EQ(host.Decrypt(local.Negotiate(kScramble)), "@_ACK" + std::string(kScramble)); }
};

TEST(ScbrChannel, BothRolesAgree) {
    Linked link;
    EXPECT_TRUE(link.local.IsKeyed());
    EXPECT_TRUE(link.host.IsKeyed());
    for (std::string_view text :
         {"@$ROL0012345670900000", "@?PIF", "@_AVD000000009000000012346", "plain -1 text"}) {
        EXPECT_EQ(link.host.Decrypt(link.local.Encrypt(text)), text);
        EXPECT_EQ(link.local.Decrypt(link.host.Encrypt(text)), text);
    }
    // A second negotiation keys both ends afresh; the counters keep counting.
    EXPECT_EQ(link.host.Decrypt(link.local.Negotiate("ABCDEFGH")), "@_ACKABCDEFGH");
    EXPECT_EQ(link.local.Decrypt(link.host.Encrypt("@_BAT10")), "@_BAT10");
}

TEST(ScbrChannel, SameTextEncryptsDifferently) {
    Linked link;
    const std::string a = link.local.Encrypt("@?BAT");
    const std::string b = link.local.Encrypt("@?BAT");
    EXPECT_NE(a, b);
    EXPECT_EQ(link.host.Decrypt(a), "@?BAT");
    EXPECT_EQ(link.host.Decrypt(b), "@?BAT");
}

TEST(ScbrChannel, ChangedCharacterAndReplayAreRefused) {
    Linked link;
    const std::string sent = link.local.Encrypt("@$ROL0012345670900000");
    for (size_t i = 0; i < sent.size(); ++i) {
        std::string changed = sent;
        changed[i] = flip(changed[i]);
        EXPECT_THROW(link.host.Decrypt(changed), scbr_badformat_exception) << i;
    }
    EXPECT_EQ(link.host.Decrypt(sent), "@$ROL0012345670900000");
    EXPECT_THROW(link.host.Decrypt(sent), scbr_badformat_exception) << "a recorded frame replayed";
    // Frames that arrive out of their order are no replay; each is refused when it comes again.
    const std::string earlier = link.local.Encrypt("@$REV");
    const std::string later = link.local.Encrypt("@?BAT");
    EXPECT_EQ(link.host.Decrypt(later), "@?BAT");
    EXPECT_EQ(link.host.Decrypt(earlier), "@$REV");
    EXPECT_THROW(link.host.Decrypt(later), scbr_badformat_exception) << "a recorded frame replayed";
    EXPECT_THROW(link.host.Decrypt(earlier), scbr_badformat_exception) << "a recorded frame replayed";
}

TEST(ScbrChannel, ForgedFramesThatPassAsCommandsDoNotShutOutThePeer) {
    // A short junk cipher under a high counter decrypts to a command now and then. Taking one
    // must not make the keyed peer's frames, whose counters are far below, look replayed.
    Linked link;
    const auto command = [](std::string_view text) { return !text.empty() && text[0] == '@'; };
    uint8_t junk = 0x9D;
    int taken = 0;
    for (uint32_t counter = 100000; counter < 104000 && taken < 3; ++counter) {
        Bytes cipher;
        for (int i = 0; i < 1 + static_cast<int>(counter % 3); ++i)
            cipher.push_back(junk = static_cast<uint8_t>(junk * 73 + 41));
        try {
            link.host.Decrypt(BuildCounterTail(cipher, counter, kKindData), command);
            ++taken;
        } catch (const scbr_badformat_exception&) {
        }
    }
    SCOPED_TRACE(::testing::Message() << taken << " forged frames taken");
    for (int i = 0; i < 5; ++i) {
        const std::string text = "@?BAT" + std::to_string(i);
        EXPECT_EQ(link.host.Decrypt(link.local.Encrypt(text), command), text) << i;
    }
}

TEST(ScbrChannel, ForgedFramesDoNotMoveTheCounter) {
    // Anyone can build a data frame with a high counter: it must not shut out the keyed peer,
    // whose counter is far below. The keys are random, so the forged ciphers are ones that no key
    // turns into a command: none at all, and junk far longer than any command.
    Linked link;
    const auto command = [](std::string_view text) {
        return !text.empty() && text.size() <= 127 && text[0] == '@';
    };
    uint8_t junk = 0x9D;
    Bytes longJunk;
    for (int i = 0; i < 300; ++i)
        longJunk.push_back(junk = static_cast<uint8_t>(junk * 73 + 41));
    for (uint32_t counter : {1000u, 5000u, 0xFFFFFFFFu}) {
        for (const Bytes& cipher : {Bytes{}, longJunk}) {
            EXPECT_THROW(link.host.Decrypt(BuildCounterTail(cipher, counter, kKindData), command),
                         scbr_badformat_exception)
                << counter << " " << cipher.size();
        }
    }
    for (int i = 0; i < 10; ++i) {
        const std::string text = "@?BAT" + std::to_string(i);
        EXPECT_EQ(link.host.Decrypt(link.local.Encrypt(text), command), text) << i;
    }
}

TEST(ScbrChannel, ScrambleCodeLength) {
    ScbrChannel local(0);
    EXPECT_THROW(local.Negotiate(std::string(7, '0')), scbr_invalidparams_exception);
    EXPECT_THROW(local.Negotiate(std::string(81, '0')), scbr_invalidparams_exception);
    EXPECT_FALSE(local.IsKeyed());
    ScbrChannel host(1);
    for (size_t n : {8u, 80u}) {
        const std::string code(n, '7');
        EXPECT_EQ(host.Decrypt(local.Negotiate(code)), "@_ACK" + code);
    }
    EXPECT_THROW(host.Negotiate(kScramble), scbr_badoperation_exception);
}

TEST(ScbrChannel, UnkeyedRefusesDataButPassesAck) {
    Linked link;
    ScbrChannel fresh(1);
    try {
        fresh.Decrypt(link.local.Encrypt("@?BAT"));
        FAIL() << "decrypted without keys";
    } catch (const scbr_badoperation_exception& e) {
        EXPECT_STREQ(e.what(), kNotKeyedMessage);
    }
    EXPECT_THROW(fresh.Encrypt("@_BAT10"), scbr_badoperation_exception);
    for (ScbrChannel* c : {&fresh, &link.local}) {
        EXPECT_EQ(c->Encrypt("\x06"), "\x06");
        EXPECT_EQ(c->Decrypt("\x06"), "\x06");
        EXPECT_EQ(c->Encrypt(""), "");
    }
}

TEST(ScbrChannel, ForeignNegotiationLeavesHostUnkeyed) {
    Linked link;
    // A local end that sends a data message where a negotiation belongs, or a tampered one.
    EXPECT_THROW(link.host.Decrypt(BuildCounterTail(Bytes(20, 0x55), 9, kKindNegotiation)),
                 scbr_badformat_exception);
    EXPECT_FALSE(link.host.IsKeyed());
    EXPECT_THROW(link.host.Decrypt(BuildCounterTail(Bytes(5, 0x55), 9, kKindNegotiation)),
                 scbr_badformat_exception);
    EXPECT_FALSE(link.host.IsKeyed());
}

TEST(ScbrChannel, NoProviderIsReported) {
    EXPECT_THROW(ScbrChannel(0, [] { return HCRYPTPROV{0}; }), scbr_notsupported_exception);
}

TEST(ScbrChannel, PowerAgreesWithTheFixedPeerValue) {
    EXPECT_EQ(PowMod56(5, 0x00A3C51E9B2D4F67ull, 0x00FFFFFFFFFFFFFBull), 0x0026CDEA49A0EEE5ull);
    EXPECT_EQ(PowMod56(3, 4, 1000), 81u);
    EXPECT_EQ(PowMod56(0x00FFFFFFFFFFFFFAull, 2, 0x00FFFFFFFFFFFFFBull), 1u);
}

} // namespace
} // namespace hm
