/*
 * Converts table rows to the fixed-size binary records of the saved map and back. Every kind of
 * row has an encoder, which reads typed columns into a record and appends its bytes, and a
 * decoder, which checks the id from the file and rebuilds the columns. Both use the small get and
 * put helpers below, and must agree on column numbers and types. kBlocks ties each pair to a tag,
 * a record size and a table; saving walks that list through table_blocks, while loading finds an
 * entry with block_of_tag.
 */
#include "libs/geopane/store/map_file_rows.h"

#include "libs/geopane/store/element_ids.h"
#include "libs/geopane/store/table_ops.h"

#include <bit>
#include <climits>
#include <cstring>

namespace geopane::mapfile {
namespace {

// The records are copied as they lie in memory: the host is little-endian, as the file is.
static_assert(std::endian::native == std::endian::little);

// The bytes go out exactly as the struct lies in memory, so changing a row struct's members or
// their order changes the file format.
template <typename Row>
void append(std::string& out, const Row& r) {
    out.append(reinterpret_cast<const char*>(&r), sizeof r);
}

// Copies instead of casting the pointer, since a record can start at an unaligned place in the
// file's bytes. The caller must supply a full record; read_block takes b.size bytes first.
template <typename Row>
Row load(const char* bytes) {
    Row r;
    std::memcpy(&r, bytes, sizeof r);
    return r;
}

// A missing column or one of another type gives false and leaves v alone. The encoder then fails,
// and write_block ends the save with -3.
bool get_int(const TCeDBRecord& r, WORD n, int32_t& v) {
    const TCeDBProp* p = r.Find(n);
    if (!p || p->type_index() != TCeDBProp::kInt32)
        return false;
    v = p->GetInt();
    return true;
}

bool get_real(const TCeDBRecord& r, WORD n, double& v) {
    const TCeDBProp* p = r.Find(n);
    if (!p || p->type_index() != TCeDBProp::kReal)
        return false;
    v = p->GetReal();
    return true;
}

// A text that does not fit its field with the NUL cannot be saved whole.
bool get_text(const TCeDBRecord& r, WORD n, char16_t* field, size_t units) {
    // The NUL needs a unit of its own: a 20-unit point name takes 19 characters, and one of 20 is
    // refused rather than cut.
    const TCeDBProp* p = r.Find(n);
    if (!p || !p->is_text() || p->GetText().size() >= units)
        return false;
    set_field_text(field, units, p->GetText());
    return true;
}

// A text of the file ends at its NUL, which must lie inside the field.
bool put_text(TCeDBRecord& r, WORD n, const char16_t* field, size_t units) {
    std::u16string_view t = field_text(field, units);
    // A view as long as the field means no NUL was found inside it.
    if (t.size() >= units)
        return false;
    r.Append(TCeDBProp::Text(t, n));
    return true;
}

void put_int(TCeDBRecord& r, WORD n, int32_t v) {
    r.Append(TCeDBProp::Int(v, n));
}

void put_real(TCeDBRecord& r, WORD n, double v) {
    r.Append(TCeDBProp::Real(v, n));
}

bool in_range(int32_t id, int32_t first, int32_t last) {
    return id >= first && id <= last;
}

// Rows of a multi-row element: a serial of 1 to 9999 and a row number of 1 to 9999.
bool row_in_range(int32_t id, int32_t base) {
    // Element 1, row 1 of the CAD polylines is 700010001, the lowest id accepted there. 700020000
    // lies within the limits but has row number 0, so the remainder test refuses it.
    return in_range(id, base + kRowsPerElement + 1, base + kKindFactor - 1) && id % kRowsPerElement != 0;
}

bool encode_point(const TCeDBRecord& r, std::string& out) {
    PointRow p{};
    // The chain stops at the first column that cannot be read, and the record is appended only
    // when all were, so a failed row leaves no partial record in out.
    bool ok = get_int(r, 101, p.id) && get_int(r, 102, p.number) && get_text(r, 103, p.name, 20) &&
              get_real(r, 104, p.x) && get_real(r, 105, p.y) && get_real(r, 106, p.z) &&
              get_int(r, 107, p.word) && get_int(r, 108, p.source);
    if (ok)
        append(out, p);
    return ok;
}

bool decode_point(const char* b, TCeDBRecord& r) {
    auto p = load<PointRow>(b);
    // Point ids fill the range below the line base; an id from another kind's range is refused
    // before a column is added.
    if (!in_range(p.id, 1, kLineBase - 1))
        return false;
    // The id must be the first column appended: read_block takes values()[0] as the id when it
    // checks that ids rise. This holds for every decoder here.
    put_int(r, 101, p.id);
    put_int(r, 102, p.number);
    // On failure the row already holds some columns; read_block drops it without writing and stops
    // the block.
    if (!put_text(r, 103, p.name, 20))
        return false;
    put_real(r, 104, p.x);
    put_real(r, 105, p.y);
    put_real(r, 106, p.z);
    put_int(r, 107, p.word);
    put_int(r, 108, p.source);
    return true;
}

// The two packed words are saved as they are, so the direction flag inside them travels with the
// line.
bool encode_line(const TCeDBRecord& r, std::string& out) {
    LineRow l{};
    bool ok = get_int(r, 111, l.id) && get_int(r, 112, l.low) && get_int(r, 113, l.high) &&
              get_int(r, 114, l.a) && get_int(r, 115, l.b);
    if (ok)
        append(out, l);
    return ok;
}

bool decode_line(const char* b, TCeDBRecord& r) {
    auto l = load<LineRow>(b);
    // Both limits are exclusive of the bases, which matches add_line, where an id is the line base
    // plus a serial.
    if (!in_range(l.id, kLineBase + 1, kPolylineBase - 1))
        return false;
    // The position in this array sets the column number: index 0 goes to 111 and index 3, the
    // first packed word, to 114.
    const int32_t v[] = {l.id, l.low, l.high, l.a, l.b};
    for (WORD i = 0; i < 5; ++i)
        put_int(r, static_cast<WORD>(111 + i), v[i]);
    return true;
}

bool encode_polyline(const TCeDBRecord& r, std::string& out) {
    PolylineRow p{};
    bool ok = get_int(r, 121, p.id) && get_int(r, 122, p.a) && get_int(r, 123, p.b);
    if (ok)
        append(out, p);
    return ok;
}

bool decode_polyline(const char* b, TCeDBRecord& r) {
    auto p = load<PolylineRow>(b);
    // A polyline takes several rows, so its ids are checked for element and row number and not
    // just against a range.
    if (!row_in_range(p.id, kPolylineBase))
        return false;
    put_int(r, 121, p.id);
    put_int(r, 122, p.a);
    put_int(r, 123, p.b);
    return true;
}

bool encode_text(const TCeDBRecord& r, std::string& out) {
    TextRow t{};
    bool ok = get_int(r, 131, t.id) && get_text(r, 132, t.text, 42) && get_real(r, 133, t.x) &&
              get_real(r, 134, t.y) && get_real(r, 135, t.size) && get_int(r, 136, t.word);
    if (ok)
        append(out, t);
    return ok;
}

bool decode_text(const char* b, TCeDBRecord& r) {
    auto t = load<TextRow>(b);
    // With the limits one above the base and one below the next kind's, neither base itself passes
    // as a text id.
    if (!in_range(t.id, kTextBase + 1, kTextBase + kKindFactor - 1))
        return false;
    put_int(r, 131, t.id);
    if (!put_text(r, 132, t.text, 42))
        return false;
    put_real(r, 133, t.x);
    put_real(r, 134, t.y);
    put_real(r, 135, t.size);
    put_int(r, 136, t.word);
    return true;
}

// Each base also closes the range before it: CAD points run from 500000001 to 599999999 and CAD
// lines from 600000001 to 699999999.
constexpr int32_t kCadPointBase = 500000000, kCadLineBase = 600000000, kCadPolylineBase = 700000000;

bool encode_cad_point(const TCeDBRecord& r, std::string& out) {
    CadPointRow p{};
    bool ok =
        get_int(r, 155, p.id) && get_real(r, 156, p.x) && get_real(r, 157, p.y) && get_int(r, 158, p.word);
    if (ok)
        append(out, p);
    return ok;
}

bool decode_cad_point(const char* b, TCeDBRecord& r) {
    auto p = load<CadPointRow>(b);
    if (!in_range(p.id, kCadPointBase + 1, kCadLineBase - 1))
        return false;
    put_int(r, 155, p.id);
    put_real(r, 156, p.x);
    put_real(r, 157, p.y);
    put_int(r, 158, p.word);
    return true;
}

bool encode_cad_line(const TCeDBRecord& r, std::string& out) {
    CadLineRow l{};
    bool ok = get_int(r, 161, l.id) && get_real(r, 162, l.x1) && get_real(r, 163, l.y1) &&
              get_real(r, 164, l.x2) && get_real(r, 165, l.y2) && get_int(r, 166, l.a) &&
              get_int(r, 167, l.b);
    if (ok)
        append(out, l);
    return ok;
}

bool decode_cad_line(const char* b, TCeDBRecord& r) {
    auto l = load<CadLineRow>(b);
    if (!in_range(l.id, kCadLineBase + 1, kCadPolylineBase - 1))
        return false;
    put_int(r, 161, l.id);
    put_real(r, 162, l.x1);
    put_real(r, 163, l.y1);
    put_real(r, 164, l.x2);
    put_real(r, 165, l.y2);
    put_int(r, 166, l.a);
    put_int(r, 167, l.b);
    return true;
}

bool encode_cad_polyline(const TCeDBRecord& r, std::string& out) {
    CadPolylineRow p{};
    if (!get_int(r, 171, p.id))
        return false;
    // Columns 172 and 173 hold integers in a header row and reals in a vertex row, so the id has
    // to be read first to know which type to ask for.
    bool ok = is_header_row(p.id) ? get_int(r, 172, p.header.a) && get_int(r, 173, p.header.b)
                                  : get_real(r, 172, p.vertex.x) && get_real(r, 173, p.vertex.y);
    if (ok)
        append(out, p);
    return ok;
}

bool decode_cad_polyline(const char* b, TCeDBRecord& r) {
    auto p = load<CadPolylineRow>(b);
    if (!row_in_range(p.id, kCadPolylineBase))
        return false;
    put_int(r, 171, p.id);
    // Must make the same choice as the encoder, or coordinates would be read as integers and the
    // other way round.
    if (is_header_row(p.id)) {
        put_int(r, 172, p.header.a);
        put_int(r, 173, p.header.b);
    } else {
        put_real(r, 172, p.vertex.x);
        put_real(r, 173, p.vertex.y);
    }
    return true;
}

bool encode_hvd(const TCeDBRecord& r, std::string& out) {
    HvdRow h{};
    bool ok = get_int(r, 141, h.id) && get_int(r, 142, h.instrument) && get_int(r, 143, h.word) &&
              get_int(r, 144, h.target);
    // The five readings sit in columns 145 to 149; testing ok in the loop condition keeps a later
    // success from hiding an earlier failure.
    for (WORD i = 0; ok && i < 5; ++i)
        ok = get_real(r, static_cast<WORD>(145 + i), h.values[i]);
    ok = ok && get_int(r, 150, h.date) && get_int(r, 151, h.time);
    if (ok)
        append(out, h);
    return ok;
}

bool decode_hvd(const char* b, TCeDBRecord& r) {
    auto h = load<HvdRow>(b);
    // The top value is left out so that one more than the highest accepted id still fits in 32
    // bits.
    if (!in_range(h.id, 1, INT_MAX - 1))
        return false;
    put_int(r, 141, h.id);
    put_int(r, 142, h.instrument);
    put_int(r, 143, h.word);
    put_int(r, 144, h.target);
    for (WORD i = 0; i < 5; ++i)
        put_real(r, static_cast<WORD>(145 + i), h.values[i]);
    put_int(r, 150, h.date);
    put_int(r, 151, h.time);
    return true;
}

bool encode_gps(const TCeDBRecord& r, std::string& out) {
    GpsRow g{};
    bool ok = get_int(r, 201, g.id) && get_int(r, 202, g.word) && get_int(r, 203, g.point);
    // Four reals in columns 204 to 207, with the same early stop as in encode_hvd.
    for (WORD i = 0; ok && i < 4; ++i)
        ok = get_real(r, static_cast<WORD>(204 + i), g.values[i]);
    ok = ok && get_int(r, 208, g.date) && get_int(r, 209, g.time);
    if (ok)
        append(out, g);
    return ok;
}

bool decode_gps(const char* b, TCeDBRecord& r) {
    auto g = load<GpsRow>(b);
    if (!in_range(g.id, 1, INT_MAX - 1))
        return false;
    put_int(r, 201, g.id);
    put_int(r, 202, g.word);
    put_int(r, 203, g.point);
    for (WORD i = 0; i < 4; ++i)
        put_real(r, static_cast<WORD>(204 + i), g.values[i]);
    put_int(r, 208, g.date);
    put_int(r, 209, g.time);
    return true;
}

// True for a header row whose word lies between 20000000 and 29999999: 21234567 divided by
// 10000000 gives 2. Such a row keeps text in column 193, where other figure rows keep an integer.
bool text_figure_header(int32_t id, int32_t word) {
    return is_header_row(id) && word / 10000000 == 2;
}

bool encode_figure(const TCeDBRecord& r, std::string& out) {
    FigureRow f{};
    // Id and word come first because together they decide the type of column 193.
    if (!get_int(r, 191, f.id) || !get_int(r, 192, f.word))
        return false;
    bool ok = text_figure_header(f.id, f.word) ? get_text(r, 193, f.text, 42) : get_int(r, 193, f.value);
    ok = ok && get_int(r, 194, f.attribute);
    if (ok)
        append(out, f);
    return ok;
}

bool decode_figure(const char* b, TCeDBRecord& r) {
    auto f = load<FigureRow>(b);
    if (!row_in_range(f.id, kFigureBase))
        return false;
    put_int(r, 191, f.id);
    put_int(r, 192, f.word);
    // The test uses the id and word from the record itself, so the decoder reaches the same layout
    // the encoder chose.
    if (text_figure_header(f.id, f.word)) {
        if (!put_text(r, 193, f.text, 42))
            return false;
    } else {
        put_int(r, 193, f.value);
    }
    put_int(r, 194, f.attribute);
    return true;
}

// The order here is the order of the blocks in a saved file; loading goes by tag and does not
// depend on it. Tags 10 and 11 belong to the display settings and the image, so a new table needs
// another number. The size must be that of the struct the decoder loads. The flag tells read_block
// whether to set the table's changed mark after each row.
const Block kBlocks[] = {
    {1, sizeof(PointRow), [](Store& s) -> MapTable& { return s.points; }, true, encode_point, decode_point},
    {2, sizeof(LineRow), [](Store& s) -> MapTable& { return s.lines; }, true, encode_line, decode_line},
    {3, sizeof(PolylineRow), [](Store& s) -> MapTable& { return s.polylines; }, true, encode_polyline,
     decode_polyline},
    {4, sizeof(TextRow), [](Store& s) -> MapTable& { return s.texts; }, true, encode_text, decode_text},
    {6, sizeof(CadPointRow), [](Store& s) -> MapTable& { return s.cad_points; }, true, encode_cad_point,
     decode_cad_point},
    {7, sizeof(CadLineRow), [](Store& s) -> MapTable& { return s.cad_lines; }, true, encode_cad_line,
     decode_cad_line},
    {8, sizeof(CadPolylineRow), [](Store& s) -> MapTable& { return s.cad_polylines; }, true,
     encode_cad_polyline, decode_cad_polyline},
    {5, sizeof(HvdRow), [](Store& s) -> MapTable& { return s.hvd; }, false, encode_hvd, decode_hvd},
    {12, sizeof(GpsRow), [](Store& s) -> MapTable& { return s.gps; }, false, encode_gps, decode_gps},
    {9, sizeof(FigureRow), [](Store& s) -> MapTable& { return s.figures; }, false, encode_figure,
     decode_figure},
};

} // namespace

// The array is static, so the pointer stays valid and the caller must not free it.
const Block* table_blocks(size_t& count) {
    count = std::size(kBlocks);
    return kBlocks;
}

// Returns null for a tag without a table. The display and image tags have no entry here;
// load_map_bytes handles them before it asks.
const Block* block_of_tag(int32_t tag) {
    for (const Block& b : kBlocks)
        if (b.tag == tag)
            return &b;
    return nullptr;
}

} // namespace geopane::mapfile
