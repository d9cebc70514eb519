#include "outside/resultwin/kind_styles.h"

#include <algorithm>
#include <map>

namespace olza::resultwin {

namespace {

std::map<int, KindAttributes>& Changed() {
    static std::map<int, KindAttributes> changed;
    return changed;
}

struct ShapeCode {
    int code;
    Shape shape;
};
// The first code of a shape is the one read back for a built-in style.
constexpr ShapeCode kShapes[] = {{0, Shape::Dot},      {1, Shape::Cross},   {2, Shape::Square},
                                 {3, Shape::Triangle}, {4, Shape::Diamond}, {8, Shape::Circle},
                                 {10, Shape::Triangle}};

Shape ShapeOf(int code) {
    for (const ShapeCode& s : kShapes)
        if (s.code == code)
            return s.shape;
    return Shape::Dot;
}

int CodeOf(Shape shape) {
    for (const ShapeCode& s : kShapes)
        if (s.shape == shape)
            return s.code;
    return 0;
}

} // namespace

KindAttributes PointKindAttributes(int kind) {
    if (auto it = Changed().find(kind); it != Changed().end())
        return it->second;
    const PointStyle s = PointStyleOf(kind);
    // The built-in size is a half width.
    return {CodeOf(s.shape), 0, static_cast<int32_t>(s.colour), 2 * s.size, 0, 0};
}

void ChangePointKind(int kind, const KindAttributes& attributes) {
    Changed()[kind] = attributes;
}

bool ChangedPointStyle(int kind, PointStyle* style) {
    auto it = Changed().find(kind);
    if (it == Changed().end())
        return false;
    const KindAttributes& a = it->second;
    // Sizes from 2 to 40 pixels across.
    *style = {ShapeOf(a[0]), static_cast<COLORREF>(a[2]) & 0x00FFFFFFu, std::clamp(a[3], 2, 40) / 2};
    return true;
}

} // namespace olza::resultwin
