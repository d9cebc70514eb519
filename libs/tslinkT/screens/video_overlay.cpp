/*
 * Keeps the handed-over points and has a worker thread draw them into an off-screen bitmap that
 * Paint lays over the picture. Callers change the list or the scene under m_lock and, where a
 * redraw is due, raise m_restart; run picks that up once a valid frame is known and draws one
 * entry at a time, recording a marker for each pin drawn. SelectAt matches a touch against those
 * markers. Start has to succeed before anything is drawn, and Stop joins the thread before the
 * bitmap is released.
 */
#include "libs/tslinkT/screens/video_overlay.h"

#include "libs/tslinkT/driver/camera_model.h"

#include "platform/core/constants.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/text.h"
#include "platform/user/user.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>

namespace {

std::atomic<VideoOverlay*> g_current{nullptr};

constexpr COLORREF k_white = RGB(255, 255, 255);
constexpr double k_far = 9999.999; // the projection distance of points without a position

COLORREF kind_colour(int kind) {
    switch (kind) {
    case 1:
    case 5:
    case 6:
        return RGB(0, 255, 0);
    case 2:
        return RGB(0, 0, 255);
    default:
        return RGB(255, 0, 0);
    }
}

int arc_seconds(double rad) {
    return static_cast<int>(std::lround(rad * 206264.80624709636));
}

// Whether two arc-second angles differ by more than 15", across the zero of the circle too.
bool turned(int a, int b) {
    // 10 and 1295990 differ by 1295980 one way and 20 the other, so they count as turned.
    int d = std::abs(a - b) % 1296000;
    return std::min(d, 1296000 - d) > 15;
}

} // namespace

VideoOverlay::VideoOverlay() = default;

VideoOverlay::~VideoOverlay() {
    Stop();
}

VideoOverlay* VideoOverlay::Current() {
    return g_current.load();
}

void VideoOverlay::MakeCurrent(VideoOverlay* overlay) {
    g_current.store(overlay);
}

bool VideoOverlay::Start(HDC dc, int view_w, int view_h) {
    // A second Start must end the earlier thread first: assigning to a joinable std::thread
    // terminates the program.
    Stop();
    olza::UniqueDc memory(CreateCompatibleDC(dc));
    olza::GdiObject<HBITMAP> bitmap(CreateCompatibleBitmap(dc, std::max(view_w, 1), std::max(view_h, 1)));
    if (!memory || !bitmap)
        return false;
    std::lock_guard lock(m_lock);
    m_old_bitmap = SelectObject(memory, bitmap);
    SetBkColor(memory, k_white);
    m_dc = std::move(memory);
    m_bitmap = std::move(bitmap);
    m_view_w = view_w;
    m_view_h = view_h;
    m_restart = true;
    m_markers.clear();
    m_drawn_zoom = -1;
    m_restart_ha = m_restart_va = 0;
    m_next = m_count = 0;
    m_running = true;
    m_thread = std::thread([this] { run(); });
    return true;
}

void VideoOverlay::Stop() {
    {
        // Cleared under the lock so that the thread cannot test its wait condition, miss the
        // notification and then sleep on. The join below runs without the lock because run needs
        // it to leave.
        std::lock_guard lock(m_lock);
        m_running = false;
    }
    m_work.notify_all();
    if (m_thread.joinable())
        m_thread.join();
    std::lock_guard lock(m_lock);
    // GDI does not delete a bitmap that is still selected into a DC, so the old one goes back
    // first.
    if (m_dc && m_old_bitmap)
        SelectObject(m_dc, m_old_bitmap);
    m_old_bitmap = nullptr;
    m_bitmap.reset();
    m_dc.reset();
}

void VideoOverlay::Add(const TsPntObject& point) {
    {
        std::lock_guard lock(m_lock);
        // Distances 80, 50, 50, 10 with a new 50: the first smaller one is 10, so the new point
        // goes just before it and equal points keep their order of arrival.
        const auto at = std::find_if(m_points.begin(), m_points.end(),
                                     [&](const TsPntObject& p) { return p.dist < point.dist; });
        m_points.insert(at, point);
    }
    if (point.kind == 0 && m_reference_hook)
        m_reference_hook(true);
    Restart(false);
}

void VideoOverlay::Clear() {
    if (m_reference_hook)
        m_reference_hook(false);
    {
        std::lock_guard lock(m_lock);
        m_points.clear();
    }
    Restart(true);
}

int VideoOverlay::PointCount() const {
    std::lock_guard lock(m_lock);
    return static_cast<int>(m_points.size());
}

void VideoOverlay::whiten() {
    if (!m_dc)
        return;
    RECT all{0, 0, m_view_w, m_view_h};
    ExtTextOut(m_dc, 0, 0, ETO_OPAQUE, &all, nullptr, 0, nullptr);
}

void VideoOverlay::Restart(bool clear) {
    {
        std::lock_guard lock(m_lock);
        m_restart = true;
        // The thread whitens too, but only once a frame is valid; without one this is what removes
        // the old pins.
        if (clear)
            whiten();
        m_markers.clear();
        // Later angles are compared with these, not with the previous report, so a slow turn adds
        // up until it passes the limit.
        m_restart_ha = arc_seconds(m_scene.ha);
        m_restart_va = arc_seconds(m_scene.va);
    }
    m_work.notify_all();
}

void VideoOverlay::SetScene(const OverlayScene& scene) {
    // Only noted under the lock and acted on after it, because Restart takes the same
    // non-recursive mutex.
    bool restart = false;
    {
        std::lock_guard lock(m_lock);
        m_scene = scene;
        if (!scene.frame_valid) {
            restart = true;
        } else {
            if (scene.geometry.zoom_index != m_drawn_zoom) {
                m_drawn_zoom = scene.geometry.zoom_index;
                restart = !m_restart;
            }
            if (turned(arc_seconds(scene.ha), m_restart_ha) || turned(arc_seconds(scene.va), m_restart_va))
                restart = true;
        }
    }
    // Even without a new restart the thread is woken, as one may have been pending until this
    // frame became valid.
    if (restart)
        Restart(!scene.frame_valid);
    else
        m_work.notify_all();
}

void VideoOverlay::SetAngles(double ha, double va) {
    bool restart = false;
    {
        std::lock_guard lock(m_lock);
        m_scene.ha = ha;
        m_scene.va = va;
        restart = m_scene.frame_valid &&
                  (turned(arc_seconds(ha), m_restart_ha) || turned(arc_seconds(va), m_restart_va));
    }
    if (restart)
        Restart(false);
}

bool VideoOverlay::SelectAt(int x, int y) {
    std::lock_guard lock(m_lock);
    m_selection.clear();
    for (const Marker& m : m_markers) {
        const bool inside = x >= m.rect.left && x < m.rect.right && y >= m.rect.top && y < m.rect.bottom;
        // The list may have shrunk since the marker was drawn, so its index is checked before use.
        if (!inside || m.index < 0 || static_cast<size_t>(m.index) >= m_points.size())
            continue;
        const TsPntObject& p = m_points[static_cast<size_t>(m.index)];
        const auto pos = std::find_if(m_selection.begin(), m_selection.end(),
                                      [&](const TsPntObject& s) { return s.dist > p.dist; });
        m_selection.insert(pos, p);
    }
    return !m_selection.empty();
}

int VideoOverlay::SelectionCount() const {
    std::lock_guard lock(m_lock);
    return static_cast<int>(m_selection.size());
}

bool VideoOverlay::SelectedPoint(int i, TsPntObject* out) const {
    std::lock_guard lock(m_lock);
    if (!out || i < 0 || static_cast<size_t>(i) >= m_selection.size())
        return false;
    *out = m_selection[static_cast<size_t>(i)];
    return true;
}

void VideoOverlay::Paint(HDC dc, int x, int y) const {
    std::lock_guard lock(m_lock);
    if (m_dc)
        TransparentBlt(dc, x, y, m_view_w, m_view_h, m_dc, 0, 0, m_view_w, m_view_h, k_white);
}

bool VideoOverlay::idle() const {
    // A restart still waiting for a frame does not keep the overlay busy, and a stopped thread
    // counts as idle too, so WaitDrawn can return true with nothing drawn. Needs m_lock.
    return !m_running || (m_next >= m_count && (!m_restart || !m_scene.frame_valid));
}

bool VideoOverlay::WaitDrawn(int timeout_ms) const {
    std::unique_lock lock(m_lock);
    return m_drawn.wait_for(lock, std::chrono::milliseconds(timeout_ms), [this] { return idle(); });
}

std::vector<VideoOverlay::Marker> VideoOverlay::Markers() const {
    std::lock_guard lock(m_lock);
    return m_markers;
}

void VideoOverlay::run() {
    std::unique_lock lock(m_lock);
    while (m_running) {
        if (m_restart && m_scene.frame_valid) {
            whiten();
            m_markers.clear();
            m_count = m_points.size();
            m_next = 0;
            m_restart = false;
        } else if (!m_scene.frame_valid) {
            // Losing the frame drops the pass but keeps the request, so the next valid frame is
            // drawn in full.
            m_restart = true;
            m_count = 0;
        }
        // The second test matters because Clear can empty the list while the lock is released
        // between entries.
        if (m_next < m_count && m_next < m_points.size()) {
            const size_t i = m_next++;
            draw_entry(m_points[i], m_scene, static_cast<int>(i));
            if (m_next >= m_count && m_drawn_hook)
                m_drawn_hook();
            // Let additions and touches in between two entries.
            lock.unlock();
            lock.lock();
            continue;
        }
        m_next = m_count;
        m_drawn.notify_all();
        m_work.wait(lock, [this] { return !m_running || (m_restart && m_scene.frame_valid); });
    }
    m_drawn.notify_all();
}

void VideoOverlay::draw_entry(const TsPntObject& point, const OverlayScene& scene, int index) {
    if (!m_dc || !OverlayShows(OverlaySettings(), point.kind, point.dist))
        return;
    const CameraCalibration calibration = SharedCalibration();
    const FrameGeometry& g = scene.geometry;
    const double d = HasPositionCircle(point.kind) ? point.dist : k_far;
    double x = 0, y = 0;
    if (!ProjectToPixel(d, scene.ha, scene.va, point.ha, point.va, calibration, &x, &y))
        return;
    // Of the pixel coordinates only x can reject a point: pins and lines stand at fixed heights,
    // so a point above or below the picture still shows its direction.
    if (x < 0 || x > g.calib_w || !FaceShowsPoint(point.ha, scene.ha, g.face2))
        return;
    const bool y_in_view = y >= 0 && y <= g.calib_h;
    const POINT at = CameraToView(g, x, y);
    const int X = at.x, Y = at.y, B = m_view_h, M = B / 2;

    const COLORREF colour = kind_colour(point.kind);
    SetTextColor(m_dc, colour);
    SetBkMode(m_dc, TRANSPARENT);
    const LPCWSTR name = point.name.GetString();
    if (IsPinKind(point.kind)) {
        RECT label{X, M + 22, X, M + 32};
        DrawText(m_dc, name, -1, &label, DT_CENTER | DT_SINGLELINE | DT_NOCLIP);
        olza::GdiObject<HPEN> pen(CreatePen(PS_SOLID, 1, colour));
        olza::GdiObject<HBRUSH> brush(CreateSolidBrush(colour));
        {
            olza::DcSelect use_pen(m_dc, pen);
            olza::DcSelect use_brush(m_dc, brush);
            // In a view 480 high M is 240: the triangle spans 277 down to its tip at 297, and the
            // stem runs from the bottom edge up to 277.
            const POINT corners[3] = {{X, M + 57}, {X - 10, M + 37}, {X + 10, M + 37}};
            Polygon(m_dc, corners, 3);
        }
        olza::GdiObject<HPEN> stem(CreatePen(PS_SOLID, 3, colour));
        olza::DcSelect use_stem(m_dc, stem);
        MoveToEx(m_dc, X, B, nullptr);
        LineTo(m_dc, X, M + 37);
        // The touch area is the triangle's box, without label or stem; points drawn as lines get
        // no marker and cannot be selected.
        m_markers.push_back(Marker{index, RECT{X - 10, M + 37, X + 10, M + 57}});
        return;
    }
    RECT label = point.kind <= 4 ? RECT{5, B - 30, 10, B - 15} : RECT{5, B - 15, 10, B};
    DrawText(m_dc, name, -1, &label, DT_LEFT | DT_SINGLELINE | DT_NOCLIP);
    olza::GdiObject<HPEN> pen(CreatePen(PS_SOLID, 2, colour));
    olza::DcSelect use_pen(m_dc, pen);
    MoveToEx(m_dc, X, B, nullptr);
    LineTo(m_dc, X, 0);
    if (HasPositionCircle(point.kind) && y_in_view && !g.face2) {
        olza::GdiObject<HPEN> thin(CreatePen(PS_SOLID, 1, colour));
        olza::DcSelect use_thin(m_dc, thin);
        // White is transparent in Paint, so the filled circle cuts the line away inside and leaves
        // a ring with the picture showing through.
        olza::DcSelect use_white(m_dc, GetStockObject(WHITE_BRUSH));
        Ellipse(m_dc, X - 15, Y - 15, X + 15, Y + 15);
    }
}
