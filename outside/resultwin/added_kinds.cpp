/*
 * Hands out numbers and styles for added point and line kinds. A point kind's style goes to
 * ChangePointKind, while a line kind's is kept in a map here, which LineStyleOf asks through
 * AddedLineStyle before it turns to its built-in styles.
 */
#include "outside/resultwin/added_kinds.h"

#include "outside/resultwin/kind_styles.h"

#include <algorithm>
#include <map>

namespace olza::resultwin {

namespace {

int& NextPointKind() {
    static int next = kFirstAddedPointKind;
    return next;
}

std::map<int, LineStyle>& AddedLines() {
    static std::map<int, LineStyle> lines;
    return lines;
}

} // namespace

int AddPointKind(int base, COLORREF colour, int size) {
    if (NextPointKind() >= kFirstAddedPointKind + kAddedKindsEach)
        return -1;
    const int kind = NextPointKind()++;
    KindAttributes a = PointKindAttributes(base);
    a[2] = static_cast<int32_t>(colour & 0x00FFFFFFu);
    a[3] = size;
    ChangePointKind(kind, a);
    return kind;
}

int AddLineKind(int base, int width, COLORREF colour) {
    // The map's size gives the next number, so three entries lead to 2003. This holds only as long
    // as entries are never erased.
    const int kind = kFirstAddedLineKind + static_cast<int>(AddedLines().size());
    if (kind >= kFirstAddedLineKind + kAddedKindsEach)
        return -1;
    LineStyle s = LineStyleOf(base);
    s.width = std::clamp(width, 1, 10);
    s.colour = colour & 0x00FFFFFFu;
    AddedLines()[kind] = s;
    return kind;
}

bool AddedLineStyle(int kind, LineStyle* style) {
    auto it = AddedLines().find(kind);
    if (it == AddedLines().end())
        return false;
    *style = it->second;
    return true;
}

} // namespace olza::resultwin
