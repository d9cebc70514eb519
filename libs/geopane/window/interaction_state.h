#pragma once
// The map window's interaction state: picking, touch (press, rubber rectangle, pan and zoom
// window, memo and measuring), the moving marker and vertex entry.

#include "libs/geopane/window/temporaries.h"
#include "platform/gdi/gdi.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class CWnd;

namespace geopane {

struct PickState {
    int32_t coordinate_cmd = 0;
    bool coordinate_pending = false;
    double X = 0, Y = 0;
    int32_t element_cmd = 0;
    int32_t mode = 1; // 0 multiple, else single
    int32_t candidate = 0;
};

// The reach of every pick search, and how far a stroke moves before it is a drag.
constexpr int32_t kPickReach = 6;
constexpr int32_t kTapLimit = 10;

struct TouchState {
    int32_t press_x = 0, press_y = 0;
    bool pressed = false;
    bool rect_erased = true;
    std::array<POINT, 5> rect{};
    bool first_corner = false;
    double first_X = 0, first_Y = 0;
    bool pan_mode = false, zoom_mode = false;

    int32_t memo_mode = 0, memo_layer = 0, memo_colour = 0;
    int32_t memo_x = 0, memo_y = 0;
    double memo_X = 0, memo_Y = 0;
    int32_t memo_id = -1; // -1 no stroke, 0 begun, else the CAD polyline

    int32_t measuring = 0, line_shown = 0;
    int32_t start_x = 0, start_y = 0, end_x = 0, end_y = 0;
    double start_X = 0, start_Y = 0, end_X = 0, end_Y = 0;
    CWnd* readout = nullptr;
};

struct MarkerState {
    COLORREF pen = 0;
    int32_t kind = 2, size = 10;
    bool drawn = false;
    double X = 0, Y = 0;
    bool rubber = false;
    double anchor_X = 0, anchor_Y = 0;
};

struct VoVertex {
    double x, y;
    int32_t point_id;
    int32_t unused;
};
static_assert(sizeof(VoVertex) == 24);
static_assert(offsetof(VoVertex, point_id) == 16);

struct VoSegment {
    int32_t x1, y1, x2, y2;
};
static_assert(sizeof(VoSegment) == 16);

struct VertexEntry {
    std::vector<VoVertex> list;
    std::vector<VoSegment> drawn;
};

// The vertex-entry rubber pen: cyan with XOR shows red on white.
constexpr COLORREF kRubberColour = 0xFFFF00; // RGB(0, 255, 255)

} // namespace geopane
