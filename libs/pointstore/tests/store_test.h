#pragma once
// A fresh device per test with the store loaded for site 0, the message boxes of the dialog
// library stood in for by this executable (its exports take the store's calls), the overwrite
// question answered without a screen, and helpers that build expected file bytes by hand.

#include "libs/pointstore/boxes.h"
#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "platform/core/utf.h"
#include "platform/files/device_root.h"
#include "platform/testkit/device_test.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace pointstore_test {

struct Box {
    std::u16string text;
    std::u16string caption;
    unsigned type = 0;
};

// Every box shown since the test began, in order.
std::vector<Box>& shown_boxes();

// Little-endian pieces of hand-written file images.
inline std::string le32(int32_t v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i)
        s[static_cast<size_t>(i)] = static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF);
    return s;
}
inline std::string f64(double v) {
    std::string s(8, '\0');
    std::memcpy(s.data(), &v, 8);
    return s;
}
// UTF-16LE of text, padded with NUL units to `units`.
inline std::string wide(std::u16string_view text, size_t units) {
    std::string s;
    for (size_t i = 0; i < units; ++i) {
        char16_t c = i < text.size() ? text[i] : u'\0';
        s.push_back(static_cast<char>(c & 0xFF));
        s.push_back(static_cast<char>(c >> 8));
    }
    return s;
}
inline std::string zeros(size_t n) {
    return std::string(n, '\0');
}

class StoreTest : public olza::testkit::DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        shown_boxes().clear();
        olza::pointstore::set_overwrite_prompt(nullptr);
        JKJknInit();
        ASSERT_EQ(JZaInit(), 0);
        ASSERT_EQ(JYaInit(), 0);
        ASSERT_EQ(JDbInit(), 0);
    }

    void TearDown() override {
        olza::pointstore::set_overwrite_prompt(nullptr);
        DeviceTest::TearDown();
    }

    // The host file of a device path.
    static std::filesystem::path host(std::u16string_view device_path) {
        auto path = olza::map_device_path(device_path, true);
        EXPECT_TRUE(path.has_value());
        return path.value_or(std::filesystem::path());
    }
    static std::string file(std::u16string_view device_path) { return read_host(host(device_path)); }
    static bool exists(std::u16string_view device_path) { return std::filesystem::exists(host(device_path)); }
    static void put_file(std::u16string_view device_path, std::string_view bytes) {
        write_host(host(device_path), bytes);
    }
    // A site folder's file: "\Disk\olzadata\00\INP\PART.DAT" and so on.
    static std::u16string site_file(std::u16string_view rest, int site = 0) {
        char16_t buf[8];
        buf[0] = static_cast<char16_t>(u'0' + site / 10);
        buf[1] = static_cast<char16_t>(u'0' + site % 10);
        return u"\\Disk\\olzadata\\" + std::u16string(buf, 2) + std::u16string(rest);
    }
    // Point P (number 1, record 0) with X 1, Y 2 and a height of 3, then point Q (2, record 1)
    // without coordinates.
    static void add_first_points() {
        ASSERT_EQ(JZaAppendNoName(1, u"P"), 0);
        ASSERT_EQ(JZaPutXY(0, 1.0, 2.0), 0);
        ASSERT_EQ(JZaPutZ(0, 3.0), 0);
        ASSERT_EQ(JZaAppendNoName(2, u"Q"), 1);
    }
    static std::string record(std::u16string_view device_path, size_t index, size_t size) {
        std::string all = file(device_path);
        if (all.size() < (index + 1) * size)
            return {};
        return all.substr(index * size, size);
    }
};

} // namespace pointstore_test
