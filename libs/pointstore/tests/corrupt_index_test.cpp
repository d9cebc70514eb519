// A damaged index file gives errors, never a crash or an endless walk: links out of range,
// chains that come round again, and random bytes.

#include "libs/pointstore/tests/store_test.h"

#include <filesystem>
#include <random>

namespace pointstore_test {
namespace {

// A small healthy index is built once per test and kept as bytes; the tests damage copies of those
// bytes and put them in place of the store's own file, so damage from one case never carries into
// the next.
class CorruptIndexTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        ASSERT_EQ(JDbPart0add(0, 1, u"W", 31, u"T", 1), 0);
        JDbNodeLoc h{};
        ASSERT_EQ(JDbNode0serch(0, &h, 2, 1, u""), 0);
        JDbNodeLoc child{};
        for (int i = 0; i < 3; ++i)
            ASSERT_EQ(JDbNode0add(1, 0, 0, &child), 0);
        // child still holds the last node added, 3, so this puts node 4 one level deeper and gives
        // the parent and child walks something to climb.
        ASSERT_EQ(JDbNode0add(1, child.node, 0, &h), 0);
        int data = 0;
        for (int i = 0; i < 4; ++i)
            ASSERT_EQ(JDbData0add(1, 0, 0, &data, 96, std::string(96, 'a').data()), 0);
        // Taken only after all adds, so the copy holds all nine records, 0 to 8.
        m_index = file(site_file(u"\\INP\\001.IDX"));
    }

    // Writes a damaged index and runs every reader and a few writers over it, each walk the
    // way a program walks (until the call fails), with a cap far above any honest length.
    void exercise(const std::string& index) {
        put_file(site_file(u"\\INP\\001.IDX"), index);
        int nodes = static_cast<int>(index.size() / 32);
        // Most results are ignored because an answer and an error are both acceptable; what fails
        // is a crash or a walk that reaches 1000 steps. Slot 0 is set on the part by a search,
        // slot 2 is used without one here. The file is not put back between the two, so slot 2
        // runs over whatever slot 0's writers left.
        for (int slot : {0, 2}) {
            JDbNodeLoc h{};
            if (slot == 0)
                JDbNode0serch(0, &h, 2, 1, u"");
            // Starts before the first index and runs two past the last: nine records give nodes =
            // 9, so -1 to 10 are tried while 8 is the last real one. A torn tail is dropped by the
            // division, so its index counts as past the end.
            for (int node = -1; node <= nodes + 1; ++node) {
                JDbNode0cnt(1, node, slot);
                JDbNode0width(1, node, slot);
                JDbData0cnt(1, node, slot);
                int data = 0;
                int steps = 0;
                std::string buffer(96, '\0');
                if (JDbData0top(1, node, slot, &data) == 0) {
                    // The get itself moves data on to the next block, so only a failing get ends
                    // this loop.
                    while (JDbData0get(1, node, slot, &data, 96, buffer.data()) == 0) {
                        ASSERT_LT(++steps, 1000) << "block walk from node " << node << " never ends";
                    }
                }
                JDbNodeLoc walk{};
                steps = 0;
                if (JDbNode0top(1, node, slot, &walk) == 0) {
                    while (JDbNode0next(&walk) == 0) {
                        ASSERT_LT(++steps, 1000) << "sibling walk from node " << node << " never ends";
                    }
                }
                walk = JDbNodeLoc{1, node, slot};
                steps = 0;
                while (JDbNode0Up(&walk) == 0) {
                    ASSERT_LT(++steps, 1000) << "parent walk from node " << node << " never ends";
                }
                walk = JDbNodeLoc{1, node, slot};
                steps = 0;
                while (JDbNode0Down(&walk) == 0) {
                    ASSERT_LT(++steps, 1000) << "child walk from node " << node << " never ends";
                }
            }
            // The writers come after the readers, so that slot 0's walks meet the damage exactly
            // as it was written.
            int data = 0;
            JDbData0add(1, 1, slot, &data, 8, "12345678");
            data = 5;
            JDbData0ins(1, 0, slot, &data, 8, "12345678");
            JDbData0del(1, 0, slot, 6);
            JDbNode0del(1, 2, slot);
            // Names the node that was just asked to be deleted, so the insert must cope with a
            // location that may be gone.
            JDbNodeLoc h2{1, 2, slot};
            JDbNode0ins(&h2);
        }
    }

    // Returns a copy with one little-endian link or value overwritten. Records are 32 bytes and
    // field 0 starts 4 bytes in: node 8, field 1 is at 8 * 32 + 4 + 4 = 264, so bytes 264 to 267
    // change. The position must lie inside the index, since replace throws when it starts past the
    // end.
    static std::string with_field(std::string index, int node, int field, int32_t value) {
        index.replace(static_cast<size_t>(node) * 32 + 4 + static_cast<size_t>(field) * 4, 4, le32(value));
        return index;
    }

    std::string m_index;
};

TEST_F(CorruptIndexTest, LoopsAndBadLinksEndInErrors) {
    // Nodes: 0 root, 1..3 children of the root, 4 child of 3, 5..8 blocks of the root.
    struct Case {
        const char* what;
        int node;
        int field;
        int32_t value;
    };
    // Each case changes a single field, so the links that point the other way still hold their
    // honest values. The far link, 1 << 30, times 32 bytes gives 2^35, which no longer fits a
    // 32-bit file offset.
    const Case cases[] = {
        {"last block links back to the first", 8, 1, 5},
        {"block links to itself", 6, 1, 6},
        {"sibling loop", 3, 1, 1},
        {"child is its own parent", 4, 2, 4},
        {"first child points at itself", 4, 3, 4},
        {"link below -1", 2, 1, -7},
        {"link far past the end", 1, 1, 1 << 30},
        {"block offset negative", 5, 2, -100},
        {"block length huge", 5, 3, 0x7FFFFFFF},
        {"root's first block is a node", 0, 4, 1},
        {"root's first child is a block", 0, 2, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        exercise(with_field(m_index, c.node, c.field, c.value));
        // A fatal assertion returns only from exercise, so the test has to look for it and stop
        // here itself.
        if (HasFatalFailure())
            return;
    }
    // A loop that is consistent both ways is still stopped.
    std::string ring = with_field(with_field(m_index, 8, 1, 5), 5, 0, 8);
    // Block 8 leads on to 5 and 5 leads back to 8, so comparing a link with its counterpart finds
    // nothing wrong; the walk must be ended some other way.
    exercise(ring);
}

// Several walks are interleaved on one slot, so loop detection that remembers just the latest walk
// would be reset at every step and never notice the ring.
TEST_F(CorruptIndexTest, LoopsStopWhateverOtherWalksDoBetweenTheSteps) {
    // Node 1 gets blocks of its own (9 and 10) before the damage.
    int data = 0;
    for (int i = 0; i < 2; ++i)
        ASSERT_EQ(JDbData0add(1, 1, 0, &data, 96, std::string(96, 'b').data()), 0);
    // Read again because m_index predates blocks 9 and 10.
    std::string index = file(site_file(u"\\INP\\001.IDX"));
    struct Case {
        const char* what;
        std::string index;
    };
    const Case cases[] = {
        {"sibling loop 1->2->3->1", with_field(index, 3, 1, 1)},
        {"block loop 5..8->5", with_field(index, 8, 1, 5)},
        {"block ring consistent both ways", with_field(with_field(index, 8, 1, 5), 5, 0, 8)},
        {"sibling ring consistent both ways", with_field(with_field(index, 3, 1, 1), 1, 0, 3)},
    };
    std::string buffer(96, '\0');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        put_file(site_file(u"\\INP\\001.IDX"), c.index);
        JDbNodeLoc h{};
        // The search must succeed even on a looped index; the loop is to be caught by the walk,
        // not by the opening.
        ASSERT_EQ(JDbNode0serch(0, &h, 2, 1, u""), 0);
        // Siblings, with a child walk and a step up from each on the same slot.
        JDbNodeLoc walk{1, 1, 0};
        int steps = 0;
        while (JDbNode0next(&walk) == 0) {
            JDbNodeLoc down = walk;
            JDbNode0Down(&down);
            JDbNode0next(&down);
            JDbNodeLoc up = walk;
            JDbNode0Up(&up);
            ASSERT_LT(++steps, 1000) << "sibling walk never ends";
        }
        // The root's blocks, with node 1's blocks read between every two steps.
        int at = 5;
        int other = 9;
        steps = 0;
        while (JDbData0get(1, 0, 0, &at, 96, buffer.data()) == 0) {
            // Node 1's own chain is undamaged and ends in -1 after 10, so it starts over at 9 to
            // keep a second walk busy for as long as the first one lasts.
            if (other == -1)
                other = 9;
            JDbData0get(1, 1, 0, &other, 96, buffer.data());
            ASSERT_LT(++steps, 1000) << "block walk never ends";
        }
    }
}

TEST_F(CorruptIndexTest, AnIndexLongerThanItsFormatAllowsIsRefused) {
    std::filesystem::path idx = host(site_file(u"\\INP\\001.IDX"));
    std::filesystem::resize_file(idx, uint64_t{1} << 40); // sparse: 1 TiB
    JDbNodeLoc h{};
    EXPECT_EQ(JDbNode0serch(0, &h, 2, 1, u""), -1);
    // Long but within the format: served, the nodes past the cache read from the file.
    std::filesystem::resize_file(idx, 0);
    put_file(site_file(u"\\INP\\001.IDX"), m_index);
    std::filesystem::resize_file(idx, uint64_t{64} << 20);
    ASSERT_EQ(JDbNode0serch(0, &h, 2, 1, u""), 0);
    EXPECT_EQ(JDbNode0cnt(1, 0, 0), 3);
    // 64 MiB holds 2097152 records, so this asks for the last one, 2097151, which is all zeros and
    // must count no children. The add below then takes index 2097152, the first position after the
    // end, rather than reusing a zeroed record.
    EXPECT_EQ(JDbNode0cnt(1, (64 << 20) / 32 - 1, 0), 0);
    JDbNodeLoc added{};
    ASSERT_EQ(JDbNode0add(1, 0, 0, &added), 0);
    EXPECT_EQ(added.node, (64 << 20) / 32);
    EXPECT_EQ(JDbNode0cnt(1, 0, 0), 4);
}

TEST_F(CorruptIndexTest, RandomBytesNeverCrashOrHang) {
    // The fixed seed makes a failing round repeatable; the trace gives its number.
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> small(-2, 12);
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE(round);
        std::string index = m_index;
        std::uniform_int_distribution<size_t> at(0, index.size() - 1);
        int changes = 1 + round % 8;
        for (int i = 0; i < changes; ++i) {
            size_t pos = at(random);
            // Even rounds turn aligned positions into whole links from -2 to 12, which hit real
            // records (0 to 8), the end mark -1 and indexes just outside; other positions get one
            // random byte.
            if (round % 2 == 0 && pos % 4 == 0 && pos + 4 <= index.size())
                index.replace(pos, 4, le32(small(random))); // plausible links: the hard case
            else
                index[pos] = static_cast<char>(byte(random));
        }
        // Cuts fewer than 32 bytes, so at most the last record is torn: round 7 removes 7 bytes,
        // round 35 removes 4, round 0 none.
        if (round % 7 == 0)
            index.resize(index.size() - static_cast<size_t>(round % 31));
        exercise(index);
        if (HasFatalFailure())
            return;
    }
}

} // namespace
} // namespace pointstore_test
