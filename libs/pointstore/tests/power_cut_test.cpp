// A power cut at any point of any store call leaves what readers see as before the call or
// after it: every state of the files a cut can leave (platform/testkit/power_cut.h) is opened
// afresh and read whole. Nothing acknowledged before the call changes, nothing half-written
// reads as whole, and a value that never reached the disk does not read as 0. After a cut the
// work records also take later calls as if the cut call had been whole or never made.

#include "libs/pointstore/boxes.h"
#include "libs/pointstore/point_append.h"
#include "libs/pointstore/point_list_hold.h"
#include "libs/pointstore/point_put.h"
#include "libs/pointstore/records.h"
#include "libs/pointstore/store_file.h"
#include "libs/pointstore/tests/once_full_list.h"
#include "libs/pointstore/tests/store_test.h"
#include "libs/pointstore/work_record_hold.h"
#include "platform/testkit/power_cut.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iomanip>
#include <map>
#include <set>
#include <sstream>
#include <tuple>

namespace pointstore_test {
namespace {

namespace fs = std::filesystem;
using olza::testkit::PowerCut;

constexpr int kSlot = 4; // the slot the reads use; the writers use slot 0

// States laid out at one cut point: a sample beyond the first, or every one.
constexpr size_t kSomeStates = 48;
constexpr size_t kEveryState = 1u << 16;

// What a view opens afresh and reads: the coordinate list, the field book, the work records.
enum Parts : unsigned { kPoints = 1, kBook = 2, kWork = 4 };

// The lengths of the blocks the writers below store.
constexpr int kLengths[] = {96, 80, 104};

// The entries of a chain by their node indexes: the blocks of a node, or its children.
std::vector<int> chain(int part, int node, bool children, bool* whole = nullptr) {
    std::vector<int> out;
    if (whole)
        *whole = true;
    if (children) {
        JDbNodeLoc child{};
        if (JDbNode0top(part, node, kSlot, &child) != 0)
            return out;
        do
            out.push_back(child.node);
        while (out.size() < 1000 && JDbNode0next(&child) == 0);
        return out;
    }
    int data = 0;
    if (JDbData0top(part, node, kSlot, &data) != 0)
        return out;
    std::string buffer(104, '\0');
    while (data != -1 && out.size() < 1000) {
        const int at = data;
        bool read = false;
        for (int length : kLengths)
            if (JDbData0get(part, node, kSlot, &data, length, buffer.data()) == 0) {
                read = true;
                break;
            }
        if (!read) {
            if (whole)
                *whole = false;
            break;
        }
        out.push_back(at);
    }
    return out;
}

void read_tree(std::ostringstream& out, int part, int node, int depth) {
    int data = 0;
    if (JDbData0top(part, node, kSlot, &data) == 0) {
        std::string buffer(104, '\0');
        while (data != -1) {
            const int at = data;
            bool read = false;
            for (int length : kLengths)
                if (JDbData0get(part, node, kSlot, &data, length, buffer.data()) == 0) {
                    out << " b" << at << ":" << length << ":" << buffer.substr(0, 1) << "="
                        << std::hash<std::string>{}(buffer.substr(0, static_cast<size_t>(length)));
                    read = true;
                    break;
                }
            if (!read) {
                out << " unreadable" << at;
                break;
            }
        }
    }
    if (depth > 8)
        return;
    for (int child : chain(part, node, true)) {
        out << " [" << child;
        read_tree(out, part, child, depth + 1);
        out << " ]";
    }
}

// The points as the store holds them now, a line each, up to record `through`.
std::string view_points_as_held(int through = olza::pointstore::kRecords) {
    std::ostringstream out;
    out << std::setprecision(17);
    for (int r = JZaFindFirst(1); r >= 0 && r < through; r = JZaFindNext(r, 1)) {
        int number = 0;
        WCHAR name[17] = {};
        double x = 0, y = 0, z = 0, a = 0, b = 0, c = 0;
        JZaGetNo(r, &number);
        out << "Z" << r << ":" << number << ":" << JZaGetName(r, name) << olza::to_utf8(name);
        out << " xy" << JZaHasXY(r) << JZaGetXY(r, &x, &y) << " " << x << "," << y;
        out << " z" << JZaHasZ(r) << JZaGetZ(r, &z) << " " << z;
        out << " t" << JZaHasAVD(r) << JZaGetAVD(r, &a, &b, &c) << " " << a << "," << b << "," << c << "\n";
    }
    return out.str();
}

// A long list is read through the store up to this record; the rest as a fresh reader finds it in
// the files: read point by point, each value would cost the store a look at the files.
constexpr int kListedThrough = 16;

// The points from record `from` on as the files give them to a fresh reader (number, name, and the
// values their flags vouch for), folded into one line.
std::string rest_of_points(int from) {
    auto bytes = [](std::u16string_view name) {
        const auto host = olza::map_device_path(u"\\Disk\\olzadata\\00\\MAN" + std::u16string(name), true);
        std::ifstream in(host.value_or(fs::path()), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return std::move(bytes).str();
    };
    const std::string points = bytes(u"\\ZDAT.DAT"), xyz = bytes(u"\\ZXYZ.DAT"), avd = bytes(u"\\ZAVD.DAT");
    std::string read;
    int count = 0;
    auto values = [&](const std::string& file, int32_t index, size_t from_byte, size_t size) {
        const size_t at = static_cast<size_t>(index) * sizeof(olza::pointstore::Triple) + from_byte;
        read += index >= 0 && at + size <= file.size() ? file.substr(at, size) : std::string("unreadable");
    };
    for (size_t at = static_cast<size_t>(from) * 52; at + 52 <= points.size(); at += 52) {
        int32_t flags = 0, xyz_index = 0, avd_index = 0;
        std::memcpy(&flags, points.data() + at, 4);
        std::memcpy(&xyz_index, points.data() + at + 44, 4);
        std::memcpy(&avd_index, points.data() + at + 48, 4);
        if (!(flags & 1))
            continue;
        ++count;
        read.append(points, at, 44); // flags, number, name
        if (flags & 2)
            values(xyz, xyz_index, 0, 16);
        if (flags & 4)
            values(xyz, xyz_index, 16, 8);
        if (flags & 8)
            values(avd, avd_index, 0, 24);
    }
    return "from Z" + std::to_string(from) + " on: " + std::to_string(count) + " points, " +
           std::to_string(std::hash<std::string>{}(read)) + "\n";
}

// What a reader of the store sees, loaded afresh from the files.
std::string view(unsigned parts) {
    std::ostringstream out;
    out << std::setprecision(17);
    if (parts & kPoints) {
        out << "points " << JZaInit() << "\n";
        const bool in_part = JZaGetCnt() > 4 * kListedThrough;
        out << view_points_as_held(in_part ? kListedThrough : olza::pointstore::kRecords);
        if (in_part)
            out << rest_of_points(kListedThrough);
    }
    if (parts & kBook) {
        out << "book " << JYaInit() << "\n";
        for (int r = JYaFindFirst(1); r >= 0; r = JYaFindNext(r, 1)) {
            int s = 0, b = 0, t = 0;
            double h = 0, v = 0, d = 0, ih = 0, th = 0;
            JYaGetNo(r, &s, &b, &t);
            out << "Y" << r << ":" << s << "," << b << "," << t;
            out << " avd" << JYaGetAVD(r, &h, &v, &d) << " " << h << "," << v << "," << d;
            out << " ih" << JYaGetIHFS(r, &ih, &th) << " " << ih << "," << th << "\n";
        }
    }
    if (parts & kWork) {
        out << "work " << JDbInit() << "\n";
        int part = 0;
        for (int more = JDbPart0first(&part, 0); more == 0; more = JDbPart0next(&part, 0)) {
            WCHAR name[14] = {}, title[20] = {};
            int program = 0, value = 0;
            JDbPart0inf(part, name, &program, title, &value);
            out << "P" << part << ":" << olza::to_utf8(name) << ":" << program << ":" << value;
            JDbNodeLoc root{};
            if (JDbNode0serch(kSlot, &root, 2, part, u"") == 0)
                read_tree(out, part, 0, 0);
            else
                out << " unreadable";
            out << "\n";
        }
    }
    return out.str();
}

// Later calls on work record 1 as a cut left it: a block appended to the root's chain ends it,
// a child node appended ends the root's children, and the first block deleted is gone with the
// others kept. Empty when they hold, else what went wrong.
std::string later_calls_go_on() {
    JDbNodeLoc h{};
    if (JDbNode0serch(0, &h, 2, 1, u"") != 0)
        return {}; // no work record 1 in this state
    std::ostringstream why;
    bool whole = true;
    std::vector<int> blocks = chain(1, 0, false, &whole);
    if (!whole)
        return {}; // the view has reported it
    int added = 0;
    if (JDbData0add(1, 0, 0, &added, 96, std::string(96, 'z').data()) != 0)
        why << "appending a block failed; ";
    blocks.push_back(added);
    if (chain(1, 0, false) != blocks)
        why << "the appended block does not end the chain; ";
    std::vector<int> children = chain(1, 0, true);
    if (JDbNode0add(1, 0, 0, &h) != 0)
        why << "appending a node failed; ";
    children.push_back(h.node);
    if (chain(1, 0, true) != children)
        why << "the appended node does not end the children; ";
    if (JDbData0del(1, 0, 0, blocks.front()) != 0)
        why << "deleting the first block failed; ";
    blocks.erase(blocks.begin());
    if (chain(1, 0, false) != blocks)
        why << "the delete did not leave the other blocks; ";
    if (!children.empty()) {
        h = {1, children.front(), 0};
        if (JDbNode0ins(&h) != 0)
            why << "inserting a node failed; ";
        children.insert(children.begin(), h.node);
        if (chain(1, 0, true) != children)
            why << "the inserted node is not first; ";
    }
    return why.str();
}

// The lines of a view by their point ("Z3:" and on).
std::map<std::string, std::string> point_lines(const std::string& text) {
    std::map<std::string, std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.starts_with("Z"))
            out[line.substr(0, line.find(':'))] = line;
    return out;
}

// A view read where before or after (when given) was due, for a message: whole when short, else
// the lines of the points where the three differ.
std::string shown_against(const std::string& now, const std::string& before, const std::string* after) {
    constexpr size_t kWhole = 4000;
    if (now.size() + before.size() < kWhole)
        return now + "instead of\n" + before + (after ? "or\n" + *after : std::string());
    const auto n = point_lines(now), b = point_lines(before), a = after ? point_lines(*after) : b;
    std::set<std::string> points;
    for (const auto* lines : {&n, &b, &a})
        for (const auto& [point, line] : *lines)
            points.insert(point);
    std::string out = now.substr(0, now.find('\n') + 1);
    for (const std::string& point : points) {
        auto in = [&](const auto& lines) {
            auto it = lines.find(point);
            return it == lines.end() ? std::string("(none)") : it->second;
        };
        if (in(n) != in(b) || in(n) != in(a))
            out += point + ": reads " + in(n) + "\n  before " + in(b) + "\n  after  " + in(a) + "\n";
    }
    return out;
}

class PowerCutTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        add_first_points();
        ASSERT_EQ(JZaAppendNoName(3, u"R"), 2);
        ASSERT_EQ(JZaPutXY(2, 4.0, 5.0), 0); // coordinates without a height
        ASSERT_EQ(JZaAppendNoName(4, u"S"), 3);
        ASSERT_EQ(JYaAppendNo(1, 2, 3), 0);
        ASSERT_EQ(JDbPart0add(0, 1, u"W", 31, u"T", 1), 0);
        JDbNodeLoc h{};
        ASSERT_EQ(JDbNode0serch(0, &h, 2, 1, u""), 0);
        ASSERT_EQ(JDbNode0add(1, 0, 0, &h), 0); // node 1
        int data = 0;
        ASSERT_EQ(JDbData0add(1, 0, 0, &data, 96, std::string(96, 'a').data()), 0); // block 2
        ASSERT_EQ(JDbData0add(1, 1, 0, &data, 96, std::string(96, 'b').data()), 0); // block 3
        m_baseline = outside() / "baseline";
        fs::copy(root(), m_baseline, fs::copy_options::recursive);
    }

    // Back to the files SetUp made, loaded afresh, with the writers' slot 0 on work record 1.
    void restore_baseline() {
        fs::remove_all(root());
        fs::copy(m_baseline, root(), fs::copy_options::recursive);
        olza::registry_reset_for_tests();
        view(kPoints | kBook | kWork);
        JDbNodeLoc h{};
        ASSERT_EQ(JDbNode0serch(0, &h, 2, 1, u""), 0);
    }

    // Runs the calls one by one under the harness and checks every state a cut leaves: within
    // call i it reads as before or after that call (or as `also` makes of those two, where given),
    // and once the call returned as after it. later: calls to make on each state once it has been
    // read, empty when they go on. every: each state laid out, none of them a sample; their count
    // is printed.
    void check_calls(unsigned parts, const std::vector<std::function<int()>>& calls,
                     const std::function<std::string()>& later = {}, bool every = false,
                     const std::function<std::string(const std::string&, const std::string&)>& also = {}) {
        std::vector<std::string> views{view(parts)};
        PowerCut cut(root());
        for (const auto& c : calls) {
            cut.call([&] { EXPECT_GE(c(), 0) << "call " << views.size() << " failed"; });
            views.push_back(view(parts));
        }
        for (size_t i = 1; i < views.size(); ++i)
            ASSERT_NE(views[i - 1], views[i]) << "call " << i << " changes nothing";
        size_t bad = 0, sampled = 0;
        // What the reader saw and what later calls met, for each distinct state of the files.
        std::map<size_t, std::pair<std::string, std::string>> seen;
        const size_t states = cut.each_state(
            [&](const PowerCut::Cut& at) {
                sampled += at.sampled ? 1 : 0;
                auto [it, fresh] = seen.try_emplace(at.files);
                if (fresh) {
                    it->second.first = view(parts);
                    it->second.second = later ? later() : std::string();
                }
                const auto& [now, broken] = it->second;
                const std::string& before = views[static_cast<size_t>(at.returned)];
                const std::string* after = at.inside ? &views[static_cast<size_t>(at.returned) + 1] : nullptr;
                if ((now == before || (after && (now == *after || (also && now == also(before, *after))))) &&
                    broken.empty())
                    return;
                if (++bad <= 3)
                    ADD_FAILURE() << "cut after " << at.changes << " changes (" << at.returned
                                  << " calls returned" << (at.inside ? ", within the next" : "") << ", kept "
                                  << at.kept << ") reads\n"
                                  << shown_against(now, before, after) << broken;
            },
            every ? kEveryState : kSomeStates);
        EXPECT_EQ(bad, 0u) << "of " << states << " states";
        if (every) {
            EXPECT_EQ(sampled, 0u) << "states laid out as a sample";
            std::printf("%zu states\n", states);
        }
        // The files are as the calls left them again.
        EXPECT_EQ(view(parts), views.back());
    }

    fs::path m_baseline;
};

TEST_F(PowerCutTest, PointListCalls) {
    restore_baseline();
    check_calls(kPoints,
                {
                    [] { return JZaAppendNoName(10, u"N"); },
                    [] {
                        return olza::pointstore::append_point_with_coordinates(11, u"C", {6.0, 7.0, 8.0});
                    },
                    [] { return JZaPutXY(1, 5.0, 6.0); }, // first coordinates
                    [] { return JZaPutZ(1, 7.0); },       // then the height
                    [] { return JZaPutZ(3, 9.0); },       // a height first
                    [] { return JZaPutZ(2, 9.5); },       // a height beside coordinates
                    [] { return JZaPutXY(0, 8.0, 9.0); }, // coordinates overwritten
                    [] { return JZaPutAVD(1, 1.0, 2.0, 3.0); },
                    [] { return JZaPutNoName(3, 77, u"T"); },
                    [] { return JZaDelete(3); },
                });
    check_calls(kBook, {[] { return JYaAppendNo(4, 5, 6); }, [] { return JYaPutAVD(1, 1.0, 2.0, 3.0); },
                        [] { return JYaPutIHFS(1, 1.5, 1.6); }});
}

TEST_F(PowerCutTest, PointListCallsUnderAHold) {
    olza::pointstore::PointListHold held;
    restore_baseline();
    double x = 0, y = 0;
    ASSERT_EQ(JZaGetXY(0, &x, &y), 0);
    check_calls(kPoints,
                {[] { return JZaPutXY(1, 5.0, 6.0); }, [] { return JZaPutZ(1, 7.0); },
                 [] {
                     return olza::pointstore::append_point_with_coordinates(12, u"H", {1.0, 2.0, {}});
                 }});
}

int overwrite_agreed_count = 0;
olza::pointstore::OverwriteAnswer agree(int, const char16_t*) {
    ++overwrite_agreed_count;
    return {1, false};
}

// A program's store over a listed point, asked first (ZhyChk) and answered yes: every state a cut
// leaves reads the point as before the store or as after it, name, X, Y, Z and its angle and
// distance triple together: never new coordinates under the old name or beside the old height.
TEST_F(PowerCutTest, AStoreOverAListedPointIsWholeOrAsBefore) {
    using olza::pointstore::put_point;
    restore_baseline();
    SetIntJkn(u"ZhyChk", 1);
    const auto old = olza::pointstore::set_overwrite_prompt(&agree);
    overwrite_agreed_count = 0;
    check_calls(kPoints,
                {
                    [] {
                        return put_point(1, u"NEW", {std::array{10.5, 20.5}, 30.5});
                    }, // name, X, Y, Z
                    [] {
                        return put_point(1, u"FLAT", {std::array{11.5, 21.5}, std::nullopt});
                    }, // keeps Z
                    [] {
                        return put_point(3, nullptr, {std::nullopt, 9.5});
                    }, // a height alone, name kept
                    [] {
                        return put_point(2, u"Q2", {std::array{6.5, 7.5}, 8.5});
                    },                                      // onto a point without values
                    [] { return put_point(4, u"S2", {}); }, // the name alone
                    [] { return JZaPutAVD(2, 1.25, 2.25, 3.25); },
                    [] {
                        return put_point(3, u"R2", {std::array{-4.5, 5.5}, std::nullopt});
                    }, // keeps the triple
                },
                {}, true);
    olza::pointstore::set_overwrite_prompt(old);
    SetIntJkn(u"ZhyChk", 0);
    EXPECT_EQ(overwrite_agreed_count, 3) << "asked over X and Y held";
    double x = 0, y = 0, z = 0, a = 0, b = 0, c = 0;
    ASSERT_EQ(JZaGetXY(0, &x, &y), 0);
    ASSERT_EQ(JZaGetZ(0, &z), 0);
    EXPECT_EQ(std::tuple(x, y, z), std::tuple(11.5, 21.5, 30.5));
    ASSERT_EQ(JZaGetXY(2, &x, &y), 0);
    ASSERT_EQ(JZaGetZ(2, &z), 0);
    ASSERT_EQ(JZaGetAVD(2, &a, &b, &c), 0);
    EXPECT_EQ(std::tuple(x, y, z, a, b, c), std::tuple(-4.5, 5.5, 9.5, 1.25, 2.25, 3.25));
}

// The view with the coordinates gone of the points that `after` changed: what a store leaves in a
// list where every ZXYZ record is some point's, its record naming no values before the point's
// own ZXYZ record takes the new ones.
std::string without_new_coordinates(const std::string& before, const std::string& after) {
    const auto was = point_lines(before);
    std::istringstream in(after);
    std::string out;
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("Z")) {
            auto it = was.find(line.substr(0, line.find(':')));
            if (it == was.end() || it->second != line)
                line =
                    line.substr(0, line.find(" xy")) + " xy-1-1 0,0 z-1-1 0" + line.substr(line.find(" t"));
        }
        out += line + "\n";
    }
    return out;
}

// A program's store over point 5 after a cut: empty when it went in whole without a box.
std::string later_store_over_five() {
    shown_boxes().clear();
    if (olza::pointstore::put_point(5, u"LATER", {std::array{-16000.5, 27000.25}, 88.75}) < 0)
        return "a later store failed; ";
    const int record = JZaSearchNo(5);
    WCHAR name[17] = {};
    double x = 0, y = 0, z = 0;
    if (JZaGetName(record, name) != 0 || JZaGetXY(record, &x, &y) != 0 || JZaGetZ(record, &z) != 0 ||
        std::u16string(name) != u"LATER           " ||
        std::tuple(x, y, z) != std::tuple(-16000.5, 27000.25, 88.75))
        return "a later store does not read back whole; ";
    if (!shown_boxes().empty())
        return "a later store said " + olza::to_utf8(shown_boxes().front().text) + "; ";
    return {};
}

// A list once full and emptied since (once_full_list.h: every point record used, each naming its
// own ZXYZ record, the freed ones too): a program's store over a held number, with a name and
// without one, and a point put in place of the one under its number (a copy's 後優先) leave the
// list as before or after in every state a cut leaves, and a later store goes in whole. With all
// 10,000 in use no ZXYZ record is spare: a cut may leave the point under its new name without
// coordinates, never its new values under its old name.
TEST_F(PowerCutTest, AStoreOverAHeldNumberInAListOnceFullIsWholeOrAsBefore) {
    using olza::pointstore::put_point;
    using olza::pointstore::put_whole_point;
    SetIntJkn(u"ZhyChk", 0);
    for (const int kept : {10, 1000, 9999, kOnceFullRecords}) {
        SCOPED_TRACE(kept);
        put_file(site_file(u"\\MAN\\ZDAT.DAT"), once_full_files(kept).points);
        put_file(site_file(u"\\MAN\\ZXYZ.DAT"), once_full_files(kept).xyz);
        fs::remove(host(site_file(u"\\MAN\\ZAVD.DAT")));
        ASSERT_EQ(JZaInit(), 0);
        ASSERT_EQ(JZaGetCnt(), kept);
        std::printf("%d points in use: ", kept);
        check_calls(kPoints,
                    {
                        [] {
                            return put_point(2, u"NEWB", {std::array{-15000.25, 26000.5}, 75.25});
                        },
                        [] {
                            return put_point(3, nullptr, {std::array{-15001.5, 26001.75}, std::nullopt});
                        },
                        [] {
                            return put_whole_point(1, u"COPYA", {std::array{-15002.5, 26002.25}, 77.5}, true);
                        },
                    },
                    later_store_over_five, true,
                    kept == kOnceFullRecords ? without_new_coordinates : nullptr);
    }
}

// A run that the user sees as one (an import, a receive) flushes once, at its end: a cut within
// it may keep any of its calls, but each point reads as before the run or as the run leaves it.
TEST_F(PowerCutTest, ARunOfCallsLeavesEachPointWholeOrAsBefore) {
    restore_baseline();
    const auto before = point_lines(view(kPoints));
    PowerCut cut(root());
    cut.call([] {
        olza::pointstore::BulkWrites bulk;
        EXPECT_GE(olza::pointstore::append_point_with_coordinates(11, u"C", {6.0, 7.0, 8.0}), 0);
        EXPECT_EQ(JZaPutXY(1, 5.0, 6.0), 0);
        EXPECT_EQ(JZaPutZ(1, 7.0), 0);
        EXPECT_EQ(JZaPutZ(3, 9.0), 0);
        EXPECT_EQ(JZaPutZ(2, 9.5), 0);
        EXPECT_EQ(JZaPutXY(0, 8.0, 9.0), 0);
        EXPECT_EQ(JZaPutAVD(2, 1.0, 2.0, 3.0), 0);
        EXPECT_TRUE(bulk.finish());
    });
    const auto after = point_lines(view(kPoints));
    size_t bad = 0;
    cut.each_state(
        [&](const PowerCut::Cut& at) {
            for (const auto& [point, line] : point_lines(view(kPoints))) {
                auto was = before.find(point);
                auto is = after.find(point);
                if ((was != before.end() && was->second == line) || (is != after.end() && is->second == line))
                    continue;
                if (++bad <= 3)
                    ADD_FAILURE() << "cut after " << at.changes << " changes (kept " << at.kept
                                  << "): " << line;
            }
        },
        6);
    EXPECT_EQ(bad, 0u);
}

// What the list holds now, as the store answers (without loading it afresh): a line a point, its
// number, name and values, without its record.
std::set<std::string> point_contents() {
    std::set<std::string> out;
    std::istringstream in(view_points_as_held());
    for (std::string line; std::getline(in, line);)
        out.insert(line.substr(line.find(':') + 1));
    return out;
}

// Within a run, what a call gave up (a point's number, its record and its ZXYZ record) is taken
// again only once the disk has the call: a cut never leaves one number on two points, nor a point
// with values it was never given; a point put in place of another is the one or the other.
TEST_F(PowerCutTest, ARunTakesWhatItGaveUpOnlyOnceTheDiskHasIt) {
    restore_baseline();
    std::set<std::string> allowed = point_contents();
    PowerCut cut(root());
    cut.call([&] {
        olza::pointstore::BulkWrites bulk;
        const std::vector<std::function<int()>> calls = {
            [] { return JZaDelete(0); }, // P, number 1, freed
            [] {
                return olza::pointstore::append_point_with_coordinates(1, u"N", {6.0, 7.0, 8.0});
            },
            [] { return JZaPutNoName(2, 9, u"R"); }, // R gives up 3
            [] { return JZaPutNoName(3, 3, u"S"); }, // and S takes it
            [] {
                return olza::pointstore::put_whole_point(9, u"W", {std::array{1.5, 2.5}, 3.5}, true);
            },
            [] {
                return olza::pointstore::put_whole_point(2, u"V", {std::nullopt, 4.5}, true);
            },
        };
        for (const auto& call : calls) {
            EXPECT_GE(call(), 0);
            const auto now = point_contents();
            allowed.insert(now.begin(), now.end());
        }
        EXPECT_TRUE(bulk.finish());
    });
    const std::string after = view(kPoints);
    EXPECT_NE(after.find(":9:0W "), std::string::npos) << after;
    EXPECT_NE(after.find(":2:0V "), std::string::npos) << after;
    size_t bad = 0;
    const size_t states = cut.each_state([&](const PowerCut::Cut& at) {
        std::istringstream in(view(kPoints));
        std::map<std::string, int> numbers;
        std::string why;
        for (std::string line; std::getline(in, line);) {
            if (!line.starts_with("Z"))
                continue;
            const std::string content = line.substr(line.find(':') + 1);
            if (!allowed.contains(content))
                why += "never held: " + content + "; ";
            if (++numbers[content.substr(0, content.find(':'))] > 1)
                why += "number held twice: " + content + "; ";
        }
        if (!why.empty() && ++bad <= 3)
            ADD_FAILURE() << "cut after " << at.changes << " changes (kept " << at.kept << "): " << why;
    });
    EXPECT_EQ(bad, 0u) << "of " << states << " states";
    EXPECT_GT(states, 20u);
}

// A long run makes its points' flags durable every so many points, so a kill or a cut within it
// loses no more than those.
TEST_F(PowerCutTest, ALongRunCommitsItsPointsAsItGoes) {
    constexpr int kPoints = 256;
    olza::pointstore::BulkWrites bulk;
    int last = -1;
    for (int i = 0; i < kPoints; ++i)
        last = olza::pointstore::append_point_with_coordinates(100 + i, u"B", {1.0 * i, 2.0, {}});
    ASSERT_GE(last, 0);
    // The file as a fresh process would read it, before the run's end.
    const std::string rec = record(site_file(u"\\MAN\\ZDAT.DAT"), static_cast<size_t>(last), 52);
    ASSERT_EQ(rec.size(), 52u);
    EXPECT_EQ(rec.substr(0, 4), le32(1 | 2)) << "in use, with its coordinates";
    const std::string next =
        record(site_file(u"\\MAN\\ZDAT.DAT"), static_cast<size_t>(last) - kPoints + 1, 52);
    EXPECT_EQ(next.substr(0, 4), le32(1 | 2));
    EXPECT_GE(olza::pointstore::append_point_with_coordinates(999, u"L", {1.0, 2.0, {}}), 0);
    const std::string waiting = record(site_file(u"\\MAN\\ZDAT.DAT"), static_cast<size_t>(last) + 1, 52);
    EXPECT_EQ(waiting.substr(0, 4), le32(0)) << "its flags wait for its coordinates";
    double x = 0, y = 0;
    EXPECT_EQ(JZaGetXY(last + 1, &x, &y), 0) << "the store itself reads it at once";
    ASSERT_TRUE(bulk.finish());
    EXPECT_EQ(record(site_file(u"\\MAN\\ZDAT.DAT"), static_cast<size_t>(last) + 1, 52).substr(0, 4),
              le32(1 | 2));
}

TEST_F(PowerCutTest, WorkRecordCalls) {
    restore_baseline();
    const std::string x(96, 'x'), s(80, 's'), l(104, 'l');
    // Block and node indexes as the calls before made them: blocks 2 and 3 and node 1 exist.
    check_calls(
        kWork,
        {
            [&] {
                int d = 0;
                return JDbData0add(1, 0, 0, &d, 104, l.data()); // block 4, after block 2
            },
            [&] {
                int d = 0;
                return JDbData0add(1, 1, 0, &d, 96, x.data()); // block 5, after block 3
            },
            [&] {
                int d = 4;
                return JDbData0ins(1, 0, 0, &d, 96, x.data()); // block 6, between 2 and 4
            },
            [&] {
                int d = 3;
                return JDbData0put(1, 1, 0, &d, 96, std::string(96, 'y').data()); // in place
            },
            [&] {
                int d = 2;
                return JDbData0put(1, 0, 0, &d, 80, s.data()); // longer: to the data file's end
            },
            [] { return JDbData0del(1, 0, 0, 6); }, [] { return JDbData0del(1, 0, 0, 4); }, // the last block
            [] {
                JDbNodeLoc h{};
                return JDbNode0add(1, 0, 0, &h); // node 7
            },
            [] {
                JDbNodeLoc h{};
                return JDbNode0add(1, 1, 0, &h); // node 8, a child of node 1
            },
            [] {
                JDbNodeLoc h{1, 7, 0};
                return JDbNode0ins(&h); // node 9, before node 7
            },
            [] { return JDbNode0del(1, 9, 0); }, [] { return JDbNode0del(1, 7, 0); }, // the last child
        },
        later_calls_go_on);
}

TEST_F(PowerCutTest, WorkRecordTableCalls) {
    restore_baseline();
    check_calls(kWork, {
                           [] { return JDbPart0add(0, 5, u"N", 31, u"T", 2); },
                           [] {
                               JDbNodeLoc h{};
                               if (JDbNode0serch(0, &h, 2, 5, u"") != 0)
                                   return -1;
                               int d = 0;
                               return JDbData0add(5, 0, 0, &d, 96, std::string(96, 'n').data());
                           },
                           [] { return JDbPart0add(0, 5, u"M", 31, u"T", 3); }, // renamed
                           [] { return JDbPart0copy(5, 6); },
                           [] { return JDbPart0del(5); },
                       });
}

TEST_F(PowerCutTest, WorkRecordCallsUnderAHold) {
    olza::pointstore::WorkRecordHold held;
    restore_baseline();
    check_calls(kWork,
                {[] {
                     int d = 0;
                     return JDbData0add(1, 1, 0, &d, 96, std::string(96, 'x').data());
                 },
                 [] {
                     JDbNodeLoc n{};
                     return JDbNode0add(1, 1, 0, &n);
                 },
                 [] {
                     int d = 3;
                     return JDbData0put(1, 1, 0, &d, 96, std::string(96, 'y').data());
                 }},
                later_calls_go_on);
}

} // namespace
} // namespace pointstore_test
