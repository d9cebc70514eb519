// The rows of the lists whose records are stations and their sightings: plane, boundary,
// collector, control-point, spur/boundary-point and fixed-point observation.

#include "programs/restorer/list_cells.h"
#include "programs/restorer/list_rows.h"

#include "platform/core/format.h"

namespace olza::restorer::list_rows {
namespace {

using rules::Record;
using Cells = std::vector<std::u16string>;

// Fillers for columns without a value: five dashes match the width of Number5, nine that of
// AngleCell.
constexpr const char16_t* kDash4 = u"----";
constexpr const char16_t* kDash5 = u"-----";
constexpr const char16_t* kDash6 = u"------";
constexpr const char16_t* kDash9 = u"---------";

// Five is a minimum: 42 gets three leading spaces, while a six-digit number is written whole.
std::u16string Number5(int32_t v) {
    return olza::format(u"%5d", v);
}

// A code read from a record may exceed the table, and then gives an empty text. The index is
// unsigned, so one comparison covers both ends. The returned pointer is to a literal and outlives
// the list.
const char16_t* Pick(std::initializer_list<const char16_t*> texts, unsigned index) {
    return index < texts.size() ? texts.begin()[index] : u"";
}

// The order is not a plain alternation: code 1 is (1L), 2 is (2L), 3 is (2r) and 4 is (3r).
const char16_t* Face(unsigned face) {
    return Pick({u"(1r)", u"(1L)", u"(2L)", u"(2r)", u"(3r)", u"(3L)"}, face);
}

// The station row of the plane and spur lists.
Cells StationCells(const Record& r) {
    // Six cells, one for each plane column after the date; a station has only its number to show.
    return {Number5(r.i32(16)), kDash4, kDash5, kDash9, kDash9, kDash9};
}

// Point, angles and (when measured) slope distance of a plane or spur sighting.
Cells SightingCells(const Record& r, std::u16string method) {
    // The station cell stays empty because the number stands in the station's own row. Byte 24
    // tells whether a distance was measured; if it is zero, dashes replace whatever is stored at
    // 48.
    return {u"",
            std::move(method),
            Number5(r.i32(8)),
            AngleCell(r.f64(32)),
            AngleCell(r.f64(40)),
            r.bytes[24] != 0 ? DistanceCell(r.f64(48)) : kDash9};
}

class PlaneRows : public SafetyListRows {
public:
    std::optional<Cells> Row(const Record& r) override {
        switch (r.i32(0)) {
        case 2:
            return StationCells(r);
        case 3:
            // A backsight is labelled by its face alone; the class in byte 4 is not shown.
            return SightingCells(r, std::u16string(u"後視") + Face(r.bytes[5]));
        case 4:
            // Byte 4 is the point class and byte 5 the face, so 1 and 3 give 境界(2r). An unknown
            // class leaves just the face text.
            return SightingCells(r, std::u16string(Pick({u"多角", u"境界", u"突出", u"現況"}, r.bytes[4])) +
                                        Face(r.bytes[5]));
        // Other kinds keep a row with nothing but the date.
        default:
            return Cells{};
        }
    }
};

class SpurRows : public SafetyListRows {
public:
    // Shares the cell layout of the plane rows but numbers its kinds from 0 and keeps the face in
    // byte 4, where plane records have the class.
    std::optional<Cells> Row(const Record& r) override {
        switch (r.i32(0)) {
        case 0:
            return StationCells(r);
        case 1:
        case 2:
            return SightingCells(r, std::u16string(r.i32(0) == 1 ? u"後視" : u"視準") +
                                        Pick({u"(1r)", u"(1L)"}, r.bytes[4]));
        default:
            return Cells{};
        }
    }
};

class BoundRows : public SafetyListRows {
public:
    std::optional<Cells> Row(const Record& r) override {
        const int32_t kind = r.i32(0);
        if (kind == 0)
            return Cells{kDash5, kDash5, u"観測条件"};
        // The range test comes before the subtraction so that the index runs from 0 to 3; kind 3
        // picks 相互偏心.
        if (kind >= 1 && kind <= 4)
            return Cells{
                Number5(r.i32(4)), Number5(r.i32(8)),
                Pick({u"２辺夾角", u"直接観測", u"相互偏心", u"テープ　"}, static_cast<unsigned>(kind - 1))};
        return Cells{};
    }
};

class GrabRows : public SafetyListRows {
public:
    // Both kinds hold their point number at 4; the kind decides whether it goes under the station
    // or the sighted column.
    std::optional<Cells> Row(const Record& r) override {
        switch (r.i32(0)) {
        case 0:
            return Cells{Number5(r.i32(4)), kDash5, kDash9, kDash9, kDash9};
        case 1:
            return Cells{u"", Number5(r.i32(4)), AngleCell(r.f64(16)), AngleCell(r.f64(24)),
                         DistanceCell(r.f64(32))};
        default:
            return Cells{};
        }
    }
};

// The body (the work-record layout) starts at 32; the 32 bytes before it carry the route name.
class CtrlRows : public SafetyListRows {
public:
    std::optional<Cells> Row(const Record& r) override {
        // Added to each body offset, so the numbers beside it are offsets within the work record.
        constexpr size_t b = 32;
        switch (r.i32(b)) {
        case 0:
            // The route name is read from the bytes before the body. Body bytes 4 and 5 form the
            // class text: 0 and 4 give 図根多角:乙二.
            return Cells{olza::format(u"路線名[%s]", r.text(4, 14).c_str()),
                         std::u16string(r.bytes[b + 4] == 0 ? u"図根多角:" : u"細部図根:") +
                             Pick({u"甲一", u"甲二", u"甲三", u"乙一", u"乙二", u"乙三"}, r.bytes[b + 5])};
        case 1: {
            // The attachment point is optional: zero or a negative number drops the 取付 part from
            // the text.
            const int32_t attach = r.i32(b + 20);
            return Cells{u"路線情報", attach > 0
                                          ? olza::format(u"出発(%d)後視(%d)到着(%d)取付(%d)", r.i32(b + 8),
                                                         r.i32(b + 12), r.i32(b + 16), attach)
                                          : olza::format(u"出発(%d)後視(%d)到着(%d)", r.i32(b + 8),
                                                         r.i32(b + 12), r.i32(b + 16))};
        }
        case 2:
            // Only the instrument height has a value here; the target height, angles and distance
            // are dashed.
            return Cells{u"器械点情報",
                         u"器械",
                         Number5(r.i32(b + 16)),
                         olza::format(u"%.3f", r.f64(b + 80)),
                         kDash6,
                         kDash9,
                         kDash9,
                         kDash9};
        case 3:
        case 4: {
            // The face decides which values are shown: the target height for face 0 only, the
            // vertical angle for faces 0 and 1. Face 2 therefore shows (2L) and its horizontal
            // angle with both others dashed. The distance depends on its own flag, not on the
            // face.
            const unsigned face = r.bytes[b + 4];
            return Cells{u"観測点情報",
                         std::u16string(r.i32(b) == 3 ? u"後視" : u"視準") +
                             Pick({u"(1r)", u"(1L)", u"(2L)", u"(2r)"}, face),
                         Number5(r.i32(b + 8)),
                         kDash5,
                         face == 0 ? olza::format(u"%.3f", r.f64(b + 16)) : kDash6,
                         AngleCell(r.f64(b + 32)),
                         face < 2 ? AngleCell(r.f64(b + 40)) : kDash9,
                         r.bytes[b + 24] != 0 ? DistanceCell(r.f64(b + 48)) : kDash9};
        }
        default:
            return Cells{};
        }
    }
};

// Only the records of the list's observation class give rows.
class FixRows : public SafetyListRows {
public:
    explicit FixRows(int observationClass) : m_class(observationClass) {}
    std::optional<Cells> Row(const Record& r) override {
        // Records of another class give no row at all, whereas an unknown kind of the right class
        // below still gives a dated one.
        if (r.i32(4) != m_class)
            return std::nullopt;
        const int32_t kind = r.i32(0);
        switch (kind) {
        case 0:
            return Cells{u"条件", kDash5, kDash5, kDash9, kDash9, kDash9};
        case 1:
            return Cells{u"器械", Number5(r.i32(8)), kDash5, kDash9, kDash9, kDash9};
        case 2:
        case 3: {
            // The second face's values once it was observed.
            const size_t block = r.i32(144) != 0 ? 152 : 104;
            // Offsets count from the chosen block: angles at 0 and 8, distance at 16, its flag at
            // 35. With block 152 the distance is read at 168 and the flag at 187. A 視準 row shows
            // its distance whatever the flag says.
            return Cells{kind == 2 ? u"後視" : u"視準",
                         u"",
                         Number5(r.i32(12)),
                         AngleCell(r.f64(block), 1),
                         AngleCell(r.f64(block + 8), 1),
                         kind == 3 || r.bytes[block + 35] != 0 ? DistanceCell(r.f64(block + 16), 4, 4)
                                                               : kDash9};
        }
        default:
            return Cells{};
        }
    }

private:
    int32_t m_class;
};

} // namespace

// Kinds 10 and 11 share a builder and differ in the class it lets through, 0 or 2. Kind 0 and
// unlisted kinds get the plane rows.
std::unique_ptr<SafetyListRows> MakeStationRows(int kind) {
    switch (kind) {
    case 1:
        return std::make_unique<BoundRows>();
    case 2:
        return std::make_unique<GrabRows>();
    case 7:
        return std::make_unique<CtrlRows>();
    case 8:
    case 9:
        return std::make_unique<SpurRows>();
    case 10:
    case 11:
        return std::make_unique<FixRows>(kind == 10 ? 0 : 2);
    default:
        return std::make_unique<PlaneRows>();
    }
}

} // namespace olza::restorer::list_rows
