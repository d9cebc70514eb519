// The package installer's cabinet reader against a cabinet written out by hand from the format:
// header, one folder of stored data in two blocks, two file entries.
#include "platform/device/cabinet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>

using olza::read_cabinet;

namespace {

std::vector<uint8_t> hand_cabinet() {
    std::vector<uint8_t> c = {
        'M', 'S', 'C', 'F', 0, 0, 0, 0, // signature, reserved
        0, 0, 0, 0,                     // cbCabinet (set below)
        0, 0, 0, 0,                     // reserved
        44, 0, 0, 0,                    // coffFiles
        0, 0, 0, 0,                     // reserved
        3, 1,                           // version 1.3
        1, 0,                           // one folder
        2, 0,                           // two files
        0, 0, 0, 0, 0, 0,               // flags, setID, iCabinet
        // CFFOLDER at 36: data offset (set below), two blocks, stored
        0, 0, 0, 0, 2, 0, 0, 0,
        // CFFILE at 44: "a.ver", 3 bytes at 0 of folder 0
        3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x21, 0x5A, 0, 0, 0x20, 0, 'a', '.', 'v', 'e', 'r', 0,
        // CFFILE at 66: "b", 4 bytes at 3
        4, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0x21, 0x5A, 0, 0, 0x20, 0, 'b', 0,
    };
    // The data blocks follow the entries (at 84): coffCabStart points there.
    uint32_t data_at = static_cast<uint32_t>(c.size());
    c[36] = static_cast<uint8_t>(data_at);
    // Block 1: 5 bytes "V1\r\nx"; block 2: 2 bytes "yz".
    std::vector<uint8_t> blocks = {0,   0, 0, 0, 5, 0, 5, 0, 'V', '1', '\r', '\n',
                                   'x', 0, 0, 0, 0, 2, 0, 2, 0,   'y', 'z'};
    c.insert(c.end(), blocks.begin(), blocks.end());
    c[8] = static_cast<uint8_t>(c.size());
    return c;
}

} // namespace

TEST(Cabinet, ReadsStoredMembersAcrossBlocks) {
    auto members = read_cabinet(hand_cabinet());
    ASSERT_TRUE(members);
    ASSERT_EQ(members->size(), 2u);
    EXPECT_EQ((*members)[0].name, "a.ver");
    EXPECT_EQ(std::string((*members)[0].bytes.begin(), (*members)[0].bytes.end()), "V1\r");
    EXPECT_EQ((*members)[1].name, "b");
    EXPECT_EQ(std::string((*members)[1].bytes.begin(), (*members)[1].bytes.end()), "\nxyz");
}

TEST(Cabinet, DamagedOrForeignCabinetsAreRefused) {
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
    } cases[] = {
        {"signature", [](auto& c) { c[0] = 'X'; }},
        {"size field", [](auto& c) { c[8] += 1; }},
        {"cut short", [](auto& c) { c.resize(c.size() - 1), c[8] -= 1; }},
        {"compressed", [](auto& c) { c[42] = 1; }},
        {"spans cabinets", [](auto& c) { c[30] = 2; }},
        {"file past its folder", [](auto& c) { c[66] = 9; }},
        {"folder out of range", [](auto& c) { c[52] = 1; }},
        {"name with a path", [](auto& c) { c[82] = '\\'; }},
        {"block sizes differ", [](auto& c) { c[c.size() - 4] = 3; }},
        {"too many blocks", [](auto& c) { c[40] = 3; }},
        // "b" as 7 bytes from 0: it shares "V1\r" with "a.ver", 10 bytes named of 7 held.
        {"members overlap", [](auto& c) { c[66] = 7, c[70] = 0; }},
    };
    for (const auto& c : cases) {
        auto cab = hand_cabinet();
        c.damage(cab);
        EXPECT_FALSE(read_cabinet(cab)) << c.what;
    }
}

namespace {

void put16(std::vector<uint8_t>& c, size_t at, uint32_t v) {
    c[at] = static_cast<uint8_t>(v);
    c[at + 1] = static_cast<uint8_t>(v >> 8);
}

void put32(std::vector<uint8_t>& c, size_t at, uint32_t v) {
    put16(c, at, v);
    put16(c, at + 2, v >> 16);
}

// A cabinet laid out by hand: `folders` folder entries that all point at the same stored data
// (`data` bytes in blocks of 65535 at most), then `members` entries named "m", each all of the
// data of folder (its index modulo `folders`).
std::vector<uint8_t> overlapping_cabinet(size_t data, uint16_t folders, uint16_t members) {
    const size_t blocks = (data + 65534) / 65535;
    const size_t files_at = 36 + 8 * size_t{folders};
    const size_t data_at = files_at + 18 * size_t{members};
    std::vector<uint8_t> c(data_at + 8 * blocks + data, 0);
    std::memcpy(c.data(), "MSCF", 4);
    put32(c, 8, static_cast<uint32_t>(c.size()));
    put32(c, 16, static_cast<uint32_t>(files_at));
    c[24] = 3, c[25] = 1;
    put16(c, 26, folders);
    put16(c, 28, members);
    for (size_t f = 0; f < folders; ++f) {
        put32(c, 36 + 8 * f, static_cast<uint32_t>(data_at));
        put16(c, 36 + 8 * f + 4, static_cast<uint32_t>(blocks));
    }
    for (size_t m = 0; m < members; ++m) {
        size_t at = files_at + 18 * m;
        put32(c, at, static_cast<uint32_t>(data));
        put16(c, at + 8, static_cast<uint32_t>(m % folders));
        c[at + 16] = 'm';
    }
    size_t at = data_at;
    for (size_t left = data; left > 0;) {
        size_t n = std::min<size_t>(left, 65535);
        put16(c, at + 4, static_cast<uint32_t>(n));
        put16(c, at + 6, static_cast<uint32_t>(n));
        std::fill_n(c.begin() + static_cast<ptrdiff_t>(at + 8), n, uint8_t{0x5A});
        at += 8 + n, left -= n;
    }
    return c;
}

} // namespace

TEST(Cabinet, OneMemberNamingAllTheDataIsRead) {
    auto members = read_cabinet(overlapping_cabinet(100000, 1, 1));
    ASSERT_TRUE(members);
    ASSERT_EQ(members->size(), 1u);
    EXPECT_EQ((*members)[0].bytes, std::vector<uint8_t>(100000, 0x5A));
}

// 65,535 entries that each name all of 1 MB asked for 64 GB, and the read ended in bad_alloc.
TEST(Cabinet, MembersOrFoldersNamingTheSameBytesAgainAreRefused) {
    struct Case {
        const char* what;
        size_t data;
        uint16_t folders, members;
        std::string why;
    } cases[] = {
        {"65535 members, 1 MB each", 1 << 20, 1, 65535, "the members add up to more than the cabinet holds"},
        {"two members", 1000, 1, 2, "the members add up to more than the cabinet holds"},
        {"two folders, one block", 1000, 2, 0, "the folders' data add up to more than the cabinet holds"},
        {"4000 folders, 1 MB each", 1 << 20, 4000, 1,
         "the folders' data add up to more than the cabinet holds"},
    };
    for (const auto& c : cases) {
        std::string why;
        EXPECT_FALSE(read_cabinet(overlapping_cabinet(c.data, c.folders, c.members), &why)) << c.what;
        EXPECT_EQ(why, c.why) << c.what;
    }
}
