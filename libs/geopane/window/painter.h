#pragma once
// Everything the map window draws into its off-screen image: the colour table and pen cache,
// the point marks and labels, line types, texts, the draw-all pass, the selection highlight and
// the single-element erase and redraw, entering what is drawn into the pick index as it goes.
// It knows nothing of the window, so that it can draw into any device context.

#include "libs/geopane/geopane.h"
#include "libs/geopane/window/pick_index.h"
#include "libs/geopane/window/point_index.h"
#include "libs/geopane/window/temporaries.h"
#include "libs/geopane/window/view.h"
#include "libs/geopane/window/visible.h"
#include "platform/gdi/gdi.h"

#include <cstdint>
#include <string>
#include <vector>

namespace geopane {

struct MapDisplaySettings {
    int8_t label_kind = 2; // 0 point number, 1 name, 2 or more none
    int16_t mark_size = 10;
    int16_t text_size = 10;
    int8_t fixed = 0; // 1: sizes are pixels; 0: tenths of a metre on the ground
    COLORREF background = 0xFFFFFF;
    COLORREF contrast = 0;
};

// Black on grey, white on black, else each of red, green and blue complemented.
GEOPANE_VISIBLE COLORREF contrast_colour(COLORREF background);

enum : int32_t {
    kColourBackground = 33,
    kColourHighlight = 34,
    kColourUnhighlight = 35,
    kColourContrast = 36,
    kColourBackRecords = 32,
    kBackgroundLayer = 17,
    kLayers = 21,
};

enum PickMask : int32_t {
    kPickPoints = 0x001,
    kPickLines = 0x002,
    kPickPolylines = 0x004,
    kPickCadPoints = 0x008,
    kPickCadLines = 0x010,
    kPickCadPolylines = 0x020,
    kPickTexts = 0x040,
    kPickVertices = 0x080,
    kPickFigures = 0x100,
    kPickNoTemporary = 0x200,
};

struct Vertex; // of a background record

// A CAD polyline's vertices: of the polyline read last (current = false), or got last.
std::vector<geom::Vec> cad_polyline_vertices(int32_t count, bool current);

class GEOPANE_VISIBLE Painter {
public:
    Painter(MapView& view, PointIndex& points, PickIndex& picks);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    // Settings, with the colour table's derived entries following the background.
    void set_settings(const MapDisplaySettings& s);
    const MapDisplaySettings& settings() const { return m_settings; }
    COLORREF colour(int32_t number) const;

    // The passes.
    void draw_all(HDC dc);
    void draw_selection(HDC dc, const std::vector<int32_t>& ids, bool highlight);
    void draw_element(HDC dc, int32_t id, bool erase, bool register_pick);
    // Refills L0..L7 for a new mask (no drawing; texts are measured on dc).
    void refill_picks(HDC dc, int32_t mask);
    // The extent of all map data; false (all zero) when there is none.
    bool data_extent(double& min_x, double& min_y, double& max_x, double& max_y) const;

    // The new edge of a polyline, and the new piece of a figure, during vertex entry.
    void draw_edge(HDC dc, int32_t from_point, int32_t to_point, const MapPlyAttr& attrs);
    void draw_figure_piece(HDC dc, const GenHeadRec& head, int32_t last_point, int32_t new_point);

    // Symbols, drawn with the current pen (public for the moving marker and the tests). In the
    // painter's own pen (use_pen) their strokes may wait until the pen changes or drop_pen.
    void draw_segment(HDC dc, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    void draw_mark(HDC dc, int32_t kind, int32_t size, int32_t x, int32_t y);
    void draw_world_segment(HDC dc, double X1, double Y1, double X2, double Y2);
    void draw_styled_segment(HDC dc, int32_t type, int32_t dash, int32_t gap, int32_t dot, double X1,
                             double Y1, double X2, double Y2);
    // Selects a pen of the colour number, width and style unless it is the one selected.
    void use_pen(HDC dc, int32_t colour_number, int32_t width, int32_t style = PS_SOLID);
    void drop_pen(HDC dc);

    // One temporary element (colour_override -1: its own colour), entered into L8/L9 when
    // register_pick and the mask lets temporaries in; and the CAD polylines of the pass.
    void draw_temporary(HDC dc, int32_t id, int32_t colour_override, bool register_pick,
                        int32_t extra_width = 0);
    void draw_cad_polyline(HDC dc, int32_t id, int32_t colour_override, int32_t extra_width);
    void draw_cad_polyline(HDC dc, const std::vector<geom::Vec>& v, const CadPlyAttr& a,
                           int32_t colour_override, int32_t extra_width);
    // fn(id, attributes, vertices) for each CAD polyline with vertices in a shown layer.
    template <typename Fn>
    void each_cad_polyline(Fn fn) {
        int32_t id, count;
        CadPlyAttr a;
        if (MapdbCdPly_Top() != 0)
            return;
        while (MapdbCdPly_Red(&id, &count, &a) == 0)
            if (count > 0 && shown(a.layer))
                fn(id, a, cad_polyline_vertices(count, false));
    }
    // The vertices inside the window as vertex picks of their polyline.
    void enter_cad_vertices(int32_t owner, const std::vector<geom::Vec>& v);
    // CAD lines and points, drawn and entered into the pick index under the id in registration.
    void draw_cad_line(HDC dc, int32_t id, const CadLinRec& r, int32_t colour_override, int32_t extra_width);
    // The background records in view, under the map (layer entry 17 above 0); never picked.
    void draw_background(HDC dc);

    int8_t layers[kLayers];
    // Off: every polyline its own Polyline call at once (tests compare the two).
    bool gather_strokes = true;
    int32_t pick_mask = 0;
    const TempTable* temporaries = nullptr;
    LOGFONTW display_font{};

private:
    struct Sizes {
        int32_t mark_px;
        double mark_m;
        int32_t text_px;
    };
    Sizes sizes() const;
    bool shown(int32_t layer) const { return layer >= 0 && layer < kLayers && layers[layer] == 1; }
    // Starts registering id when the mask holds bit; returns the previous state.
    void begin_element(int32_t id, int32_t bit);
    void end_element() { m_reg_id = 0; }
    // A one-pixel stroke from a to b, b left out: with the painter's solid pen selected one
    // Polyline call (the same pixels as MoveToEx and LineTo, one platform call fewer), else the
    // two calls (a dashed pen's pattern starts again at MoveToEx; the moving marker uses its own
    // pen). Inside a joined run it goes on the run when it starts where the run ends.
    void stroke(HDC dc, POINT a, POINT b);
    // Joins the strokes that follow into runs drawn as one Polyline each, while the painter's
    // pen is solid and one pixel wide (in the copy mix a polyline covers exactly the pixels of
    // its segments drawn one by one); end_run draws what is left.
    void begin_run();
    void end_run(HDC dc);
    void flush_run(HDC dc);
    // A polyline in the current pen. With the painter's solid pen it waits with the ones before
    // it in that pen, all drawn by one PolyPolyline (the pixels of Polyline on each in turn) at
    // the next change of pen, other drawing call or end of the pass: the elements of a map often
    // share a colour, and each platform call looks up the DC, pen and clip again.
    void polyline(HDC dc, const POINT* points, int count);
    // Draws the waiting polylines (not a run still open); before any drawing call other than
    // polyline().
    void flush_strokes(HDC dc);
    void enter_segment(PickList list, const ScreenSeg& s);

    // One element each; colour_override -1 draws in the element's own colour.
    void draw_point(HDC dc, const PointEntry& p, const Sizes& sz, int32_t colour_override, bool label);
    void draw_line(HDC dc, int32_t id, const MapLinRec& rec, int32_t colour_override, int32_t extra_width);
    void draw_polyline(HDC dc, int32_t id, const std::vector<int32_t>& vertices, const MapPlyAttr& a,
                       int32_t colour_override, int32_t extra_width);
    void draw_figure(HDC dc, int32_t id, const GenHeadRec& head, const std::vector<int32_t>& vertices,
                     const Sizes& sz, int32_t colour_override, int32_t extra_width, bool texts);
    void draw_map_text(HDC dc, int32_t id, const MapStrRec& rec, int32_t colour_override);
    void draw_cad_point(HDC dc, const CadPntRec& r, const Sizes& sz, int32_t colour_override);
    // A world segment in a line type (1 solid, 2-5 patterned, others not drawn), clipped to the
    // window; the clipped piece is entered into list.
    // A segment already clipped to the window (s) in a line type, from the world ends p, q.
    void draw_clipped_segment(HDC dc, const ScreenSeg& s, geom::Vec p, geom::Vec q, int32_t type,
                              int32_t dash, int32_t gap, int32_t dot, PickList list);
    void draw_free_segment(HDC dc, geom::Vec p, geom::Vec q, int32_t type, int32_t dash, int32_t gap,
                           int32_t dot, PickList list);
    // One background record of each kind, in colour number colour.
    void draw_back_point(HDC dc, const BackgroundStyle& s, int32_t colour, double X, double Y);
    void draw_back_polyline(HDC dc, const std::vector<Vertex>& v);
    void draw_back_circle(HDC dc, double X, double Y, double radius);
    void draw_back_text(HDC dc, const BackgroundTextStyle& s, int32_t colour, double X1, double Y1, double X2,
                        double Y2);
    // A segment between two point-index entries, in a line type; registered in list.
    void draw_indexed_segment(HDC dc, const PointEntry& a, const PointEntry& b, int32_t type, int32_t dash,
                              int32_t gap, int32_t dot, PickList list);
    void draw_label(HDC dc, int32_t size, int32_t x, int32_t y, const PointEntry& p);
    int32_t figure_mark_px(const Sizes& sz) const;
    // A figure's extent in whole metres from its vertices in the point index.
    void fill_extent(GenExtentEntry& e, const std::vector<int32_t>& vertices) const;
    HFONT make_font(int32_t height) const;
    int32_t map_text_height(double size) const;
    // One element of any kind: drawn (colour_override -1), erased or highlighted.
    void draw_one(HDC dc, int32_t id, int32_t colour_override, int32_t extra_width, bool label_erase);

    MapView& m_view;
    PointIndex& m_points;
    PickIndex& m_picks;
    MapDisplaySettings m_settings;
    COLORREF m_colours[37];
    int32_t m_reg_id = 0;
    bool m_reg_vertices = false; // the element drawn on its own enters its vertex picks
    struct PassPen {
        int32_t colour, width, style;
        HPEN pen;
    };
    std::vector<PassPen> m_pens;        // made during the pass, deleted by drop_pen
    std::vector<POINT> m_circle_points; // a small circle mark placed, reused
    std::vector<POINT> m_run;           // the joined strokes not yet drawn
    std::vector<POINT> m_batch;         // the polylines waiting for flush_strokes, in the first
    std::vector<DWORD> m_batch_counts;  // m_batch_points and m_batch_lines entries
    size_t m_batch_points = 0, m_batch_lines = 0;
    bool m_joining = false;
    HPEN m_pen = nullptr; // the one selected
    HGDIOBJ m_old_pen = nullptr;
    int32_t m_pen_colour = -1, m_pen_width = -1, m_pen_style = -1;
    int32_t m_label_kind = 2; // for the pass
    HFONT m_label_font = nullptr;
    COLORREF m_label_colour = 0;
};

// The direction of a screen vector: whole degrees clockwise from the right, and radians (0 on
// the axes).
struct ScreenAngle {
    int32_t degrees;
    double radians;
};
GEOPANE_VISIBLE ScreenAngle screen_angle(double dx, double dy);
// The default font description: 10 points of the device's Gothic face.
GEOPANE_VISIBLE LOGFONTW default_font();

struct ScaleBar {
    double metres = 0;
    int32_t pixels = 0;
    std::u16string label; // empty: no bar
};
GEOPANE_VISIBLE ScaleBar scale_bar_for(const MapView& view);
// The scale bar at the bottom right of a client rectangle, drawn on the screen only.
GEOPANE_VISIBLE void draw_scale_bar(HDC dc, const RECT& client, const MapView& view, COLORREF background);

} // namespace geopane
