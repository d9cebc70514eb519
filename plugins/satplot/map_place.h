#pragma once
// Where the plug-in's small screens sit over the map: in the bottom right corner of the work
// area, right above the GNSS panel that covers the instrument status bar, so that they never
// lie under it and the host's command buttons on the left stay free.

#include "platform/mfc/wnd.h"

namespace olza::satplot {

void PlaceOverMap(CWnd& dialog);

} // namespace olza::satplot
