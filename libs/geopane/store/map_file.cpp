// The saved map file: every table, the display settings and the background image in one file
// per work record. A save is written whole beside the old file and renamed over it; a load
// checks every record before it reaches a table.

#include "libs/geopane/store/map_file.h"

#include "libs/geopane/geopane.h"

#include "libs/geopane/store/device_io.h"
#include "libs/geopane/store/map_file_rows.h"
#include "libs/geopane/store/map_file_window.h"
#include "libs/geopane/store/table_ops.h"

#include "platform/files/file_ops.h"
#include "platform/files/object_store.h"

#include <cstdio>
#include <cstring>

namespace geopane {
namespace {

using namespace mapfile;

constexpr int32_t kDisplayTag = 10, kImageTag = 11;
// A background image is at most what the picture loader takes.
constexpr size_t kImageLimit = 64u * 1024 * 1024;
constexpr const char16_t* kImageFolder = u"\\Disk\\olzadata\\mapimages";

MapFileWindow* g_window = nullptr;

class NoWindow : public MapFileWindow {
public:
    MapFileSettings display_settings() const override { return {}; }
    void set_display_settings(const MapFileSettings&) override {}
    bool background_image(MapImagePlacement&) const override { return false; }
    int32_t place_background_image(const MapImagePlacement&) override { return 0; }
};

MapFileWindow& window() {
    static NoWindow none;
    return g_window ? *g_window : none;
}

void put32(std::string& out, int32_t v) {
    out.append(reinterpret_cast<const char*>(&v), 4);
}

// Reading: a cursor over the file's bytes.
struct Reader {
    std::string_view bytes;
    size_t at = 0;
    bool int32(int32_t& v) {
        if (bytes.size() - at < 4)
            return false;
        std::memcpy(&v, bytes.data() + at, 4);
        at += 4;
        return true;
    }
    const char* take(size_t n) {
        if (bytes.size() - at < n)
            return nullptr;
        const char* p = bytes.data() + at;
        at += n;
        return p;
    }
};

void write_display(std::string& out) {
    MapFileSettings s = window().display_settings();
    DisplayRecord d{};
    d.label_kind = s.label_kind;
    d.text_size = s.text_size;
    d.mark_size = s.mark_size;
    d.fixed_size = s.fixed_size;
    for (int i = 0; i < 21; ++i)
        d.layers[i] = s.layers[i];
    put32(out, kDisplayTag);
    put32(out, 1);
    out.append(reinterpret_cast<const char*>(&d), sizeof d);
    put32(out, 0);
}

// 0, -1 for a closed table, -3 for a row that cannot be saved whole.
int write_block(Store& s, const Block& b, std::string& out) {
    MapTable& t = b.table(s);
    if (!t.is_open())
        return -1;
    put32(out, b.tag);
    int rc = t.top(0);
    if (rc == -2)
        return -1;
    if (rc == 0) {
        do {
            TCeDBRecord& row = t.scratch();
            put32(out, 1);
            if (!t.read(row) || !b.encode(row, out))
                return -3;
        } while (t.next() == 0);
    }
    put32(out, 0);
    return 0;
}

// 0, or -4 when the window's image cannot be read.
int write_image(std::string& out) {
    put32(out, kImageTag);
    MapImagePlacement image;
    if (!window().background_image(image)) {
        put32(out, 0);
        return 0;
    }
    auto bytes = read_device_file(image.path, kImageLimit);
    if (!bytes)
        return -4;
    put32(out, 1);
    ImageDescriptor d{};
    set_field_text(d.path, 256, image.path);
    d.column1 = image.column1;
    d.row1 = image.row1;
    d.x1 = image.x1;
    d.y1 = image.y1;
    d.column2 = image.column2;
    d.row2 = image.row2;
    d.x2 = image.x2;
    d.y2 = image.y2;
    out.append(reinterpret_cast<const char*>(&d), sizeof d);
    out += *bytes;
    return 0;
}

int read_display(Reader& in) {
    for (;;) {
        int32_t marker = 0;
        if (!in.int32(marker) || marker == 0)
            return 0;
        const char* p = in.take(sizeof(DisplayRecord));
        if (!p)
            return -1;
        DisplayRecord d;
        std::memcpy(&d, p, sizeof d);
        // Only the low byte of every word counts.
        auto low = [](int32_t v) { return static_cast<int8_t>(v & 0xFF); };
        MapFileSettings s;
        s.label_kind = low(d.label_kind);
        s.text_size = low(d.text_size);
        s.mark_size = low(d.mark_size);
        s.fixed_size = low(d.fixed_size);
        for (int i = 0; i < 21; ++i)
            s.layers[i] = low(d.layers[i]);
        window().set_display_settings(s);
    }
}

void reset_element_state(Store& s, MapTable& t) {
    if (&t == &s.polylines)
        s.polylines.vertex_cursor = 0;
    if (&t == &s.cad_polylines) {
        s.cad_polylines.vertex_cursor = 0;
        s.cad_polylines.vertices.clear();
    }
    if (&t == &s.figures) {
        s.figures.vertex_cursor = 0;
        s.figures.extents.clear();
    }
}

// 0; -1 closed table; -2 a record cut short; -3 a write failed; -4 a record that is not one
// of the table (an id outside its range or out of order, a text without its end).
int read_block(Store& s, const Block& b, Reader& in) {
    MapTable& t = b.table(s);
    if (!t.is_open())
        return -1;
    reset_element_state(s, t);
    if (t.db().GetRecordCount() > 0 && t.clear() != 0)
        return -3;
    // One store transaction for the block: what was read before a failure stays.
    olza::ObjectStoreTransaction batch;
    int rc = 0;
    int32_t last_id = 0;
    TCeDBRecord row;
    for (;;) {
        int32_t marker = 0;
        if (!in.int32(marker) || marker == 0)
            break;
        const char* p = in.take(b.size);
        if (!p) {
            rc = -2;
            break;
        }
        row.Clear();
        if (!b.decode(p, row) || row.values()[0].GetInt() <= last_id) {
            rc = -4;
            break;
        }
        last_id = row.values()[0].GetInt();
        if (!t.db().WriteRecord(row, 0)) {
            rc = -3;
            break;
        }
        t.next_serial = t.def().next_serial(last_id);
        if (b.has_changed_flag)
            t.changed = 1;
    }
    if (!batch.commit() && rc == 0)
        rc = -3;
    return rc;
}

uint64_t fnv1a(std::string_view bytes) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (char c : bytes) {
        h ^= static_cast<unsigned char>(c);
        h *= 0x100000001b3ull;
    }
    return h;
}

// The extension of the stored name when it is a plain one, so the copy keeps its kind.
std::u16string extension_of(std::u16string_view name) {
    size_t dot = name.rfind(u'.');
    if (dot == std::u16string_view::npos || name.size() - dot - 1 < 1 || name.size() - dot - 1 > 4)
        return u".img";
    for (char16_t c : name.substr(dot + 1))
        if (!((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')))
            return u".img";
    return std::u16string(name.substr(dot));
}

// The image's copy in the library's own folder, named by its content: the same image again
// finds its copy, and no other file is ever written over. Empty (last error set) on failure.
std::u16string image_copy(std::string_view bytes, std::u16string_view stored_name) {
    if (!make_device_folders(kImageFolder))
        return {};
    char hash[40];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(fnv1a(bytes)));
    std::u16string base = std::u16string(kImageFolder) + u"\\" + std::u16string(hash, hash + 16);
    std::u16string ext = extension_of(stored_name);
    for (int n = 0; n < 100; ++n) {
        std::u16string path = base;
        if (n > 0) {
            std::string suffix = "-" + std::to_string(n);
            path += std::u16string(suffix.begin(), suffix.end());
        }
        path += ext;
        if (auto existing = read_device_file(path, kImageLimit)) {
            if (*existing == bytes)
                return path;
            continue;
        }
        if (write_new_device_file(path, bytes))
            return path;
        if (GetLastError() != ERROR_FILE_EXISTS)
            return {};
    }
    SetLastError(ERROR_FILE_EXISTS);
    return {};
}

// 0; -1 or -2 cut short; kMapWinPictureLeftOut when the placement ties no picture to the map
// (placement_fits) or the window refuses it for the picture it has: the image, which runs to the
// end of the file, is passed over and nothing is copied or placed; -5 an image larger than the
// loader takes; the copy's cause code.
int read_image(Reader& in) {
    int32_t present = 0;
    if (!in.int32(present))
        return -1;
    if (present == 0)
        return 0;
    const char* p = in.take(sizeof(ImageDescriptor));
    if (!p)
        return -2;
    ImageDescriptor d;
    std::memcpy(&d, p, sizeof d);
    MapImagePlacement image;
    image.column1 = d.column1;
    image.row1 = d.row1;
    image.x1 = d.x1;
    image.y1 = d.y1;
    image.column2 = d.column2;
    image.row2 = d.row2;
    image.x2 = d.x2;
    image.y2 = d.y2;
    std::string_view bytes = in.bytes.substr(in.at);
    in.at = in.bytes.size();
    if (!placement_fits(image))
        return kMapWinPictureLeftOut;
    if (bytes.size() > kImageLimit)
        return -5;
    image.path = image_copy(bytes, field_text(d.path, 256));
    if (image.path.empty()) {
        DWORD error = GetLastError();
        return error ? static_cast<int>(error) : -3;
    }
    return window().place_background_image(image) == 0 ? 0 : kMapWinPictureLeftOut;
}

} // namespace

MapFileWindow* map_file_window() {
    return g_window;
}

void set_map_file_window(MapFileWindow* w) {
    g_window = w;
}

int32_t save_map_bytes(std::string& out) {
    Store* s = store();
    if (!s)
        return -1;
    out.clear();
    write_display(out);
    size_t n = 0;
    const Block* blocks = table_blocks(n);
    for (size_t i = 0; i < n; ++i)
        if (int rc = write_block(*s, blocks[i], out))
            return rc;
    return write_image(out);
}

int32_t load_map_bytes(std::string_view bytes) {
    Store* s = store();
    if (!s)
        return -1;
    Reader in{bytes};
    for (;;) {
        int32_t tag = 0;
        if (!in.int32(tag))
            return 0;
        int rc = 0;
        if (tag == kDisplayTag)
            rc = read_display(in);
        else if (tag == kImageTag)
            rc = read_image(in);
        else if (const Block* b = block_of_tag(tag))
            rc = read_block(*s, *b, in);
        if (rc != 0)
            return rc;
    }
}

} // namespace geopane

using namespace geopane;

GEOPANE_API int32_t MapWin_SavDat(const char16_t* path) {
    Globals& g = globals();
    if (!store() || !path)
        return -1;
    g.remove_on_close = false;
    std::string bytes;
    if (int32_t rc = save_map_bytes(bytes))
        return rc;
    // Written whole beside the old file and renamed over it: a failed save keeps the old map.
    if (!olza::write_device_file_atomically(path, bytes)) {
        DWORD error = GetLastError();
        return error ? static_cast<int32_t>(error) : ERROR_WRITE_FAULT;
    }
    g.remove_on_close = true;
    return 0;
}

GEOPANE_API int32_t MapWin_LodDat(const char16_t* path) {
    if (!store() || !path)
        return -1;
    // A save killed before its rename left a full-size copy beside the map: nothing else would
    // ever remove it.
    olza::remove_stale_temporaries(path);
    auto bytes = read_device_file(path, SIZE_MAX);
    if (!bytes)
        return -1;
    int32_t rc = load_map_bytes(*bytes);
    if ((rc == 0 || rc == kMapWinPictureLeftOut) && map_file_window())
        map_file_window()->map_loaded();
    return rc;
}
