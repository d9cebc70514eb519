#pragma once
// VdspDialog: the live video screen (dialog 727). The status bar creates it hidden and shows it
// on request; it shows the camera frames with the point overlay, the reticle and the direction
// pad, and sends its turn and video requests to the status bar window synchronously.

#include "libs/tslinkT/driver/camera_frame.h"
#include "libs/tslinkT/screens/ts_dialog.h"
#include "libs/tslinkT/screens/video_overlay.h"

#include <cstdint>
#include <functional>

class VdspDialog : public TsDialog {
public:
    explicit VdspDialog(CWnd* parent = nullptr);
    ~VdspDialog() override;

    // Creates the hidden modeless window and registers the overlay for the exports.
    BOOL CreateHidden(CWnd* owner);

    // A completed live image (header and JPEG data), or none (empty) when the video stopped.
    void NewFrame(const uint8_t* image, size_t length);
    // The telescope's angles from a report: the overlay follows a turn before the next frame.
    void AnglesChanged(double ha, double va);
    // A turn has ended: the pad and keys are free again.
    void ReleaseKeys();
    void UpdateZoomButtons();
    // The last measured distance: the reticle and a touched direction are projected to it (a
    // camera beside the line of sight sees a near target away from the picture's middle).
    void SetProjectionDistance(double metres);

    VideoOverlay& Overlay() { return m_overlay; }
    bool HasSnapshotImage() const { return m_image.HasImage(); }
    const JpegImage& SnapshotImage() const { return m_image; }
    RECT ViewRect() const { return m_view; }
    RECT PictureRect() const { return m_picture; }
    RECT PadRect() const { return m_pad; }
    int ActiveKey() const { return m_key; }
    // The size code the snapshot button shows (1 "XL" to 4 "S").
    int SnapshotFace() const { return m_snapshot_face; }
    double TouchedHa() const { return m_touch_ha; }
    double TouchedVa() const { return m_touch_va; }
    // The camera's firmware level; tests give their own.
    std::function<int()> firmware_level;

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // An arrow key, Escape or a number key; whether it was the screen's.
    bool key_message(UINT message, WPARAM key);
    void paint(HDC dc);
    void draw_pad(HDC dc) const;
    void draw_reticle(HDC dc) const;
    bool face2() const;
    FrameGeometry geometry() const;
    void start_direction(int key);
    void stop();
    void touch(int x, int y);
    void mouse_down(int x, int y);
    int pad_hit(int x, int y) const;
    LRESULT request(UINT message, WPARAM code, LPARAM arg = 0) const;
    void show_menu();

    CameraFrame m_frame;
    JpegImage m_image;
    VideoOverlay m_overlay;
    RECT m_view{};
    RECT m_picture{};
    RECT m_pad{};
    PicturePlacement m_placement;
    double m_distance = 9999.999;
    int m_key = 0;
    int m_stop_sent = 0;
    int m_snapshot_face = 0;
    double m_touch_ha = 0, m_touch_va = 0;
    bool m_capture = false;
};
