#pragma once
// A surveyor's day on one device, read back: the coordinate list as the next start reads it from
// the disk, and the point lines of the SIMA file the office computer kept from the send, each as
// number, name without its padding and coordinates; the computer must hold what the device holds.

#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"
#include "platform/files/device_root.h"
#include "platform/testkit/device_test.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace olza::shell::test {

struct Held {
    std::string name;
    double x, y, z;
    bool hasZ;
};

// The device's list opened afresh from its root, as the next start opens it.
inline void LoadList(const testkit::TempDevice& device) {
    set_device_root(device.root());
    JKJknInit();
    ASSERT_EQ(JZaInit(), 0);
}

// Every record of the list (the last of a number, where it holds two).
inline std::map<int, Held> DeviceList() {
    std::map<int, Held> out;
    for (int r = JZaFindFirst(1); r >= 0; r = JZaFindNext(r, 1)) {
        int no = 0;
        WCHAR name[17] = {};
        JZaGetNo(r, &no);
        JZaGetName(r, name);
        Held h{};
        for (int i = 0; i < 16 && name[i] != 0; ++i)
            h.name.push_back(static_cast<char>(name[i]));
        while (!h.name.empty() && h.name.back() == ' ')
            h.name.pop_back();
        JZaGetXY(r, &h.x, &h.y);
        h.hasZ = JZaGetZ(r, &h.z) == 0;
        out[no] = h;
    }
    return out;
}

// One point as another holds it: the same name, and the same coordinates within `tolerance`.
inline void ExpectSamePoint(const Held& got, const Held& want, double tolerance) {
    EXPECT_EQ(got.name, want.name);
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_EQ(got.hasZ, want.hasZ);
    if (got.hasZ && want.hasZ) {
        EXPECT_NEAR(got.z, want.z, tolerance);
    }
}

// The computer holds what the device's list holds: one SIMA point line a record of the list,
// each with the record's number, name and coordinates as written (four decimals).
inline void ExpectSentAsHeld(const std::filesystem::path& sent) {
    const std::map<int, Held> held = DeviceList();
    std::ifstream in(sent, std::ios::binary);
    std::map<int, Held> received;
    int lines = 0;
    for (std::string line; std::getline(in, line);) {
        if (!line.starts_with("A01,"))
            continue;
        ++lines;
        std::vector<std::string> f;
        std::stringstream fields(line.substr(4));
        for (std::string v; std::getline(fields, v, ',');)
            f.push_back(v);
        ASSERT_GE(f.size(), 5u) << line;
        Held h{};
        h.name = f[1];
        while (!h.name.empty() && h.name.back() == ' ')
            h.name.pop_back();
        h.x = std::stod(f[2]);
        h.y = std::stod(f[3]);
        h.hasZ = !f[4].empty();
        h.z = h.hasZ ? std::stod(f[4]) : 0;
        received[std::stoi(f[0])] = h;
    }
    EXPECT_EQ(lines, JZaGetCnt());
    ASSERT_EQ(received.size(), held.size());
    for (const auto& [no, h] : held) {
        SCOPED_TRACE(no);
        ASSERT_EQ(received.count(no), 1u);
        ExpectSamePoint(received.at(no), h, 0.00005);
    }
}

} // namespace olza::shell::test
