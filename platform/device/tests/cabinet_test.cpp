// The package installer's cabinet reader against a cabinet written out by hand from the format:
// header, one folder of stored data in two blocks, two file entries.
#include "platform/device/cabinet.h"

#include <gtest/gtest.h>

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
    };
    for (const auto& c : cases) {
        auto cab = hand_cabinet();
        c.damage(cab);
        EXPECT_FALSE(read_cabinet(cab)) << c.what;
    }
}
