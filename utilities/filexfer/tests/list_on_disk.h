#pragma once
// The coordinate list as a reader finds it on the disk: every record of each number, with its
// name and the values its flags vouch for. Read afresh through the store (as a restarted device
// reads it), or from the files' bytes as they stand (what a killed process leaves, whatever the
// store of this process still holds in memory).

#include "utilities/filexfer/tests/points.h"

#include "libs/pointstore/pointstore.h"
#include "libs/pointstore/tests/once_full_list.h"
#include "platform/core/utf.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace olza::filexfer {

struct HeldPoint {
    std::u16string name; // without its blank padding
    std::optional<std::pair<double, double>> xy;
    std::optional<double> z;
    bool operator==(const HeldPoint&) const = default;
};

// Number → its records, in record order.
using HeldList = std::map<int, std::vector<HeldPoint>>;

inline std::u16string Unpadded(std::u16string name) {
    if (const size_t nul = name.find(u'\0'); nul != std::u16string::npos)
        name.resize(nul);
    while (!name.empty() && name.back() == u' ')
        name.pop_back();
    return name;
}

// The point in a record, as the store reads it.
inline HeldPoint HeldAt(int record) {
    WCHAR name[17] = {};
    JZaGetName(record, name);
    HeldPoint p{Unpadded(name), {}, {}};
    double x = 0, y = 0, z = 0;
    if (JZaGetXY(record, &x, &y) == 0)
        p.xy = std::pair(x, y);
    if (JZaGetZ(record, &z) == 0)
        p.z = z;
    return p;
}

// Through the store, loaded afresh from the files; a list that does not load reads as number -1.
inline HeldList ListAfresh() {
    HeldList out;
    if (JZaInit() != 0) {
        out[-1];
        return out;
    }
    for (int r = JZaFindFirst(1); r >= 0; r = JZaFindNext(r, 1)) {
        int no = 0;
        JZaGetNo(r, &no);
        out[no].push_back(HeldAt(r));
    }
    return out;
}

// From the site's ZDAT.DAT and ZXYZ.DAT under the device root, byte by byte. A record whose flags
// vouch for values its ZXYZ record does not hold reads with the name "?unreadable".
inline HeldList ListInFiles(const std::filesystem::path& root) {
    const auto read = [](const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return std::move(bytes).str();
    };
    const auto man = root / "Disk/olzadata/00/MAN";
    const std::string points = read(man / "ZDAT.DAT");
    const std::string xyz = read(man / "ZXYZ.DAT");
    HeldList out;
    for (size_t at = 0; at + 52 <= points.size(); at += 52) {
        int32_t flags = 0, number = 0, index = 0;
        std::memcpy(&flags, points.data() + at, 4);
        std::memcpy(&number, points.data() + at + 4, 4);
        std::memcpy(&index, points.data() + at + 44, 4);
        if (!(flags & 1))
            continue;
        std::u16string name(16, u'\0');
        std::memcpy(name.data(), points.data() + at + 8, 32);
        HeldPoint p{Unpadded(name), {}, {}};
        if (flags & 6) {
            double v[3] = {};
            if (index < 0 || (static_cast<size_t>(index) + 1) * 24 > xyz.size()) {
                p.name = u"?unreadable";
            } else {
                std::memcpy(v, xyz.data() + static_cast<size_t>(index) * 24, 24);
                if (flags & 2)
                    p.xy = std::pair(v[0], v[1]);
                if (flags & 4)
                    p.z = v[2];
            }
        }
        out[number].push_back(p);
    }
    return out;
}

// A long list as a restarted device reads it, cheaply: loaded afresh by the store (a list that does
// not load reads as number -1), the numbers given read through it, the others from the files'
// bytes (read point by point through the store, each value would cost a look at the files).
inline HeldList ListAfreshAround(const std::filesystem::path& root, const std::vector<int>& numbers) {
    HeldList out = ListInFiles(root);
    if (JZaInit() != 0)
        return {{-1, {}}};
    for (int no : numbers) {
        out.erase(no);
        for (int r = JZaFindFirst(1); r >= 0; r = JZaFindNext(r, 1)) {
            int held = 0;
            JZaGetNo(r, &held);
            if (held == no)
                out[no].push_back(HeldAt(r));
        }
    }
    return out;
}

// The points of a list once full and emptied since to `kept` (once_full_list.h), by number.
inline HeldList OnceFullList(int kept) {
    HeldList out;
    for (int r = 0; r < kept; ++r)
        out[r + 1] = {{pointstore_test::once_full_name(r + 1),
                       std::pair(pointstore_test::once_full_x(r), pointstore_test::once_full_y(r)),
                       pointstore_test::once_full_z(r)}};
    return out;
}

// The list as `after` but the numbers `numbers` without coordinates: what a store over them leaves
// where every ZXYZ record is some point's, between a record naming no values and its values.
inline HeldList WithoutCoordinates(HeldList after, const std::vector<int>& numbers) {
    for (int no : numbers)
        for (HeldPoint& p : after[no])
            p = {p.name, std::nullopt, std::nullopt};
    return after;
}

// A point as text, for messages: its name, then its values.
inline void PrintTo(const HeldPoint& p, std::ostream* out) {
    *out << to_utf8(p.name);
    out->precision(12);
    if (p.xy)
        *out << " xy " << p.xy->first << "," << p.xy->second;
    if (p.z)
        *out << " z " << *p.z;
}

// The list as text, a line a record, for messages.
inline std::string Describe(const HeldList& list) {
    std::ostringstream out;
    for (const auto& [no, records] : list)
        for (const HeldPoint& p : records) {
            out << no << " ";
            PrintTo(p, &out);
            out << "\n";
        }
    return out.str();
}

// The points the copy and move tests start from: three to copy or move (one without a height, one
// with a height alone) and two on numbers the runs land on.
inline const HeldPoint kHeldP1{u"P1", std::pair(-12345.6789, 23456.7891), 31.5};
inline const HeldPoint kHeldP2{u"P2", std::pair(-12346.125, 23457.25), std::nullopt};
inline const HeldPoint kHeldP3{u"P3", std::nullopt, 33.25};
inline const HeldPoint kHeldT5{u"T5", std::pair(-15005.125, 26005.5), 55.5};
inline const HeldPoint kHeldT6{u"T6", std::pair(-15006.125, 26006.5), std::nullopt};

// Puts the list's points in by the store's calls (onto an empty list: one record a number).
inline void PutList(const HeldList& list) {
    for (const auto& [no, records] : list)
        for (const HeldPoint& p : records)
            Point(no, p.name.c_str(), p.xy ? p.xy->first : NAN, p.xy ? p.xy->second : NAN, p.z ? *p.z : NAN);
}

inline HeldList StartingList() {
    return {{1, {kHeldP1}}, {2, {kHeldP2}}, {3, {kHeldP3}}, {5, {kHeldT5}}, {6, {kHeldT6}}};
}

// The records of a number in a list: none when it holds none.
inline const std::vector<HeldPoint>& RecordsAt(const HeldList& list, int no) {
    static const std::vector<HeldPoint> none;
    auto it = list.find(no);
    return it == list.end() ? none : it->second;
}

// Every number some of the lists hold.
inline std::set<int> NumbersIn(std::initializer_list<const HeldList*> lists) {
    std::set<int> out;
    for (const HeldList* l : lists)
        for (const auto& [no, records] : *l)
            out.insert(no);
    return out;
}

// A list read where before or after was due, for a message: whole when short, else the numbers
// where the three differ.
inline std::string DescribeAgainst(const HeldList& now, const HeldList& before, const HeldList& after) {
    constexpr size_t kWhole = 40;
    if (now.size() + before.size() + after.size() < kWhole)
        return "reads\n" + Describe(now) + "before\n" + Describe(before) + "after\n" + Describe(after);
    std::string out;
    const auto at = RecordsAt;
    for (int no : NumbersIn({&now, &before, &after}))
        if (at(now, no) != at(before, no) || at(now, no) != at(after, no))
            for (const auto& [what, list] :
                 {std::pair{"reads ", &now}, std::pair{"before ", &before}, std::pair{"after ", &after}})
                out += what + Describe(HeldList{{no, at(*list, no)}});
    return out;
}

// The starting list once 1 to 3 went onto 5: copied or moved, onto the next free numbers (7 to 9)
// or in place of what is there (5 to 7).
inline HeldList ShiftedOntoFive(bool copy, bool replacing) {
    HeldList out = StartingList();
    if (!copy)
        out.erase(out.begin(), out.find(5));
    const int to = replacing ? 5 : 7;
    out[to] = {kHeldP1};
    out[to + 1] = {kHeldP2};
    out[to + 2] = {kHeldP3};
    return out;
}

} // namespace olza::filexfer
