// The channel's message coding against bytes written out by hand.

#include "shell/tstab/extlink/scbr_codec.h"
#include "shell/tstab/extlink/scbr_errors.h"

#include <gtest/gtest.h>

namespace hm {
namespace {

Bytes bytes(std::initializer_list<int> list) {
    Bytes out;
    for (int b : list)
        out.push_back(static_cast<uint8_t>(b));
    return out;
}

Bytes text_bytes(int first, std::string_view rest) {
    Bytes out{static_cast<uint8_t>(first)};
    for (const char c : rest)
        out.push_back(static_cast<uint8_t>(c));
    return out;
}

TEST(ScbrCodec, CodesWordsAndPacksDigitRuns) {
    const WordMap words = BuildWordMap();
    struct Case {
        std::string_view text;
        Bytes coded;
    };
    // 255 goes before text that starts with no known word. 0x0F opens a packed run, high nibble
    // first: 2 is '-', 3 to 12 are the digits 0 to 9, 15 is four zeros and 1 ends the run. So
    // -1234 becomes 2 4 5 6 7 1, and 00000 becomes 15, 3, 1 with a spare 1 to fill the byte. The
    // runs of two and three digits stay plain.
    const Case cases[] = {
        {"@?PIF", bytes({63})},
        {"@?PIF00000", bytes({63, 0x0F, 0xF3, 0x11})},
        {"@_AVD-1234", bytes({47, 0x0F, 0x24, 0x56, 0x71})},
        {"@_AVD0900000", bytes({47, 0x0F, 0x3C, 0xF3, 0x11})},
        {"@_AVD12", bytes({47, '1', '2'})},
        {"@_AVD123", bytes({47, '1', '2', '3'})},
        {"@?PRS", bytes({66})},
        {"@_MOV1", text_bytes(255, "@_MOV1")},
        {"?BA", text_bytes(255, "?BA")},
        {"@_INPA  123", bytes({53, 'A', ' ', ' ', '1', '2', '3'})},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CodeMessageText(words, c.text), c.coded) << c.text;
        EXPECT_EQ(DecodeMessageText(c.coded), c.text) << c.text;
    }
}

TEST(ScbrCodec, DecodingRules) {
    struct Case {
        Bytes coded;
        std::string_view text;
    };
    // These bytes are decoded but not coded back, since coding may choose other ones: 65 and 66
    // both stand for @?PRS, and coding gives 66. In 0xDE 0x31, nibble 13 is two zeros, 14 is three
    // and 3 is one, six in all.
    const Case cases[] = {
        {bytes({65}), "@?PRS"},
        {bytes({67, 'A'}), "A"},                    // no word for 67 and above
        {bytes({255, 0x0F, 0x01, 'x'}), "-x"},      // nibble 0 is '-' as well
        {bytes({255, 0x0F, 0x1F, 'y'}), "y"},       // a high end nibble ignores the low half
        {bytes({255, 0x0F, 0xDE, 0x31}), "000000"}, // groups of 2 and 3, then a single zero
        {bytes({255, 0x0F, 0x45}), "12"},           // a run left open ends with the bytes
        {bytes({}), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecodeMessageText(c.coded), c.text);
}

TEST(ScbrCodec, PrintableSevenBitText) {
    struct Case {
        Bytes data;
        std::string text;
    };
    // The bits are cut into sevens from the top and the last piece is filled up with zeros. Values
    // below 94 add 33, the others 83: 0xFF gives 127, hence 0xD2, then a single 1 bit widened to
    // 64, hence 'a'.
    const Case cases[] = {
        {bytes({0x00}), "!!"},
        {bytes({0xFF}), "\xD2"
                        "a"},
        {bytes({0x01, 0x02, 0x03}), "!aaQ"},
        {bytes({}), ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Pack7Text(c.data), c.text);
        EXPECT_EQ(Unpack7Text(c.text), c.data);
    }
    using namespace std::string_view_literals;
    // 0x20, 0x7F, 0xB0 and 0xD3 lie one step outside the two ranges in use, 0x21 to 0x7E and 0xB1
    // to 0xD2. The sv suffix keeps the NUL of the last string within its length.
    for (std::string_view bad : {"! "sv, "!\x7F"sv, "\xB0!"sv, "\xD3!"sv, "!\0"sv})
        EXPECT_THROW(Unpack7Text(bad), scbr_badformat_exception);
}

TEST(ScbrCodec, Leb128AndCrc) {
    EXPECT_EQ(WriteLeb128(0), bytes({0x00}));
    EXPECT_EQ(WriteLeb128(1), bytes({0x01}));
    EXPECT_EQ(WriteLeb128(300), bytes({0xAC, 0x02}));
    EXPECT_EQ(WriteLeb128(0xFFFFFFFF), bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x0F}));
    EXPECT_EQ(ReadLeb128(bytes({0xAC, 0x02})), 300u);
    EXPECT_EQ(ReadLeb128(bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x0F})), 0xFFFFFFFFu);
    // Refused in turn: a sixth byte, a fifth byte above 15, which would not fit 32 bits, a number
    // that breaks off, and no bytes.
    for (const Bytes& bad : {bytes({0x80, 0x80, 0x80, 0x80, 0x80, 0x01}),
                             bytes({0x80, 0x80, 0x80, 0x80, 0x10}), bytes({0x80}), bytes({})})
        EXPECT_THROW(ReadLeb128(bad), scbr_badformat_exception);

    const std::string_view check = "123456789";
    EXPECT_EQ(Crc8Rohc(std::span(reinterpret_cast<const uint8_t*>(check.data()), check.size())), 0xD0);
    Bytes with_crc = bytes({1, 2, 3});
    with_crc.push_back(Crc8Rohc(with_crc));
    EXPECT_EQ(Crc8Rohc(with_crc), 0);
}

// The counter's LEB128 bytes stand in reverse, AC 02 as 02 AC, so a reader coming from the CRC at
// the end meets the low group first and stops at the byte without the high bit.
TEST(ScbrCodec, CounterTailLayout) {
    // Ciphertext AA, kind 01 XOR 300's low byte (0x2C) = 0x2D, then 02 AC, then the CRC.
    Bytes expected = bytes({0xAA, 0x2D, 0x02, 0xAC});
    expected.push_back(Crc8Rohc(expected));
    const std::string text = BuildCounterTail(bytes({0xAA}), 300, kKindData);
    EXPECT_EQ(Unpack7Text(text), expected);
    const CounterTail tail = ReadCounterTail(text);
    EXPECT_EQ(tail.cipher, bytes({0xAA}));
    EXPECT_EQ(tail.counter, 300u);
    EXPECT_EQ(tail.kind, kKindData);
}

TEST(ScbrCodec, CounterTailRefusesBadMessages) {
    // Adds a correct CRC, so the cases built with it are refused for their layout and not for the
    // checksum.
    auto packed = [](Bytes b) {
        b.push_back(Crc8Rohc(b));
        return Pack7Text(b);
    };
    const std::string good = BuildCounterTail(bytes({0x10, 0x20}), 7, kKindData);
    std::string changed = good;
    changed[1] = changed[1] == '!' ? '"' : '!';
    const std::string cases[] = {
        changed,                                                   // CRC mismatch
        packed(bytes({1, 2})),                                     // fewer than 4 bytes
        packed(bytes({0x80, 0x80, 0x80})),                         // the counter runs to the front
        packed(bytes({0x00, 0x01, 0x80, 0x80, 0x80, 0x80, 0x80})), // six counter bytes
        packed(bytes({0x00, 0x10, 0x80, 0x80, 0x80, 0x80})),       // fifth byte above 15
    };
    for (const std::string& text : cases)
        EXPECT_THROW(ReadCounterTail(text), scbr_badformat_exception);
}

} // namespace
} // namespace hm
