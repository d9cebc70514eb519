// The block protocol's frames against bytes written out by hand, and the parser of the receive
// buffer's front frame as a table: incomplete prefixes, refused frames left in place, the record
// kinds taken alike, and a buffer that never takes more than it holds.

#include "utilities/filexfer/block_frames.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace olza::filexfer {
namespace {

using Bytes = std::vector<uint8_t>;

// The length comes from strlen, so the terminating zero stays out of the bytes.
Bytes Text(const char* text) {
    return Bytes(text, text + std::strlen(text));
}

// The caller gives the checksum as a literal instead of having it computed, so an error in the
// checksum code cannot hide in the expected bytes. A frame is its text plus four bytes.
Bytes Framed(const char* text, uint8_t checksum) {
    Bytes b{kSoh};
    const Bytes t = Text(text);
    b.insert(b.end(), t.begin(), t.end());
    b.insert(b.end(), {kEtx, checksum, kEot});
    return b;
}

// Point 300 "P1" in 2D at X 100, Y 200: type 1D 00, number 2C 01, name length 0A (the name is the
// blank-padded name cut to 10 bytes), the doubles little-endian, Z zero, checksum over bytes 1-39.
const Bytes kP1 = {0x01, 0x1D, 0x00, 0x2C, 0x01, 0x0A, 'P',  '1',  ' ',  ' ',  ' ',  ' ',  ' ',  ' ',  ' ',
                   ' ',  0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x59, 0x40, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                   0x69, 0x40, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x03, 0x37, 0x04};
// Point 7 "Q" in 3D at X 1, Y 2, Z 30 (type 37 = 25 00).
const Bytes kQ3D = {0x01, 0x25, 0x00, 0x07, 0x00, 0x01, 'Q',  0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF0, 0x3F, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                    0x00, 0x40, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x3E, 0x40, 0x03, 0x4B, 0x04};

// The bytes 56 45 52 31 add up to 11E hex; the low six bits, 1E, plus 20 give the checksum 3E. The
// other handwritten frames follow the same sum.
const Bytes kVer1 = {0x01, 0x56, 0x45, 0x52, 0x31, 0x03, 0x3E, 0x04};

// Uses EXPECT because gtest's ASSERT macros need a function returning void. Bytes that do not fit
// the buffer fail the test here instead of being cut unnoticed.
BlockBuffer Holding(const Bytes& bytes) {
    BlockBuffer b;
    EXPECT_EQ(b.Append(bytes.data(), bytes.size()), bytes.size());
    return b;
}

TEST(BlockFrames, TextFramesByHand) {
    EXPECT_EQ(*TextFrame('V'), kVer1);
    EXPECT_EQ(*TextFrame('M'), Framed("MAIN", 0x45));
    EXPECT_EQ(*TextFrame('Z'), Framed("ZHYO", 0x2A));
    EXPECT_EQ(*TextFrame('A'), Framed("A234567890", 0x3D));
    // Ten characters and the four framing bytes; the end frame below has 39 characters, so 43.
    EXPECT_EQ(TextFrame('A')->size(), 14u);
    EXPECT_EQ(*TextFrame('E'), Framed("EOF456789012345678901234567890123456789", 0x28));
    EXPECT_EQ(TextFrame('E')->size(), 43u);
    EXPECT_FALSE(TextFrame('X'));
    EXPECT_FALSE(TextFrame(kEnq));
}

TEST(BlockFrames, RecordsByHand) {
    BlockPoint p1{kRecordXY, 300, "P1        ", 100.0, 200.0, 55.0};
    const auto r = RecordFrame(p1);
    ASSERT_TRUE(r);
    EXPECT_EQ(Bytes(r->begin(), r->end()), kP1) << "Z is zero in a type 29 record";
    const auto q = RecordFrame({kRecordXYZ, 7, "Q", 1.0, 2.0, 30.0});
    ASSERT_TRUE(q);
    EXPECT_EQ(Bytes(q->begin(), q->end()), kQ3D);
}

TEST(BlockFrames, RecordsRoundToFourDecimalsAndCutTheName) {
    const auto r = RecordFrame({kRecordXYZ, 12, "ABCDEFGHIJKLMNOP", 100.00005, -200.00005, 30.00004});
    ASSERT_TRUE(r);
    double x, y, z;
    // The doubles start at byte 16: SOH, two bytes of type, two of number, one of name length and
    // ten of name come first. Copying them straight out gives the right value only on a
    // little-endian host, as the frame is little-endian.
    std::memcpy(&x, r->data() + 16, 8);
    std::memcpy(&y, r->data() + 24, 8);
    std::memcpy(&z, r->data() + 32, 8);
    EXPECT_EQ(x, 100.0001);
    // Halves go away from zero on both sides: -200.00005 becomes -200.0001, while 30.00004 drops
    // to 30.
    EXPECT_EQ(y, -200.0001);
    EXPECT_EQ(z, 30.0);
    EXPECT_EQ((*r)[5], 10);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(r->data() + 6), 10), "ABCDEFGHIJ");
}

TEST(BlockFrames, NumbersTheFieldCannotHoldAreNeverBuilt) {
    EXPECT_TRUE(RecordFrame({kRecordXY, 65535, "", 0, 0, 0}));
    // The number field has two bytes. Cut to 16 bits, 65836 would arrive as 300 and overwrite
    // another point, and -1 would arrive as 65535, so no frame may come back.
    for (int n : {65536, 65836, 99999, -1})
        EXPECT_FALSE(RecordFrame({kRecordXY, n, "", 0, 0, 0})) << n;
}

TEST(ParseBlockFrame, EveryIncompletePrefixWaits) {
    BlockBuffer empty;
    int kind = -1;
    EXPECT_EQ(ParseBlockFrame(empty, &kind), kFrameIncomplete);
    for (const Bytes& frame : {kVer1, Framed("MAIN", 0x45), Framed("ZHYO", 0x2A), Framed("A234567890", 0x3D),
                               Framed("EOF456789012345678901234567890123456789", 0x28), kP1, kQ3D}) {
        // Starts at one byte, SOH alone, since the empty buffer is tried above, and stops one
        // short of the whole frame. Waiting must also leave the size alone, or the rest of the
        // frame would arrive behind a gap.
        for (size_t n = 1; n < frame.size(); ++n) {
            BlockBuffer b = Holding(Bytes(frame.begin(), frame.begin() + static_cast<long>(n)));
            EXPECT_EQ(ParseBlockFrame(b, &kind), kFrameIncomplete)
                << "kind " << int(frame[1]) << " prefix " << n;
            EXPECT_EQ(b.size(), n);
        }
        BlockBuffer b = Holding(frame);
        EXPECT_EQ(ParseBlockFrame(b, &kind), kFrameTaken);
        // For a record this is the low byte of its type, 1D hex being 29.
        EXPECT_EQ(kind, frame[1]);
        EXPECT_EQ(b.size(), 0u);
    }
}

TEST(ParseBlockFrame, ResultsTable) {
    auto with = [](Bytes b, size_t at, uint8_t v) {
        b[at] = v;
        return b;
    };
    // Type 30 and 38 records: the kind byte changes and so does the checksum by one.
    const Bytes p1Type30 = with(with(kP1, 1, 30), 41, 0x38);
    const Bytes q3dType38 = with(with(kQ3D, 1, 38), 41, 0x4C);
    // Raising the length from 1 to 11 adds ten to the sum, so 4B becomes 55. With the checksum
    // right, only the length can cause the refusal.
    const Bytes longName = with(with(kQ3D, 5, 11), 41, 0x55);
    // The rows also fix the order of the checks. QUIT carries a wrong checksum yet must come back
    // as unknown, so the kind is judged first; VER2 carries a right one, so its text alone makes
    // the mismatch.
    struct Case {
        const char* what;
        Bytes bytes;
        int result;
        int kind;
        size_t left;
    } cases[] = {
        {"ENQ alone", {kEnq, kSoh}, kFrameTaken, kEnq, 1},
        {"ACK", {kAck}, kFrameTaken, kAck, 0},
        {"NAK", {kNak}, kFrameTaken, kNak, 0},
        {"ETB", {kEtb}, kFrameTaken, kEtb, 0},
        {"EOT is no frame", {kEot, kAck}, kFrameUnknown, 0, 2},
        {"a letter is no frame", Text("VER1"), kFrameUnknown, 0, 4},
        {"an unknown kind after SOH", Framed("QUIT", 0x00), kFrameUnknown, 'Q', 8},
        {"a control byte after SOH", {kSoh, kAck, kAck}, kFrameUnknown, kAck, 3},
        {"a wrong checksum on VER1", with(kVer1, 6, 0x3F), kFrameMismatch, 'V', 8},
        {"another text of the kind", Framed("VER2", 0x3F), kFrameMismatch, 'V', 8},
        {"ETX and EOT not checked on records", with(with(kP1, 40, 0), 42, 0), kFrameTaken, 29, 0},
        {"a record with a wrong checksum", with(kP1, 41, 0x38), kFrameMismatch, 29, 43},
        {"a record with a changed field", with(kP1, 20, 1), kFrameMismatch, 29, 43},
        {"a name longer than 10 bytes", longName, kFrameMismatch, 37, 43},
        {"type 30 taken like 29", p1Type30, kFrameTaken, 30, 0},
        {"type 38 taken like 37", q3dType38, kFrameTaken, 38, 0},
    };
    for (const Case& c : cases) {
        BlockBuffer b = Holding(c.bytes);
        // Starts at -1, a value no row expects, so a 0 in the table proves that the parser wrote
        // it.
        int kind = -1;
        BlockPoint p;
        EXPECT_EQ(ParseBlockFrame(b, &kind, &p), c.result) << c.what;
        EXPECT_EQ(kind, c.kind) << c.what;
        EXPECT_EQ(b.size(), c.left) << c.what;
        // In the refused rows the bytes left equal the whole input, so this compares the complete
        // frame. After a taken frame the front has moved on and the comparison would not line up.
        if (c.result != kFrameTaken) {
            EXPECT_EQ(std::memcmp(b.data(), c.bytes.data(), c.left), 0) << c.what << ": the frame stays";
        }
    }
}

TEST(ParseBlockFrame, RecordFields) {
    struct Case {
        Bytes bytes;
        BlockPoint want;
    } cases[] = {
        {kP1, {29, 300, "P1        ", 100.0, 200.0, 0.0}},
        {kQ3D, {37, 7, "Q", 1.0, 2.0, 30.0}},
    };
    for (const Case& c : cases) {
        // A second frame follows directly, so the parser must take exactly the record's 43 bytes
        // and leave 8. The name keeps its blanks when the length byte counts them, as in P1, whose
        // length is 10.
        Bytes then = c.bytes;
        then.insert(then.end(), kVer1.begin(), kVer1.end());
        BlockBuffer b = Holding(then);
        int kind = 0;
        BlockPoint p;
        ASSERT_EQ(ParseBlockFrame(b, &kind, &p), kFrameTaken);
        EXPECT_EQ(p.type, c.want.type);
        EXPECT_EQ(p.number, c.want.number);
        EXPECT_EQ(p.name, c.want.name);
        EXPECT_EQ(p.x, c.want.x);
        EXPECT_EQ(p.y, c.want.y);
        EXPECT_EQ(p.z, c.want.z);
        EXPECT_EQ(b.size(), kVer1.size()) << "the frame behind stays";
    }
    // A type 29 record carrying a Z gives none; numbers use the whole 16 bits.
    Bytes withZ = kP1;
    // Byte 39 is the top byte of the little-endian Z, so 40 hex there makes it 2.0.
    withZ[39] = 0x40;
    withZ[3] = 0xFF;
    withZ[4] = 0xFF;
    // Recomputed because the three changed bytes would otherwise have the record refused before
    // its fields are read.
    withZ[41] = FrameChecksum(withZ.data() + 1, 39);
    BlockBuffer b = Holding(withZ);
    int kind = 0;
    BlockPoint p;
    ASSERT_EQ(ParseBlockFrame(b, &kind, &p), kFrameTaken);
    EXPECT_EQ(p.z, 0.0);
    EXPECT_EQ(p.number, 65535);
}

TEST(BlockBuffer, NeverTakesMoreThanItHoldsAndDropsRejectedFrames) {
    BlockBuffer b;
    const Bytes junk(100, 'x');
    // The junk is longer than the buffer: Append takes what fits and returns that count, so a
    // caller can tell how much is left over.
    EXPECT_EQ(b.Append(junk.data(), junk.size()), BlockBuffer::kSize);
    EXPECT_TRUE(b.full());
    EXPECT_FALSE(b.Append('y'));
    int kind = -1;
    EXPECT_EQ(ParseBlockFrame(b, &kind), kFrameUnknown) << "a full buffer without a frame";
    // DropRejected goes by the kind the failed parse has just reported, so it must follow that
    // parse with nothing appended or taken in between.
    b.DropRejected(kind);
    EXPECT_EQ(b.size(), 0u);

    // A refused record goes by its length and the frame behind it is examined by itself.
    Bytes two = kP1;
    // One more than the right checksum 37. The 43 bytes of the record must go and the 8 of the
    // version frame remain.
    two[41] = 0x38;
    two.insert(two.end(), kVer1.begin(), kVer1.end());
    b = Holding(two);
    ASSERT_EQ(ParseBlockFrame(b, &kind), kFrameMismatch);
    b.DropRejected(kind);
    EXPECT_EQ(b.size(), kVer1.size());
    EXPECT_EQ(ParseBlockFrame(b, &kind), kFrameTaken);
    EXPECT_EQ(kind, 'V');

    // An unknown kind after SOH: nothing behind it can be found, so all goes.
    b = Holding({kSoh, 'Q', kAck});
    // Without a known kind there is no length to skip by, so even the ACK behind is given up.
    ASSERT_EQ(ParseBlockFrame(b, &kind), kFrameUnknown);
    b.DropRejected(kind);
    EXPECT_EQ(b.size(), 0u);
}

} // namespace
} // namespace olza::filexfer
