// The survey data files byte for byte, against images written out by hand.

#include "libs/pointstore/tests/store_test.h"

namespace pointstore_test {
namespace {

const std::u16string kPart = u"\\INP\\PART.DAT";
const std::u16string kYinf = u"\\TRV\\YINF.DAT";
const std::u16string kYavd = u"\\TRV\\YAVD.DAT";
const std::u16string kZdat = u"\\MAN\\ZDAT.DAT";
const std::u16string kZxyz = u"\\MAN\\ZXYZ.DAT";
const std::u16string kZavd = u"\\MAN\\ZAVD.DAT";

// 52 bytes: flags, number, a name field of 18 UTF-16 units, then the indexes into ZXYZ.DAT and
// ZAVD.DAT. An index of -1 means no record there yet, since 0 is a valid one.
std::string empty_point() {
    return le32(0) + le32(0) + zeros(36) + le32(-1) + le32(-1);
}

// 20 bytes: flags, the three numbers of the set and its index into YAVD.DAT, -1 while it has none.
std::string empty_set() {
    return le32(0) + le32(0) + le32(0) + le32(0) + le32(-1);
}

// A kind-1, -2 or -4 node: the kind byte, three zero bytes, seven int32.
std::string node(uint8_t kind, std::initializer_list<int32_t> fields) {
    std::string s(1, static_cast<char>(kind));
    s += zeros(3);
    // The number of fields isn't checked: a caller has to pass seven for the node to come out at
    // 32 bytes.
    for (int32_t f : fields)
        s += le32(f);
    return s;
}

using FileLayoutTest = StoreTest;

TEST_F(FileLayoutTest, FreshSiteHoldsTheResetImagesAndNoSecondaryFiles) {
    std::string part = file(site_file(kPart));
    // 84000 bytes are 1000 entries of 84, so an entry is found by its part number: part 7 starts
    // at byte 588.
    EXPECT_EQ(part, zeros(84000));
    std::string yinf;
    for (int i = 0; i < 10000; ++i)
        yinf += empty_set();
    EXPECT_EQ(file(site_file(kYinf)), yinf);
    std::string zdat;
    for (int i = 0; i < 10000; ++i)
        zdat += empty_point();
    EXPECT_EQ(file(site_file(kZdat)), zdat);
    for (auto name : {kYavd, kZxyz, kZavd, std::u16string(u"\\INP\\001.IDX")})
        EXPECT_FALSE(exists(site_file(name))) << olza::to_utf8(name);
}

TEST_F(FileLayoutTest, WorkedExampleOfAWorkRecord) {
    ASSERT_EQ(JDbPart0add(0, 7, u"KANSOKU", 31, u"Plane observation", 1), 0);
    // Adding a part writes its root node at once, with the four link fields at -1.
    EXPECT_EQ(file(site_file(u"\\INP\\007.IDX")), node(1, {31, 1, -1, -1, -1, -1, 0}));
    // The .DAT file appears only with the first data block.
    EXPECT_FALSE(exists(site_file(u"\\INP\\007.DAT")));

    JDbNodeLoc root{};
    ASSERT_EQ(JDbNode0serch(0, &root, 2, 7, u""), 0);
    EXPECT_EQ(root.part, 7);
    EXPECT_EQ(root.node, 0);
    std::string first(96, 'a'), second(96, 'b');
    int data = 0;
    ASSERT_EQ(JDbData0add(7, 0, 0, &data, 96, first.data()), 0);
    EXPECT_EQ(data, 1);
    ASSERT_EQ(JDbData0add(7, 0, 0, &data, 96, second.data()), 0);
    EXPECT_EQ(data, 2);
    JDbNodeLoc child{};
    ASSERT_EQ(JDbNode0add(7, 0, 0, &child), 0);
    // Data blocks take node numbers from the same index file as child nodes: the two blocks became
    // 1 and 2, so the child is 3.
    EXPECT_EQ(child.node, 3);

    // The root links to child 3 and to data nodes 1 and 2. Each data node holds its previous and
    // next block, then offset and length in the .DAT file: the second follows node 1 and starts at
    // 96. The child's 0 is its parent, the root.
    std::string expected = node(1, {31, 1, 3, 3, 1, 2, 0}) + node(4, {-1, 2, 0, 96, 0, 0, 0}) +
                           node(4, {1, -1, 96, 96, 0, 0, 0}) + node(2, {-1, -1, 0, -1, -1, -1, -1});
    EXPECT_EQ(file(site_file(u"\\INP\\007.IDX")), expected);
    // The payloads lie back to back with no header; their bounds are kept only in the index file.
    EXPECT_EQ(file(site_file(u"\\INP\\007.DAT")), first + second);
}

TEST_F(FileLayoutTest, PartEntryInUseAndFreed) {
    ASSERT_EQ(JDbPart0add(0, 7, u"ABCDEFGHIJKLMNOP", 31, u"0123456789012345678901", -5), 0);
    // The name keeps 13 characters and the title 19, each with its NUL.
    std::string in_use = le32(7) + wide(u"ABCDEFGHIJKLM", 14) + le32(31) + wide(u"0123456789012345678", 20) +
                         le32(-5) + zeros(4);
    EXPECT_EQ(record(site_file(kPart), 7, 84), in_use);
    ASSERT_EQ(JDbPart0del(7), 0);
    // Freeing zeroes the number and sets the byte at offset 80 (4 + 28 + 4 + 40 + 4) to 1; the
    // other fields keep their old values.
    std::string freed = le32(0) + wide(u"ABCDEFGHIJKLM", 14) + le32(31) + wide(u"0123456789012345678", 20) +
                        le32(-5) + std::string(1, '\x01') + zeros(3);
    EXPECT_EQ(record(site_file(kPart), 7, 84), freed);
    // The entry is freed in place, so later parts keep their offsets, while the part's index file
    // is removed.
    EXPECT_EQ(file(site_file(kPart)).size(), 84000u);
    EXPECT_FALSE(exists(site_file(u"\\INP\\007.IDX")));
}

TEST_F(FileLayoutTest, PointRecordWithCoordinatesAndTriple) {
    // The 0 is the record number of the new point, not just a success code.
    ASSERT_EQ(JZaAppendNoName(5, u"A1"), 0);
    // The name is padded with spaces to 16 characters, and NULs fill the remaining two units.
    std::string named = le32(1) + le32(5) + wide(u"A1              ", 18) + le32(-1) + le32(-1);
    EXPECT_EQ(record(site_file(kZdat), 0, 52), named);

    ASSERT_EQ(JZaPutZ(0, 3.5), 0);
    // A height alone still creates a whole 24-byte record with X and Y at 0.0, so only the flags
    // tell unset coordinates from real zeros.
    EXPECT_EQ(file(site_file(kZxyz)), f64(0.0) + f64(0.0) + f64(3.5));
    ASSERT_EQ(JZaPutXY(0, 100.25, -20.5), 0);
    // XY goes into the record the height created and leaves 3.5 in place.
    EXPECT_EQ(file(site_file(kZxyz)), f64(100.25) + f64(-20.5) + f64(3.5));
    ASSERT_EQ(JZaPutAVD(0, 1.0, 2.0, 3.0), 0);
    EXPECT_EQ(file(site_file(kZavd)), f64(1.0) + f64(2.0) + f64(3.0));
    // Bit 1 marks the record in use and bit 2 its XY; the other two stand for height and triple.
    // Both indexes are 0 because each secondary file counts its own records.
    std::string full = le32(1 | 2 | 4 | 8) + le32(5) + wide(u"A1              ", 18) + le32(0) + le32(0);
    EXPECT_EQ(record(site_file(kZdat), 0, 52), full);

    // Freed: flags and number go, the name and both indexes stay.
    ASSERT_EQ(JZaDelete(0), 0);
    std::string freed = le32(0) + le32(0) + wide(u"A1              ", 18) + le32(0) + le32(0);
    EXPECT_EQ(record(site_file(kZdat), 0, 52), freed);
}

TEST_F(FileLayoutTest, FieldBookSetWithBothGroups) {
    ASSERT_EQ(JYaAppendNo(1, 2, 3), 0);
    EXPECT_EQ(record(site_file(kYinf), 0, 20), le32(1) + le32(1) + le32(2) + le32(3) + le32(-1));
    ASSERT_EQ(JYaPutAVD(0, 90.1234, 89.5959, 123.456), 0);
    // A record is five doubles, 40 bytes; the group not yet given is written as zeros.
    EXPECT_EQ(file(site_file(kYavd)), f64(90.1234) + f64(89.5959) + f64(123.456) + f64(0.0) + f64(0.0));
    ASSERT_EQ(JYaPutIHFS(0, 1.5, 1.6), 0);
    EXPECT_EQ(file(site_file(kYavd)), f64(90.1234) + f64(89.5959) + f64(123.456) + f64(1.5) + f64(1.6));
    EXPECT_EQ(record(site_file(kYinf), 0, 20), le32(7) + le32(1) + le32(2) + le32(3) + le32(0));
    ASSERT_EQ(JYaDelete(0), 0);
    // The index stays 0 instead of returning to -1, so a deleted set differs from empty_set().
    EXPECT_EQ(record(site_file(kYinf), 0, 20), le32(0) + le32(0) + le32(0) + le32(0) + le32(0));
}

TEST_F(FileLayoutTest, LegacyCoordinateFileConvertsOnce) {
    // The old file is converted only when ZDAT.DAT is missing, and the fresh site already has one.
    std::filesystem::remove(host(site_file(kZdat)));
    // 3000 records of 40 bytes: record 0 with XY at ZXYZ 4, record 2999 in use, the rest free.
    std::string zinf;
    for (int i = 0; i < 3000; ++i) {
        if (i == 0)
            zinf += le32(3) + le32(12) + wide(u"OLD-1", 12) + le32(4) + le32(-1);
        else if (i == 2999)
            zinf += le32(1) + le32(99999) + wide(u"ABCDEFGHIJK", 12) + le32(-1) + le32(-1);
        else
            zinf += le32(0) + le32(0) + zeros(24) + le32(-1) + le32(-1);
    }
    put_file(site_file(u"\\MAN\\ZINF.DAT"), zinf);
    shown_boxes().clear();
    ASSERT_EQ(JZaInit(), 0);

    std::string zdat = file(site_file(kZdat));
    ASSERT_EQ(zdat.size(), 520000u);
    // The 40-byte record grows to 52 because the name field widens from 12 to 18 units; the
    // NUL-padded name is padded again with spaces. Index 4 is carried over although this site has
    // no ZXYZ.DAT.
    EXPECT_EQ(zdat.substr(0, 52), le32(3) + le32(12) + wide(u"OLD-1           ", 18) + le32(4) + le32(-1));
    EXPECT_EQ(zdat.substr(2999 * 52, 52),
              le32(1) + le32(99999) + wide(u"ABCDEFGHIJK     ", 18) + le32(-1) + le32(-1));
    // Records 3000 to 9999 have no counterpart in the old file and are filled as empty points.
    EXPECT_EQ(zdat.substr(3000 * 52, 52), empty_point());
    EXPECT_EQ(zdat.substr(9999 * 52, 52), empty_point());
    // The old file is left unchanged, so its presence alone must not trigger a conversion.
    EXPECT_EQ(file(site_file(u"\\MAN\\ZINF.DAT")), zinf);
    EXPECT_EQ(JZaGetCnt(), 2);
    EXPECT_EQ(JZaSearchNo(99999), 2999);
    // Record 0 carries the XY flag, so 0 is the answer for a point that has coordinates.
    EXPECT_EQ(JZaHasXY(0), 0);
    ASSERT_EQ(shown_boxes().size(), 1u);
    EXPECT_EQ(shown_boxes()[0].text, u"座標ＤＢを拡張しました。");
    EXPECT_EQ(shown_boxes()[0].type, 64u);

    // ZDAT.DAT exists now: a second start loads it without converting again.
    ASSERT_EQ(JZaInit(), 0);
    EXPECT_EQ(shown_boxes().size(), 1u);
    EXPECT_EQ(JZaGetCnt(), 2);
}

TEST_F(FileLayoutTest, FolderSizeCountsWholeKilobytes) {
    struct Case {
        size_t bytes;
        int kb;
    };
    // Sizes round up to the next kilobyte: 1024 bytes give 1, 1025 give 2.
    const Case cases[] = {{0, 0}, {1, 1}, {1024, 1}, {1025, 2}, {4096, 4}};
    std::u16string folder = u"\\Card\\Disk\\olzadata\\00\\MAN";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        std::filesystem::remove_all(host(u"\\Card"));
        put_file(folder + u"\\ZDAT.DAT", std::string(c.bytes, 'x'));
        EXPECT_EQ(JZaSize(u"\\Card"), c.kb);
    }
    // The local folder when the prefix is empty: ZDAT.DAT of 520000 bytes is 508 KB.
    EXPECT_EQ(JZaSize(u""), 508);
}

} // namespace
} // namespace pointstore_test
