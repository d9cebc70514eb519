// libFuzzer harness for the record files of the coordinate list (ZDAT.DAT, ZXYZ.DAT, ZAVD.DAT,
// the older ZINF.DAT) and of the field book (YINF.DAT, YAVD.DAT). Each input starts from empty
// files, or (a first byte 0xFE or 0xFF, not a piece's) from a coordinate list once full and
// emptied since to eight points or a full one, and changes them: a run of pieces, each one byte naming the
// file (bit 7: cut the file there instead, record 0xFFFF: remove it), a record number (16 bits) and the
// record's bytes. Every reader runs over the result; a coordinate write that succeeds must change no other
// point's coordinates, and a point stored whole over its number reads back as stored.

#include "libs/pointstore/file_image.h"
#include "libs/pointstore/fuzz/fuzz_store.h"
#include "libs/pointstore/point_append.h"
#include "libs/pointstore/point_legacy.h"
#include "libs/pointstore/point_list_hold.h"
#include "libs/pointstore/pointstore.h"
#include "libs/pointstore/records.h"
#include "libs/pointstore/site_paths.h"
#include "libs/pointstore/store_file.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

using namespace olza::pointstore;

namespace {

struct StoreFileShape {
    std::u16string_view folder;
    std::u16string_view name;
    size_t record_size;
};

const std::array<StoreFileShape, 6> kFiles = {{
    {kPointFolder, u"\\ZDAT.DAT", sizeof(PointRec)},
    {kPointFolder, u"\\ZXYZ.DAT", sizeof(Triple)},
    {kPointFolder, u"\\ZAVD.DAT", sizeof(Triple)},
    {kPointFolder, u"\\ZINF.DAT", sizeof(LegacyPointRec)},
    {kFieldBookFolder, u"\\YINF.DAT", sizeof(FieldBookRec)},
    {kFieldBookFolder, u"\\YAVD.DAT", sizeof(FieldBookAvd)},
}};

struct Files {
    std::array<std::string, kFiles.size()> bytes;
    std::array<bool, kFiles.size()> present{};
};

template <typename T>
std::string image(const std::vector<T>& records) {
    return std::string(reinterpret_cast<const char*>(records.data()), records.size() * sizeof(T));
}

// The files as the store makes them empty: full tables of free records, no secondary records,
// no older file.
Files empty_files() {
    Files f;
    f.bytes[0] = image(empty_point_table());
    f.bytes[4] = image(std::vector<FieldBookRec>(kRecords, FieldBookRec{0, 0, 0, 0, -1}));
    f.present = {true, true, true, false, true, false};
    return f;
}

// A first byte that starts an input from a list once full (0xFE) or a full one (0xFF).
constexpr uint8_t kOnceFullMark = 0xFE;
// The points of such a list read one by one.
constexpr size_t kOnceFullRead = 16;

// Empty files but a coordinate list whose every record has been used, each naming its own ZXYZ
// record (a freed one too), with the first `kept` in use: no ZXYZ record is spare but a free
// record's.
Files once_full_files(int kept) {
    Files f = empty_files();
    std::vector<PointRec> points(kRecords);
    std::vector<Triple> xyz(kRecords);
    for (int r = 0; r < kRecords; ++r) {
        PointRec& p = points[static_cast<size_t>(r)];
        p.flags = r < kept ? 7 : 0;
        p.number = r < kept ? r + 1 : 0;
        std::fill(std::begin(p.name), std::end(p.name) - 2, u' ');
        p.xyz = r;
        p.avd = -1;
        xyz[static_cast<size_t>(r)] = Triple{{100.0 + r, 200.0 + r, 3.0}};
    }
    f.bytes[0] = image(points);
    f.bytes[1] = image(xyz);
    return f;
}

void apply(Files& f, const uint8_t* data, size_t size) {
    size_t at = 0;
    while (at + 3 <= size) {
        uint8_t which = data[at];
        size_t file = (which & 0x7F) % kFiles.size();
        size_t record = data[at + 1] | (size_t{data[at + 2]} << 8);
        at += 3;
        std::string& bytes = f.bytes[file];
        size_t offset = record * kFiles[file].record_size;
        if (which & 0x80) {
            if (record == 0xFFFF)
                f.present[file] = false;
            else if (offset < bytes.size())
                bytes.resize(offset);
            continue;
        }
        size_t take = std::min(kFiles[file].record_size, size - at);
        if (bytes.size() < offset + take)
            bytes.resize(offset + take);
        std::memcpy(bytes.data() + offset, data + at, take);
        f.present[file] = true;
        at += take;
    }
}

struct Xy {
    bool readable;
    double x, y;
    bool operator==(const Xy& o) const {
        return readable == o.readable && std::memcmp(&x, &o.x, sizeof x) == 0 &&
               std::memcmp(&y, &o.y, sizeof y) == 0;
    }
};

std::vector<Xy> coordinates(const std::vector<int>& records) {
    std::vector<Xy> out;
    for (int r : records) {
        Xy xy{};
        xy.readable = JZaGetXY(r, &xy.x, &xy.y) == 0;
        out.push_back(xy);
    }
    return out;
}

int number_of(int record) {
    int number = 0;
    JZaGetNo(record, &number);
    return number;
}

bool reads_xy(int number, double x, double y) {
    const Xy xy = coordinates({JZaSearchNo(number)}).front();
    return xy == Xy{true, x, y};
}

// Points stored whole over their numbers, a call each, then as one run: a store that succeeds
// changes no point of another number and reads back as stored, in the run and after it.
void stores_over_held_numbers(const std::vector<int>& used) {
    std::vector<int> numbers;
    for (int r : used)
        numbers.push_back(number_of(r));
    auto others_kept = [&](size_t i, const std::vector<Xy>& before) {
        const std::vector<Xy> after = coordinates(used);
        for (size_t j = 0; j < used.size(); ++j)
            if (numbers[j] != numbers[i] && !(after[j] == before[j]))
                __builtin_trap(); // written through another point's record
    };
    for (size_t i = 0; i < used.size(); ++i) {
        const std::vector<Xy> before = coordinates(used);
        const double x = 4.5 + static_cast<double>(i);
        if (put_whole_point(numbers[i], u"OVER", {std::array{x, -5.5}, 6.5}, true) < 0)
            continue;
        others_kept(i, before);
        if (!reads_xy(numbers[i], x, -5.5))
            __builtin_trap();
    }
    std::vector<bool> stored(used.size());
    {
        BulkWrites run;
        for (size_t i = 0; i < used.size(); ++i) {
            const std::vector<Xy> before = coordinates(used);
            const int record = JZaSearchNo(numbers[i]);
            const double x = 7.25 + static_cast<double>(i);
            stored[i] =
                record >= 0 && put_listed_point(record, u"RUN", {std::array{x, 8.5}, std::nullopt}) >= 0;
            if (!stored[i])
                continue;
            others_kept(i, before);
            if (!reads_xy(numbers[i], x, 8.5))
                __builtin_trap();
        }
        if (!run.finish())
            return;
    }
    for (size_t i = 0; i < used.size(); ++i)
        if (stored[i] && numbers[i] != 0 && std::count(numbers.begin(), numbers.end(), numbers[i]) == 1 &&
            !reads_xy(numbers[i], 7.25 + static_cast<double>(i), 8.5))
            __builtin_trap();
}

// read: how many points are read one by one (a list once full holds thousands, each of whose
// values would cost the store a look at its files).
void points(size_t read) {
    JZaGetCnt();
    JZaNewNo();
    std::vector<int> used;
    for (int r = JZaFindFirst(0xFF); r >= 0 && used.size() < read; r = JZaFindNext(r, 0xFF)) {
        if (used.size() > static_cast<size_t>(kRecords))
            __builtin_trap();
        used.push_back(r);
        int number = 0;
        JZaGetNo(r, &number);
        WCHAR name[17] = {};
        JZaGetName(r, name);
        double a = 0, b = 0, c = 0;
        JZaGetZ(r, &a);
        JZaGetAVD(r, &a, &b, &c);
        JZaSearchNo(number);
        if (used.size() <= 16)
            JZaSearchName(name); // reads the whole list: the first points only
    }
    // Writes to the first few points, each checked against the others.
    if (used.size() > 6)
        used.resize(6);
    for (size_t i = 0; i < used.size(); ++i) {
        std::vector<Xy> before = coordinates(used);
        if (JZaPutXY(used[i], 1.25, -2.5) == 0) {
            std::vector<Xy> after = coordinates(used);
            for (size_t j = 0; j < used.size(); ++j)
                if (j != i && !(after[j] == before[j]))
                    __builtin_trap(); // written through another point's record
        }
        int r = used[i];
        JZaPutZ(r, 3.0);
        JZaPutAVD(r, 1, 2, 3);
    }
    stores_over_held_numbers(used);
    JZaAppendNoName(77, u"FUZZ");
    if (!used.empty()) {
        JZaPutNoName(used.front(), 78, u"NAME");
        JZaDelete(used.back());
    }
    WCHAR next[17] = u"A1";
    JZaMakeName(next);
}

void field_book() {
    JYaGetCnt();
    int count = 0;
    for (int r = JYaFindFirst(0xFF); r >= 0; r = JYaFindNext(r, 0xFF)) {
        if (++count > kRecords)
            __builtin_trap();
        int station = 0, backsight = 0, sighted = 0;
        JYaGetNo(r, &station, &backsight, &sighted);
        JYaSearchNo(station, backsight, sighted);
        double h = 0, v = 0, s = 0;
        JYaGetAVD(r, &h, &v, &s);
        JYaGetIHFS(r, &h, &v);
        if (count <= 16) {
            JYaPutAVD(r, 1, 2, 3);
            JYaPutIHFS(r, 1.5, 1.6);
        }
    }
    JYaAppendNo(1, 2, 3);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    pointstore_fuzz::forget_boxes();
    pointstore_fuzz::prepare_device();
    static const std::array<Files, 3> starts = {empty_files(), once_full_files(8), once_full_files(kRecords)};
    size_t which = 0;
    if (size > 0 && data[0] >= kOnceFullMark) {
        which = 1 + (data[0] - kOnceFullMark);
        ++data;
        --size;
    }
    const Files& start = starts[which];
    // Kept for the run, so that each input's files are built in the memory of the last one.
    static Files f;
    for (size_t i = 0; i < kFiles.size(); ++i)
        f.bytes[i].assign(start.bytes[i]);
    f.present = start.present;
    apply(f, data, size);
    for (size_t i = 0; i < kFiles.size(); ++i) {
        std::u16string path = store_file(kFiles[i].folder, kFiles[i].name);
        if (f.present[i])
            pointstore_fuzz::put_file(path, f.bytes[i]);
        else
            pointstore_fuzz::remove_file(path);
    }
    // Half the inputs read the coordinate list from copies of its files, made at once.
    copy_unsettled_files(size % 4 >= 2);
    if (JZaInit() == 0) {
        // Inputs of odd length run the coordinate calls with the files held open, as a batch does.
        std::optional<PointListHold> held;
        if (size % 2)
            held.emplace();
        points(which == 0 ? static_cast<size_t>(kRecords) + 1 : kOnceFullRead);
    }
    if (JYaInit() == 0)
        field_book();
    // The input ends with the memory it started with: the end of a hold drops the list's copies
    // of its files, which the next input's JZaInit would drop.
    { PointListHold release; }
    pointstore_fuzz::forget_boxes();
    return 0;
}
