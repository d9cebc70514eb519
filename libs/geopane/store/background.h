#pragma once
// The background drawing: "\HAI.DAT", one 100-byte record per item in writing order, and
// "\HAI.XY", the items' vertices (f64 X, f64 Y each). Both exist while the store is open.

#include "libs/geopane/geopane.h"
#include "libs/geopane/store/tables.h"

#include "platform/core/types.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace geopane {

struct BackgroundRecord {
    int8_t kind; // 0 point, 1 text, 2 line or polyline, 3 circle
    uint8_t unused[3];
    uint8_t attr[24];
    uint8_t text_rest[48];              // the rest of a text's attribute block
    int32_t count;                      // vertices
    int32_t offset;                     // of the first vertex in "\HAI.XY"
    int32_t max_x, max_y, min_x, min_y; // the extent widened by 1 m, truncated towards zero
};
static_assert(sizeof(BackgroundRecord) == 100);
static_assert(offsetof(BackgroundRecord, attr) == 4 && offsetof(BackgroundRecord, text_rest) == 28 &&
              offsetof(BackgroundRecord, count) == 76 && offsetof(BackgroundRecord, offset) == 80 &&
              offsetof(BackgroundRecord, max_x) == 84 && offsetof(BackgroundRecord, min_y) == 96);

struct Vertex {
    double x, y;
};
static_assert(sizeof(Vertex) == 16);

class __attribute__((visibility("default"))) BackgroundStore {
public:
    enum Kind : int8_t { kPoint = 0, kText = 1, kPolyline = 2, kCircle = 3 };

    BackgroundStore() = default;
    ~BackgroundStore();
    BackgroundStore(const BackgroundStore&) = delete;
    BackgroundStore& operator=(const BackgroundStore&) = delete;

    // Both files created (or emptied) and open; empty = 1, changed = 0.
    bool create();
    // Both files closed and deleted.
    void remove();
    // Both files closed, left as they are (the process ends with the store open).
    void close_files();

    // Appends one item: 0, or -1 when a file cannot take it (nothing of it stays).
    int write(Kind kind, const uint8_t* attr, size_t attr_size, const std::vector<Vertex>& vertices);

    int32_t count() const;
    // 0, or -2 when fewer than 100 bytes come.
    int read_record(int32_t n, BackgroundRecord& out) const;
    // The record's vertices: 0, or -3 when a vertex is short.
    int read_vertices(const BackgroundRecord& record, std::vector<Vertex>& out) const;
    // -1 and zeros while empty; else 0 and the extent of every vertex written.
    int extent(Extent& out) const;

    int32_t changed = 0;
    int32_t empty = 1;

private:
    void add_to_extent(double x, double y);

    HANDLE m_records = INVALID_HANDLE_VALUE;
    HANDLE m_vertices = INVALID_HANDLE_VALUE;
    BackgroundRecord m_buffer{};
    Extent m_extent;
    // Kept as the store writes, so that a write costs no look at the files.
    bool m_lengths_known = false;
    DWORD m_records_length = 0, m_vertices_length = 0;
    mutable bool m_records_at_end = false, m_vertices_at_end = false;
};

// The process's background store, null while the map store is closed.
__attribute__((visibility("default"))) BackgroundStore* background();

} // namespace geopane
