#pragma once
// The runs behind the delete, copy and move screens, without windows: one point number (or one
// buffered point) per step, the lines the progress window shows, and the limit of 99999. Each
// run's writes are one bulk run of the store, which Finish() ends: what the run wrote is on the
// disk once it returns true, and the screen says the run ended only after that.

#include "utilities/filexfer/file_runs.h"

#include "libs/pointstore/store_file.h"

#include "platform/core/types.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace olza::filexfer {

inline constexpr int kLastNumber = 99999;

// A record's name without the store's blank padding.
std::u16string PointName(int record);

// The third line is used by the copy and move runs only.
struct EditLines {
    std::u16string first, second, third;
};

// kFailed: the store's files could not take a write (a full disk); what was done before stays.
enum class EditStep { kMore, kRead, kDone, kLimit, kFailed };

// Mode of the copy and move runs (the combo's entry order).
enum ShiftMode { kNextFree = 0, kReplace = 1 };

// The deletion of ranges, row after row, each from its first to its last number.
class DeleteRun {
public:
    explicit DeleteRun(Ranges rows);
    int total() const { return m_total; }
    EditStep Step(EditLines* shown);
    // Ends the run's bulk run: false when what it wrote could not be flushed to the disk.
    bool Finish() { return m_bulk.finish(); }

private:
    Ranges m_rows;
    size_t m_row = 0;
    int m_next = 0;
    int m_total = 0;
    pointstore::BulkWrites m_bulk; // flushed to the disk once, at the end
};

// One buffered point of a copy run.
struct ZhyCopyItem {
    int32_t flags; // 1 found, 2 has XY, 4 has Z
    int32_t number;
    char16_t name[20];
    double x, y, z;
};
static_assert(sizeof(ZhyCopyItem) == 72);
static_assert(offsetof(ZhyCopyItem, number) == 4);
static_assert(offsetof(ZhyCopyItem, name) == 8);
static_assert(offsetof(ZhyCopyItem, x) == 48);
static_assert(offsetof(ZhyCopyItem, z) == 64);

// Reading every source number into the buffer, then (after kRead) writing the buffered points
// from the destination on.
class CopyRun {
public:
    CopyRun(int first, int last, int destination, int mode);
    int sources() const { return m_last - m_first + 1; }
    int read() const { return static_cast<int>(m_items.size()); }
    EditStep Step(EditLines* shown);
    bool Finish() { return m_bulk.finish(); }

private:
    EditStep ReadOne(EditLines* shown);
    EditStep WriteOne(EditLines* shown);
    int m_first, m_last, m_next, m_destination, m_mode;
    bool m_writing = false;
    size_t m_written = 0;
    std::vector<ZhyCopyItem> m_items;
    pointstore::BulkWrites m_bulk; // flushed to the disk at its end (and before a point replaced)
};

// Renumbering a range in place. The destinations are planned from the store as it is at the
// start, in ascending order; where a destination lies inside the source range the points that
// move up go first, from the top, so that no point takes a number another still holds.
class MoveRun {
public:
    MoveRun(int first, int last, int destination, int mode);
    int sources() const { return m_last - m_first + 1; }
    EditStep Step(EditLines* shown);
    bool Finish() { return m_bulk.finish(); }
    // Points the run left where they were because a number was held twice (a list written by an
    // older build): the second record of a number it moved, and a point whose destination such a
    // record still held (the store refused it with its box).
    int unmoved() const { return m_unmoved; }

    struct Planned {
        int from;
        int to; // 0: no point at that number; above 99999: the run stops before it
    };
    const std::vector<Planned>& order() const { return m_order; }

private:
    std::vector<Planned> m_order;
    size_t m_at = 0;
    int m_first, m_last, m_mode;
    int m_unmoved = 0;
    pointstore::BulkWrites m_bulk; // flushed to the disk at its end (and where an order needs it)
};

} // namespace olza::filexfer
