#pragma once
// A copy of a whole coordinate-list file kept between calls, so that a point read costs one
// look at the file's size and times instead of an open, a read and a close. The copy is used
// only while the file's size, last-write time and creation time are those it was read under;
// writes through any handle or process change them, a file put in its place has others, and a
// cut file another size. Time stamps may move only every few milliseconds, so a copy is made
// only of a file whose last change lies well in the past: a later write then always gets a
// later stamp. The store's own writes drop the copy; nothing is ever written through it.

#include "libs/pointstore/store_file.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace olza::pointstore {

struct FileStamp {
    uint64_t size = 0;
    uint64_t write = 0;    // 100 ns units since 1601
    uint64_t creation = 0; // the same
    bool operator==(const FileStamp&) const = default;
};

class FileImage {
public:
    // The whole file as it is now, or nullptr when it must be read from the file itself (missing,
    // changed too recently, too large, or read while it changed). held: the handle a
    // PointListHold keeps, whose file the copy must then be of; else the file at path.
    const std::vector<char>* current(const std::u16string& path, StoreFile* held);
    // After the store's own write: no copy, and no look at the file until it has settled. The
    // copy's memory is kept for the next copy, which is of the same file and mostly of its size.
    void forget_after_write();
    // No copy, and its memory given back (the files closed, or one gone).
    void forget();

private:
    void drop(); // no copy; its memory kept

    std::u16string m_path;
    std::optional<FileStamp> m_stamp;
    std::vector<char> m_bytes;
    uint64_t m_quiet_until = 0; // host time before which the file is not looked at for a copy
};

// Reads a record of size bytes at index from the copy; false when it does not lie whole
// within the file, as a read of the file would.
bool read_image_record(const std::vector<char>& bytes, int32_t index, void* record, size_t size);

// For tests: how many copies have been read whole since the process started.
unsigned file_images_read();
// For the fuzz harnesses, whose inputs write the files just before the calls: copies are made
// however recently the files changed (true), or only once they have settled (false).
void copy_unsettled_files(bool copy);
// For tests, which need not wait for the files they write to settle: the host time settling is
// judged by then stands still but for each call, which moves it the settling time past the later
// of its reading and the host's clock, so that every file changed until then has settled.
// real_settling_clock() puts it back on the host's clock.
void pass_settling_time();
void real_settling_clock();

} // namespace olza::pointstore
