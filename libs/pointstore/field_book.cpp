// The traverse field book: YINF.DAT (sets of station, backsight and sighted point) and
// YAVD.DAT (their angles, distance and heights), with the in-memory index of the sets.

#include "libs/pointstore/boxes.h"
#include "libs/pointstore/field_book_hold.h"
#include "libs/pointstore/folder_ops.h"
#include "libs/pointstore/pointstore.h"
#include "libs/pointstore/record_file.h"
#include "libs/pointstore/records.h"
#include "libs/pointstore/site_paths.h"
#include "libs/pointstore/store_file.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace olza::pointstore {
namespace {

// Bits of a set's flags beside kInUse: angles and distance are stored (2), heights are stored (4).
// Both groups share one YAVD record, so a valid avd alone does not tell which of them the set has;
// the bit does.
constexpr int32_t kBookAvdBit = 2;
constexpr int32_t kHeightsBit = 4;

// What searches need of a YINF record, so that they run without opening a file. A free slot has
// flags 0 and zeros for its three numbers.
struct SetEntry {
    int32_t station = 0;
    int32_t backsight = 0;
    int32_t sighted = 0;
    uint8_t flags = 0;
    int32_t avd = -1; // the record's YAVD index, kept for free sets too (a reused slot keeps it)
};

// The one state behind the JYa calls. index[i] mirrors record i of YINF.DAT, and count is the
// number of sets in use, kept by hand in the load, append and delete steps.
struct FieldBook {
    std::array<SetEntry, kRecords> index{};
    int count = 0;
    std::u16string info_file;
    std::u16string avd_file;
    bool loaded = false; // false while YINF.DAT could not be read: nothing is written then
    int holds = 0;       // FieldBookHold objects alive
    StoreFile held_info; // open while held, from the first call that needs it
    StoreFile held_avd;
};

FieldBook& book() {
    static FieldBook b;
    return b;
}

bool valid_record(int record) {
    return record >= 0 && record < kRecords;
}

bool valid_station_number(int number) {
    return number >= 1 && number <= 99999;
}

void set_entry(int record, const FieldBookRec& rec) {
    SetEntry& e = book().index[static_cast<size_t>(record)];
    e.station = rec.station;
    e.backsight = rec.backsight;
    e.sighted = rec.sighted;
    // Only the low byte is kept; find_set_from cuts its mask to the same eight bits.
    e.flags = static_cast<uint8_t>(rec.flags & 0xFF);
    e.avd = rec.avd;
}

// The file a write works on: the held one while a hold lives (opened at its first use), else
// one opened for this call, kept in `own`.
StoreFile& book_file(StoreFile& held, const std::u16string& path, StoreFile::Mode mode, StoreFile& own) {
    // An open held file is reused without comparing its path or mode. Each of the two must
    // therefore be asked for in one mode throughout (update for YINF.DAT, update_or_create for
    // YAVD.DAT), and both must be closed when the names are formed anew.
    StoreFile& file = book().holds > 0 ? held : own;
    if (!file)
        file = StoreFile::open(path, mode);
    return file;
}

void close_held_book_files() {
    book().held_info = StoreFile();
    book().held_avd = StoreFile();
}

// Reads, changes and writes one set; the index follows the record.
template <typename Change>
int update_set(int record, Change change) {
    FieldBook& b = book();
    if (!valid_record(record) || !b.loaded)
        return -1;
    StoreFile own;
    StoreFile& file = book_file(b.held_info, b.info_file, StoreFile::Mode::update, own);
    FieldBookRec old{};
    if (!read_record(file, record, &old, sizeof old))
        return -1;
    // The change starts from the record as it stands in the file, so fields that `change` leaves
    // alone, such as avd, go back as they were. A false from `change` ends the call with nothing
    // written.
    FieldBookRec now = old;
    if (!change(now))
        return -1;
    if (!write_flagged_record(file, record, &old, &now, sizeof now))
        return -1;
    // Only after the write has succeeded: on a failure the index keeps its former entry, and
    // callers that keep count see -1 and leave it alone.
    set_entry(record, now);
    return 0;
}

// Stores one group of YAVD values (angles and distance, or heights) and marks the set. The
// index knows where the set's values live, so a set that already has them costs one open of
// YAVD.DAT; YINF.DAT is written only when the set gets its YAVD record or the bit.
template <typename Fill>
int put_values(int record, int32_t bit, Fill fill) {
    FieldBook& b = book();
    if (!valid_record(record) || !b.loaded)
        return -1;
    const SetEntry& e = b.index[static_cast<size_t>(record)];
    FieldBookAvd values{};
    StoreFile own;
    StoreFile& file = book_file(b.held_avd, b.avd_file, StoreFile::Mode::update_or_create, own);
    // The values go to YAVD.DAT before the set is marked, so a failure here never leaves a bit set
    // for values that were not stored. e.avd is -1 for a slot that has had no YAVD record yet; the
    // answer is the index the values now live at.
    auto at = update_secondary(file, e.avd, &values, sizeof values, [&] { fill(values); });
    if (!at)
        return -1;
    // With avd 7 and bit 2 already set, new angles stored at 7 again end here. The first heights
    // of the same set go on, to add bit 4 while avd stays 7.
    if (*at == e.avd && (e.flags & bit))
        return 0;
    return update_set(record, [&](FieldBookRec& r) {
        r.avd = *at;
        r.flags |= bit;
        return true;
    });
}

template <typename Take>
int get_values(int record, int32_t bit, Take take) {
    FieldBook& b = book();
    // The index answers first, so a set without these values costs no file open. The record is
    // then read from YINF.DAT, and its own bit and avd are checked before YAVD.DAT is opened.
    // `take` runs last, so the caller's outputs stay untouched on every failure.
    if (!valid_record(record) || !(b.index[static_cast<size_t>(record)].flags & bit))
        return -1;
    FieldBookRec rec{};
    {
        StoreFile file = StoreFile::open(b.info_file, StoreFile::Mode::read);
        if (!read_record(file, record, &rec, sizeof rec))
            return -1;
    }
    if (!(rec.flags & bit) || !secondary_index_valid(rec.avd))
        return -1;
    StoreFile file = StoreFile::open(b.avd_file, StoreFile::Mode::read);
    FieldBookAvd avd{};
    if (!read_record(file, rec.avd, &avd, sizeof avd))
        return -1;
    take(avd);
    return 0;
}

int find_set_from(int start, int mask) {
    const FieldBook& b = book();
    // One shared bit is enough for a match: mask 6 finds sets with angles, with heights or with
    // both, and mask 0 finds none.
    uint8_t bits = static_cast<uint8_t>(mask & 0xFF);
    for (int i = start < 0 ? 0 : start; i < kRecords; ++i)
        if (b.index[static_cast<size_t>(i)].flags & bits)
            return i;
    return -1;
}

void form_book_file_names() {
    FieldBook& b = book();
    b.info_file = store_file(kFieldBookFolder, u"\\YINF.DAT");
    b.avd_file = store_file(kFieldBookFolder, u"\\YAVD.DAT");
}

void clear_index() {
    FieldBook& b = book();
    b.index.fill(SetEntry{});
    b.count = 0;
}

} // namespace

FieldBookHold::FieldBookHold() {
    ++book().holds;
}

FieldBookHold::~FieldBookHold() {
    // Holds may overlap; only the end of the last one closes the files. If JYaInit or JYaReset
    // closed them in the meantime, the next write under the hold opened them again.
    if (--book().holds == 0)
        close_held_book_files();
}

} // namespace olza::pointstore

using namespace olza::pointstore;

extern "C" {

int JYaInit(void) {
    FieldBook& b = book();
    // Before the names change, because book_file would otherwise go on writing to the files opened
    // under the old ones.
    close_held_book_files();
    form_book_file_names();
    // A missing YINF.DAT is not an error: JYaReset starts an empty book, and its result is the
    // result of the load.
    if (!file_exists(b.info_file))
        return JYaReset();
    clear_index();
    // Stays false on each early return below. A file of another size or one that cannot be read so
    // leaves an empty index, and changes to sets are refused until a load or a reset succeeds.
    b.loaded = false;
    StoreFile file = StoreFile::open(b.info_file, StoreFile::Mode::read);
    auto size = file ? file.size() : std::nullopt;
    if (!size || *size != kRecords * sizeof(FieldBookRec))
        return -1;
    // In runs, as the points file is read: the whole file would take 200 KB from the heap at
    // every load.
    std::array<FieldBookRec, 256> run;
    for (size_t from = 0; from < static_cast<size_t>(kRecords); from += run.size()) {
        // The last run may be shorter than 256 records. A record's number is from + i: the fourth
        // record of the third run is 512 + 3 = 515.
        const size_t n = std::min(run.size(), static_cast<size_t>(kRecords) - from);
        if (!file.read_exact(from * sizeof(FieldBookRec), run.data(), n * sizeof(FieldBookRec))) {
            clear_index(); // none of a book read in part
            return -1;
        }
        for (size_t i = 0; i < n; ++i) {
            const FieldBookRec& rec = run[i];
            if (rec.flags & kInUse) {
                set_entry(static_cast<int>(from + i), rec);
                ++b.count;
            } else {
                b.index[from + i].avd = rec.avd;
            }
        }
    }
    b.loaded = true;
    return 0;
}

int JYaReset(void) {
    FieldBook& b = book();
    close_held_book_files();
    form_book_file_names();
    // The whole folder is emptied, so values from the old book must not be reachable from the new
    // one: each new record starts with avd -1.
    wipe_folder(store_folder(kFieldBookFolder));
    make_store_folders(kFieldBookFolder);
    clear_index();
    std::vector<FieldBookRec> empty(kRecords, FieldBookRec{0, 0, 0, 0, -1});
    // Written at full length, kRecords free records, because JYaInit refuses a file of any other
    // size. If the write fails, loaded turns false and the empty index stays.
    b.loaded = write_whole_file(b.info_file, empty.data(), empty.size() * sizeof(FieldBookRec));
    return b.loaded ? 0 : -1;
}

int JYaGetCnt(void) {
    return book().count;
}

int JYaGetLimit(void) {
    return kRecords;
}

static int append_set(int station, int backsight, int sighted) {
    FieldBook& b = book();
    if (!b.loaded)
        return -1;
    int record = -1;
    if (valid_station_number(station) && valid_station_number(backsight) && valid_station_number(sighted) &&
        b.count < kRecords) {
        // The lowest free slot is taken, so a slot freed by a deletion is used again before higher
        // ones. The change below does not touch avd, which stays with the slot.
        for (int i = 0; i < kRecords; ++i) {
            if (b.index[static_cast<size_t>(i)].flags == 0) {
                record = i;
                break;
            }
        }
    }
    // Reached both when the book is full and when a number is outside 1 to 99999; nothing has been
    // written yet.
    if (record < 0) {
        show_box(u"野帳データがオーバーしました。", u"エラー", kIconStop);
        return -1;
    }
    if (update_set(record, [&](FieldBookRec& r) {
            r.flags = kInUse;
            r.station = station;
            r.backsight = backsight;
            r.sighted = sighted;
            return true;
        }) != 0)
        return -1;
    ++b.count;
    // True once fewer than ten slots are free, counting the set just added: with 10 left it is
    // silent, with 9 it warns. The set is stored either way and its record is returned.
    if (b.count + 10 > kRecords)
        show_box(u"野帳データがオーバーします。", u"警告", kIconWarning);
    return record;
}

int JYaAppendNo(int station, int backsight, int sighted) {
    return store_call([&] { return append_set(station, backsight, sighted); });
}

int JYaSearchNo(int station, int backsight, int sighted) {
    // Free entries hold zeros, so refusing numbers below 1 keeps a search for 0, 0, 0 from
    // answering with a free slot. If the same three numbers stand in several records, the lowest
    // one is returned.
    if (!valid_station_number(station) || !valid_station_number(backsight) || !valid_station_number(sighted))
        return -1;
    const FieldBook& b = book();
    for (int i = 0; i < kRecords; ++i) {
        const SetEntry& e = b.index[static_cast<size_t>(i)];
        if (e.station == station && e.backsight == backsight && e.sighted == sighted)
            return i;
    }
    return -1;
}

int JYaGetNo(int record, int* station, int* backsight, int* sighted) {
    if (!valid_record(record))
        return -1;
    const SetEntry& e = book().index[static_cast<size_t>(record)];
    if (!(e.flags & kInUse))
        return -1;
    if (station)
        *station = e.station;
    if (backsight)
        *backsight = e.backsight;
    if (sighted)
        *sighted = e.sighted;
    return 0;
}

static int put_set_numbers(int record, int station, int backsight, int sighted) {
    if (!valid_record(record) || !(book().index[static_cast<size_t>(record)].flags & kInUse) ||
        !valid_station_number(station) || !valid_station_number(backsight) || !valid_station_number(sighted))
        return -1;
    return update_set(record, [&](FieldBookRec& r) {
        // The index said the set is in use; the record in the file must say so too, or nothing is
        // written. Flags and avd are left alone, so the stored angles and heights stay with the
        // renumbered set.
        if (!(r.flags & kInUse))
            return false;
        r.station = station;
        r.backsight = backsight;
        r.sighted = sighted;
        return true;
    });
}

int JYaPutNo(int record, int station, int backsight, int sighted) {
    return store_call([&] { return put_set_numbers(record, station, backsight, sighted); });
}

static int delete_set(int record) {
    if (!valid_record(record) || !(book().index[static_cast<size_t>(record)].flags & kInUse))
        return -1;
    // avd is left in the record for the slot's next set. Clearing the flags is enough to hide the
    // old values, since get_values looks at the bit before anything else.
    if (update_set(record, [](FieldBookRec& r) {
            r.flags = 0;
            r.station = r.backsight = r.sighted = 0;
            return true;
        }) != 0)
        return -1;
    --book().count;
    return 0;
}

int JYaDelete(int record) {
    return store_call([&] { return delete_set(record); });
}

int JYaHasAVD(int record) {
    // Answers 0 for yes and -1 for no, like the other calls, so callers must compare with 0 and
    // not use the result as a truth value.
    return valid_record(record) && (book().index[static_cast<size_t>(record)].flags & kBookAvdBit) ? 0 : -1;
}

int JYaHasIHFS(int record) {
    return valid_record(record) && (book().index[static_cast<size_t>(record)].flags & kHeightsBit) ? 0 : -1;
}

int JYaGetAVD(int record, double* horizontal, double* vertical, double* slope) {
    return get_values(record, kBookAvdBit, [&](const FieldBookAvd& v) {
        if (horizontal)
            *horizontal = v.horizontal;
        if (vertical)
            *vertical = v.vertical;
        if (slope)
            *slope = v.slope;
    });
}

int JYaGetIHFS(int record, double* instrumentHeight, double* targetHeight) {
    return get_values(record, kHeightsBit, [&](const FieldBookAvd& v) {
        if (instrumentHeight)
            *instrumentHeight = v.instrument_height;
        if (targetHeight)
            *targetHeight = v.target_height;
    });
}

static int put_set_avd(int record, double horizontal, double vertical, double slope) {
    // Sets only its own three fields; the heights in the same YAVD record belong to
    // put_set_heights, which in turn leaves these alone.
    return put_values(record, kBookAvdBit, [&](FieldBookAvd& v) {
        v.horizontal = horizontal;
        v.vertical = vertical;
        v.slope = slope;
    });
}

int JYaPutAVD(int record, double horizontal, double vertical, double slope) {
    return store_call([&] { return put_set_avd(record, horizontal, vertical, slope); });
}

static int put_set_heights(int record, double instrumentHeight, double targetHeight) {
    return put_values(record, kHeightsBit, [&](FieldBookAvd& v) {
        v.instrument_height = instrumentHeight;
        v.target_height = targetHeight;
    });
}

int JYaPutIHFS(int record, double instrumentHeight, double targetHeight) {
    return store_call([&] { return put_set_heights(record, instrumentHeight, targetHeight); });
}

int JYaFindFirst(int mask) {
    return find_set_from(0, mask);
}

int JYaFindNext(int record, int mask) {
    // Tested before the addition, so the largest int cannot overflow. The search goes on after
    // `record`: 4 continues at 5, and -1 starts at 0 as JYaFindFirst does.
    if (record >= kRecords - 1)
        return -1;
    return find_set_from(record + 1, mask);
}

} // extern "C"
