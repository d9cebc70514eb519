/*
 * Runs GetSerialNumber against a temporary device root holding a device.conf that the tests write
 * themselves. SetUp creates the folder, makes it the device root and clears the environment
 * variable; TearDown clears the variable again and deletes the folder, so no test sees another's
 * settings.
 */
#include "outside/unitcore/unitcore.h"

#include "platform/files/device_root.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

class UnitcoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X characters in place, so this must be a writable array.
        char tmpl[] = "/tmp/olza-unitcore-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        m_root = tmpl;
        olza::set_device_root(m_root);
        // A value inherited from the calling shell would override device.conf.
        unsetenv("OLZA_DEVICE_SERIAL");
    }
    void TearDown() override {
        unsetenv("OLZA_DEVICE_SERIAL");
        std::filesystem::remove_all(m_root);
    }
    // Each call replaces the whole file, and the temporary stream closes at the end of the
    // statement, before the serial is read.
    void write_conf(const std::string& text) { std::ofstream(m_root / "device.conf") << text; }

    std::filesystem::path m_root;
};

} // namespace

TEST_F(UnitcoreTest, ReadsSerialFromDeviceConf) {
    write_conf("# device\nname = test\nserial = 4211007\n");
    char text[256] = "junk";
    EXPECT_NE(GetSerialNumber(text, sizeof text), 0);
    EXPECT_STREQ(text, "4211007");
}

TEST_F(UnitcoreTest, EnvironmentWins) {
    write_conf("serial=1\n");
    setenv("OLZA_DEVICE_SERIAL", "998877", 1);
    char text[256];
    EXPECT_NE(GetSerialNumber(text, sizeof text), 0);
    EXPECT_STREQ(text, "998877");
}

TEST_F(UnitcoreTest, MissingOrBadSerialGivesZeroAndEmptyText) {
    struct Case {
        const char* conf;
        int size;
    } cases[] = {
        {"", 256},               // no file content
        {"serial=\n", 256},      // empty
        {"serial=12a4\n", 256},  // not decimal
        {"serial=123456\n", 4},  // does not fit the caller's buffer
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.conf);
        write_conf(c.conf);
        // The old content shows that a failed call empties the buffer.
        char text[256] = "junk";
        EXPECT_EQ(GetSerialNumber(text, c.size), 0);
        EXPECT_STREQ(text, "");
    }
    EXPECT_EQ(GetSerialNumber(nullptr, 256), 0);
}
