// The rows of the cross-section and profile lists.

#include "programs/restorer/list_cells.h"
#include "programs/restorer/list_rows.h"

#include "platform/core/format.h"

namespace olza::restorer::list_rows {
namespace {

using rules::Record;
using Cells = std::vector<std::u16string>;

// The cross-section observation record sits at 16: kind at 16, method at 20, point name at 22.
class XsecRows : public SafetyListRows {
public:
    // Part number and added distance come first in each row; kind and method then choose the rest.
    // A pair that matches no branch, such as kind 0 with method 3, keeps just these two cells.
    std::optional<Cells> Row(const Record& r) override {
        Cells c{olza::format(u"%d", r.i32(0)), olza::format(u"%.4f", r.f64(8))};
        const int32_t kind = r.i32(16);
        const int method = r.bytes[20];
        const std::u16string name = r.text(22, 7);
        // Zero is left and any other value right; only the observation rows (kind 1) show it.
        const char16_t* side = r.bytes[73] == 0 ? u"左" : u"右";
        // Cells go in by position, so level and pole observations insert empty texts for the
        // angles they lack; without them the pole length and side would slide left under the wrong
        // heads.
        if (kind == 0 && method == 0)
            c.insert(c.end(), {u"ＴＳ直接設置", name, DistanceCell(r.f64(40))});
        else if (kind == 0 && method == 1)
            c.insert(c.end(), {u"ＴＳ間接設置", name, DistanceCell(r.f64(40)), DistanceCell(r.f64(64)),
                               AngleCell(r.f64(48)), AngleCell(r.f64(56))});
        else if (kind == 0 && method == 2)
            c.insert(c.end(), {u"レベル設置", name, DistanceCell(r.f64(40))});
        else if (kind == 1 && method == 0)
            c.insert(c.end(),
                     {u"ＴＳ観測", name, DistanceCell(r.f64(80)), DistanceCell(r.f64(112)),
                      AngleCell(r.f64(96)), AngleCell(r.f64(104)), DistanceCell(r.f64(88), 2, 3), side});
        else if (kind == 1 && method == 1)
            c.insert(c.end(), {u"レベル観測", name, DistanceCell(r.f64(80)), DistanceCell(r.f64(112)), u"",
                               u"", DistanceCell(r.f64(88), 2, 3), side});
        else if (kind == 1 && method == 2)
            c.insert(c.end(), {u"ポール観測", name, DistanceCell(r.f64(80)), DistanceCell(r.f64(112)), u"",
                               u"", u"", side});
        return c;
    }
};

// Kind byte at 0, direction at 1; runs and observations carry the observation record from 8.
class ProfRows : public SafetyListRows {
public:
    std::optional<Cells> Row(const Record& r) override {
        const int kind = r.bytes[0];
        if (kind == 0)
            return Cells{u"縦断情報", r.text(8, 16)};
        // An empty list still gives a row showing its date, unlike nullopt, which gives no row.
        if (kind != 1 && kind != 2)
            return Cells{};
        const bool ts = r.bytes[12] == 1;
        const char16_t* instrument =
            kind == 1 ? (ts ? u"ＴＳ設置" : u"レベル設置") : (ts ? u"ＴＳ観測" : u"レベル観測");
        // The direction picks the format and the instrument fills it: direction 1, kind 2 and byte
        // 12 equal to 1 give 往路:ＴＳ観測.
        Cells c{olza::format(r.bytes[1] == 1 ? u"往路:%s" : u"復路:%s", instrument), r.text(14, 13),
                olza::format(u"%.4f", r.f64(40)), olza::format(u"%.3f", r.f64(48))};
        // Level rows stop at the target height, leaving angles and slope distance empty.
        if (ts)
            c.insert(c.end(), {AngleCell(r.f64(56)), AngleCell(r.f64(64)), olza::format(u"%.3f", r.f64(72))});
        return c;
    }
};

} // namespace

// Any kind but 4 gets the cross-section rows; the caller passes 3 or 4.
std::unique_ptr<SafetyListRows> MakeRunRows(int kind) {
    if (kind == 4)
        return std::make_unique<ProfRows>();
    return std::make_unique<XsecRows>();
}

} // namespace olza::restorer::list_rows
