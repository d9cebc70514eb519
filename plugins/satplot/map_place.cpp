#include "plugins/satplot/map_place.h"

#include "libs/formkit/tdialog.h"
#include "platform/user/position.h"

#include <algorithm>

namespace olza::satplot {

void PlaceOverMap(CWnd& dialog) {
    const RECT area = TDialog::WorkArea();
    RECT own{};
    ::GetWindowRect(dialog.GetSafeHwnd(), &own);
    const int x = std::max(area.left, area.right - (own.right - own.left));
    const int y = std::max(area.top, area.bottom - (own.bottom - own.top));
    dialog.SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace olza::satplot
