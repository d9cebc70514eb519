#pragma once
// A cabinet for the installer's tests, laid out from the format: header, one folder of stored
// data in blocks of at most 65535 bytes, one file entry per member in order.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace olza::test {

inline std::vector<uint8_t> stored_cabinet(const std::vector<std::pair<std::string, std::string>>& members) {
    std::vector<uint8_t> c;
    auto u16 = [&](uint32_t v) {
        c.push_back(static_cast<uint8_t>(v));
        c.push_back(static_cast<uint8_t>(v >> 8));
    };
    auto u32 = [&](uint32_t v) { u16(v), u16(v >> 16); };
    std::string data;
    for (const auto& m : members)
        data += m.second;
    const size_t blocks = (data.size() + 65534) / 65535;
    c = {'M', 'S', 'C', 'F', 0, 0, 0, 0};
    u32(0); // cbCabinet, set at the end
    u32(0);
    u32(44); // coffFiles: after the header and the one folder
    u32(0);
    c.push_back(3), c.push_back(1); // version 1.3
    u16(1);
    u16(static_cast<uint32_t>(members.size()));
    u16(0), u16(0), u16(0); // flags, setID, iCabinet
    u32(0);                 // coffCabStart, set below
    u16(static_cast<uint32_t>(blocks));
    u16(0); // stored
    size_t offset = 0;
    for (const auto& m : members) {
        u32(static_cast<uint32_t>(m.second.size()));
        u32(static_cast<uint32_t>(offset));
        u16(0);                   // folder
        u16(0x5A21), u16(0x0000); // date, time
        u16(0x20);                // attributes
        c.insert(c.end(), m.first.begin(), m.first.end());
        c.push_back(0);
        offset += m.second.size();
    }
    const uint32_t data_at = static_cast<uint32_t>(c.size());
    for (int i = 0; i < 4; ++i)
        c[36 + i] = static_cast<uint8_t>(data_at >> (8 * i));
    for (size_t at = 0; at < data.size(); at += 65535) {
        const size_t n = std::min<size_t>(65535, data.size() - at);
        u32(0); // checksum: none
        u16(static_cast<uint32_t>(n));
        u16(static_cast<uint32_t>(n));
        c.insert(c.end(), data.begin() + static_cast<ptrdiff_t>(at),
                 data.begin() + static_cast<ptrdiff_t>(at + n));
    }
    for (int i = 0; i < 4; ++i)
        c[8 + i] = static_cast<uint8_t>(c.size() >> (8 * i));
    return c;
}

} // namespace olza::test
