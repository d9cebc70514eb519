#pragma once
// Shared by the resource tests: a fresh device root per test and the program folder on the build's
// bin folder, where the test libraries rctest_survey and rctest_other are loaded from by name.

#include "platform/testkit/build_paths.h"
#include "platform/core/errors.h"
#include "platform/files/device_root.h"
#include "platform/kernel/debug.h"
#include "platform/kernel/module.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <string>

namespace olza::test {

class ResourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "olza-rc-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_root = pattern;
        set_device_root(m_root);
        set_program_folder(olza::testkit::bin_dir());
    }
    void TearDown() override {
        set_debug_sink({});
        std::error_code ec;
        std::filesystem::remove_all(m_root, ec);
    }

    const std::filesystem::path& root() const { return m_root; }

private:
    std::filesystem::path m_root;
};

// A loaded test library, freed at the end of the scope.
class Library {
public:
    explicit Library(const char16_t* name) : m_module(LoadLibrary(name)) {}
    ~Library() {
        if (m_module)
            FreeLibrary(m_module);
    }
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;
    HMODULE get() const { return m_module; }

private:
    HMODULE m_module;
};

} // namespace olza::test
