/*
 * Checks the instrument command calls byte by byte against a scripted channel instead of a real
 * link. Each call builds a request and hands it to FakeChannel, which stores the bytes and
 * overwrites the same message with a reply; the call then decodes that reply into a result code
 * and output values. Tests that need a particular answer load `link.replies` first, make the call,
 * then compare the code, the outputs and the recorded requests. The fixture gives each test its
 * own channel, but the circle adjustment outlives the fixture and has to be reset.
 */
#include "protocols/tswire/im_auth.h"
#include "protocols/tswire/im_commands.h"
#include "protocols/tswire/link_status.h"
#include "protocols/tswire/link_units.h"

#include "protocols/tswire/testing/test_bytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <functional>
#include <string>
#include <vector>

using tslink_test::bytes_of;
using tslink_test::hex;
using tslink_test::hex_text;

namespace {

// Records each request and answers with the next scripted reply (or "status 0" for the id).
class FakeChannel : public ImRequestChannel {
public:
    // The message is both input and output: it arrives holding the request and leaves holding the
    // reply. Request and id are recorded before the transport result is looked at, so a failing
    // send still counts as a request, leaves the message as it was and uses up no scripted reply.
    int32_t ImSendRequest(uint16_t reply_id, LinkMessage& m) override {
        requests.push_back(bytes_of(m));
        reply_ids.push_back(reply_id);
        if (transport_result != kImSuccess)
            return transport_result;
        std::vector<uint8_t> reply;
        // An empty queue means the default reply. A queued empty vector is different: it yields a
        // reply of zero bytes, as in the "empty" row of ReplyStatusAndLengthChecks.
        if (!replies.empty()) {
            reply = replies.front();
            replies.pop_front();
        } else {
            // Two header bytes and a zero status are enough for a command without reply fields;
            // for id 91 this gives 5B 80 00. Calls that expect fields need a scripted reply.
            LinkMessage ok;
            ok.SetClass(kLinkReply);
            ok.SetMessageId(reply_id);
            ok.AppendU8(0);
            reply = bytes_of(ok);
        }
        m.Assign(reply.data(), static_cast<int>(reply.size()));
        return kImSuccess;
    }

    std::vector<std::vector<uint8_t>> requests;
    std::vector<uint16_t> reply_ids;
    std::deque<std::vector<uint8_t>> replies;
    int32_t transport_result = kImSuccess;
};

class ImCommands : public ::testing::Test {
protected:
    // The adjustment is kept outside the fixture, so a value left by one test would shift the
    // horizontal words sent by the next.
    void TearDown() override { SetAdjustment(0.0); }
    FakeChannel link;
};

} // namespace

// Each row compares the whole request: a little-endian header, with the id in the low 11 bits and
// class 1 in the top two, then the body. 5B 40 is 0x405B, id 91. Angles travel as 32-bit counts,
// 4,000,000 to the turn, cut toward zero: 1.0 rad is 636,619.77 counts and goes as CB B6 09 00,
// which is 636,619.
TEST_F(ImCommands, RequestBodiesGoldenBytes) {
    // In the bitmap row the byte count goes ahead of the data as a 16-bit value, 02 00 before AA
    // 55.
    const uint8_t bitmap[] = {0xAA, 0x55};
    // Some rows show scaling. Value 116 and the focus argument are sent in steps of 0.00001, so
    // 0.003 goes as 300 and 12.5 as 1,250,000. The last argument of the turn at speed is
    // multiplied by 20, so 30 goes as 600 (58 02). Switch-like arguments become fixed codes:
    // option 105 sends 1 for 5 and 2 for 0, and option 114 sends 1 for 7.
    struct Case {
        const char* name;
        std::function<int32_t(ImRequestChannel&)> call;
        // In the turn rows the byte after the header selects the axes: 1 horizontal, 2 vertical, 3
        // both. The word of an axis that is not turned is sent as zero, so the layout stays the
        // same. The extended form appends eight more bytes.
        const char* bytes;
    } cases[] = {
        {"stop", [](auto& l) { return ImStopMeasurement(l); }, "5B 40"},
        {"report mode 4", [](auto& l) { return ImSetOption104(l, 4); }, "68 40 04"},
        {"105 off sends 2", [](auto& l) { return ImSetOption105(l, 0); }, "69 40 02"},
        {"105 on sends 1", [](auto& l) { return ImSetOption105(l, 5); }, "69 40 01"},
        {"track mode with c", [](auto& l) { return ImSetTrackMode(l, 2, 2, 1, true); }, "6B 40 02 02 01"},
        {"track mode without c", [](auto& l) { return ImSetTrackMode(l, 2, 2, 1, false); }, "6B 40 02 02"},
        {"release camera", [](auto& l) { return ImReleaseFI(l, 201); }, "6C 40 03 C9"},
        {"search", [](auto& l) { return ImSearch(l, 1.0, 2.0, 0.5, 6.0); },
         "6D 40 CB B6 09 00 97 6D 13 00 65 DB 04 00 C6 48 3A 00 00"},
        {"search window 3", [](auto& l) { return ImSearchWindow(l, 3, 1.0, 2.0, 0.5, 6.0); },
         "6D 40 CB B6 09 00 97 6D 13 00 65 DB 04 00 C6 48 3A 00 03"},
        // The widths are plain counts as given: wider than a turn, or below zero, they still go.
        {"search wider than a turn", [](auto& l) { return ImSearch(l, 7.0, -1.0, 0.5, 6.0); },
         "6D 40 92 FF 43 00 35 49 F6 FF 65 DB 04 00 C6 48 3A 00 00"},
        {"turn horizontal", [](auto& l) { return ImTurnHorizontal(l, 1.0, false); },
         "6E 40 01 CB B6 09 00 00 00 00 00 64 00 00 00"},
        {"turn horizontal extended", [](auto& l) { return ImTurnHorizontal(l, 1.0, true); },
         "6E 40 01 CB B6 09 00 00 00 00 00 64 00 00 00 EF 66 13 00 12 48 00 00"},
        {"turn vertical", [](auto& l) { return ImTurnVertical(l, 2.0, false); },
         "6E 40 02 00 00 00 00 97 6D 13 00 64 00 00 00"},
        {"turn both", [](auto& l) { return ImTurnToAngles(l, 0.5, 2.0, false); },
         "6E 40 03 65 DB 04 00 97 6D 13 00 64 00 00 00"},
        {"laser on", [](auto& l) { return ImSetOption114(l, 7); }, "72 40 01"},
        {"turn at speed", [](auto& l) { return ImTurnAtSpeed(l, -1, 2, 30); },
         "73 40 AB CA FF FF AA 6A 00 00 58 02 00 00"},
        {"value 116", [](auto& l) { return ImSetValue116(l, 0.003); }, "74 40 2C 01 00 00"},
        {"value 116 negative", [](auto& l) { return ImSetValue116(l, -0.00001); }, "74 40 FF FF FF FF"},
        {"range 120", [](auto& l) { return ImSetRange120(l, 1.0, 500.0); }, "78 40 01 00 00 00 F4 01 00 00"},
        {"option 121", [](auto& l) { return ImSetOption121(l, 1); }, "79 40 01"},
        {"change face", [](auto& l) { return ImChangeFace(l); }, "7C 40"},
        {"option 130", [](auto& l) { return ImSetOption130(l, 0); }, "82 40 00"},
        {"option 131", [](auto& l) { return ImSetOption131(l, 1); }, "83 40 01"},
        {"show bitmap", [&](auto& l) { return ImShowBitmap(l, 0, 2, 3, 8, 16, 1, bitmap, 2); },
         "86 40 00 02 03 08 10 01 02 00 AA 55"},
        {"option 135", [](auto& l) { return ImSetOption135(l, 1); }, "87 40 00 01"},
        {"option 150", [](auto& l) { return ImSetOption150(l, 15); }, "96 40 0F"},
        {"option 151", [](auto& l) { return ImSetOption151(l, 1); }, "97 40 01"},
        {"start measurement", [](auto& l) { return ImStartMeasurement(l, 1, 3, 2, 1); }, "99 40 01 03 02 01"},
        {"option 158", [](auto& l) { return ImSetOption158(l, 0); }, "9E 40 00"},
        {"write word",
         [](auto& l) {
             // The word is passed by address and goes out low byte first; a null address is
             // refused in ArgumentChecksSendNothing.
             const uint32_t w = 0x12345678;
             return ImWriteWord(l, &w);
         },
         "A1 40 78 56 34 12"},
        {"radio", [](auto& l) { return ImSetRadio(l, 5, 200); }, "A5 40 05 C8"},
        {"value 190", [](auto& l) { return ImSetValue190(l, 2000); }, "BE 40 D0 07 00 00"},
        {"option 200", [](auto& l) { return ImSetOption200(l, 2); }, "C8 40 02"},
        {"focus", [](auto& l) { return ImFocusAt(l, 12.5); }, "D8 40 D0 12 13 00 E8 03"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The records are emptied for each row, so the size check below shows that this one call
        // sent exactly one request.
        link.requests.clear();
        link.reply_ids.clear();
        EXPECT_EQ(c.call(link), kImSuccess);
        ASSERT_EQ(link.requests.size(), 1u);
        EXPECT_EQ(hex_text(link.requests[0]), c.bytes);
        // The reply carries the request's id.
        EXPECT_EQ(link.reply_ids[0], link.requests[0][0] | ((link.requests[0][1] & 7) << 8));
    }
}

// Arguments are checked before the channel is used, so a single check for zero requests after the
// loop covers the whole table. NaN needs its own refusal, since converting it to an integer count
// has no defined result.
TEST_F(ImCommands, ArgumentChecksSendNothing) {
    // Two rows sit at the edge of a 32-bit word. 42949.67295 is 4,294,967,295 steps of 0.00001,
    // which fits an unsigned word but not the signed one that value 116 needs for negative values.
    // A width of 3373.26 rad is about 2,147,484,012 counts, just above the signed maximum of
    // 2,147,483,647.
    struct Case {
        const char* name;
        // The 1e308 in the "range no value" row is the same number that ClearCapabilityRecord
        // stores in unfilled fields; as a bound it is refused, not converted.
        std::function<int32_t(ImRequestChannel&)> call;
    } cases[] = {
        {"report mode 0", [](auto& l) { return ImSetOption104(l, 0); }},
        {"report mode 8", [](auto& l) { return ImSetOption104(l, 8); }},
        {"track a 3", [](auto& l) { return ImSetTrackMode(l, 3, 1, 1, true); }},
        {"track c 4", [](auto& l) { return ImSetTrackMode(l, 1, 1, 4, true); }},
        {"turn below 0", [](auto& l) { return ImTurnHorizontal(l, -0.001, false); }},
        {"turn above 2 pi", [](auto& l) { return ImTurnVertical(l, 6.3, false); }},
        {"turn both, va NaN", [](auto& l) { return ImTurnToAngles(l, 1.0, NAN, false); }},
        {"speed t 0", [](auto& l) { return ImTurnAtSpeed(l, 1, 1, 0); }},
        {"speed t 101", [](auto& l) { return ImTurnAtSpeed(l, 1, 1, 101); }},
        {"value 116 beyond a word", [](auto& l) { return ImSetValue116(l, 42949.67295); }},
        {"search width NaN", [](auto& l) { return ImSearch(l, NAN, 1.0, 0.5, 6.0); }},
        {"search width beyond a word", [](auto& l) { return ImSearch(l, 1.0, 3373.26, 0.5, 6.0); }},
        {"range no value", [](auto& l) { return ImSetRange120(l, 1e308, 5.0); }},
        {"range lo negative", [](auto& l) { return ImSetRange120(l, -1.0, 5.0); }},
        {"range lo not below hi", [](auto& l) { return ImSetRange120(l, 5.0, 5.0); }},
        {"option 130 is 2", [](auto& l) { return ImSetOption130(l, 2); }},
        {"bitmap mode 2", [](auto& l) { return ImShowBitmap(l, 2, 0, 0, 0, 0, 1, nullptr, 0); }},
        {"bitmap without bytes", [](auto& l) { return ImShowBitmap(l, 0, 0, 0, 0, 0, 1, nullptr, 4); }},
        {"option 150 is 16", [](auto& l) { return ImSetOption150(l, 16); }},
        {"option 151 is 0", [](auto& l) { return ImSetOption151(l, 0); }},
        {"measurement c 4", [](auto& l) { return ImStartMeasurement(l, 1, 3, 4, 1); }},
        {"measurement a 6", [](auto& l) { return ImStartMeasurement(l, 6, 3, 2, 1); }},
        {"measurement b 15", [](auto& l) { return ImStartMeasurement(l, 1, 15, 2, 1); }},
        {"measurement d 9", [](auto& l) { return ImStartMeasurement(l, 1, 3, 2, 9); }},
        {"option 159 no out", [](auto& l) { return ImGetOption159(l, nullptr); }},
        {"read word no out", [](auto& l) { return ImReadWord(l, 100, nullptr); }},
        {"write word none", [](auto& l) { return ImWriteWord(l, nullptr); }},
        {"value 162 no out", [](auto& l) { return ImGetValue162(l, nullptr); }},
        {"radio channel 31", [](auto& l) { return ImSetRadio(l, 31, 1); }},
        {"radio network 0", [](auto& l) { return ImSetRadio(l, 1, 0); }},
        {"capabilities no out", [](auto& l) { return ImGetCapabilities(l, nullptr); }},
        {"identity no out", [](auto& l) { return ImGetIdentity(l, nullptr); }},
        {"value 190 is 0", [](auto& l) { return ImSetValue190(l, 0); }},
        {"value 190 is 10001", [](auto& l) { return ImSetValue190(l, 10001); }},
        {"option 200 is 3", [](auto& l) { return ImSetOption200(l, 3); }},
        {"focus negative", [](auto& l) { return ImFocusAt(l, -1.0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.call(link), kImInvalidParameter);
    }
    // This check has to stand before the accepted values below, because those calls do send
    // requests.
    EXPECT_TRUE(link.requests.empty());
    // c accepts 1..3 and 5..10.
    for (int c : {1, 2, 3, 5, 10})
        EXPECT_EQ(ImStartMeasurement(link, 1, 3, c, 1), kImSuccess) << c;
}

// The adjustment is subtracted from a horizontal direction before sending: with 0.5 set, asking
// for 0.5 gives a zero word.
TEST_F(ImCommands, DirectionsCarryTheCircleAdjustment) {
    ASSERT_EQ(SetAdjustment(0.5), kImSuccess);
    EXPECT_EQ(ImTurnHorizontal(link, 0.5, false), kImSuccess);
    EXPECT_EQ(hex_text(link.requests.back()), "6E 40 01 00 00 00 00 00 00 00 00 64 00 00 00");
    // Just below the adjustment the difference is -2e-6 rad, about -1.27 counts, and has to wrap
    // to the top of the circle. FF 08 3D 00 is 3,999,999, one count under a turn; wrapping first
    // and then cutting off the fraction would give 3,999,998.
    EXPECT_EQ(ImTurnHorizontal(link, 0.5 - 2e-6, false), kImSuccess);
    EXPECT_EQ(hex_text(link.requests.back()), "6E 40 01 FF 08 3D 00 00 00 00 00 64 00 00 00");
    // The vertical words and the search's vertical limits are never adjusted.
    EXPECT_EQ(ImTurnVertical(link, 2.0, false), kImSuccess);
    // These are the same bytes as in the unadjusted "turn vertical" row, although 0.5 is still
    // set.
    EXPECT_EQ(hex_text(link.requests.back()), "6E 40 02 00 00 00 00 97 6D 13 00 64 00 00 00");
}

// A nonzero status decides the result whatever follows it, so trailing bytes are tolerated there,
// while a zero status demands the exact length for the command. Status bytes are translated, not
// passed through: 0x57 becomes 0x20000017 and 0x5B becomes 19.
TEST_F(ImCommands, ReplyStatusAndLengthChecks) {
    struct Case {
        const char* name;
        const char* reply;
        uint32_t result;
    } cases[] = {
        {"status 0", "5B 80 00", 0},
        {"no target", "5B 80 57", 0x20000017},
        {"no target with trailing bytes", "5B 80 57 01 02", 0x20000017},
        {"event follows", "5B 80 5B", 19},
        {"no status byte", "5B 80", kImBadReply},
        {"empty", "", kImBadReply},
        {"success, one byte too many", "5B 80 00 00", kImBadReply},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        link.replies = {hex(c.reply)};
        EXPECT_EQ(static_cast<uint32_t>(ImStopMeasurement(link)), c.result);
    }
    // A transport failure is handed back unchanged; the message still holds the request then, so
    // it must not be decoded as a reply.
    link.transport_result = kImTimedOut;
    EXPECT_EQ(ImStopMeasurement(link), kImTimedOut);
}

// Each call gets one reply of the exact length and one that is a byte short or long, which must be
// refused even though its status is 0.
TEST_F(ImCommands, RepliesWithFields) {
    bool flag = false;
    link.replies = {hex("9F 80 00 01")};
    EXPECT_EQ(ImGetOption159(link, &flag), kImSuccess);
    EXPECT_EQ(hex_text(link.requests.back()), "9F 40");
    EXPECT_TRUE(flag);
    link.replies = {hex("9F 80 00")};
    EXPECT_EQ(ImGetOption159(link, &flag), kImBadReply);

    uint32_t word = 0;
    // The argument 100 travels as the 16-bit value 64 00, and the word comes back low byte first.
    link.replies = {hex("A0 80 00 78 56 34 12")};
    EXPECT_EQ(ImReadWord(link, 100, &word), kImSuccess);
    EXPECT_EQ(word, 0x12345678u);
    EXPECT_EQ(hex_text(link.requests.back()), "A0 40 64 00");
    link.replies = {hex("A0 80 00 78 56 34 12 00")};
    EXPECT_EQ(ImReadWord(link, 100, &word), kImBadReply);

    double value = 0;
    // Three bytes stand between the status and the word and do not affect the value. FF FF FF FF
    // must read as 4,294,967,295; a signed reading would give -1.
    link.replies = {hex("A2 80 00 01 02 03 FF FF FF FF")};
    EXPECT_EQ(ImGetValue162(link, &value), kImSuccess);
    EXPECT_EQ(hex_text(link.requests.back()), "A2 40");
    EXPECT_EQ(value, 4294967295.0); // unsigned
    link.replies = {hex("A2 80 00 01 02 03 FF FF FF")};
    EXPECT_EQ(ImGetValue162(link, &value), kImBadReply);
}

namespace {

// The capability reply's fixed base, field by field (61 bytes).
const char* const k_caps_base = "AB 80 00"
                                " 01 00 01 01 00 00 00 00 00 00 02" // eleven flags; 2 is not "set"
                                " 34 12 E8 03 00 00"                // A 0x1234, B 1000
                                " 05 02 0A 14 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
                                " 10 27 00 00 C8 00"                 // C 10000, D 200
                                " 01 02 03 04 AA BB CC DD 07 08 09"; // E, F, G, H, I

// The whole extension: words 1..4, J K, L, twelfth flag, M, N, O, P, replacement of B.
const char* const k_caps_extension = " 0D 00 00 00 00 12 00 00 08 00 00 00 00 00 00 00"
                                     " 05 00 06 00 E8 03 00 00 01"
                                     " 11 00 00 00 22 00 00 00 33 44 D0 07 00 00";

} // namespace

// The base alone is a complete reply. The record is cleared first so that defaults set by the
// decode can be told apart from untouched fields: value L starts at 0 and has to become 1.
TEST_F(ImCommands, CapabilitiesBaseReply) {
    ImCapabilities c;
    ClearCapabilityRecord(c);
    EXPECT_EQ(c.value_b, 1.0e308);
    EXPECT_EQ(c.accuracy[5][3], 1.0e308);
    EXPECT_EQ(c.value_l, 0u);

    // Guards the handwritten text: 3 + 11 + 2 + 4 + 24 + 6 + 11 bytes make 61.
    ASSERT_EQ(hex(k_caps_base).size(), 61u);
    link.replies = {hex(k_caps_base)};
    ASSERT_EQ(ImGetCapabilities(link, &c), kImSuccess);
    EXPECT_EQ(hex_text(link.requests.back()), "AB 40");
    // The eleventh byte is 2 and reads as false, so being nonzero is not enough to set a flag. The
    // twelfth flag belongs to the extension and stays clear here.
    const bool flags[12] = {1, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(c.flags[i], flags[i]) << i;
    EXPECT_EQ(c.value_a, 0x1234u);
    EXPECT_EQ(c.value_b, 1000.0);
    // The four bytes of an accuracy row have different units: thousandths, whole numbers, then two
    // in angle counts. 05 02 0A 14 gives 0.005, 2.0, 10 counts and 20 counts.
    EXPECT_DOUBLE_EQ(c.accuracy[0][0], 0.005);
    EXPECT_EQ(c.accuracy[0][1], 2.0);
    EXPECT_DOUBLE_EQ(c.accuracy[0][2], 10 * kAngleUnit);
    EXPECT_DOUBLE_EQ(c.accuracy[0][3], 20 * kAngleUnit);
    EXPECT_EQ(c.accuracy[1][0], 0.0);
    EXPECT_EQ(c.value_c, 10000.0);
    EXPECT_EQ(c.value_d, 200.0);
    EXPECT_EQ(c.word_e, 0x04030201u);
    EXPECT_EQ(c.word_f, 0xDDCCBBAAu);
    EXPECT_EQ(c.byte_g, 7);
    EXPECT_EQ(c.byte_i, 9);
    // The extension's defaults.
    for (uint32_t w : c.words)
        EXPECT_EQ(w, 0u);
    EXPECT_EQ(c.value_j, 0u);
    EXPECT_EQ(c.value_k, 0u);
    EXPECT_EQ(c.value_l, 1u);
    EXPECT_FALSE(c.flags[11]);
}

// The extension adds 39 bytes, and bits in its words decide which parts are used. The first word
// is 0x0D, with bits 2 and 3 set, so J, K and L are taken.
TEST_F(ImCommands, CapabilitiesExtension) {
    ImCapabilities c;
    ClearCapabilityRecord(c);
    link.replies = {hex(std::string(k_caps_base) + k_caps_extension)};
    ASSERT_EQ(hex(std::string(k_caps_base) + k_caps_extension).size(), 100u);
    ASSERT_EQ(ImGetCapabilities(link, &c), kImSuccess);
    EXPECT_EQ(c.words[0], 0x0Du);
    EXPECT_EQ(c.words[1], 0x1200u);
    EXPECT_EQ(c.words[2], 8u);
    EXPECT_EQ(c.value_j, 5u);
    EXPECT_EQ(c.value_k, 6u);
    EXPECT_EQ(c.value_l, 1000u);
    EXPECT_TRUE(c.flags[11]);
    EXPECT_EQ(c.word_m, 0x11u);
    EXPECT_EQ(c.word_n, 0x22u);
    EXPECT_EQ(c.byte_o, 0x33);
    EXPECT_EQ(c.byte_p, 0x44);
    // D0 07 00 00 is 2000 thousandths, or 2.0, and replaces the 1000.0 from the base, where the
    // number is in whole units.
    EXPECT_DOUBLE_EQ(c.value_b, 2.0); // word 2 bit 12: B from the extension
    // The four results match single bits: 0x0D has bit 0 set and bit 5 clear, and 0x1200 has bit 9
    // set and bit 10 clear.
    EXPECT_EQ(ImCapFlag0(c), 1);
    EXPECT_EQ(ImCapFlag5(c), 0);
    EXPECT_EQ(ImCapFlagB9(c), 1);
    EXPECT_EQ(ImCapFlagB10(c), 0);

    // J and K are skipped without word 1 bit 2, L without bit 3.
    std::vector<uint8_t> b = hex(std::string(k_caps_base) + k_caps_extension);
    // Byte 61 is the low byte of the first extension word, and 0x01 clears bits 2 and 3. J, K and
    // L still take up their bytes, otherwise the twelfth flag at byte 85 would be missed. The
    // record still holds 5 and 1000 from the call above, so reading 0 and 1 shows that the decode
    // resets these fields.
    b[61] = 0x01;
    link.replies = {b};
    ASSERT_EQ(ImGetCapabilities(link, &c), kImSuccess);
    EXPECT_EQ(c.value_j, 0u);
    EXPECT_EQ(c.value_l, 1u);
    EXPECT_TRUE(c.flags[11]);
}

// A reply may stop after the base or after a whole extension field, but not inside one. J and K
// count as one four-byte piece, so 81 is accepted and 79 is not.
TEST_F(ImCommands, CapabilitiesEndOnlyAfterWholePieces) {
    const std::vector<uint8_t> full = hex(std::string(k_caps_base) + k_caps_extension);
    for (size_t length = 56; length <= 104; ++length) {
        SCOPED_TRACE(length);
        // Lengths above 100 are padded with zeros and must fail, because nothing may follow the
        // last field.
        std::vector<uint8_t> b(full.begin(), full.begin() + static_cast<long>(std::min(length, full.size())));
        b.resize(length, 0);
        link.replies = {b};
        ImCapabilities c;
        ClearCapabilityRecord(c);
        // 96 is accepted although bit 12 of the second word announces a replacement for B, so that
        // bit does not make the last four bytes compulsory.
        const bool whole = length == 61 || length == 65 || length == 69 || length == 73 || length == 77 ||
                           length == 81 || length == 85 || length == 86 || length == 90 || length == 94 ||
                           length == 95 || length == 96 || length == 100;
        EXPECT_EQ(ImGetCapabilities(link, &c), whole ? kImSuccess : kImBadReply);
    }
    // A failing status needs no base after it: 0x5A comes back as its translated code, not as
    // kImBadReply.
    link.replies = {hex("AB 80 5A")};
    ImCapabilities c;
    EXPECT_EQ(ImGetCapabilities(link, &c), 0x20000014);
}

namespace {

// A text field is 30 bytes wide and filled up with zeros. The leading space lets the result be
// appended to existing hex text.
std::string padded_text(const std::string& text) {
    std::vector<uint8_t> b(text.begin(), text.end());
    b.resize(30, 0);
    return " " + hex_text(b);
}

// The parts add up to 233 bytes: 13 up to the two words, four texts of 30, two versions of 4,
// eleven components of 8 and a closing word of 4.
std::string identity_reply() {
    std::string r = "AD 80 00 03 01 87 D6 12 00 02 00 00 00"; // model 0x0103, words 1234567 and 2
    r += padded_text("Quarn");
    r += padded_text("QRN-SIM 1");
    r += padded_text(std::string(30, 'X'));   // no terminator on the wire
    r += padded_text(std::string("A\0B", 3)); // a NUL ends the text
    // A version is four bytes read from the last to the first: 0x52 is the letter R, then 1, 2 and
    // 3. Four FF bytes give an empty text.
    r += " 03 02 01 52 FF FF FF FF";          // R1.2.3 and no version
    // Each component is a 32-bit number counted from 1 and a version whose last part is i, so the
    // final one also covers a two-digit part, V0.0.10.
    for (int i = 0; i < 11; ++i)
        r += " " + hex_text({static_cast<uint8_t>(i + 1), 0, 0, 0, static_cast<uint8_t>(i), 0, 0, 0x56});
    r += " EF BE AD DE";
    return r;
}

} // namespace

TEST_F(ImCommands, IdentityReply) {
    ASSERT_EQ(hex(identity_reply()).size(), 233u);
    link.replies = {hex(identity_reply())};
    ImIdentity id{};
    ASSERT_EQ(ImGetIdentity(link, &id), kImSuccess);
    EXPECT_EQ(hex_text(link.requests.back()), "AD 40");
    EXPECT_EQ(id.model_code, 0x0103);
    EXPECT_EQ(id.identity_word1, 1234567u);
    EXPECT_EQ(id.identity_word2, 2u);
    EXPECT_STREQ(id.texts[0], "Quarn");
    EXPECT_STREQ(id.texts[1], "QRN-SIM 1");
    // Thirty characters fill the field on the wire, so the decoded text needs room for a
    // terminator that was not sent.
    EXPECT_EQ(std::string(id.texts[2]), std::string(30, 'X'));
    EXPECT_STREQ(id.texts[3], "A");
    EXPECT_STREQ(id.versions[0], "R1.2.3");
    EXPECT_STREQ(id.versions[1], "");
    EXPECT_EQ(id.components[0].number, 1u);
    EXPECT_STREQ(id.components[0].version, "V0.0.0");
    EXPECT_EQ(id.components[10].number, 11u);
    EXPECT_STREQ(id.components[10].version, "V0.0.10");
    EXPECT_EQ(id.closing_word, 0xDEADBEEFu);
}

// Unlike the capability reply, this one has a single legal size. 132 stops one byte before the end
// of the four texts, and 232 and 234 miss the right length by one.
TEST_F(ImCommands, IdentityReplyOfAnyOtherLengthIsRefused) {
    const std::vector<uint8_t> good = hex(identity_reply());
    for (size_t length : {3u, 132u, 232u, 234u, 300u}) {
        SCOPED_TRACE(length);
        std::vector<uint8_t> b = good;
        b.resize(length, 0);
        link.replies = {b};
        ImIdentity id{};
        EXPECT_EQ(ImGetIdentity(link, &id), kImBadReply);
    }
}

// Authentication is two exchanges: read the word at 100, compute the answer from it and the key,
// then write the answer back. 0xF0A02E0C goes out low byte first as 0C 2E A0 F0.
TEST_F(ImCommands, AuthenticationReadsTheChallengeAndWritesTheAnswer) {
    EXPECT_EQ(ImAuthAnswer(0x12345678, kDefaultAuthKey), 0xF0A02E0Cu);
    link.replies = {hex("A0 80 00 78 56 34 12"), hex("A1 80 00")};
    EXPECT_EQ(ImAuthenticate(link, kDefaultAuthKey), kImSuccess);
    ASSERT_EQ(link.requests.size(), 2u);
    EXPECT_EQ(hex_text(link.requests[0]), "A0 40 64 00");
    EXPECT_EQ(hex_text(link.requests[1]), "A1 40 0C 2E A0 F0");

    // Status 0x62 ends the exchange as a success at either step, so after a busy read no answer is
    // written and one request is recorded. Other failures come back translated: 0x58 as 0x20000019
    // and 0x52 as 0x2000001E.
    struct Case {
        const char* name;
        std::vector<std::vector<uint8_t>> replies;
        uint32_t result;
        size_t requests;
    } cases[] = {
        {"busy answer counts as success", {hex("A0 80 00 78 56 34 12"), hex("A1 80 62")}, 0, 2},
        {"busy read counts as success", {hex("A0 80 62")}, 0, 1},
        {"wrong answer is refused", {hex("A0 80 00 78 56 34 12"), hex("A1 80 58")}, 0x20000019, 2},
        {"locked instrument", {hex("A0 80 52")}, 0x2000001E, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        link.requests.clear();
        link.replies.assign(c.replies.begin(), c.replies.end());
        EXPECT_EQ(static_cast<uint32_t>(ImAuthenticate(link, kDefaultAuthKey)), c.result);
        EXPECT_EQ(link.requests.size(), c.requests);
    }
}

TEST(ImAuthKey, SettingText) {
    ImAuthKey k{};
    ASSERT_TRUE(ParseAuthKey("5A17C3E9:0019660D:3C6EF35F", k));
    EXPECT_EQ(k.mix, kDefaultAuthKey.mix);
    EXPECT_EQ(k.multiplier, kDefaultAuthKey.multiplier);
    EXPECT_EQ(k.addend, kDefaultAuthKey.addend);
    // The refused texts have too few or too many fields, a field that is not hexadecimal, nine
    // digits where a 32-bit number has at most eight, or an empty field.
    for (const char* bad : {"", "1:2", "1:2:3:4", "1:2:zz", "123456789:1:1", "1::2"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(ParseAuthKey(bad, k));
    }
}
