/*
 * Gives tests a fixture whose helpers reach files and registry keys directly, beside the store's
 * own functions. SetUp makes a temporary folder, points the device root at it and then resets the
 * registry and the state kept in memory; TearDown resets again before it removes the folder. The
 * put helpers create a key when it is missing, while the reading helpers turn a missing key into
 * an ordinary result, so a test can compare a whole key as one text.
 */
#pragma once
// A fresh device root (and so a fresh registry) per test, with the settings store's in-memory
// state back at its load state, and small helpers to look at files and keys from outside.

#include "libs/prefstore/jkn_registry.h"
#include "libs/prefstore/phone_book_state.h"
#include "platform/core/errors.h"
#include "platform/files/device_root.h"
#include "platform/files/file_ops.h"
#include "platform/files/registry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace olza::jkn::test {

// UTF-16LE bytes of a text, without a byte-order mark.
inline std::string le(std::u16string_view text) {
    std::string bytes;
    for (char16_t unit : text) {
        // Low byte first: U+5317 becomes 0x17, 0x53.
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    return bytes;
}

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "prefstore-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in place, so it needs the writable string; m_root is taken
        // from it only afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_root = pattern;
        set_device_root(m_root);
        registry_reset_for_tests();
        reset_state();
        reset_phone_book();
        file_ops::reset();
    }

    void TearDown() override {
        file_ops::reset();
        registry_reset_for_tests();
        // With an error code, a folder that cannot be removed stays behind instead of throwing out
        // of TearDown.
        std::error_code ec;
        std::filesystem::remove_all(m_root, ec);
    }

    static std::filesystem::path host(std::u16string_view device_path) {
        // A path that cannot be mapped marks the test as failed, but the helper goes on with an
        // empty path.
        auto path = map_device_path(device_path, true);
        EXPECT_TRUE(path.has_value());
        return path.value_or(std::filesystem::path());
    }

    static void make_folder(std::u16string_view device_path) {
        std::filesystem::create_directories(host(device_path));
    }

    static bool file_exists(std::u16string_view device_path) {
        // Unlike host(), a path that cannot be mapped simply counts as absent and fails nothing.
        auto path = map_device_path(device_path);
        return path && std::filesystem::exists(*path);
    }

    static std::string read_file(std::u16string_view device_path) {
        // A file that cannot be opened reads as an empty string, the same as an empty file; use
        // file_exists to tell them apart.
        std::ifstream in(host(device_path), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

    static void write_file(std::u16string_view device_path, std::string_view bytes) {
        std::ofstream out(host(device_path), std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    // Registry access that bypasses the store (and so its change flags).
    static bool key_exists(std::u16string_view path) {
        RegKey key;
        return open_hklm(path, key) == ERROR_SUCCESS;
    }

    static void put_text(std::u16string_view path, std::u16string_view name, std::u16string_view text) {
        RegKey key;
        ASSERT_EQ(create_hklm(path, key), ERROR_SUCCESS);
        std::u16string n(name), t(text);
        // The size is in bytes and includes the terminating null: "6" is written as 4 bytes. A
        // failed assertion leaves only this helper, and the calling test goes on.
        ASSERT_EQ(RegSetValueEx(key.get(), n.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(t.c_str()),
                                static_cast<DWORD>((t.size() + 1) * 2)),
                  ERROR_SUCCESS);
    }

    static void put_number(std::u16string_view path, std::u16string_view name, DWORD value) {
        RegKey key;
        ASSERT_EQ(create_hklm(path, key), ERROR_SUCCESS);
        std::u16string n(name);
        ASSERT_EQ(RegSetValueEx(key.get(), n.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 4),
                  ERROR_SUCCESS);
    }

    // The values of a key as "&,name,type,value" lines in enumeration order (texts up to 1000
    // characters, numbers signed).
    static std::u16string values_of(std::u16string_view path) {
        RegKey key;
        if (open_hklm(path, key) != ERROR_SUCCESS)
            return u"(no key)";
        std::u16string out;
        for (DWORD i = 0;; ++i) {
            char16_t name[300];
            // The call overwrites both lengths with what it found, so they are set again for each
            // value.
            DWORD name_length = 300;
            char16_t data[1001] = {};
            // One unit less than the zeroed buffer holds, so the text ends in a null even when the
            // stored one has none.
            DWORD size = 2000;
            DWORD type = 0;
            // Every error ends the list, not only the end of the values: a text over 2000 bytes
            // cuts it off there.
            if (RegEnumValue(key.get(), i, name, &name_length, nullptr, &type, reinterpret_cast<BYTE*>(data),
                             &size) != ERROR_SUCCESS)
                break;
            out += u"&," + std::u16string(name, name_length) + u"," + (type == REG_SZ ? u"1," : u"4,");
            if (type == REG_SZ) {
                out += std::u16string(data);
            } else {
                int32_t number = 0;
                // Read as signed, so a stored 0xFFFFFFFF is listed as -1.
                std::memcpy(&number, data, 4);
                for (char c : std::to_string(number))
                    out += static_cast<char16_t>(c);
            }
            out += u"\n";
        }
        return out;
    }

    static std::vector<std::u16string> subkeys_of(std::u16string_view path) {
        std::vector<std::u16string> names;
        RegKey key;
        if (open_hklm(path, key) != ERROR_SUCCESS)
            return names;
        for (DWORD i = 0;; ++i) {
            char16_t name[300];
            DWORD length = 300;
            if (RegEnumKeyEx(key.get(), i, name, &length, nullptr, nullptr, nullptr, nullptr) !=
                ERROR_SUCCESS)
                break;
            names.emplace_back(name, length);
        }
        return names;
    }

    std::filesystem::path m_root;
};

} // namespace olza::jkn::test
