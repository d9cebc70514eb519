// Work records: the part table, the node tree and the data blocks.

#include "libs/pointstore/tests/store_test.h"

#include <array>
#include <cstdio>

namespace pointstore_test {
namespace {

// Checks the work-record calls by what they return and by the files they leave in a site's INP
// folder. add_part makes a part and loads it into slot 0, and blocks then walks a node's chain
// through that slot, so that one comparison covers a whole chain. Nodes and blocks draw their
// indexes from one numbering in which the root is 0, and a data index of -1 marks the end of a
// chain. The later tests turn to what the store keeps in memory, the pages of a slot and the table
// of the current site, and check that neither goes stale.
class WorkRecordsTest : public StoreTest {
protected:
    // Adds part n for program 31 and loads it into slot 0.
    void add_part(int part, int program = 31) {
        // A failed ASSERT returns from this helper only, so the calling test runs on and its own
        // checks may fail as well.
        ASSERT_EQ(JDbPart0add(0, part, u"WORK", program, u"Title", 1), 0);
        JDbNodeLoc h{};
        ASSERT_EQ(JDbNode0serch(0, &h, 2, part, u""), 0);
    }
    static std::string block(char fill, size_t size = 96) { return std::string(size, fill); }
    // The blocks of a node in chain order, read with the given length.
    static std::vector<std::string> blocks(int part, int node, int length = 96) {
        std::vector<std::string> out;
        int data = 0;
        if (JDbData0top(part, node, 0, &data) != 0)
            return out;
        std::string buffer(static_cast<size_t>(length), '\0');
        while (data != -1 && JDbData0get(part, node, 0, &data, length, buffer.data()) == 0)
            out.push_back(buffer);
        return out;
    }
};

TEST_F(WorkRecordsTest, PartTableNumbersAndLookups) {
    EXPECT_EQ(JDbPart0limit(), 999);
    EXPECT_EQ(JDbPart0cnt(), 0);
    int part = 0;
    ASSERT_EQ(JDbNext0partno(&part, 1), 0);
    EXPECT_EQ(part, 1);
    add_part(1, 31);
    add_part(2, 40);
    add_part(5, 31);
    EXPECT_EQ(JDbPart0cnt(), 3);
    // Part 5 is both the last one added and the highest in use here.
    EXPECT_EQ(JDbPart0Get(), 5);

    ASSERT_EQ(JDbPart0first(&part, 31), 0);
    EXPECT_EQ(part, 1);
    // The search goes on from the number in part and writes the result back there: from 1 it
    // passes over 2, which belongs to program 40, and stops at 5.
    ASSERT_EQ(JDbPart0next(&part, 31), 0);
    EXPECT_EQ(part, 5);
    EXPECT_EQ(JDbPart0next(&part, 31), -1);
    // A failed search still moves the number, to one past the last match. A caller must go by the
    // return value and not by part.
    EXPECT_EQ(part, 6);
    EXPECT_EQ(JDbPart0first(&part, 77), -1);
    // A failed first search leaves 1 in part, where the scan starts.
    EXPECT_EQ(part, 1);

    WCHAR name[14], title[20];
    int program = 0, value = 0;
    ASSERT_EQ(JDbPart0inf(2, name, &program, title, &value), 0);
    EXPECT_EQ(std::u16string(name), u"WORK");
    EXPECT_EQ(program, 40);
    EXPECT_EQ(std::u16string(title), u"Title");
    EXPECT_EQ(value, 1);
    // 3 is a free entry inside the table; the other three numbers lie outside the valid range of 1
    // to 999.
    for (int bad : {0, 3, 1000, -1})
        EXPECT_EQ(JDbPart0inf(bad, name, &program, title, &value), -1) << bad;

    WCHAR index[MAX_PATH], data[MAX_PATH];
    // Part 7 was never added: the paths are formed from the site and the number alone, so success
    // here does not mean that the part or its files exist.
    ASSERT_EQ(JDbPart0fil(7, index, data), 0);
    EXPECT_EQ(std::u16string(index), u"\\Disk\\olzadata\\00\\INP\\007.IDX");
    EXPECT_EQ(std::u16string(data), u"\\Disk\\olzadata\\00\\INP\\007.DAT");
}

TEST_F(WorkRecordsTest, DeletedNumbersAreNotGivenOutAgainInModeOne) {
    add_part(1);
    add_part(2);
    ASSERT_EQ(JDbPart0del(1), 0);
    EXPECT_EQ(JDbPart0cnt(), 1);
    int part = 0;
    // With 1 freed and 2 in use, mode 1 goes past the gap to 3, while mode 0 below fills the gap
    // and gives 1.
    ASSERT_EQ(JDbNext0partno(&part, 1), 0);
    EXPECT_EQ(part, 3);
    ASSERT_EQ(JDbNext0partno(&part, 0), 0);
    EXPECT_EQ(part, 1);
    EXPECT_EQ(JDbPart0del(1), -1);
    EXPECT_EQ(JDbPart0del(1000), -1);
}

TEST_F(WorkRecordsTest, AddingPartZeroShowsTheBoxAndPartAbove999FailsSilently) {
    EXPECT_EQ(JDbPart0add(0, 0, u"N", 31, u"T", 1), -1);
    ASSERT_EQ(shown_boxes().size(), 1u);
    EXPECT_EQ(shown_boxes()[0].text, u"PART_NO 0 ADD");
    EXPECT_EQ(shown_boxes()[0].caption, u"???????");
    EXPECT_EQ(shown_boxes()[0].type, 16u);
    EXPECT_EQ(JDbPart0add(0, 1000, u"N", 31, u"T", 1), -1);
    // The count is still the one box from part 0, so number 1000 was refused without a message.
    EXPECT_EQ(shown_boxes().size(), 1u);
}

TEST_F(WorkRecordsTest, SameProgramRenamesAndKeepsTheTree) {
    add_part(3);
    int data = 0;
    ASSERT_EQ(JDbData0add(3, 0, 0, &data, 96, block('x').data()), 0);
    // The number is in use by the same program 31, so the call rewrites the name, title and value
    // of the entry and leaves the part's tree alone.
    ASSERT_EQ(JDbPart0add(0, 3, u"RENAMED", 31, u"New title", 9), 0);
    EXPECT_EQ(JDbPart0cnt(), 1);
    WCHAR name[14], title[20];
    int program = 0, value = 0;
    ASSERT_EQ(JDbPart0inf(3, name, &program, title, &value), 0);
    EXPECT_EQ(std::u16string(name), u"RENAMED");
    EXPECT_EQ(value, 9);
    EXPECT_EQ(blocks(3, 0), std::vector<std::string>{block('x')});
}

// Taking over another program's work record used to delete it silently.
TEST_F(WorkRecordsTest, AnotherProgramsPartIsRefusedAndKept) {
    add_part(3, 31);
    int data = 0;
    ASSERT_EQ(JDbData0add(3, 0, 0, &data, 96, block('x').data()), 0);
    // The index file is compared byte for byte further down, because the table entry alone would
    // not show that the tree had been rebuilt.
    std::string index_before = file(site_file(u"\\INP\\003.IDX"));
    EXPECT_EQ(JDbPart0add(0, 3, u"OTHER", 40, u"Other", 1), -1);
    WCHAR name[14], title[20];
    int program = 0, value = 0;
    ASSERT_EQ(JDbPart0inf(3, name, &program, title, &value), 0);
    EXPECT_EQ(program, 31);
    EXPECT_EQ(std::u16string(name), u"WORK");
    EXPECT_EQ(file(site_file(u"\\INP\\003.IDX")), index_before);
    EXPECT_EQ(blocks(3, 0), std::vector<std::string>{block('x')});
}

// Copying onto a destination in use used to delete the destination first.
TEST_F(WorkRecordsTest, CopyMakesANewPartAndNeverOverwritesOneInUse) {
    add_part(1);
    int data = 0;
    ASSERT_EQ(JDbData0add(1, 0, 0, &data, 96, block('a').data()), 0);
    add_part(2);
    ASSERT_EQ(JDbData0add(2, 0, 0, &data, 96, block('b').data()), 0);

    // Both parts are in use and hold different blocks, so the check after this one tells a refused
    // copy from one that emptied or replaced part 2.
    EXPECT_EQ(JDbPart0copy(1, 2), -1);
    EXPECT_EQ(blocks(2, 0), std::vector<std::string>{block('b')});
    EXPECT_EQ(JDbPart0copy(4, 5), -1); // source free
    EXPECT_EQ(JDbPart0copy(1, 1000), -1);

    ASSERT_EQ(JDbPart0copy(1, 5), 0);
    EXPECT_EQ(JDbPart0cnt(), 3);
    EXPECT_EQ(file(site_file(u"\\INP\\005.IDX")), file(site_file(u"\\INP\\001.IDX")));
    JDbNodeLoc h{};
    // Slot 0 still holds part 2 from add_part, so the copy has to be loaded before it is read
    // through that slot.
    ASSERT_EQ(JDbNode0serch(0, &h, 2, 5, u""), 0);
    EXPECT_EQ(blocks(5, 0), std::vector<std::string>{block('a')});
}

TEST_F(WorkRecordsTest, SearchModes) {
    add_part(4);
    add_part(6);
    // Renames part 6, so that its name differs from part 4's and a search by name has one possible
    // answer.
    ASSERT_EQ(JDbPart0add(0, 6, u"FOUND", 31, u"T", 1), 0);
    // Starts with values no case expects, so the first call has to write every field.
    JDbNodeLoc h{9, 9, 9};
    struct Case {
        int mode;
        int part;
        const char16_t* name;
        int result;
        int handle_part;
    };
    // Mode 2 goes by the number and needs no matching name, mode 1 wants number and name to agree,
    // and mode 3 goes by the name. An unknown mode such as 7 fails. A failed search leaves part 0
    // in the handle.
    const Case cases[] = {
        {2, 4, u"", 0, 4},      {2, 5, u"", -1, 0},     {1, 6, u"FOUND", 0, 6},
        {1, 6, u"WORK", -1, 0}, {3, 4, u"FOUND", 0, 6}, // the entry found is loaded, not the part passed
        {3, 4, u"NONE", -1, 0}, {7, 4, u"", -1, 0},
    };
    for (const Case& c : cases) {
        // Mode and part in one number: 204 is mode 2 with part 4.
        SCOPED_TRACE(c.mode * 100 + c.part);
        EXPECT_EQ(JDbNode0serch(1, &h, c.mode, c.part, c.name), c.result);
        EXPECT_EQ(h.part, c.handle_part);
        EXPECT_EQ(h.node, 0);
        // The slot is filled in for failed searches as well.
        EXPECT_EQ(h.slot, 1);
    }
    // Mode 3 also finds a freed entry's name.
    ASSERT_EQ(JDbPart0del(6), 0);
    EXPECT_EQ(JDbNode0serch(1, &h, 3, 4, u"FOUND"), -1); // its files are gone
    // Part 4 is still in use, so it is the slot number 5 that is refused.
    EXPECT_EQ(JDbNode0serch(5, &h, 2, 4, u""), -1);
}

TEST_F(WorkRecordsTest, BlocksReadBackInOrderAndEndWithMinusOne) {
    add_part(1);
    int data = 0;
    for (char c : {'a', 'b', 'c'})
        ASSERT_EQ(JDbData0add(1, 0, 0, &data, 96, block(c).data()), 0);
    EXPECT_EQ(JDbData0cnt(1, 0, 0), 3);
    ASSERT_EQ(JDbData0top(1, 0, 0, &data), 0);
    std::string buffer(96, '\0');
    for (char c : {'a', 'b', 'c'}) {
        ASSERT_EQ(JDbData0get(1, 0, 0, &data, 96, buffer.data()), 0);
        EXPECT_EQ(buffer, block(c));
    }
    EXPECT_EQ(data, -1);
    // An index that has run off the end is refused, so a reader that misses the -1 gets an error
    // and not the first block again.
    EXPECT_EQ(JDbData0get(1, 0, 0, &data, 96, buffer.data()), -1);
}

TEST_F(WorkRecordsTest, PutInPlaceOrMovedToTheEnd) {
    add_part(1);
    int data = 0;
    ASSERT_EQ(JDbData0add(1, 0, 0, &data, 96, block('a').data()), 0);
    ASSERT_EQ(JDbData0add(1, 0, 0, &data, 80, block('b', 80).data()), 0);
    size_t before = file(site_file(u"\\INP\\001.DAT")).size();
    int at = 1;
    // The new content has the old length of 96, so it goes over the old bytes and the file keeps
    // its size. The index then moves on to the next block, 2.
    ASSERT_EQ(JDbData0put(1, 0, 0, &at, 96, block('A').data()), 0);
    EXPECT_EQ(at, 2);
    EXPECT_EQ(file(site_file(u"\\INP\\001.DAT")).size(), before);
    // Block 2 was stored with 80 bytes and now gets 96, so its content goes to the end of the
    // file, which grows by the full 96; the old 80 bytes are not reclaimed. The block was last in
    // its chain, hence the -1.
    ASSERT_EQ(JDbData0put(1, 0, 0, &at, 96, block('B').data()), 0);
    EXPECT_EQ(at, -1);
    EXPECT_EQ(file(site_file(u"\\INP\\001.DAT")).size(), before + 96);
    std::string buffer(96, '\0');
    at = 2;
    // The moved block keeps index 2 but has a new length. Asking with the old length fails and
    // leaves the index where it was, so the caller can try again.
    EXPECT_EQ(JDbData0get(1, 0, 0, &at, 80, buffer.data()), -1);
    EXPECT_EQ(at, 2);
    EXPECT_EQ(JDbData0get(1, 0, 0, &at, 96, buffer.data()), 0);
    EXPECT_EQ(buffer, block('B'));
    EXPECT_EQ(blocks(1, 0), (std::vector<std::string>{block('A'), block('B')}));
}

TEST_F(WorkRecordsTest, InsertBeforeFirstAndDeleteTheOnlyBlock) {
    add_part(1);
    JDbNodeLoc child{};
    ASSERT_EQ(JDbNode0add(1, 0, 0, &child), 0);
    int data = 0;
    ASSERT_EQ(JDbData0add(1, child.node, 0, &data, 96, block('b').data()), 0);
    int first = data;
    // On the way in data names the block to insert before; on the way out it holds the index of
    // the new block.
    ASSERT_EQ(JDbData0ins(1, child.node, 0, &data, 96, block('a').data()), 0);
    EXPECT_NE(data, first);
    int top = 0;
    ASSERT_EQ(JDbData0top(1, child.node, 0, &top), 0);
    EXPECT_EQ(top, data);
    EXPECT_EQ(blocks(1, child.node), (std::vector<std::string>{block('a'), block('b')}));
    ASSERT_EQ(JDbData0del(1, child.node, 0, data), 0);
    // After the delete above this is the only block left, so the chain has to become empty: the
    // top is then -1 with an error, while the count is a plain 0.
    ASSERT_EQ(JDbData0del(1, child.node, 0, first), 0);
    EXPECT_EQ(JDbData0top(1, child.node, 0, &top), -1);
    EXPECT_EQ(top, -1);
    EXPECT_EQ(JDbData0cnt(1, child.node, 0), 0);
}

TEST_F(WorkRecordsTest, NodeTreeWalks) {
    add_part(1);
    JDbNodeLoc a{}, b{}, c{}, grandchild{};
    ASSERT_EQ(JDbNode0add(1, 0, 0, &a), 0);
    ASSERT_EQ(JDbNode0add(1, 0, 0, &c), 0);
    b = c;
    // The handle goes in as the place to insert before, which is c, and comes back as the new
    // node.
    ASSERT_EQ(JDbNode0ins(&b), 0); // a, b, c
    ASSERT_EQ(JDbNode0add(1, b.node, 0, &grandchild), 0);
    EXPECT_EQ(JDbNode0cnt(1, 0, 0), 3);
    // The root has three children yet a width of 1, so the width is not a count of children.
    EXPECT_EQ(JDbNode0width(1, 0, 0), 1);
    EXPECT_EQ(JDbNode0width(1, a.node, 0), 0);
    EXPECT_EQ(JDbNode0cnt(1, a.node, 0), 0);
    // An invalid node gives -1, which keeps it apart from a node without children, which gives 0.
    EXPECT_EQ(JDbNode0cnt(1, -1, 0), -1);

    JDbNodeLoc walk{};
    ASSERT_EQ(JDbNode0top(1, 0, 0, &walk), 0);
    std::vector<int> order{walk.node};
    // JDbNode0next stays among the siblings: the grandchild below b does not turn up in the order.
    while (JDbNode0next(&walk) == 0)
        order.push_back(walk.node);
    EXPECT_EQ(order, (std::vector<int>{a.node, b.node, c.node}));

    walk = b;
    ASSERT_EQ(JDbNode0Down(&walk), 0);
    EXPECT_EQ(walk.node, grandchild.node);
    ASSERT_EQ(JDbNode0Up(&walk), 0);
    EXPECT_EQ(walk.node, b.node);
    ASSERT_EQ(JDbNode0Up(&walk), 0);
    EXPECT_EQ(walk.node, 0);
    EXPECT_EQ(JDbNode0Up(&walk), -1); // the root is not a node

    // b still has a child of its own; deleting it takes one from the root's count, not two.
    ASSERT_EQ(JDbNode0del(1, b.node, 0), 0);
    EXPECT_EQ(JDbNode0cnt(1, 0, 0), 2);
    EXPECT_EQ(JDbNode0del(1, 0, 0), -1);
    int data = 0;
    ASSERT_EQ(JDbData0add(1, 0, 0, &data, 8, "12345678"), 0);
    EXPECT_EQ(JDbNode0cnt(1, data, 0), 0); // a data index owns no children
}

TEST_F(WorkRecordsTest, NodesPastTheFirst1500BehaveTheSame) {
    add_part(1);
    JDbNodeLoc last{};
    for (int i = 0; i < 1600; ++i)
        ASSERT_EQ(JDbNode0add(1, 0, 0, &last), 0);
    // Makes sure the loop really got past 1500, as the rest would prove nothing otherwise.
    EXPECT_GE(last.node, 1500);
    int data = 0;
    ASSERT_EQ(JDbData0add(1, last.node, 0, &data, 96, block('z').data()), 0);
    JDbNodeLoc h{};
    // Loads the part into slot 0 again, so that the high node is read from a slot filled after it
    // was written.
    ASSERT_EQ(JDbNode0serch(0, &h, 2, 1, u""), 0);
    EXPECT_EQ(blocks(1, last.node), std::vector<std::string>{block('z')});
    EXPECT_EQ(JDbNode0cnt(1, 0, 0), 1600);
    // Through a slot that does not hold the part, everything comes from the files.
    int top = 0;
    ASSERT_EQ(JDbData0top(1, last.node, 3, &top), 0);
    EXPECT_EQ(top, data);
}

// Reads through a loaded slot keep the data file's pages; every write, whichever slot it goes
// through, must be seen by the next read, also in a block that straddles two pages.
TEST_F(WorkRecordsTest, ReadsThroughASlotSeeEveryWrite) {
    add_part(1);
    JDbNodeLoc h{};
    ASSERT_EQ(JDbNode0serch(1, &h, 2, 1, u""), 0); // slot 1 holds the part as well
    auto numbered = [](int i, char fill) {
        std::string b = block(fill);
        // Seven digits and the closing zero take the first 8 bytes, so each block is unique and a
        // swapped or repeated one shows.
        std::snprintf(b.data(), 8, "%07d", i);
        return b;
    };
    std::vector<std::string> expected;
    std::vector<int> at;
    // 400 blocks of 96 bytes make 38400 bytes, enough to reach past offset 32768.
    for (int i = 0; i < 400; ++i) {
        int data = 0;
        expected.push_back(numbered(i, 'a'));
        ASSERT_EQ(JDbData0add(1, 0, 0, &data, 96, expected.back().data()), 0);
        // The index is kept as returned, since it is not the position in the chain: the root
        // already takes 0.
        at.push_back(data);
    }
    ASSERT_EQ(blocks(1, 0), expected); // every page read once through slot 0

    // Block 341 holds bytes 32736 to 32831 of the file.
    const struct {
        int block;
        int slot;
    } puts[] = {{341, 1}, {0, 2}, {399, 0}};
    // Block 341 crosses offset 32768 with 32 bytes before it and 64 after, so a page left stale on
    // either side shows the old fill. The three writes go through another slot holding the part, a
    // slot this test never loaded, and the reading slot itself.
    for (const auto& p : puts) {
        SCOPED_TRACE(p.block);
        expected[static_cast<size_t>(p.block)] = numbered(p.block, 'b');
        int data = at[static_cast<size_t>(p.block)];
        ASSERT_EQ(JDbData0put(1, 0, p.slot, &data, 96, expected[static_cast<size_t>(p.block)].data()), 0);
        EXPECT_EQ(blocks(1, 0), expected);
    }
    // Appended through slot 1: the last page, short when slot 0 read it, has grown.
    int data = 0;
    expected.push_back(block('d'));
    ASSERT_EQ(JDbData0add(1, 0, 1, &data, 96, expected.back().data()), 0);
    EXPECT_EQ(blocks(1, 0), expected);

    // A part deleted and made again under its number starts from new files.
    ASSERT_EQ(JDbPart0del(1), 0);
    add_part(1);
    // This block starts the new data file, where the old one held block 0; a page kept across the
    // delete would bring that back.
    ASSERT_EQ(JDbData0add(1, 0, 0, &data, 96, block('e').data()), 0);
    EXPECT_EQ(blocks(1, 0), std::vector<std::string>{block('e')});
}

// The table used to stay with the site of JDbInit while the file names followed the current
// site, so a change on the new site wrote the old site's table over its PART.DAT.
TEST_F(WorkRecordsTest, ASiteChangeNeverWritesOneSitesTableIntoAnother) {
    add_part(1);
    add_part(2);
    SetGenbaNo(1);
    std::string site0 = file(site_file(u"\\INP\\PART.DAT", 0));
    ASSERT_EQ(JDbPart0cnt(), 0); // the table of site 1, reset as JDbInit would
    add_part(7);
    EXPECT_EQ(JDbPart0cnt(), 1);
    std::string site1 = file(site_file(u"\\INP\\PART.DAT", 1));
    // An entry takes 84 bytes and starts with its number, so part 7 is at offset 588. Entry 1
    // holds 0, meaning free, because part 1 belongs to site 0.
    EXPECT_EQ(site1.substr(7 * 84, 4), le32(7));
    EXPECT_EQ(site1.substr(1 * 84, 4), le32(0));
    EXPECT_EQ(file(site_file(u"\\INP\\PART.DAT", 0)), site0);
    SetGenbaNo(0);
    // Going back needs no JDbInit: the count itself works on the table of the current site.
    EXPECT_EQ(JDbPart0cnt(), 2);
    int part = 0;
    // Program 0 matches here although the parts belong to program 31, so it stands for no filter.
    ASSERT_EQ(JDbPart0first(&part, 0), 0);
    EXPECT_EQ(part, 1);
}

TEST_F(WorkRecordsTest, UnreadablePartTableIsNeverWrittenOver) {
    add_part(1);
    std::string table = file(site_file(u"\\INP\\PART.DAT"));
    // 1000 bytes hold 11 whole entries of 84 and a piece of the next. Part 1's own entry is
    // intact, yet the table as a whole must be refused.
    put_file(site_file(u"\\INP\\PART.DAT"), table.substr(0, 1000));
    EXPECT_EQ(JDbInit(), -1);
    EXPECT_EQ(JDbPart0add(0, 2, u"N", 31, u"T", 1), -1);
    EXPECT_EQ(file(site_file(u"\\INP\\PART.DAT")), table.substr(0, 1000));
}

} // namespace
} // namespace pointstore_test
