#pragma once
// VideoOverlay: the points a stakeout program handed over, drawn over the live picture by a
// thread of their own. Far points come first in the list so that near pins are drawn on top.
// The thread redraws every point after a restart (points added or cleared, a new zoom, the
// telescope turned, a display setting changed) and sleeps while there is nothing to draw.
// A touch selects the pins under it; the selection keeps copies of those points, so later
// changes of the list never make it name another point.

#include "libs/tslinkT/screens/overlay_settings.h"
#include "libs/tslinkT/screens/video_geometry.h"
#include "libs/tslinkT/screens/video_point.h"

#include "platform/gdi/gdi_raii.h"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// What the current frame and telescope are, as the video screen last saw them.
struct OverlayScene {
    bool frame_valid = false;
    FrameGeometry geometry;
    double ha = 0, va = 0; // the telescope's unrounded angles, radians
};

class VideoOverlay {
public:
    struct Marker {
        int index;
        RECT rect; // view coordinates
    };

    VideoOverlay();
    ~VideoOverlay();
    VideoOverlay(const VideoOverlay&) = delete;
    VideoOverlay& operator=(const VideoOverlay&) = delete;

    // Makes the view-sized bitmap (compatible with dc) and starts the drawing thread.
    bool Start(HDC dc, int view_w, int view_h);
    // Ends the thread (it always ends: it only waits for work) and frees the bitmap.
    void Stop();

    // Called when a reference point arrives (true) and when the list is cleared (false): the
    // video screen shows or hides its buttons for the reference.
    void SetReferenceHook(std::function<void(bool)> hook) { m_reference_hook = std::move(hook); }

    // Inserts a copy after every point at least as far.
    void Add(const TsPntObject& point);
    void Clear();
    int PointCount() const;

    // Empties the markers and has the thread draw every point again; clear whitens the
    // bitmap at once.
    void Restart(bool clear);
    // A new frame or none: restarts when the zoom changed or the telescope turned by more
    // than 15" since the last restart; without a frame the bitmap is cleared.
    void SetScene(const OverlayScene& scene);
    // The telescope's angles from a report between frames: restarts when it turned by more than
    // 15" since the last restart, so the pins follow the telescope before the next frame.
    void SetAngles(double ha, double va);
    // Called on the drawing thread, with the overlay's lock held, when a pass has drawn its last
    // point; it must not call back into the overlay (the screen posts itself a repaint).
    void SetDrawnHook(std::function<void()> hook) {
        std::lock_guard lock(m_lock);
        m_drawn_hook = std::move(hook);
    }

    // Selects the pins drawn under (x, y), nearest first; whether any was.
    bool SelectAt(int x, int y);
    int SelectionCount() const;
    // The i-th selected point into out; false (out untouched) for an index outside.
    bool SelectedPoint(int i, TsPntObject* out) const;

    // Lays the bitmap over dc at (x, y), white transparent.
    void Paint(HDC dc, int x, int y) const;
    // Waits until every point of the last restart is drawn; false after timeout_ms.
    bool WaitDrawn(int timeout_ms) const;
    std::vector<Marker> Markers() const;

    // The single overlay of the open library (the video screen's), or null.
    static VideoOverlay* Current();
    static void MakeCurrent(VideoOverlay* overlay);

private:
    void run();
    void draw_entry(const TsPntObject& point, const OverlayScene& scene, int index);
    void whiten();
    bool idle() const;

    mutable std::mutex m_lock;
    mutable std::condition_variable m_work;
    mutable std::condition_variable m_drawn;
    std::vector<TsPntObject> m_points;
    std::vector<Marker> m_markers;
    std::vector<TsPntObject> m_selection;
    OverlayScene m_scene;
    bool m_restart = true;
    bool m_running = false;
    size_t m_next = 0, m_count = 0;
    int m_drawn_zoom = -1;
    int m_restart_ha = 0, m_restart_va = 0;
    int m_view_w = 0, m_view_h = 0;
    olza::UniqueDc m_dc;
    olza::GdiObject<HBITMAP> m_bitmap;
    HGDIOBJ m_old_bitmap = nullptr;
    std::thread m_thread;
    std::function<void(bool)> m_reference_hook;
    std::function<void()> m_drawn_hook;
};
