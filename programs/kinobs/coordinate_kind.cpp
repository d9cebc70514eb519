/*
 * Switches a screen between plane coordinates and latitude/longitude by rewriting three labels and
 * showing one set of value fields while hiding the other.
 */
#include "programs/kinobs/coordinate_kind.h"

#include "platform/user/window.h"

namespace olza::kinobs {

void ShowCoordinateKind(CWnd& screen, bool plane, int firstLabel, std::span<const int> planeFields,
                        std::span<const int> latLonFields) {
    const char16_t* const labels[2][3] = {{u"緯度", u"経度", u"楕円体高"}, {u"Ｘ", u"Ｙ", u"標高"}};
    for (int i = 0; i < 3; ++i)
        screen.SetDlgItemText(firstLabel + i, labels[plane ? 1 : 0][i]);
    // The controls of both sets must already exist on the screen.
    for (int id : planeFields)
        screen.GetDlgItem(id)->ShowWindow(plane ? SW_SHOW : SW_HIDE);
    for (int id : latLonFields)
        screen.GetDlgItem(id)->ShowWindow(plane ? SW_HIDE : SW_SHOW);
}

} // namespace olza::kinobs
