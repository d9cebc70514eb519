/*
 * Keeps the background drawing in two files that grow in step: fixed-size records, and the
 * vertices each record points at by byte offset and count. A write appends to both files, or takes
 * both and the running extent back to what they were. Reading goes through a record first, since
 * it tells where its vertices lie. The cached lengths and end flags hold only while this store
 * alone writes, and a read clears the flag of its file so that the next write seeks to the end
 * again. Nothing can be written or read before create has opened the files.
 */
#include "libs/geopane/store/background.h"

#include "platform/core/handles.h"
#include "platform/files/file_api.h"
#include "platform/files/file_system.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <optional>

namespace geopane {
namespace {

constexpr const char16_t* kRecordFile = u"\\HAI.DAT";
constexpr const char16_t* kVertexFile = u"\\HAI.XY";

// CREATE_ALWAYS empties a file left from an earlier run; others may open it only for reading
// meanwhile.
HANDLE open_empty(const char16_t* name) {
    return CreateFile(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                      FILE_ATTRIBUTE_NORMAL, nullptr);
}

void close(HANDLE& h) {
    if (h != INVALID_HANDLE_VALUE)
        CloseHandle(h);
    // The reset lets remove, close_files and the destructor follow one another without closing a
    // handle twice.
    h = INVALID_HANDLE_VALUE;
}

std::optional<DWORD> size_of(HANDLE h) {
    DWORD size = GetFileSize(h, nullptr);
    if (size == INVALID_FILE_SIZE)
        return std::nullopt;
    return size;
}

// Writes at the end of the file: where the handle stands unless a read moved it.
bool write_at_end(HANDLE h, bool& at_end, const void* data, size_t size) {
    if (!at_end && SetFilePointer(h, 0, nullptr, FILE_END) == INVALID_SET_FILE_POINTER)
        return false;
    at_end = true;
    DWORD done = 0;
    return WriteFile(h, data, static_cast<DWORD>(size), &done, nullptr) && done == size;
}

bool read_at(HANDLE h, DWORD at, void* data, size_t size) {
    // Moves the file pointer, so the callers clear their end flag first. A short read counts as a
    // failure.
    if (SetFilePointer(h, static_cast<LONG>(at), nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER)
        return false;
    DWORD got = 0;
    return ReadFile(h, data, static_cast<DWORD>(size), &got, nullptr) && got == size;
}

// Back to the length before a failed write.
void cut(HANDLE h, DWORD length) {
    if (SetFilePointer(h, static_cast<LONG>(length), nullptr, FILE_BEGIN) != INVALID_SET_FILE_POINTER)
        SetEndOfFile(h);
}

// The widened bound of a record, truncated towards zero (the drawing compares integers).
int32_t widened(double v) {
    double t = std::trunc(v);
    // Clamped because converting a double outside the int range is undefined; NaN fails both
    // comparisons and ends as INT_MIN.
    if (!(t > INT_MIN && t < INT_MAX))
        return t > 0 ? INT_MAX : INT_MIN;
    return static_cast<int32_t>(t);
}

} // namespace

BackgroundStore::~BackgroundStore() {
    close(m_records);
    close(m_vertices);
}

bool BackgroundStore::create() {
    // Closes handles still open from an earlier create before they are overwritten.
    remove();
    m_lengths_known = false;
    m_records_at_end = m_vertices_at_end = false;
    m_records = open_empty(kRecordFile);
    m_vertices = open_empty(kVertexFile);
    empty = 1;
    changed = 0;
    m_extent = {};
    return m_records != INVALID_HANDLE_VALUE && m_vertices != INVALID_HANDLE_VALUE;
}

void BackgroundStore::close_files() {
    close(m_records);
    close(m_vertices);
}

void BackgroundStore::remove() {
    // Closed before deleting, as the handles were opened without sharing deletion.
    close(m_records);
    close(m_vertices);
    DeleteFile(kRecordFile);
    DeleteFile(kVertexFile);
}

void BackgroundStore::add_to_extent(double x, double y) {
    if (empty) {
        m_extent = {x, y, x, y};
        empty = 0;
        return;
    }
    // The first vertex set all four bounds, so min never exceeds max and one value can pass only
    // one of them.
    if (x > m_extent.max_x)
        m_extent.max_x = x;
    else if (x < m_extent.min_x)
        m_extent.min_x = x;
    if (y > m_extent.max_y)
        m_extent.max_y = y;
    else if (y < m_extent.min_y)
        m_extent.min_y = y;
}

int BackgroundStore::write(Kind kind, const uint8_t* attr, size_t attr_size,
                           const std::vector<Vertex>& vertices) {
    // Set before any check, so a refused write also leaves it at 1.
    changed = 1;
    if (m_records == INVALID_HANDLE_VALUE || m_vertices == INVALID_HANDLE_VALUE || vertices.empty())
        return -1;
    // The store is the files' only writer while it is open: their lengths are known.
    if (!m_lengths_known) {
        auto r = size_of(m_records), v = size_of(m_vertices);
        if (!r || !v)
            return -1;
        m_records_length = *r;
        m_vertices_length = *v;
        m_lengths_known = true;
    }
    std::optional<DWORD> records = m_records_length, xy = m_vertices_length;
    // The vertex file must end within INT_MAX: at a length of 2147483000, 647 bytes are left, so
    // 40 vertices (640 bytes) fit and 41 do not.
    size_t bytes = vertices.size() * sizeof(Vertex);
    // Offsets and counts are 32-bit words of the record.
    if (!records || !xy || bytes > static_cast<size_t>(INT_MAX - *xy))
        return -1;

    // The record's own extent (a circle: centre +- radius), and the running one.
    Extent e;
    bool first = true;
    auto take = [&](double x, double y) {
        if (first) {
            e = {x, y, x, y};
            first = false;
        }
        e.max_x = std::max(e.max_x, x);
        e.min_x = std::min(e.min_x, x);
        e.max_y = std::max(e.max_y, y);
        e.min_y = std::min(e.min_y, y);
    };
    // Saved because add_to_extent changes the members before the files are written.
    Extent running = m_extent;
    int32_t was_empty = empty;
    if (kind == kCircle) {
        // A circle needs two vertices: the centre, then one whose x is the radius. Centre (10, 20)
        // with radius 5 gives the corners (15, 25) and (5, 15).
        double r = vertices[1].x;
        for (double s : {1.0, -1.0}) {
            take(vertices[0].x + s * r, vertices[0].y + s * r);
            add_to_extent(vertices[0].x + s * r, vertices[0].y + s * r);
        }
    } else {
        for (const Vertex& v : vertices) {
            take(v.x, v.y);
            add_to_extent(v.x, v.y);
        }
    }

    m_buffer.kind = kind;
    std::memcpy(m_buffer.attr, attr, std::min(attr_size, size_t{24}));
    // A 72-byte text block fills attr and runs on into text_rest.
    if (attr_size > 24)
        std::memcpy(m_buffer.text_rest, attr + 24, std::min(attr_size - 24, size_t{48}));
    m_buffer.count = static_cast<int32_t>(vertices.size());
    // The length before the append is where this item's first vertex will stand.
    m_buffer.offset = static_cast<int32_t>(*xy);
    // Widening first keeps truncation from cutting into the item: a maximum of 10.4 becomes 11, a
    // minimum of -10.4 becomes -11.
    m_buffer.max_x = widened(e.max_x + 1.0);
    m_buffer.max_y = widened(e.max_y + 1.0);
    m_buffer.min_x = widened(e.min_x - 1.0);
    m_buffer.min_y = widened(e.min_y - 1.0);
    if (!write_at_end(m_records, m_records_at_end, &m_buffer, sizeof m_buffer) ||
        !write_at_end(m_vertices, m_vertices_at_end, vertices.data(), bytes)) {
        // No half item stays: both files back to their lengths, the extent to what it was.
        cut(m_records, *records);
        cut(m_vertices, *xy);
        m_records_at_end = m_vertices_at_end = true;
        m_extent = running;
        empty = was_empty;
        return -1;
    }
    // Advanced only once both writes are through; the next item's offset comes from here.
    m_records_length += static_cast<DWORD>(sizeof m_buffer);
    m_vertices_length += static_cast<DWORD>(bytes);
    return 0;
}

int32_t BackgroundStore::count() const {
    if (m_records == INVALID_HANDLE_VALUE)
        return 0;
    auto size = size_of(m_records);
    // The division drops an incomplete record: 250 bytes count as 2.
    return size ? static_cast<int32_t>(*size / sizeof(BackgroundRecord)) : 0;
}

int BackgroundStore::read_record(int32_t n, BackgroundRecord& out) const {
    m_records_at_end = false;
    if (n < 0 || m_records == INVALID_HANDLE_VALUE ||
        !read_at(m_records, static_cast<DWORD>(n) * sizeof(BackgroundRecord), &out, sizeof out))
        return -2;
    return 0;
}

int BackgroundStore::read_vertices(const BackgroundRecord& record, std::vector<Vertex>& out) const {
    out.clear();
    m_vertices_at_end = false;
    if (record.count < 0 || record.offset < 0 || m_vertices == INVALID_HANDLE_VALUE)
        return -3;
    // A count the file cannot hold is refused before any room is made for it.
    auto size = size_of(m_vertices);
    // Summed in 64 bits so that it cannot wrap: offset 32 with 3 vertices needs a file of at least
    // 80 bytes.
    if (!size || uint64_t{static_cast<uint32_t>(record.offset)} +
                         uint64_t{static_cast<uint32_t>(record.count)} * sizeof(Vertex) >
                     *size)
        return -3;
    out.resize(static_cast<size_t>(record.count));
    if (record.count &&
        !read_at(m_vertices, static_cast<DWORD>(record.offset), out.data(), out.size() * sizeof(Vertex))) {
        out.clear();
        return -3;
    }
    return 0;
}

int BackgroundStore::extent(Extent& out) const {
    if (empty) {
        out = {};
        return -1;
    }
    // In full doubles, without the 1 m the records add.
    out = m_extent;
    return 0;
}

} // namespace geopane
