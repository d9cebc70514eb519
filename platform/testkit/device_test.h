#pragma once
// A fresh device for each test: a temporary folder holding root/ (the device's "\"), with the
// registry, file-operation faults, free-space override and clock reset before and after, and
// the manual clock on, so that time moves only when the test says so. Checks that the test
// left no handle open.

#include "platform/core/handles.h"
#include "platform/files/device_root.h"
#include "platform/files/disk.h"
#include "platform/files/file_ops.h"
#include "platform/files/registry.h"
#include "platform/kernel/clock.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace olza::testkit {

struct DeviceOptions {
    // The manual clock: time moves only by clock_advance(), Sleep or auto-advance.
    bool manual_clock = true;
    // A private, empty program folder instead of the build's bin folder (for tests of the
    // program-folder mount itself). Otherwise the program folder is the build's, so the
    // suite's libraries load by name as they do on the device.
    bool private_program_folder = false;
};

// A temporary device root that lives as long as the object; usable outside fixtures too.
class TempDevice {
public:
    explicit TempDevice(DeviceOptions options = {}) : m_options(options) {
        std::string pattern = (temp_folder() / "olza-device-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot create a temporary device root");
        m_temp = pattern;
        std::filesystem::create_directories(root());
        set_device_root(root());
        if (m_options.private_program_folder) {
            std::filesystem::create_directories(m_temp / "bin");
            set_program_folder(m_temp / "bin");
        } else if (const char* bin = std::getenv("OLZA_BIN_DIR")) {
            set_program_folder(bin);
        }
        reset_process_state();
        clock_set_manual(m_options.manual_clock);
    }

    ~TempDevice() {
        reset_process_state();
        std::error_code ec;
        std::filesystem::remove_all(m_temp, ec);
    }

    TempDevice(const TempDevice&) = delete;
    TempDevice& operator=(const TempDevice&) = delete;

    // The host folder of "\".
    std::filesystem::path root() const { return m_temp / "root"; }
    // The host folder of the program folder "\Disk\Program Files\olza".
    std::filesystem::path bin() const { return program_folder_host(); }
    // A folder beside the root, outside the device.
    std::filesystem::path outside() const { return m_temp; }

private:
    // TMPDIR where it is set; else tmpfs where the machine has one: the store flushes each write
    // to the disk, which the tests need not wait for.
    static std::filesystem::path temp_folder() {
        if (std::getenv("TMPDIR") == nullptr && std::filesystem::is_directory("/dev/shm"))
            return "/dev/shm";
        return std::filesystem::temp_directory_path();
    }

    static void reset_process_state() {
        registry_reset_for_tests();
        file_ops::reset();
        set_free_space_override(std::nullopt);
        clock_reset_for_tests();
    }

    DeviceOptions m_options;
    std::filesystem::path m_temp;
};

// The fixture most tests derive from.
class DeviceTest : public ::testing::Test {
protected:
    virtual DeviceOptions device_options() const { return {}; }

    void SetUp() override {
        m_device = std::make_unique<TempDevice>(device_options());
        m_handles_before = handle_count();
    }

    void TearDown() override {
        EXPECT_EQ(handle_count(), m_handles_before) << "the test left a handle open";
        m_device.reset();
    }

    std::filesystem::path root() const { return m_device->root(); }
    std::filesystem::path bin() const { return m_device->bin(); }
    std::filesystem::path outside() const { return m_device->outside(); }

    static void write_host(const std::filesystem::path& p, std::string_view bytes) {
        std::filesystem::create_directories(p.parent_path());
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        ASSERT_TRUE(out.good()) << p;
    }

    static std::string read_host(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

private:
    std::unique_ptr<TempDevice> m_device;
    size_t m_handles_before = 0;
};

} // namespace olza::testkit
