#pragma once
// A coordinate list that was once full and has been emptied since: every one of its 10,000 point
// records has been used, and a freed record keeps naming the ZXYZ record it had, so each record
// names its own and ZXYZ.DAT holds 10,000. The files are written from their byte layout (made
// once per size and kept for the test program's run), not by 10,000 stores.
//
// The points in use are the first `kept` records, numbered from 1 (record r holds number r + 1),
// named by their number (once_full_name), with X, Y and Z; the freed ones after them have number 0 and flags
// 0 and keep their name and ZXYZ record, as a deletion leaves them.

#include <cstdint>
#include <cstring>
#include <map>
#include <string>

namespace pointstore_test {

inline constexpr int kOnceFullRecords = 10000;

// The values of the point in record r (and of ZXYZ record r): binary fractions, exact in text.
inline double once_full_x(int r) {
    return -12000.125 - r;
}
inline double once_full_y(int r) {
    return 23000.75 + r;
}
inline double once_full_z(int r) {
    return 40.5 + r % 100;
}
// "P" and the number's digits as letters (0 as A, 1 as B ...): a name without a branch number, so
// that storing it leaves nothing in the registry.
inline std::u16string once_full_name(int number) {
    std::u16string name = u"P";
    for (char c : std::to_string(number))
        name.push_back(static_cast<char16_t>(u'A' + (c - '0')));
    return name;
}

struct OnceFullFiles {
    std::string points; // ZDAT.DAT: 10,000 records of 52 bytes
    std::string xyz;    // ZXYZ.DAT: 10,000 records of three doubles
};

inline const OnceFullFiles& once_full_files(int kept) {
    static std::map<int, OnceFullFiles> made;
    auto [it, fresh] = made.try_emplace(kept);
    if (!fresh)
        return it->second;
    auto put32 = [](std::string& out, int32_t v) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF));
    };
    auto put64 = [](std::string& out, double v) {
        char bytes[8];
        std::memcpy(bytes, &v, 8);
        out.append(bytes, 8);
    };
    OnceFullFiles& f = it->second;
    f.points.reserve(kOnceFullRecords * 52);
    f.xyz.reserve(kOnceFullRecords * 24);
    for (int r = 0; r < kOnceFullRecords; ++r) {
        const bool in_use = r < kept;
        put32(f.points, in_use ? 1 | 2 | 4 : 0); // in use, X and Y, Z
        put32(f.points, in_use ? r + 1 : 0);
        std::u16string name = once_full_name(r + 1);
        name.resize(16, u' ');
        name.append(2, u'\0'); // the NUL and the spare character
        for (char16_t c : name) {
            f.points.push_back(static_cast<char>(c & 0xFF));
            f.points.push_back(static_cast<char>(c >> 8));
        }
        put32(f.points, r);  // its own ZXYZ record
        put32(f.points, -1); // no angle and distance triple
        put64(f.xyz, once_full_x(r));
        put64(f.xyz, once_full_y(r));
        put64(f.xyz, once_full_z(r));
    }
    return f;
}

} // namespace pointstore_test
