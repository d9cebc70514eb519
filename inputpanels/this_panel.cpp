// Which panel this library is: the build names it with OLZA_PANEL (kNumboard, kRomanboard or
// kKanaboard).

#include "inputpanels/panel_kind.h"

#ifndef OLZA_PANEL
#error "OLZA_PANEL names the panel this library is built as"
#endif

namespace olza::panels {

const PanelKind& this_panel() {
    return OLZA_PANEL;
}

} // namespace olza::panels
