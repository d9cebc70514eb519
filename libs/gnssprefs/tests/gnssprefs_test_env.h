#pragma once
// A fresh device per test with the settings store initialised and its phone book back at its
// load state, plus byte helpers for files written out by hand.

#include "libs/prefstore/phone_book_state.h"
#include "libs/prefstore/prefstore.h"
#include "platform/files/registry.h"
#include "platform/testkit/device_test.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace olza::gnssprefs::test {

// "2F 00 0A 00" as bytes.
inline std::string hex(std::string_view text) {
    std::string bytes;
    int high = -1;
    for (char c : text) {
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            continue;
        int nibble = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : (std::tolower(c) - 'a' + 10);
        if (high < 0) {
            high = nibble;
        } else {
            bytes.push_back(static_cast<char>(high << 4 | nibble));
            high = -1;
        }
    }
    return bytes;
}

// UTF-16LE bytes of a text, without a byte-order mark.
inline std::string le(std::u16string_view text) {
    std::string bytes;
    for (char16_t unit : text) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    return bytes;
}

// Puts a paired device into the device's Bluetooth registry, as its stack would.
inline void pair(std::u16string_view device_class, std::u16string_view address, std::u16string_view name) {
    std::u16string path = u"SOFTWARE\\Microsoft\\Bluetooth\\Device\\" + std::u16string(device_class) + u"\\" +
                          std::u16string(address);
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                             nullptr),
              ERROR_SUCCESS);
    std::u16string text(name);
    EXPECT_EQ(RegSetValueEx(key, u"name", 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                            static_cast<DWORD>((text.size() + 1) * 2)),
              ERROR_SUCCESS);
    RegCloseKey(key);
}

// The settings store initialised, its phone book at its load state, the data folder there.
inline void init_settings(const std::filesystem::path& root) {
    jkn::reset_phone_book();
    JKJknInit();
    std::filesystem::create_directories(root / "Disk" / "olzadata");
}

class GnssPrefsTest : public testkit::DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        init_settings(root());
    }
    void TearDown() override {
        jkn::reset_phone_book();
        DeviceTest::TearDown();
    }
};

} // namespace olza::gnssprefs::test
