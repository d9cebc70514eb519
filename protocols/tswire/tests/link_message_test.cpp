/*
 * Pins down the byte layout and the read and write rules of LinkMessage, a buffer with a 16-bit
 * header followed by a body. Setters and appends build the bytes, while Seek and the reads walk
 * through them with a stored position counted from the start of the header. Assign brings in
 * received bytes but leaves that position alone, so a reader has to Seek first.
 */
#include "protocols/tswire/link_message.h"

#include "protocols/tswire/testing/test_bytes.h"

#include <gtest/gtest.h>

using tslink_test::bytes_of;
using tslink_test::hex;

// The word is id + (sub-kind << 11) + (class << 14), stored low byte first. Id 2047 with sub-kind
// 7 and class 0 gives 0x3FFF, bytes FF 3F.
TEST(LinkMessage, HeaderWordPacksIdSubKindAndClass) {
    struct Case {
        const char* name;
        int id;
        int sub_kind;
        int cls;
        const char* bytes;
    } cases[] = {
        {"notification 103", 103, 0, 3, "67 C0"},
        {"request 91", 91, 0, 1, "5B 40"},
        {"reply 173", 173, 0, 2, "AD 80"},
        {"largest id, sub-kind 7", 2047, 7, 0, "FF 3F"},
        {"id above 2047 keeps its low bits", 2048 + 5, 0, 1, "05 40"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LinkMessage m;
        m.SetMessageId(c.id);
        m.SetSubKind(c.sub_kind);
        m.SetClass(c.cls);
        EXPECT_EQ(bytes_of(m), hex(c.bytes));
        EXPECT_EQ(m.GetMessageId(), c.id & 0x7FF);
        EXPECT_EQ(m.GetSubKind(), c.sub_kind);
        EXPECT_EQ(m.GetClass(), c.cls);
    }
}

TEST(LinkMessage, SettersRewriteOnlyTheirOwnBits) {
    LinkMessage m;
    m.SetClass(3);
    m.SetSubKind(5);
    // This fills the whole id field with ones, so the next call has to clear old bits before
    // storing 103. With class 3 and sub-kind 5 the word is then 0xE867.
    m.SetMessageId(0x7FF);
    m.SetMessageId(2048 + 103); // low 11 bits 103; sub-kind and class untouched
    EXPECT_EQ(bytes_of(m), hex("67 E8"));
    m.SetSubKind(0);
    EXPECT_EQ(bytes_of(m), hex("67 C0"));
    m.SetClass(1);
    EXPECT_EQ(bytes_of(m), hex("67 40"));
}

TEST(LinkMessage, AppendsAreLittleEndianAfterTheHeader) {
    LinkMessage m;
    m.AppendU16(0x1234); // on an empty message an append makes the zero header first
    EXPECT_EQ(bytes_of(m), hex("00 00 34 12"));
    m.AppendU8(0xAB);
    m.AppendU32(0x11223344);
    const uint8_t run[] = {1, 2, 3};
    m.AppendBytes(run, 3);
    EXPECT_EQ(bytes_of(m), hex("00 00 34 12 AB 44 33 22 11 01 02 03"));
    EXPECT_EQ(m.Length(), 12);
    EXPECT_EQ(m.BodyLength(), 10);

    m.SetMessageId(91);
    const uint8_t body[] = {9, 8};
    m.SetBody(body, 2); // keeps the header, replaces the body
    EXPECT_EQ(bytes_of(m), hex("5B 00 09 08"));
}

TEST(LinkMessage, ReadsFollowThePositionAndStopAtTheEnd) {
    LinkMessage m = tslink_test::message_of(hex("A0 80 00 78 56 34 12 CD AB"));
    m.Seek(2);
    EXPECT_EQ(m.ReadU8(), 0);
    EXPECT_EQ(m.ReadU32(), 0x12345678u);
    EXPECT_EQ(m.ReadU16(), 0xABCD);
    EXPECT_EQ(m.Remaining(), 0);
    // Past the end: 0 and the position stays.
    EXPECT_EQ(m.ReadU8(), 0);
    EXPECT_EQ(m.ReadU32(), 0u);
    EXPECT_EQ(m.Position(), 9);
    // A read needs its full width: ReadU32 takes nothing here, and the position stays usable for
    // the ReadU16.
    m.Seek(7);
    EXPECT_EQ(m.ReadU32(), 0u); // only two bytes left
    EXPECT_EQ(m.Position(), 7);
    EXPECT_EQ(m.ReadU16(), 0xABCD);
}

TEST(LinkMessage, ReadTextEndsAtANulAndAlwaysAdvancesByTheCount) {
    LinkMessage m = tslink_test::message_of(hex("00 00 41 42 00 43 44 45"));
    LinkText t;
    m.Seek(2);
    // Four bytes, 41 42 00 43, are consumed although the text ends at the NUL, so the next read
    // starts at 44.
    m.ReadText(t, 4);
    EXPECT_STREQ(t.Chars(), "AB");
    EXPECT_EQ(m.Position(), 6);
    m.ReadText(t, 2);
    EXPECT_STREQ(t.Chars(), "DE");
    m.Seek(5);
    m.ReadText(t, 5); // beyond the end: nothing, position kept
    EXPECT_EQ(t.Length(), 0);
    EXPECT_EQ(m.Position(), 5);
}

TEST(LinkMessage, AssignReplacesEverythingButThePosition) {
    LinkMessage m;
    m.SetMessageId(1);
    // Position 3 lies past the two-byte header, and Seek does not pull it back.
    m.Seek(3);
    const uint8_t received[] = {0xAD, 0x80, 0x00};
    m.Assign(received, 3);
    EXPECT_EQ(m.GetMessageId(), 173);
    EXPECT_EQ(m.GetClass(), 2);
    EXPECT_EQ(m.Position(), 3);
    EXPECT_EQ(m.Flag(), 1);
    m.Release();
    EXPECT_EQ(m.Length(), 0);
    EXPECT_EQ(m.GetClass(), 0);
}
