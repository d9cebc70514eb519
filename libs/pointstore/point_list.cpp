// The coordinate list: ZDAT.DAT (points), ZXYZ.DAT (coordinates), ZAVD.DAT (angle and
// distance triples), with the in-memory index.

#include "libs/pointstore/boxes.h"
#include "libs/pointstore/file_image.h"
#include "libs/pointstore/folder_ops.h"
#include "libs/pointstore/point_append.h"
#include "libs/pointstore/point_index.h"
#include "libs/pointstore/point_legacy.h"
#include "libs/pointstore/point_list_hold.h"
#include "libs/pointstore/point_names.h"
#include "libs/pointstore/pointstore.h"
#include "libs/pointstore/record_file.h"
#include "libs/pointstore/records.h"
#include "libs/pointstore/site_paths.h"
#include "libs/prefstore/prefstore.h"
#include "platform/core/errors.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace olza::pointstore {
namespace {

constexpr int32_t kXyBit = 2;
constexpr int32_t kZBit = 4;
constexpr int32_t kAvdBit = 8;
constexpr BackupFolder kBackup{kPointFolder, u"\\ZDAT.DAT", false};

struct ListFile {
    StoreFile kept;  // open while a PointListHold lives
    FileImage image; // the whole file between calls, while it is what the file holds
};

struct HeldFiles {
    int holds = 0;
    ListFile info;
    ListFile xyz;
    ListFile avd;
};

HeldFiles& held() {
    static HeldFiles h;
    return h;
}

// Within a bulk run (an import, a receive) a point's values are flushed only at the run's end,
// and the system writes the files back in any order: a flag written meanwhile could reach the
// disk before the values it vouches for. So the bits a write sets where it also gives values
// wait, in memory, and are written once the values are on the disk: at the run's end, or when
// this many points wait (a kill loses no more than those). Clearing bits goes in at once. A point
// rewritten in place of the one under its number (rewrite_point) waits whole the same way: its
// new values go to ZXYZ records no record on the disk names, and the block's records follow them
// under one more flush.
constexpr size_t kPendingBatch = 256;
constexpr int32_t kValueBits = kXyBit | kZBit | kAvdBit;
constexpr int32_t kCoordinateBits = kXyBit | kZBit;

struct PendingRecord {
    PointRec disk{}; // the record as the disk has it
    PointRec now{};  // the record as written, with what is still to come
};

struct PendingWrites {
    std::map<int, PendingRecord> records;
    // Values for a point's own ZXYZ record, written once the record that names no values there
    // (written before them) is on the disk: where every ZXYZ record is some point's.
    std::map<int32_t, Triple> after_flush;
    // The ZXYZ records that waiting records' versions on the disk vouch for: no spare until then.
    std::set<int32_t> disk_slots;
    bool at_end = false; // a step waits for the run's end
};

PendingWrites& pending() {
    static PendingWrites p;
    return p;
}

// Forgets what waits (the files are started anew or restored).
void drop_pending() {
    PendingWrites& p = pending();
    p.records.clear();
    p.after_flush.clear();
    p.disk_slots.clear();
}

// Whether the record waits with more than its flags.
bool waits_whole(int record) {
    const auto& waiting = pending().records;
    auto it = waiting.find(record);
    return it != waiting.end() &&
           std::memcmp(&it->second.disk.number, &it->second.now.number, sizeof(PointRec) - 4) != 0;
}

// Within a bulk run the writes since its last flush reach the disk in any order, so what a write
// there gave up (a point's number, or its ZXYZ or ZAVD record, when the point was freed,
// renumbered or given another record) may still read as before it after a cut. Such a number or
// record is taken again only after a flush: a cut never leaves a number held twice, nor another
// point's values under a point that still names the record on the disk.
struct Released {
    uint64_t flushes = 0; // BulkWrites::flushes() when these were given up
    std::set<int> numbers;
    std::set<int32_t> xyz;
    std::set<int32_t> avd;
};

// What was given up since the bulk run's last flush; nothing outside a run, whose writes each
// reach the disk before the call returns.
Released& released() {
    static Released r;
    if (!BulkWrites::active() || r.flushes != BulkWrites::flushes())
        r = Released{BulkWrites::flushes(), {}, {}, {}};
    return r;
}

// Notes what a write of a point's record from old to now gives up.
void note_released(const PointRec& old, const PointRec& now) {
    if (!BulkWrites::active() || !(old.flags & kInUse))
        return;
    Released& r = released();
    const bool freed = !(now.flags & kInUse);
    if (freed || now.number != old.number)
        r.numbers.insert(old.number);
    if (secondary_index_valid(old.xyz) && (freed || now.xyz != old.xyz))
        r.xyz.insert(old.xyz);
    if (secondary_index_valid(old.avd) && (freed || now.avd != old.avd))
        r.avd.insert(old.avd);
}

// Flushes the bulk run so far when `taken` was given up since its last flush (see Released);
// false with the last error set when that flush failed.
template <typename T>
bool settle_before_taking(const std::set<T>& given_up, T taken) {
    return !given_up.contains(taken) || BulkWrites::flush_so_far();
}

// The record as the store has it: as it waits for the disk.
void with_pending(int record, PointRec& rec) {
    const auto& waiting = pending().records;
    if (auto it = waiting.find(record); it != waiting.end())
        rec = it->second.now;
}

void close_held_files() {
    for (ListFile* f : {&held().info, &held().xyz, &held().avd}) {
        f->kept = StoreFile();
        f->image.forget();
    }
}

// The file one step of a call works on: the kept one while a hold lives (StoreFile::kept_or_own).
// A step that writes drops the file's copy first.
StoreFile& list_file(ListFile& file, const std::u16string& path, StoreFile::Mode mode, StoreFile& own) {
    if (mode != StoreFile::Mode::read)
        file.image.forget_after_write();
    return StoreFile::kept_or_own(held().holds > 0 ? &file.kept : nullptr, path, mode, own);
}

StoreFile& info_file(StoreFile::Mode mode, StoreFile& own) {
    return list_file(held().info, points().info_file, mode, own);
}

StoreFile& triple_file(bool xyz, StoreFile::Mode mode, StoreFile& own) {
    const PointIndex& p = points();
    return xyz ? list_file(held().xyz, p.xyz_file, mode, own) : list_file(held().avd, p.avd_file, mode, own);
}

// The whole file from its copy when that is current (the kept file's, while a hold lives),
// else nullptr.
const std::vector<char>* list_image(ListFile& file, const std::u16string& path) {
    StoreFile* kept = nullptr;
    if (held().holds > 0) {
        if (!file.kept)
            file.kept = StoreFile::open(path, StoreFile::Mode::update);
        if (file.kept)
            kept = &file.kept;
    }
    return file.image.current(path, kept);
}

// Reads a whole record of a coordinate-list file: values that wait for a flush, else from the
// file's copy when it is current, else from the file, as a step that only reads.
bool read_list_record(bool info, bool xyz, int32_t index, void* record, size_t size) {
    const PointIndex& p = points();
    const auto& waiting = pending().after_flush;
    if (auto it = waiting.find(index); !info && xyz && size == sizeof(Triple) && it != waiting.end()) {
        std::memcpy(record, &it->second, size);
        return true;
    }
    ListFile& file = info ? held().info : xyz ? held().xyz : held().avd;
    const std::u16string& path = info ? p.info_file : xyz ? p.xyz_file : p.avd_file;
    if (const auto* bytes = list_image(file, path))
        return read_image_record(*bytes, index, record, size);
    StoreFile own;
    return read_record(list_file(file, path, StoreFile::Mode::read, own), index, record, size);
}

void form_file_names() {
    PointIndex& p = points();
    p.legacy_file = store_file(kPointFolder, u"\\ZINF.DAT");
    p.info_file = store_file(kPointFolder, u"\\ZDAT.DAT");
    p.xyz_file = store_file(kPointFolder, u"\\ZXYZ.DAT");
    p.avd_file = store_file(kPointFolder, u"\\ZAVD.DAT");
}

void set_name(PointRec& rec, const std::u16string& padded) {
    std::copy(padded.begin(), padded.end(), rec.name);
    rec.name[kNameChars] = u'\0';
}

std::u16string stored_name(const PointRec& rec) {
    std::u16string name(rec.name, rec.name + kNameChars);
    size_t end = name.find(u'\0');
    if (end != std::u16string::npos)
        name.resize(end);
    return name;
}

bool read_point(int record, PointRec& rec) {
    if (!read_list_record(true, false, record, &rec, sizeof rec))
        return false;
    with_pending(record, rec);
    return true;
}

int load_points();

// Writes what waits once the values it vouches for are on the disk (flushed: whether they
// are): the values that waited for that flush, flushed, then the records; false with the last
// error set when they could not be written.
bool write_pending(bool flushed) {
    PendingWrites& p = pending();
    auto waiting = std::exchange(p.records, {});
    auto values = std::exchange(p.after_flush, {});
    p.disk_slots.clear();
    if (waiting.empty() && values.empty())
        return true;
    bool ok = flushed;
    if (ok && !values.empty()) {
        StoreCall call;
        StoreFile own;
        StoreFile& file = triple_file(true, StoreFile::Mode::update, own);
        file.defer_flushes();
        ok = static_cast<bool>(file);
        for (auto it = values.begin(); ok && it != values.end(); ++it)
            ok =
                file.write_at(static_cast<uint64_t>(it->first) * sizeof(Triple), &it->second, sizeof(Triple));
        ok = ok && file.flush();
        file.defer_flushes(false); // a kept handle flushes each write again after this
        own = StoreFile();
        ok = call.end(ok ? 0 : -1) == 0;
    }
    if (ok) {
        StoreCall call;
        StoreFile own;
        StoreFile& file = info_file(StoreFile::Mode::update, own);
        file.defer_flushes();
        ok = static_cast<bool>(file);
        // Records side by side (a run's points go to free records in order) go in with one write
        // of the whole records: the other bytes of those that wait for their flags only as they
        // were written, so only their flags change.
        std::vector<PointRec> run;
        for (auto it = waiting.begin(); ok && it != waiting.end();) {
            const int first = it->first;
            const bool flags_only =
                std::memcmp(&it->second.disk.number, &it->second.now.number, sizeof(PointRec) - 4) == 0;
            run.clear();
            for (; it != waiting.end() && it->first == first + static_cast<int>(run.size()); ++it)
                run.push_back(it->second.now);
            const uint64_t at = static_cast<uint64_t>(first) * sizeof(PointRec);
            ok = run.size() == 1 && flags_only ? file.write_at(at, &run.front().flags, 4)
                                               : file.write_at(at, run.data(), run.size() * sizeof(PointRec));
        }
        ok = ok && file.flush();
        file.defer_flushes(false);
        own = StoreFile();
        ok = call.end(ok ? 0 : -1) == 0;
    }
    if (!ok) {
        // Not all written: the list is read again as the disk has it.
        const DWORD error = GetLastError();
        load_points();
        SetLastError(error);
    }
    return ok;
}

// Within a bulk run: what waits goes to the disk now, after the run so far.
bool write_pending_now() {
    return write_pending(BulkWrites::flush_so_far());
}

// Within a bulk run: the record waits as `now` while the disk has `disk` (written), until the
// run's end or a full batch.
bool wait_for_disk(int record, const PointRec& disk, const PointRec& now) {
    PendingWrites& p = pending();
    p.records[record] = {disk, now};
    if ((disk.flags & kCoordinateBits) && secondary_index_valid(disk.xyz))
        p.disk_slots.insert(disk.xyz);
    if (!p.at_end) {
        p.at_end = true;
        BulkWrites::at_end([](bool flushed) {
            pending().at_end = false;
            return write_pending(flushed);
        });
    }
    return p.records.size() < kPendingBatch || write_pending_now();
}

// Writes a point's record over old (as read, its waiting flags in): as it is, or within a bulk
// run that gives it values with the bits it sets left to wait for them. A record that waits with
// more than its flags has gone to the disk first (update_point).
bool write_point(StoreFile& file, int record, const PointRec& old, const PointRec& now) {
    const bool takes_number = (now.flags & kInUse) && (!(old.flags & kInUse) || old.number != now.number);
    if (takes_number && !settle_before_taking(released().numbers, static_cast<int>(now.number)))
        return false;
    PendingWrites& p = pending();
    auto it = p.records.find(record);
    const PointRec on_disk = it != p.records.end() ? it->second.disk : old;
    const int32_t sets = now.flags & ~on_disk.flags;
    if (!BulkWrites::active() || !(sets & kValueBits)) {
        if (!write_flagged_record(file, record, &on_disk, &now, sizeof now))
            return false;
        if (it != p.records.end())
            p.records.erase(it);
        note_released(old, now);
        return true;
    }
    PointRec first = now;
    first.flags = now.flags & on_disk.flags;
    if (!write_flagged_record(file, record, &on_disk, &first, sizeof first))
        return false;
    note_released(old, now);
    return wait_for_disk(record, first, now);
}

// Reads, changes and writes one point record of a record in use; the index follows. known:
// the record as this call has just read it, which is then not read again.
template <typename Change>
int update_point(int record, Change change, const PointRec* known = nullptr) {
    PointIndex& p = points();
    if (!p.loaded || !point_in_use(record))
        return -1;
    // A point rewritten whole waits for its values; a change to it starts from the disk's.
    if (waits_whole(record) && !write_pending_now())
        return -1;
    StoreFile own;
    StoreFile& file = info_file(StoreFile::Mode::update, own);
    PointRec old{};
    if (known)
        old = *known;
    else if (!read_record(file, record, &old, sizeof old))
        return -1;
    else
        with_pending(record, old);
    if (!file || !(old.flags & kInUse))
        return -1;
    PointRec now = old;
    change(now);
    if (!write_point(file, record, old, now))
        return -1;
    index_set(record, now);
    return 0;
}

// A damaged list may give two points one ZXYZ (or ZAVD) record, or name a record past the end
// of a cut file that the write, appending, would take while another point names it; and an
// append after a torn last record makes that record whole, so a point naming it would read
// values it was never given. Writing would change the other point too, so the write is refused
// and the damage reported.
bool refuse_shared(int32_t mine, int record, bool xyz) {
    StoreFile own;
    SecondaryReach reach =
        secondary_reach(triple_file(xyz, StoreFile::Mode::read, own), mine, sizeof(Triple));
    auto named_by_another = [&](int32_t at) {
        return secondary_index_valid(at) && secondary_named(at, record, xyz);
    };
    if (!named_by_another(reach.written) && !named_by_another(reach.padded))
        return false;
    SetLastError(ERROR_INVALID_DATA);
    show_box(u"座標データが壊れています。", u"エラー", kIconStop);
    return true;
}

// The first free record from `from` on; -1 when there is none.
int first_free_record(int from) {
    const PointIndex& p = points();
    if (from >= kRecords || p.count >= kRecords)
        return -1;
    const void* at = std::memchr(p.flags.data() + from, 0, static_cast<size_t>(kRecords - from));
    return at ? static_cast<int>(static_cast<const uint8_t*>(at) - p.flags.data()) : -1;
}

// Where new values go, so that no reader takes them for another point's, even after a cut.
struct Spare {
    bool failed = false;          // a write it needed failed, the last error set
    std::optional<int32_t> index; // -1: appended; none: every ZXYZ record is some point's
};

// A ZXYZ record that no record names, none gave up since a bulk run's last flush (Released), no
// waiting record's version on the disk vouches for, and that lies whole in the file; else -1 to
// append one while the table has room (append_first: before such a record); else the ZXYZ record
// a free point record alone names, that record written without it first (as a free record of an
// empty list names none), so that one is spare while fewer than 10,000 points are in use. Within
// a bulk run that giving up reaches the disk with the values, before the record that names them
// (record_waits), or else at once. A record held back only until the next flush is waited for.
Spare spare_triple(bool append_first, bool record_waits) {
    for (bool first_look = true;; first_look = false) {
        const PointIndex& p = points();
        uint64_t length = 0;
        {
            StoreFile own;
            StoreFile& file = triple_file(true, StoreFile::Mode::read, own);
            if (file) {
                auto size = file.size();
                if (!size)
                    return {true, {}};
                length = *size;
            }
        }
        const auto whole = static_cast<int32_t>(std::min<uint64_t>(length / sizeof(Triple), kRecords));
        // An append pads a torn last record whole and goes after it.
        const bool room = (length + sizeof(Triple) - 1) / sizeof(Triple) < static_cast<uint64_t>(kRecords);
        if (append_first && room)
            return {false, -1};
        const std::set<int32_t>& given_up = released().xyz;
        const std::set<int32_t>& vouched = pending().disk_slots;
        bool held_back = false;
        auto usable = [&](int32_t i) {
            if (!given_up.contains(i) && !vouched.contains(i))
                return true;
            held_back = true;
            return false;
        };
        for (int32_t i = next_unnamed_xyz(0); i >= 0 && i < whole; i = next_unnamed_xyz(i + 1))
            if (usable(i))
                return {false, i};
        if (room)
            return {false, -1};
        for (int r = first_free_record(0); r >= 0; r = first_free_record(r + 1)) {
            const int32_t x = p.xyz[static_cast<size_t>(r)];
            if (!secondary_index_valid(x) || x >= whole || secondary_named(x, r, true) || !usable(x))
                continue;
            StoreFile own;
            StoreFile& file = info_file(StoreFile::Mode::update, own);
            PointRec old{};
            if (!read_record(file, r, &old, sizeof old))
                return {true, {}};
            if ((old.flags & kInUse) || old.xyz != x)
                continue; // the disk has it otherwise: not this one
            PointRec now = old;
            now.xyz = -1;
            if (!write_flagged_record(file, r, &old, &now, sizeof now))
                return {true, {}};
            index_set(r, now);
            if (!record_waits && !BulkWrites::flush_so_far())
                return {true, {}};
            return {false, x};
        }
        if (!held_back || !first_look || !BulkWrites::active())
            return {};
        if (!write_pending_now())
            return {true, {}};
    }
}

// A list where a point without a ZXYZ record finds none to take: its records are damaged.
std::nullopt_t refuse_damaged() {
    SetLastError(ERROR_INVALID_DATA);
    show_box(u"座標データが壊れています。", u"エラー", kIconStop);
    return std::nullopt;
}

// Writes the ZXYZ record at `index` (the point's own, or one for it; invalid: appended, or a spare
// one where the table is full) with fill's changes (keeping the other values); returns the index
// it went to, nullopt when it could not be written (or a damaged list refused it).
template <typename Fill>
std::optional<int32_t> put_triple(int32_t index, int record, Fill fill) {
    PointIndex& p = points();
    // Values that wait for a flush there go in first.
    if (pending().after_flush.contains(index) && !write_pending_now())
        return std::nullopt;
    if (!secondary_index_valid(index)) {
        const Spare spare = spare_triple(true, false);
        if (spare.failed)
            return std::nullopt;
        if (!spare.index)
            return refuse_damaged();
        index = *spare.index;
    }
    Triple old{};
    {
        StoreFile own;
        StoreFile& file = secondary_index_valid(index) ? triple_file(true, StoreFile::Mode::read, own) : own;
        if (!read_secondary(file, p.xyz_file, index, &old, sizeof old))
            return std::nullopt;
    }
    // After the read, which tells a kept file's handle that the point's own record is there.
    if (refuse_shared(index, record, true))
        return std::nullopt;
    if (!settle_before_taking(released().xyz, index))
        return std::nullopt;
    Triple now = old;
    fill(now);
    StoreFile own;
    return write_secondary(triple_file(true, StoreFile::Mode::update_or_create, own), index, &old, &now,
                           sizeof now);
}

// Stores X and Y, or Z, in the point's ZXYZ record (keeping the other values). fresh: rec was
// read by this call with nothing between (no question asked), so it is not read again.
template <typename Fill>
int put_coordinates(const PointRec& rec, int record, int32_t bit, bool fresh, Fill fill) {
    auto at = put_triple(rec.xyz, record, fill);
    if (!at)
        return -1;
    return update_point(
        record,
        [&](PointRec& r) {
            r.xyz = *at;
            r.flags |= bit;
        },
        fresh ? &rec : nullptr);
}

template <typename Take>
int get_triple(int record, int32_t bit, bool xyz, Take take) {
    PointRec rec{};
    if (!point_in_use(record) || !read_point(record, rec) || !(rec.flags & bit))
        return -1;
    int32_t at = xyz ? rec.xyz : rec.avd;
    if (!secondary_index_valid(at))
        return -1;
    Triple t{};
    if (!read_list_record(false, xyz, at, &t, sizeof t))
        return -1;
    take(t);
    return 0;
}

int find_from(int start, int mask) {
    const PointIndex& p = points();
    uint8_t bits = static_cast<uint8_t>(mask & 0xFF);
    for (int i = start < 0 ? 0 : start; i < kRecords; ++i)
        if (p.flags[static_cast<size_t>(i)] & bits)
            return i;
    return -1;
}

// The points file is read in runs of this many records: the whole file at once would take half
// a megabyte from the heap, and fill it, at every load and name search.
constexpr size_t kRecordRun = 256;
using RecordRun = std::array<PointRec, kRecordRun>;

int load_points() {
    PointIndex& p = points();
    index_clear();
    p.loaded = false;
    StoreFile file = StoreFile::open(p.info_file, StoreFile::Mode::read);
    auto size = file ? file.size() : std::nullopt;
    if (!size || *size != kRecords * sizeof(PointRec))
        return -1;
    RecordRun run;
    for (size_t from = 0; from < static_cast<size_t>(kRecords); from += run.size()) {
        const size_t n = std::min(run.size(), static_cast<size_t>(kRecords) - from);
        if (!file.read_exact(from * sizeof(PointRec), run.data(), n * sizeof(PointRec))) {
            index_clear(); // none of a list read in part
            return -1;
        }
        for (size_t i = 0; i < n; ++i)
            index_set(static_cast<int>(from + i), run[i]);
    }
    p.loaded = true;
    return 0;
}

} // namespace

PointListHold::PointListHold() {
    ++held().holds;
}

PointListHold::~PointListHold() {
    if (--held().holds == 0)
        close_held_files();
}

std::vector<PointRec> empty_point_table() {
    PointRec empty{};
    empty.xyz = -1;
    empty.avd = -1;
    return std::vector<PointRec>(kRecords, empty);
}

} // namespace olza::pointstore

using namespace olza::pointstore;

extern "C" {

int JZaInit(void) {
    PointIndex& p = points();
    if (!pending().records.empty())
        write_pending_now();
    close_held_files();
    form_file_names();
    p.z_write = 1;
    recover_folder_swap(store_folder(kPointFolder));
    if (file_exists(p.info_file))
        return load_points();
    if (file_exists(p.legacy_file))
        return convert_legacy_points();
    return JZaReset();
}

int JZaReset(void) {
    PointIndex& p = points();
    drop_pending();
    close_held_files();
    form_file_names();
    wipe_folder(store_folder(kPointFolder));
    make_store_folders(kPointFolder);
    index_clear();
    std::vector<PointRec> empty = empty_point_table();
    p.loaded = write_whole_file(p.info_file, empty.data(), empty.size() * sizeof(PointRec));
    return p.loaded ? 0 : -1;
}

int JZaGetCnt(void) {
    return points().count;
}

int JZaGetLimit(void) {
    return JYaGetLimit();
}

int JZaNewNo(void) {
    PointIndex& p = points();
    for (int n = std::max(p.free_from, 1); n < kMarkedNumbers; ++n)
        if (p.uses[static_cast<size_t>(n)] == 0) {
            p.free_from = n;
            return n;
        }
    return kMarkedNumbers;
}

int JZaSearchNo(int number) {
    PointIndex& p = points();
    p.z_write = 1;
    if (!valid_point_number(number) || p.uses[static_cast<size_t>(number)] == 0)
        return -1;
    // Free records hold number 0 in the index, so the first equal number is in use.
    auto at = std::find(p.number.begin(), p.number.end(), number);
    return at == p.number.end() ? -1 : static_cast<int>(at - p.number.begin());
}

int JZaSearchName(const WCHAR* name) {
    PointIndex& p = points();
    p.z_write = 1;
    if (!name || !name[0])
        return -1;
    std::u16string padded = padded_name(name);
    auto matches = [&](size_t record, const PointRec& on_file) {
        PointRec rec = on_file;
        with_pending(static_cast<int>(record), rec);
        return point_in_use(static_cast<int>(record)) && std::equal(padded.begin(), padded.end(), rec.name) &&
               rec.name[kNameChars] == u'\0';
    };
    const size_t records = static_cast<size_t>(kRecords);
    if (const auto* bytes = list_image(held().info, p.info_file)) {
        // The copy is searched where it lies.
        const size_t readable = std::min(bytes->size() / sizeof(PointRec), records);
        for (size_t i = 0; i < readable; ++i) {
            PointRec rec;
            std::memcpy(&rec, bytes->data() + i * sizeof(PointRec), sizeof rec);
            if (matches(i, rec))
                return static_cast<int>(i);
        }
        return -1;
    }
    StoreFile file = StoreFile::open(p.info_file, StoreFile::Mode::read);
    if (!file)
        return -1;
    RecordRun run;
    for (size_t from = 0; from < records; from += run.size()) {
        const size_t want = std::min(run.size(), records - from) * sizeof(PointRec);
        size_t got = 0;
        if (!file.read_at(from * sizeof(PointRec), run.data(), want, &got))
            return -1;
        for (size_t i = 0; i < got / sizeof(PointRec); ++i)
            if (matches(from + i, run[i]))
                return static_cast<int>(from + i);
        if (got < want)
            break; // the file ends here
    }
    return -1;
}

// A number some record carries: the list keeps one record per number, so a lookup, a deletion
// or a count by number meets the point itself and no second one. Refused with its box.
static bool number_held(int number) {
    if (!valid_point_number(number) || points().uses[static_cast<size_t>(number)] == 0)
        return false;
    show_box(u"指示された点番号は既に登録されています。", u"エラー", kIconStop);
    return true;
}

static int32_t value_bits(const PointValues& values) {
    return (values.xy ? kXyBit : 0) | (values.z ? kZBit : 0);
}

static void fill_values(Triple& t, const PointValues& values) {
    if (values.xy) {
        t.v[0] = (*values.xy)[0];
        t.v[1] = (*values.xy)[1];
    }
    if (values.z)
        t.v[2] = *values.z;
}

// A new point, and with it its values when given: the ZXYZ record first, then the point's
// record once, marked in use with the bits of the values it has.
static int append_point(int number, const WCHAR* name, const PointValues* values) {
    PointIndex& p = points();
    if (!p.loaded || number_held(number))
        return -1;
    int record = -1;
    if (valid_point_number(number) && p.count < kRecords) {
        const void* free = std::memchr(p.flags.data(), 0, p.flags.size());
        if (free)
            record = static_cast<int>(static_cast<const uint8_t*>(free) - p.flags.data());
    }
    if (record < 0) {
        show_box(u"座標データがオーバーしました。", u"エラー", kIconStop);
        return -1;
    }
    StoreFile own;
    StoreFile& file = info_file(StoreFile::Mode::update, own);
    PointRec old{};
    if (!read_record(file, record, &old, sizeof old))
        return -1;
    with_pending(record, old);
    // A reused slot keeps its ZXYZ and ZAVD indexes (and its spare character).
    PointRec now = old;
    now.flags = kInUse;
    now.number = number;
    std::u16string padded = padded_name(name);
    set_name(now, padded);
    if (values && value_bits(*values) != 0) {
        auto at = put_triple(now.xyz, record, [&](Triple& t) { fill_values(t, *values); });
        if (!at)
            return -1;
        now.xyz = *at;
        now.flags |= value_bits(*values);
        p.z_write = 1;
    }
    if (!write_point(file, record, old, now))
        return -1;
    own = StoreFile();
    index_set(record, now);
    record_branch_number(padded);
    if (p.count + 10 > kRecords)
        show_box(u"座標データがオーバーします。", u"警告", kIconWarning);
    return record;
}

int JZaAppendNoName(int number, const WCHAR* name) {
    return store_call([&] { return append_point(number, name, nullptr); });
}

// A point in use rewritten in place (see put_whole_point). keep: what the values do not give
// stays with it (its other coordinates, its angle and distance triple, and its name when none is
// given), as a store over a listed point keeps them; else it is a new point under the number.
// Its values go to a spare ZXYZ record (spare_triple) and reach the disk before the one write of
// its record that names them; within a bulk run the record waits with its block's, whose values
// are flushed together. Where every ZXYZ record is some point's (10,000 in use) its own takes the
// values, but only once its record, under the new name, names none: a cut between leaves the new
// point without coordinates, never new values under the old name.
static int rewrite_point(int record, const WCHAR* name, const PointValues& values, bool keep) {
    PointIndex& p = points();
    // A record that waits goes to the disk first: what follows starts from the disk's.
    if (pending().records.contains(record) && !write_pending_now())
        return -1;
    PointRec old{};
    {
        StoreFile own;
        if (!read_record(info_file(StoreFile::Mode::update, own), record, &old, sizeof old))
            return -1;
    }
    if (!(old.flags & kInUse))
        return -1;
    const int32_t bits = value_bits(values);
    PointRec now = old;
    // The copy has no angle and distance triple; the record keeps its index, as a reused one does.
    now.flags = keep ? old.flags | bits : kInUse | bits;
    if (name || !keep)
        set_name(now, padded_name(name));
    const bool renamed = !keep || std::memcmp(old.name, now.name, sizeof old.name) != 0;
    PointRec disk = old; // what the disk has before the write that makes the point whole
    auto write_record = [&](const PointRec& from, const PointRec& to) {
        StoreFile own;
        StoreFile& file = info_file(StoreFile::Mode::update, own);
        // One write of the whole record: a cut leaves it as it was or as written.
        return file.replace(static_cast<uint64_t>(record) * sizeof(PointRec), &from, &to, sizeof to);
    };
    if (bits != 0) {
        Triple t{};
        if (keep && (old.flags & kCoordinateBits) && secondary_index_valid(old.xyz) &&
            !read_list_record(false, true, old.xyz, &t, sizeof t))
            return -1;
        fill_values(t, values);
        const Spare spare = spare_triple(false, true);
        if (spare.failed)
            return -1;
        if (spare.index) {
            auto at = put_triple(*spare.index, record, [&](Triple& to) { to = t; });
            if (!at)
                return -1;
            now.xyz = *at;
        } else {
            if (!secondary_index_valid(old.xyz)) {
                refuse_damaged();
                return -1;
            }
            if (refuse_shared(old.xyz, record, true))
                return -1;
            disk = now;
            disk.flags &= ~kCoordinateBits;
            if (!write_record(old, disk))
                return -1;
            index_set(record, disk);
            if (BulkWrites::active()) {
                pending().after_flush[old.xyz] = t;
            } else if (!put_triple(old.xyz, record, [&](Triple& to) { to = t; })) {
                // The old point back where its values are still whole.
                const DWORD error = GetLastError();
                if (write_record(disk, old))
                    index_set(record, old);
                SetLastError(error);
                return -1;
            }
        }
        p.z_write = 1;
    }
    note_released(old, now);
    if (BulkWrites::active()) {
        index_set(record, now);
        if (!wait_for_disk(record, disk, now))
            return -1;
    } else {
        if (!write_record(disk, now))
            return -1;
        index_set(record, now);
    }
    if (renamed)
        record_branch_number(stored_name(now));
    return record;
}

int JZaAppendName(const WCHAR* name) {
    return JZaAppendNoName(JZaNewNo(), name);
}

static int put_number_name(int record, int number, const WCHAR* name) {
    if (!valid_point_number(number) || !point_in_use(record))
        return -1;
    // A record keeps its own number; another's is refused.
    if (points().number[static_cast<size_t>(record)] != number && number_held(number))
        return -1;
    std::u16string padded = padded_name(name);
    bool renamed = false;
    int result = update_point(record, [&](PointRec& r) {
        renamed = stored_name(r) != padded;
        r.number = number;
        set_name(r, padded);
    });
    if (result == 0 && renamed)
        record_branch_number(padded);
    return result;
}

int JZaPutNoName(int record, int number, const WCHAR* name) {
    return store_call([&] { return put_number_name(record, number, name); });
}

static int delete_point(int record) {
    return update_point(record, [](PointRec& r) {
        r.flags = 0;
        r.number = 0;
    });
}

int JZaDelete(int record) {
    return store_call([&] { return delete_point(record); });
}

int JZaGetNo(int record, int* number) {
    if (!point_in_use(record))
        return -1;
    if (number)
        *number = points().number[static_cast<size_t>(record)];
    return 0;
}

int JZaGetName(int record, WCHAR* name) {
    PointRec rec{};
    if (!point_in_use(record) || !read_point(record, rec) || !(rec.flags & kInUse))
        return -1;
    if (name) {
        std::copy(rec.name, rec.name + kNameChars, name);
        name[kNameChars] = u'\0';
    }
    return 0;
}

int JZaHasXY(int record) {
    return valid_point_record(record) && (points().flags[static_cast<size_t>(record)] & kXyBit) ? 0 : -1;
}

int JZaHasZ(int record) {
    return valid_point_record(record) && (points().flags[static_cast<size_t>(record)] & kZBit) ? 0 : -1;
}

int JZaHasAVD(int record) {
    return valid_point_record(record) && (points().flags[static_cast<size_t>(record)] & kAvdBit) ? 0 : -1;
}

int JZaGetXY(int record, double* x, double* y) {
    return get_triple(record, kXyBit, true, [&](const Triple& t) {
        if (x)
            *x = t.v[0];
        if (y)
            *y = t.v[1];
    });
}

int JZaGetZ(int record, double* z) {
    return get_triple(record, kZBit, true, [&](const Triple& t) {
        if (z)
            *z = t.v[2];
    });
}

int JZaGetAVD(int record, double* a, double* b, double* c) {
    return get_triple(record, kAvdBit, false, [&](const Triple& t) {
        if (a)
            *a = t.v[0];
        if (b)
            *b = t.v[1];
        if (c)
            *c = t.v[2];
    });
}

// Whether X and Y may be written over the point's: asked when `ask` (the point has them and
// ZhyChk is set). Declined, nothing is written and the JZaPutZ that follows writes nothing either.
static bool overwrite_agreed(const PointRec& rec, bool ask) {
    PointIndex& p = points();
    p.z_write = 1;
    if (!ask)
        return true;
    std::u16string name = stored_name(rec);
    OverwriteAnswer answer = ask_overwrite(rec.number, name.c_str());
    p.z_write = answer.result;
    if (answer.dont_ask)
        SetIntJkn(u"ZhyChk", 0);
    return answer.result == 1;
}

static int put_xy(int record, double x, double y) {
    PointIndex& p = points();
    PointRec rec{};
    if (!p.loaded || !point_in_use(record) || !read_point(record, rec) || !(rec.flags & kInUse))
        return -1;
    const bool asked = (rec.flags & kXyBit) && GetIntJkn(u"ZhyChk") != 0;
    if (!overwrite_agreed(rec, asked))
        return JZA_REFUSED_OVERWRITE;
    return put_coordinates(rec, record, kXyBit, !asked, [&](Triple& t) {
        t.v[0] = x;
        t.v[1] = y;
    });
}

int JZaPutXY(int record, double x, double y) {
    return store_call([&] { return put_xy(record, x, y); });
}

static int put_z(int record, double z) {
    PointIndex& p = points();
    PointRec rec{};
    if (!p.loaded || !point_in_use(record) || !read_point(record, rec) || !(rec.flags & kInUse))
        return -1;
    // The height of a point whose overwrite was declined is not written either.
    if (p.z_write != 1)
        return JZA_REFUSED_OVERWRITE;
    return put_coordinates(rec, record, kZBit, true, [&](Triple& t) { t.v[2] = z; });
}

int JZaPutZ(int record, double z) {
    return store_call([&] { return put_z(record, z); });
}

static int put_avd(int record, double a, double b, double c) {
    PointIndex& p = points();
    PointRec rec{};
    if (!p.loaded || !point_in_use(record) || !read_point(record, rec) || !(rec.flags & kInUse))
        return -1;
    if (refuse_shared(rec.avd, record, false) || !settle_before_taking(released().avd, rec.avd))
        return -1;
    Triple now{{a, b, c}};
    Triple old{};
    StoreFile own;
    StoreFile& file = triple_file(false, StoreFile::Mode::update_or_create, own);
    if (secondary_index_valid(rec.avd) && !read_secondary(file, p.avd_file, rec.avd, &old, sizeof old))
        return -1;
    auto at = write_secondary(file, rec.avd, &old, &now, sizeof now);
    if (!at)
        return -1;
    return update_point(
        record,
        [&](PointRec& r) {
            r.avd = *at;
            r.flags |= kAvdBit;
        },
        &rec);
}

int JZaPutAVD(int record, double a, double b, double c) {
    return store_call([&] { return put_avd(record, a, b, c); });
}

int JZaFindFirst(int mask) {
    return find_from(0, mask);
}

int JZaFindNext(int record, int mask) {
    if (record >= kRecords - 1)
        return -1;
    return find_from(record + 1, mask);
}

int JZaMakeName(WCHAR* name) {
    return make_next_name(name);
}

int JZaBackup(const WCHAR* prefix) {
    return backup_store_folder(kBackup, prefix);
}

int JZaRestore(const WCHAR* prefix) {
    drop_pending();
    close_held_files();
    if (restore_store_folder(kBackup, prefix) != 0)
        return -1;
    return JZaInit();
}

int JZaRemove(const WCHAR* prefix) {
    return remove_store_folder(kBackup, prefix);
}

int JZaSize(const WCHAR* prefix) {
    return size_store_folder(kBackup, prefix);
}

int JZaAccess(const WCHAR* prefix) {
    return access_store_folder(kBackup, prefix);
}

} // extern "C"

namespace olza::pointstore {

int append_point_with_coordinates(int number, const char16_t* name, const NewCoordinates& xyz) {
    const PointValues values{std::array{xyz.x, xyz.y}, xyz.z};
    return store_call([&] { return append_point(number, name, &values); });
}

int put_whole_point(int number, const char16_t* name, const PointValues& values, bool replace) {
    return store_call([&] {
        PointIndex& p = points();
        const int held = JZaSearchNo(number);
        if (!p.loaded || held < 0 || !replace)
            return append_point(number, name, &values);
        // A list written before the store kept one record per number may hold more: those after
        // the first go, each record as it was or freed.
        if (p.uses[static_cast<size_t>(number)] > 1)
            for (int r = held + 1; r < kRecords; ++r)
                if (point_in_use(r) && p.number[static_cast<size_t>(r)] == number && delete_point(r) != 0)
                    return -1;
        return rewrite_point(held, name, values, false);
    });
}

int put_listed_point(int record, const char16_t* name, const PointValues& values) {
    return store_call([&] {
        PointRec rec{};
        if (!points().loaded || !point_in_use(record) || !read_point(record, rec) || !(rec.flags & kInUse))
            return -1;
        const bool ask = values.xy && (rec.flags & kXyBit) && GetIntJkn(u"ZhyChk") != 0;
        if (!overwrite_agreed(rec, ask))
            return JZA_REFUSED_OVERWRITE;
        return rewrite_point(record, name, values, true);
    });
}

} // namespace olza::pointstore
