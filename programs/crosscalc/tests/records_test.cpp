// Every method's record against bytes written out by hand: each field at its offset, numbers
// little-endian, names in UTF-16 with zeros behind them, and every byte no field covers zero.

#include "programs/crosscalc/calc_record.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <initializer_list>

namespace olza::crosscalc {
namespace {

using Bytes = std::array<uint8_t, kRecordSize>;

// Hand-written bytes placed at an offset of an all-zero record.
struct Expected {
    // Bytes that no call to at() touches keep this zero, so a comparison with the whole array also
    // checks the gaps between fields and the tail of the record.
    Bytes bytes{};
    // Writes the bytes one after another from the offset and returns the object itself, so calls
    // can be chained. The offset is not checked against kRecordSize, and a later call overwrites
    // an earlier one where the two overlap.
    Expected& at(size_t offset, std::initializer_list<uint8_t> b) {
        for (uint8_t v : b)
            bytes[offset++] = v;
        return *this;
    }
};

// "P-1" and "Q9" as UTF-16LE.
constexpr std::initializer_list<uint8_t> kP1 = {0x50, 0x00, 0x2D, 0x00, 0x31, 0x00};
constexpr std::initializer_list<uint8_t> kQ9 = {0x51, 0x00, 0x39, 0x00};

template <typename Layout>
Bytes Written(const Layout& layout) {
    // Goes through CalcRecord::from, so the method number in the first two bytes comes from the
    // layout type and not from the test. The raw array is then copied into a std::array, which
    // EXPECT_EQ compares by content.
    const CalcRecord r = CalcRecord::from(layout);
    Bytes out{};
    std::copy(std::begin(r.bytes), std::end(r.bytes), out.begin());
    return out;
}

TEST(CrossRecordBytes, EveryMethodAtItsOffsets) {
    FourPointRecord m1;
    m1.noA = 1;
    // 99999 is 0x0001869F, so the bytes at offset 12 read 9F 86 01 00. It needs three bytes, which
    // shows that the number is not cut to 16 bits.
    m1.noB = 0x0186A0 - 1; // 99999
    m1.leftAB = 1;
    m1.widthAB = 2.5;
    m1.noC = 3;
    m1.noD = 4;
    // A zero flag has no line of its own in the expected bytes; the zero background covers it.
    m1.leftCD = 0;
    m1.widthCD = 1.25;
    // 258 is 0x0102, two different bytes, so a swapped byte order would show.
    m1.resultNo = 258;
    SetName(m1.resultName, u"P-1");
    EXPECT_EQ(Written(m1), Expected{}
                               .at(0, {0x01, 0x00})
                               .at(8, {0x01, 0, 0, 0})
                               .at(12, {0x9F, 0x86, 0x01, 0x00})
                               .at(16, {0x01, 0x00})
                               .at(24, {0, 0, 0, 0, 0, 0, 0x04, 0x40})
                               .at(32, {0x03, 0, 0, 0})
                               .at(36, {0x04, 0, 0, 0})
                               .at(48, {0, 0, 0, 0, 0, 0, 0xF4, 0x3F})
                               .at(56, {0x02, 0x01, 0, 0})
                               .at(60, kP1)
                               .bytes);

    // 12.5 is 1.5625 times 8, or 0x4029 followed by zeros, and 30.0 is 1.875 times 16, or 0x403E
    // followed by zeros. A double's two leading bytes therefore stand last in its eight.
    TwoCircleRecord m2;
    m2.noA = 7;
    m2.radiusA = 12.5;
    m2.noB = 8;
    m2.radiusB = 30.0;
    m2.resultNo1 = 10;
    // A name takes 17 units of two bytes, 34 in all. From offset 44 it ends at 78, and two zero
    // bytes follow before the next number at 80.
    SetName(m2.resultName1, u"Q9");
    m2.resultNo2 = 11;
    SetName(m2.resultName2, u"P-1");
    EXPECT_EQ(Written(m2), Expected{}
                               .at(0, {0x02, 0x00})
                               .at(8, {0x07, 0, 0, 0})
                               .at(16, {0, 0, 0, 0, 0, 0, 0x29, 0x40})
                               .at(24, {0x08, 0, 0, 0})
                               .at(32, {0, 0, 0, 0, 0, 0, 0x3E, 0x40})
                               .at(40, {0x0A, 0, 0, 0})
                               .at(44, kQ9)
                               .at(80, {0x0B, 0, 0, 0})
                               .at(84, kP1)
                               .bytes);

    OffsetPointRecord m3;
    m3.noA = 5;
    m3.noB = 6;
    m3.forward = 1;
    m3.distance = 30.0;
    m3.left = 1;
    m3.width = 2.5;
    m3.resultNo1 = 20;
    SetName(m3.resultName1, u"Q9");
    m3.resultNo2 = 21;
    SetName(m3.resultName2, u"0123456789ABCDEF"); // 16 characters fill the field up to its zero
    // Kept in a variable, unlike the other methods, because the second name is added in a loop
    // before the comparison.
    Expected e3;
    e3.at(0, {0x03, 0x00})
        .at(8, {0x05, 0, 0, 0})
        .at(12, {0x06, 0, 0, 0})
        .at(16, {0x01, 0x00})
        .at(24, {0, 0, 0, 0, 0, 0, 0x3E, 0x40})
        .at(32, {0x01, 0x00})
        .at(40, {0, 0, 0, 0, 0, 0, 0x04, 0x40})
        .at(48, {0x14, 0, 0, 0})
        .at(52, kQ9)
        .at(88, {0x15, 0, 0, 0});
    const char* sixteen = "0123456789ABCDEF";
    // For these ASCII digits and letters the UTF-16LE form is the character's byte and then a
    // zero. The loop fills offsets 92 to 123, and the terminating zero at 124 comes from the
    // background.
    for (int i = 0; i < 16; ++i)
        e3.at(92 + 2 * static_cast<size_t>(i), {static_cast<uint8_t>(sixteen[i]), 0x00});
    EXPECT_EQ(Written(m3), e3.bytes);

    // 45.0 is 0x4046800000000000 and 135.0 is 0x4060E00000000000. The angles are stored as given,
    // with no conversion to radians.
    TwoDirectionRecord m4;
    m4.noA = 1;
    m4.dirA = 45.0;
    m4.noB = 2;
    m4.dirB = 135.0;
    m4.resultNo = 3;
    SetName(m4.resultName, u"P-1");
    EXPECT_EQ(Written(m4), Expected{}
                               .at(0, {0x04, 0x00})
                               .at(8, {0x01, 0, 0, 0})
                               .at(16, {0, 0, 0, 0, 0, 0x80, 0x46, 0x40})
                               .at(24, {0x02, 0, 0, 0})
                               .at(32, {0, 0, 0, 0, 0, 0xE0, 0x60, 0x40})
                               .at(40, {0x03, 0, 0, 0})
                               .at(44, kP1)
                               .bytes);

    DivideLineRecord m5;
    m5.noA = 1;
    m5.noB = 2;
    m5.divisions = 99;
    m5.firstNo = 1000;
    SetName(m5.firstName, u"Q9");
    EXPECT_EQ(Written(m5), Expected{}
                               .at(0, {0x05, 0x00})
                               .at(8, {0x01, 0, 0, 0})
                               .at(12, {0x02, 0, 0, 0})
                               .at(16, {0x63, 0, 0, 0})
                               .at(20, {0xE8, 0x03, 0, 0})
                               .at(24, kQ9)
                               .bytes);

    CircleLineRecord m6;
    m6.noCentre = 9;
    m6.radius = 12.5;
    m6.noA = 1;
    m6.noB = 2;
    m6.resultNo1 = 30;
    SetName(m6.resultName1, u"P-1");
    // With no expected bytes after the first name, this also checks that the unused second slot is
    // zero throughout.
    m6.resultNo2 = 0; // not registered: number 0, empty name
    EXPECT_EQ(Written(m6), Expected{}
                               .at(0, {0x06, 0x00})
                               .at(8, {0x09, 0, 0, 0})
                               .at(16, {0, 0, 0, 0, 0, 0, 0x29, 0x40})
                               .at(24, {0x01, 0, 0, 0})
                               .at(28, {0x02, 0, 0, 0})
                               .at(32, {0x1E, 0, 0, 0})
                               .at(36, kP1)
                               .bytes);
}

TEST(CrossRecordBytes, ReadsBackHandWrittenBytes) {
    const Bytes bytes = Expected{}
                            .at(0, {0x02, 0x00})
                            .at(8, {0x07, 0, 0, 0})
                            .at(16, {0, 0, 0, 0, 0, 0, 0x29, 0x40})
                            .at(80, {0x0B, 0, 0, 0})
                            .at(84, kP1)
                            .bytes;
    CalcRecord r;
    // Fills the record without CalcRecord::from, so reading is tested independently of writing.
    std::copy(bytes.begin(), bytes.end(), r.bytes);
    // The method is known from the bytes at offset 0 alone, and it tells which layout to pass to
    // as().
    EXPECT_EQ(r.method(), kTwoCircle);
    const auto m2 = r.as<TwoCircleRecord>();
    EXPECT_EQ(m2.noA, 7);
    EXPECT_EQ(m2.radiusA, 12.5);
    EXPECT_EQ(m2.resultNo2, 11);
    EXPECT_EQ(std::u16string(m2.resultName2), u"P-1");
}

TEST(CrossRecordBytes, LongNamesAreCutToSixteenCharacters) {
    DivideLineRecord m5;
    SetName(m5.firstName, u"ABCDEFGHIJKLMNOPQRSTU");
    // The string is built up to the first zero unit, so getting exactly A to P out of 21 letters
    // also proves that the terminator was written after the sixteenth.
    EXPECT_EQ(std::u16string(m5.firstName), u"ABCDEFGHIJKLMNOP");
}

} // namespace
} // namespace olza::crosscalc
