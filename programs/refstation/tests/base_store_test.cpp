// Base records against the real store: the bytes written, the part entry, refused writes that
// must leave nothing listed, the list after deletes, point names and registration times.

#include "programs/refstation/tests/store_fixture.h"

#include <array>
#include <cstring>

namespace olza::refstation {
namespace {

using records::BaseStationRec;
using Bytes = std::array<uint8_t, 160>;

// Writes the bytes from offset at upwards. The caller has to keep at plus the number of bytes
// within the 160 of the array.
void Put(Bytes& b, size_t at, std::initializer_list<uint8_t> bytes) {
    for (uint8_t v : bytes)
        b[at++] = v;
}

// Copies no terminating zero, so the rest of the field has to be zero already for the text to end
// there.
void PutText(char16_t* field, const char16_t* text) {
    for (size_t i = 0; text[i]; ++i)
        field[i] = text[i];
}

// Reads the record past the functions under test, straight from the store: the part's root node,
// its first data position, then 160 bytes. EXPECT is used because an ASSERT cannot leave a
// function that returns a value; after a failed call the bytes handed back no longer match what
// the test wants.
Bytes Stored(int32_t part) {
    Bytes out{};
    JDbNodeLoc root{};
    int p = -1;
    EXPECT_EQ(JDbNode0serch(0, &root, 2, part, u""), 0);
    EXPECT_EQ(JDbData0top(root.part, root.node, root.slot, &p), 0);
    EXPECT_EQ(JDbData0get(root.part, root.node, root.slot, &p, 160, out.data()), 0);
    return out;
}

// The values are picked so that the doubles have short bit patterns, 100.0 being 0x4059 followed
// by zeros; the antenna height 2.046 is the one that fills all eight bytes.
BaseStationRec RtkBase(int32_t number, double geoid) {
    BaseStationRec r;
    r.number = number;
    r.kind = records::kPosPlane;
    r.a = 100.0;
    r.b = -50.25;
    r.c = 12.5;
    r.geoid = geoid;
    PutText(r.receiverModel, u"R1");
    PutText(r.receiverSerial, u"S9");
    r.antennaType = 3;
    PutText(r.antennaSerial, u"A7");
    r.antennaHeight = 2.046;
    return r;
}

// Runs once with a geoid height and once with 999.0, the value a record holds when it has none,
// and expects the two records to differ only at offset 32.
TEST_F(StoreTest, RtkRecordIsStoredByteForByteWithItsPartEntry) {
    for (double geoid : {36.5, 999.0}) {
        ASSERT_EQ(WriteNewBase(RtkBase(12, geoid), u"AB"), 1);
        const int32_t part = Program().currentBase;
        // Starts as zeros, so each byte that is not put below is checked too: the unused ends of
        // the text fields and the gaps between fields must be stored as zero.
        Bytes want{};
        // Number 12, then kind 2 for a plane position, both as 32-bit integers with the low byte
        // first.
        Put(want, 0, {12, 0, 0, 0, 2, 0, 0, 0});
        Put(want, 8, {0, 0, 0, 0, 0, 0, 0x59, 0x40});
        Put(want, 16, {0, 0, 0, 0, 0, 0x20, 0x49, 0xC0});
        Put(want, 24, {0, 0, 0, 0, 0, 0, 0x29, 0x40});
        if (geoid == 36.5)
            Put(want, 32, {0, 0, 0, 0, 0, 0x40, 0x42, 0x40});
        else
            Put(want, 32, {0, 0, 0, 0, 0, 0x38, 0x8F, 0x40});
        // Texts are stored as 16-bit characters, low byte first, so each ASCII letter is followed
        // by a zero byte.
        Put(want, 40, {'R', 0, '1', 0});
        Put(want, 62, {'S', 0, '9', 0});
        Put(want, 104, {3, 0, 0, 0});
        Put(want, 108, {'A', 0, '7', 0});
        Put(want, 152, {0x91, 0xED, 0x7C, 0x3F, 0x35, 0x5E, 0x00, 0x40});
        EXPECT_EQ(Stored(part), want) << "geoid " << geoid;

        WCHAR name[260] = {}, title[260] = {};
        int program = 0, value = 0;
        ASSERT_EQ(JDbPart0inf(part, name, &program, title, &value), 0);
        EXPECT_EQ(std::u16string(name), u"12:AB       ");
        EXPECT_EQ(program, 341);
        EXPECT_EQ(std::u16string(title), u"RTK基準局設置");
        EXPECT_EQ(value, 1);
    }
    // Both rounds wrote number 12 and both are listed: WriteNewBase does not refuse a number that
    // is already used.
    EXPECT_EQ(BaseCount(), 2);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(StoreTest, VrsRecordHoldsZerosFromTheReceiverOn) {
    StartProgram(kProgramVrsBase, u"VRS基準局設置", 0);
    BaseStationRec r;
    r.number = 7;
    r.kind = records::kPosDatum;
    r.a = 35.4012345;
    r.b = 139.4512345;
    r.c = 45.678;
    ASSERT_EQ(WriteNewBase(r, u"BM-7"), 1);
    Bytes want{};
    Put(want, 0, {7, 0, 0, 0, 0, 0, 0, 0});
    Put(want, 8, {0x72, 0xC3, 0xEF, 0xA6, 0x5B, 0xB3, 0x41, 0x40});
    Put(want, 16, {0x76, 0x8A, 0x55, 0x83, 0x70, 0x6E, 0x61, 0x40});
    Put(want, 24, {0x10, 0x58, 0x39, 0xB4, 0xC8, 0xD6, 0x46, 0x40});
    Put(want, 32, {0, 0, 0, 0, 0, 0x38, 0x8F, 0x40});
    EXPECT_EQ(Stored(Program().currentBase), want);
    int program = 0;
    WCHAR name[260] = {}, title[260] = {};
    int value = 0;
    ASSERT_EQ(JDbPart0inf(Program().currentBase, name, &program, title, &value), 0);
    EXPECT_EQ(program, 340);
    EXPECT_EQ(std::u16string(title), u"VRS基準局設置");
}

// A label is 12 characters long whatever the number's width. "12:" leaves nine for the name and
// "12345:" only six, so ABCDEFGHIJ is cut after F; an empty name still gives blanks.
TEST_F(StoreTest, PartNamesPadTheNameToSixteenBeforeTheCut) {
    EXPECT_EQ(BasePartLabel(12, u"AB"), u"12:AB       ");
    EXPECT_EQ(BasePartLabel(12345, u"ABCDEFGHIJ"), u"12345:ABCDEF");
    EXPECT_EQ(BasePartLabel(99999, u""), u"99999:      ");
}

// Every store operation of a registration failing in turn: either the base is stored and listed,
// or a message says so and no part of the program is left behind (none listed as point 0).
TEST_F(StoreTest, AFailedWriteLeavesNothingListedAndSaysSo) {
    int failures = 0;
    for (int nth = 1; nth <= 40; ++nth) {
        // Goes through a copy of the list, because DeleteBase takes the part out of
        // Program().bases while the loop runs.
        for (int32_t part : std::vector<int32_t>(Program().bases))
            ASSERT_EQ(DeleteBase(part), 1);
        boxes.clear();
        file_ops::inject({FileOp::any, static_cast<unsigned>(nth), ENOSPC, 0});
        const int ok = WriteNewBase(RtkBase(12, 999.0), u"AB");
        // The fault is taken away before the list is rebuilt, so that the list shows what the
        // store really holds and the rebuild cannot fail by it.
        file_ops::reset();
        RebuildBaseList();
        // Once nth lies beyond the last file operation of a registration, the fault is not reached
        // and the write has to succeed without a message.
        if (ok == 1) {
            ASSERT_EQ(BaseCount(), 1) << nth;
            BaseStationRec back;
            ASSERT_EQ(ReadBaseRecord(Program().bases[0], &back), 1) << nth;
            EXPECT_EQ(back.number, 12);
            EXPECT_TRUE(boxes.empty());
        } else {
            ++failures;
            EXPECT_EQ(BaseCount(), 0) << "fault at operation " << nth << " left a part listed";
            ASSERT_EQ(boxes.size(), 1u) << nth;
            // The fixture records a box as title, bar, message; the title's seven characters and
            // the bar make the eight compared.
            EXPECT_EQ(boxes[0].substr(0, 8), u"書き込みエラー|");
        }
    }
    EXPECT_GT(failures, 2) << "the faults should have reached the part entry and the record";
}

TEST_F(StoreTest, NoFreePartNumberIsRefusedWithItsMessage) {
    // The parts belong to another program: numbers are shared by all programs, so the 999 entries
    // leave none for a base although no base is listed.
    for (int part = 1; part <= 999; ++part)
        ASSERT_EQ(JDbPart0add(0, part, u"x", 1, u"t", 1), 0) << part;
    EXPECT_EQ(WriteNewBase(RtkBase(12, 999.0), u"AB"), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], std::u16string(u"書き込みエラー|") + kNoRoomText);
}

TEST_F(StoreTest, ListKeepsPartOrderAfterDeletesAndReadsEmptyPartsAsZero) {
    ASSERT_EQ(JDbPart0add(0, 1, u"other", 320, u"RTK観測", 2), 0);
    // Part 1 is taken by another program, so the three bases get parts 2, 3 and 4.
    for (int32_t n : {10, 20, 30})
        ASSERT_EQ(WriteNewBase(RtkBase(n, 999.0), u"P"), 1);
    // An entry of this program without a record behind it; it is listed all the same.
    ASSERT_EQ(JDbPart0add(0, 9, u"9:empty", 341, u"RTK基準局設置", 1), 0);
    RebuildBaseList();
    EXPECT_EQ(Program().bases, (std::vector<int32_t>{2, 3, 4, 9}));
    ASSERT_EQ(DeleteBase(3), 1);
    EXPECT_EQ(Program().bases, (std::vector<int32_t>{2, 4, 9}));
    BaseStationRec r;
    // ReadBase takes a place in the list and returns the part number found there. With part 3
    // gone, place 1 is part 4, which holds number 30; a place past the end gives 0.
    EXPECT_EQ(ReadBase(1, &r), 4);
    EXPECT_EQ(r.number, 30);
    BaseStationRec empty;
    // A fresh record is not all zeros, its geoid height being 999.0, so it is cleared before the
    // read of the part that has no data.
    std::memset(static_cast<void*>(&empty), 0, sizeof empty);
    EXPECT_EQ(ReadBase(2, &empty), 9);
    EXPECT_EQ(empty.number, 0);
    EXPECT_EQ(empty.a, 0.0);
    EXPECT_EQ(ReadBase(3, &r), 0);
    EXPECT_TRUE(BaseNumberUsed(30));
    EXPECT_FALSE(BaseNumberUsed(20));
    // A refused delete changes nothing.
    file_ops::inject({FileOp::any, 1, ENOSPC, 0});
    const int deleted = DeleteBase(2);
    // Reset comes before the assertion, which would otherwise end the test with the fault still
    // set.
    file_ops::reset();
    ASSERT_EQ(deleted, 0) << "the fault did not refuse the delete";
    EXPECT_EQ(Program().bases, (std::vector<int32_t>{2, 4, 9}));
    // The list in memory was checked first; rebuilding it shows that the store kept part 2 as
    // well.
    RebuildBaseList();
    EXPECT_EQ(Program().bases, (std::vector<int32_t>{2, 4, 9})) << "as the store lists them";
    ASSERT_EQ(ReadBaseRecord(2, &r), 1);
    EXPECT_EQ(r.number, 10);
}

TEST_F(StoreTest, PointNamesAndRegistrationTimes) {
    ASSERT_GE(JZaAppendNoName(12, u"AB"), 0);
    std::u16string name = u"x";
    EXPECT_EQ(BasePointName(12, &name), 1);
    EXPECT_EQ(name, u"AB              ");
    // For an unknown point the name is emptied, while RegistrationTime below leaves its texts as
    // they were when the part does not exist.
    EXPECT_EQ(BasePointName(13, &name), 0);
    EXPECT_EQ(name, u"");

    ASSERT_EQ(WriteNewBase(RtkBase(12, 999.0), u"AB"), 1);
    std::u16string date = u"-", time = u"-";
    ASSERT_EQ(RegistrationTime(Program().currentBase, &date, &time), 1);
    ASSERT_EQ(date.size(), 8u);
    // The values depend on the clock, so only the lengths and separators are checked.
    EXPECT_EQ(date[2], u'/');
    EXPECT_EQ(date[5], u'/');
    ASSERT_EQ(time.size(), 8u);
    EXPECT_EQ(time[2], u':');
    date = time = u"-";
    EXPECT_EQ(RegistrationTime(500, &date, &time), 0);
    EXPECT_EQ(date, u"-");
    EXPECT_EQ(time, u"-");
}

} // namespace
} // namespace olza::refstation
