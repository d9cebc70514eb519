// The two packages among the program's resources: MS-CAB containers, members stored, each with
// the version file of the carried version, the setup description of its OS and every file the
// build was told to carry (the device program folder in the optimised build, the fixture folder
// otherwise), byte for byte. The header is checked against the cabinet layout written out by hand
// (header, one folder, file entries, data blocks).
#include "pcsetup/install_worker.h"
#include "pcsetup/tests/carried_files.h"
#include "platform/device/cabinet.h"
#include "platform/testkit/build_paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using olza::pcsetup::testsupport::Carried;
using olza::pcsetup::testsupport::carried_files;
using olza::pcsetup::testsupport::file_bytes;

uint32_t u32(const uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t u16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

const char16_t* const kPackages[] = {u"CE5FILE", u"CE6FILE"};

} // namespace

TEST(CarriedPackages, StoredCabinetsWithVersionFileAndSetupDescription) {
    const std::vector<Carried> carried = carried_files();
    ASSERT_FALSE(carried.empty());
    auto packages = olza::pcsetup::resource_packages();
    for (const char16_t* name : kPackages) {
        auto cab = packages(name);
        ASSERT_TRUE(cab) << "no resource";
        ASSERT_GT(cab->size(), 36u);
        const uint8_t* p = cab->data();
        EXPECT_EQ(std::memcmp(p, "MSCF", 4), 0);
        EXPECT_EQ(u32(p + 8), cab->size());         // cbCabinet
        EXPECT_EQ(p[24], 3);                        // versionMinor
        EXPECT_EQ(p[25], 1);                        // versionMajor
        EXPECT_EQ(u16(p + 26), 1);                  // one folder
        EXPECT_EQ(u16(p + 28), 2 + carried.size()); // the version file, the description, the files
        uint16_t flags = u16(p + 30);
        size_t folder = 36 + ((flags & 4) ? 4 + u16(p + 36) : 0);
        EXPECT_EQ(u16(p + folder + 6), 0) << "members must be stored, not compressed"; // typeCompress
        std::string bytes(reinterpret_cast<const char*>(p), cab->size());
        EXPECT_NE(bytes.find("olza.ver"), std::string::npos);
        EXPECT_NE(bytes.find("olza.setup"), std::string::npos);
        EXPECT_NE(bytes.find("Version 1.3.11.0\r\n"), std::string::npos);
        EXPECT_NE(bytes.find("Name=olza+ for QRV Ver.1.3.11.0\r\n"), std::string::npos);
        std::string os = name == std::u16string(u"CE5FILE") ? "5.0" : "6.0";
        EXPECT_NE(bytes.find("OSMin=" + os + "\r\nOSMax=" + os + "\r\n"), std::string::npos);
    }
}

// Every carried file is a member holding its bytes, and the description sends each one to the
// program folder after the version file.
TEST(CarriedPackages, EveryCarriedFileByteForByte) {
    const std::vector<Carried> carried = carried_files();
    ASSERT_FALSE(carried.empty());
    auto packages = olza::pcsetup::resource_packages();
    for (const char16_t* package : kPackages) {
        auto cab = packages(package);
        ASSERT_TRUE(cab);
        auto members = olza::read_cabinet(*cab);
        ASSERT_TRUE(members) << "the package reads as a stored cabinet";
        ASSERT_EQ(members->size(), 2 + carried.size());
        EXPECT_EQ((*members)[0].name, "olza.setup");
        EXPECT_EQ((*members)[1].name, "olza.ver");
        std::string files = "[Files]\r\nolza.ver=\\Disk\\Program Files\\olza\r\n";
        for (size_t i = 0; i < carried.size(); ++i) {
            const olza::CabinetMember& m = (*members)[2 + i];
            EXPECT_EQ(m.name, carried[i].name);
            EXPECT_TRUE(m.bytes == file_bytes(carried[i].bytes)) << carried[i].name;
            files += carried[i].name + "=\\Disk\\Program Files\\olza\r\n";
        }
        const std::string setup((*members)[0].bytes.begin(), (*members)[0].bytes.end());
        EXPECT_TRUE(setup.ends_with(files)) << setup;
    }
}

// What is carried is what the build was told: the fixture folder's files as they are, or every
// file of the device program folder (the list of the target device_folder), stripped.
TEST(CarriedPackages, TheFixtureFolderOrTheWholeProgramFolder) {
    const std::vector<Carried> carried = carried_files();
    ASSERT_FALSE(carried.empty());
    const fs::path fixture = fs::path(olza::testkit::source_dir()) / "pcsetup" / "packages" / "fixture";
    std::set<fs::path> sources, expected;
    for (const Carried& c : carried)
        sources.insert(c.source);
    if (carried.front().source.parent_path() == fixture) {
        for (const auto& entry : fs::directory_iterator(fixture))
            expected.insert(entry.path());
        for (const Carried& c : carried)
            EXPECT_TRUE(file_bytes(c.bytes) == file_bytes(c.source)) << c.name << " is carried as it is";
        // Hand-written: bytes 0 to 255, an empty file, and text crossing a 32 KB data block.
        std::vector<uint8_t> all(256);
        for (int b = 0; b < 256; ++b)
            all[b] = static_cast<uint8_t>(b);
        EXPECT_TRUE(file_bytes(fixture / "bytes.bin") == all);
        EXPECT_TRUE(file_bytes(fixture / "empty.dat").empty());
        EXPECT_EQ(file_bytes(fixture / "lines.txt").size(), 38400u);
    } else {
        std::ifstream list(fs::path(olza::testkit::bin_dir()).parent_path() / "device_folder.txt");
        for (std::string line; std::getline(list, line);)
            if (!line.empty())
                expected.insert(line);
        for (const Carried& c : carried) {
            const std::vector<uint8_t> stripped = file_bytes(c.bytes);
            ASSERT_GE(stripped.size(), 4u) << c.name;
            EXPECT_EQ(std::memcmp(stripped.data(),
                                  "\x7f"
                                  "ELF",
                                  4),
                      0)
                << c.name;
            EXPECT_LE(stripped.size(), fs::file_size(c.source)) << c.name;
        }
    }
    EXPECT_EQ(sources, expected);
}
