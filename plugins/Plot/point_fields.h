#pragma once
// The five fields of a map point shared by the input plot and the point information: number,
// name, X, Y and Z, filled from a map point or emptied.

#include "libs/formkit/tdialog.h"
#include "libs/formkit/tedit_number.h"
#include "libs/formkit/tedit_str.h"
#include "libs/geopane/geopane.h"

namespace olza::plot {

struct MapPointFields {
    TEditInt number;
    TEditStr name;
    TEditDbl x, y, z;

    // Bound with their ranges; no popup on the number and name fields.
    void Link(TDialog& dialog);
    // Name, X, Y and Z of the map point (Z empty when it has none); the number too when asked.
    void Show(const MapPntRec& p, bool withNumber);
    // X, Y and Z emptied (and the number and name when asked).
    void Clear(bool all);
};

// The map point of that number; false when there is none.
bool map_point(int number, MapPntRec* p, MapElementId* id = nullptr);

} // namespace olza::plot
