#pragma once
// MapWnd: the one map window of the process, a child of a host window. It owns the off-screen
// image everything is drawn into, the button column, the hot keys, the display settings (kept in
// "MpWn_Han") and the pick index; the view and the point index are the library's. It is also
// the store's redraw target and the saved map file's window.

#include "libs/geopane/store/map_file_window.h"
#include "libs/geopane/store/redraw.h"
#include "libs/geopane/window/back_image.h"
#include "libs/geopane/window/interaction_state.h"
#include "libs/geopane/window/painter.h"
#include "libs/geopane/window/visible.h"
#include "platform/mfc/bitmap_button.h"
#include "platform/mfc/combo_box.h"
#include "platform/mfc/wnd.h"

#include <array>
#include <memory>
#include <vector>

namespace geopane {

class GEOPANE_VISIBLE MapWnd : public CWnd, public MapRedraw, public MapFileWindow {
    DECLARE_MESSAGE_MAP()
public:
    static constexpr UINT kControlId = 451;
    static constexpr int kColumnButtons = 7;
    static constexpr UINT kFirstButton = 401;

    MapWnd(MapView& view, PointIndex& points);
    ~MapWnd() override;

    // Creates the window, its buttons, image and hot keys; false on any failure.
    bool create(CWnd* parent, const RECT& rect);
    BOOL DestroyWindow() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // A hot key that no message loop translated comes here.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The map's keys (Up, Down, '1' to '9'); false for other keys.
    bool handle_key(UINT key);

    // Rebuilds the image; with no_culling the view draws everything (right after a fit).
    void redraw(bool no_culling = false);
    // Fits the view to all data, into the part of the map from client row `top` down; false when
    // there is none.
    bool fit_to_data(int32_t top = 0);
    bool data_extent(double& min_x, double& min_y, double& max_x, double& max_y) const;
    void set_left_strip(bool shown);
    // Where the host's button strip ends over the map, in the parent's client coordinates: the
    // strip left free while shown reaches that far.
    void set_strip_edge(int32_t right);
    void set_column(bool shown);
    bool column_shown() const { return m_column_width != 0; }
    void set_settings(const MapDisplaySettings& s) { m_painter.set_settings(s); }
    const MapDisplaySettings& settings() const { return m_painter.settings(); }
    Painter& painter() { return m_painter; }
    PickIndex& picks() { return m_picks; }
    BackImage& back_image() { return m_image; }
    HDC image_dc() const { return m_image_dc; }
    CBitmapButton& button(int i) { return m_buttons[size_t(i)]; }
    void set_event_window(CWnd* w) { m_event = w; }
    CWnd* event_window() const { return m_event; }
    // Whole map: fits again when anything changed, else toggles home and previous.
    void whole_map();
    std::vector<int32_t> selection; // drawn highlighted by every redraw
    std::vector<int32_t> pick_list; // the last element pick
    PickState pick;
    TempTable temporaries;
    TouchState touch;
    MarkerState marker;
    VertexEntry vertices;

    // Selection (selection.cpp): the highlight change of more than five ids is drawn into the
    // image and the window invalidated, of five or fewer into both.
    int32_t select_ids(const int32_t* ids, int32_t count);
    void clear_selection();
    int32_t unselect_ids(const int32_t* ids, int32_t count);
    void highlight(const std::vector<int32_t>& ids, bool on, size_t changed);
    // Temporary elements: a shape set on the slot (old one erased, new one drawn), and erasing.
    void set_temporary(int slot, TempElement e);
    void erase_temporary(int slot);

    // Picking (picking.cpp).
    void arm_picking(int32_t element_cmd, int32_t coordinate_cmd, int32_t mode, int32_t mask);
    void release_to_picking(int32_t x, int32_t y, int32_t press_x, int32_t press_y);
    bool chooser_shown() const;
    void chooser_changed();
    void chooser_accept();
    void chooser_cancel();
    // The coordinate a coordinate pick at (x, y) snaps to.
    void snap(int32_t x, int32_t y, double& X, double& Y);

    // Touch (touch.cpp).
    void OnLButtonDown(UINT flags, CPoint point);
    // The window's class takes double taps (CS_DBLCLKS): the second tap of one is a press too.
    void OnLButtonDblClk(UINT flags, CPoint point) { OnLButtonDown(flags, point); }
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void toggle_pan();
    void toggle_zoom_window();
    void measuring_on(CWnd* readout);
    void measuring_off();
    void memo(bool on) { touch.memo_mode = on ? 1 : 0; }

    // Moving marker (marker.cpp), drawn with XOR straight onto the window.
    void marker_move(double X, double Y);
    void marker_end();

    // Vertex entry (vertex_entry.cpp): the rubber line in XOR on the window and the image.
    int32_t vertex_add(double X, double Y, int32_t point_id);
    int32_t vertex_remove_last();
    void vertex_end();
    void vertex_rebuild(HDC image);

    // Dialogs (dialogs: 401, 429).
    void settings_dialog();
    void angle_dialog();

    // Draws with fn on the screen and then into the image (fn gets the dc and whether it is
    // the screen).
    template <typename Fn>
    void on_screen_and_image(Fn fn) {
        if (m_hWnd) {
            HDC screen = ::GetDC(m_hWnd);
            fn(screen, true);
            ::ReleaseDC(m_hWnd, screen);
        }
        if (m_image_dc)
            fn(m_image_dc, false);
    }
    const RECT& client() const { return m_client; }
    int32_t left_strip() const { return m_left_strip; }
    int32_t column_width() const { return m_column_width; }
    MapView& view() { return m_view; }

    // MapRedraw.
    void erase(int32_t id) override { redraw_element(id, true); }
    void draw(int32_t id) override { redraw_element(id, false); }
    void draw_segment(int32_t from_point, int32_t to_point, const MapPlyAttr& attrs) override;
    void draw_figure_piece(const GenHeadRec& head, int32_t last_point, int32_t new_point) override;
    void point_changed(int32_t id) override;
    void point_removed(int32_t id) override { m_points.remove(id); }

    // MapFileWindow: blocks 10 and 11 of the saved map file, and the background's deletion.
    MapFileSettings display_settings() const override;
    void set_display_settings(const MapFileSettings& settings) override;
    bool background_image(MapImagePlacement& image) const override;
    int32_t place_background_image(const MapImagePlacement& image) override;
    void map_loaded() override;
    void background_cleared() override;

    void OnPaint();
    BOOL OnEraseBkgnd(CDC* pDC);

private:
    void redraw_element(int32_t id, bool erase);
    bool create_image();
    void release_image();
    bool create_buttons();
    void centre_on_screen_point(int32_t x, int32_t y);
    bool create_chooser();
    void open_chooser();
    void close_chooser(bool accept);
    void post_event(int32_t cmd);
    void draw_rubber_rect(HDC dc);
    void erase_rubber_rect();
    void draw_measuring_line(HDC dc);
    void set_readout(double metres, bool zero);
    void draw_marker(HDC dc);
    void draw_memo_segment(double X1, double Y1, double X2, double Y2);
    void pan_drag(int32_t x, int32_t y);
    void zoom_release(int32_t x, int32_t y, double X, double Y);
    void read_saved_settings();
    void write_saved_settings();

    MapView& m_view;
    PointIndex& m_points;
    PickIndex m_picks;
    Painter m_painter;
    BackImage m_image;
    std::array<CBitmapButton, kColumnButtons> m_buttons;
    CComboBox m_chooser;
    CBitmapButton m_chooser_ok, m_chooser_cancel;
    bool m_chooser_open = false;
    CWnd* m_event = nullptr;
    RECT m_client{};
    int32_t m_left_strip = 60;
    int32_t m_strip_shown = 60; // the strip's width while the host's buttons show
    int32_t m_column_width = 33;
    int32_t m_column_left = 200;
    int32_t m_layout_changed = 0;
    HDC m_image_dc = nullptr;
    HBITMAP m_image_bitmap = nullptr;
    HGDIOBJ m_image_old = nullptr;
    std::vector<UINT> m_hot_keys; // those this window holds
};

} // namespace geopane
