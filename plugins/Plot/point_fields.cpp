/*
 * Binds the five point fields to a dialog and moves map point values into them. An empty field is
 * represented by a value outside its permitted range.
 */
#include "plugins/Plot/point_fields.h"

#include "plugins/Plot/plot_constants.h"
#include "plugins/Plot/plot_resource.h"

namespace olza::plot {
namespace {

// Lies above kMax, so no coordinate within the range can be mistaken for an empty field.
constexpr double kNoDouble = 1.0e9;
constexpr double kMin = -9999999.9999;
constexpr double kMax = 99999999.9999;

} // namespace

void MapPointFields::Link(TDialog& dialog) {
    dialog.LinkEdit(number, IDC_PLOT_NUMBER, kNoInt, 1, 99999, 5);
    dialog.LinkEdit(name, IDC_PLOT_NAME, u"", 16);
    dialog.LinkEdit(x, IDC_PLOT_X, kNoDouble, kMin, kMax, 4, 8);
    dialog.LinkEdit(y, IDC_PLOT_Y, kNoDouble, kMin, kMax, 4, 8);
    dialog.LinkEdit(z, IDC_PLOT_Z, kNoDouble, kMin, kMax, 4, 8);
    number.ModifyPopupStyle(3, 0);
    name.ModifyPopupStyle(7, 0);
}

void MapPointFields::Show(const MapPntRec& p, bool withNumber) {
    if (withNumber)
        number.SetVal(p.number);
    name.SetVal(p.name);
    x.SetVal(p.x);
    y.SetVal(p.y);
    // A point without a height shows an empty Z, not 0.
    z.SetVal(p.zKnown != 0 ? p.z : kNoDouble);
}

void MapPointFields::Clear(bool all) {
    if (all) {
        number.SetVal(kNoInt);
        name.SetVal(u"");
    }
    x.SetVal(kNoDouble);
    y.SetVal(kNoDouble);
    z.SetVal(kNoDouble);
}

bool map_point(int number, MapPntRec* p, MapElementId* id) {
    MapElementId found = 0;
    if (MapdbPnt_GetId(number, &found) != 0 || MapdbPnt_Get(found, p) != 0)
        return false;
    // Set after both lookups succeed, so a failure leaves the caller's id as it was.
    if (id != nullptr)
        *id = found;
    return true;
}

} // namespace olza::plot
