// The two packages among the program's resources: MS-CAB containers, members stored, each with
// the version file of the carried version and the setup description of its OS. Checked against
// the cabinet layout written out by hand (header, one folder, file entries, data blocks).
#include "pcsetup/install_worker.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

uint32_t u32(const uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t u16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

} // namespace

TEST(CarriedPackages, StoredCabinetsWithVersionFileAndSetupDescription) {
    auto packages = olza::pcsetup::resource_packages();
    for (const char16_t* name : {u"CE5FILE", u"CE6FILE"}) {
        auto cab = packages(name);
        ASSERT_TRUE(cab) << "no resource";
        ASSERT_GT(cab->size(), 36u);
        const uint8_t* p = cab->data();
        EXPECT_EQ(std::memcmp(p, "MSCF", 4), 0);
        EXPECT_EQ(u32(p + 8), cab->size()); // cbCabinet
        EXPECT_EQ(p[24], 3);                // versionMinor
        EXPECT_EQ(p[25], 1);                // versionMajor
        EXPECT_EQ(u16(p + 26), 1);          // one folder
        EXPECT_EQ(u16(p + 28), 2);          // two files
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
