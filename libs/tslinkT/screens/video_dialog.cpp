/*
 * Shows the camera picture with overlay, turn pad and reticle, and turns keys, clicks and buttons
 * into requests to the status bar window. NewFrame() decodes an image, works out its place in the
 * view and hands the scene to the overlay, whose drawing thread posts a message when a pass is
 * ready to be shown. One turn runs at a time: m_key holds its cause and blocks further ones until
 * ReleaseKeys() clears it, and stop() sends a single stop request per turn. Mouse handling uses
 * client coordinates, while paint() draws in coordinates relative to m_view.
 */
#include "libs/tslinkT/screens/video_dialog.h"

#include "libs/tslinkT/core/library_module.h"
#include "libs/tslinkT/core/ts_core.h"
#include "libs/tslinkT/driver/camera_model.h"
#include "libs/tslinkT/driver/camera_object.h"
#include "libs/tslinkT/driver/camera_transfer.h"
#include "libs/tslinkT/screens/snapshot_face.h"
#include "libs/tslinkT/screens/video_ctrl_page.h"
#include "libs/tslinkT/screens/video_pad_face.h"
#include "libs/tslinkT/screens/video_resource.h"
#include "libs/tslinkT/screens/video_settings.h"
#include "protocols/tswire/camera_image.h"

#include "platform/core/constants.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/gdi_raii.h"
#include "platform/user/controls/button.h"
#include "platform/user/menu.h"
#include "platform/user/metrics.h"
#include "platform/user/position.h"
#include "platform/user/user.h"

#include <algorithm>

namespace {

constexpr int k_pad_size = 60;
// Posted by the overlay's drawing thread when a pass is drawn: the view shows it.
constexpr UINT k_overlay_drawn = WM_APP + 27;
constexpr COLORREF k_background = RGB(0, 0, 0);

// Anything but left, up and right comes out as 2 (down), so callers must make sure they hold an
// arrow key.
int turn_code(int key) {
    switch (key) {
    case VK_LEFT:
        return 4;
    case VK_UP:
        return 1;
    case VK_RIGHT:
        return 3;
    default:
        return 2;
    }
}

// The arrow codes run without a gap from 37 to 40. m_key can also hold 48 (a touch) or 49 to 57 (a
// digit), which fail this test.
bool is_arrow(int key) {
    return key >= VK_LEFT && key <= VK_DOWN;
}

} // namespace

VdspDialog::VdspDialog(CWnd* parent) : TsDialog(IDD_VIDEO, parent), firmware_level(CameraFirmwareLevel) {}

// Repeats the WM_DESTROY steps, which covers a dialog whose window never got that message. Stop()
// can therefore be called twice and has to bear it.
VdspDialog::~VdspDialog() {
    if (VideoOverlay::Current() == &m_overlay)
        VideoOverlay::MakeCurrent(nullptr);
    m_overlay.Stop();
}

BOOL VdspDialog::CreateHidden(CWnd* owner) {
    if (!Create(IDD_VIDEO, owner))
        return FALSE;
    // Create() runs OnInitDialog(), so the overlay has been started by the time it becomes the
    // current one. If creation fails it never does.
    VideoOverlay::MakeCurrent(&m_overlay);
    return TRUE;
}

BOOL VdspDialog::OnInitDialog() {
    TsDialog::OnInitDialog();
    RECT work{};
    SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    // The screen fills the work area down to the status bar's top edge, or to the bottom of the
    // work area when there is no status bar window.
    LONG bottom = work.bottom;
    if (TsCore* core = TsCore::Current(); core && core->Window()) {
        RECT bar{};
        ::GetWindowRect(core->Window(), &bar);
        bottom = bar.top;
    }
    ::SetWindowPos(m_hWnd, nullptr, work.left, work.top, work.right - work.left, bottom - work.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    ::ShowWindow(::GetDlgItem(m_hWnd, IDC_VIDEO_DISPLAY), SW_HIDE);
    ::ShowWindow(::GetDlgItem(m_hWnd, IDC_VIDEO_PROGRAM), SW_HIDE);
    // Both hooks are set before Start(), so even the first drawing pass finds them in place.
    m_overlay.SetReferenceHook([this](bool show) {
        ::ShowWindow(::GetDlgItem(m_hWnd, IDC_VIDEO_DISPLAY), show ? SW_SHOW : SW_HIDE);
        ::ShowWindow(::GetDlgItem(m_hWnd, IDC_VIDEO_PROGRAM), show ? SW_SHOW : SW_HIDE);
    });

    // Captures the window handle by value, so the drawing thread does not touch the dialog object
    // here.
    m_overlay.SetDrawnHook([hwnd = m_hWnd] { ::PostMessage(hwnd, k_overlay_drawn, 0, 0); });

    ::GetWindowRect(::GetDlgItem(m_hWnd, IDC_VIDEO_VIEW), &m_view);
    POINT corners[2] = {{m_view.left, m_view.top}, {m_view.right, m_view.bottom}};
    ::ScreenToClient(m_hWnd, &corners[0]);
    ::ScreenToClient(m_hWnd, &corners[1]);
    m_view = RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
    // A square of 60 pixels, 3 pixels inside the view's top right corner: with the view's right
    // edge at 800 and its top at 10, it spans 737 to 797 across and 13 to 73 down.
    m_pad =
        RECT{m_view.right - 3 - k_pad_size, m_view.top + 3, m_view.right - 3, m_view.top + 3 + k_pad_size};

    HDC dc = ::GetDC(m_hWnd);
    // The DC is released straight afterwards, so Start() may use it only during the call.
    m_overlay.Start(dc, m_view.right - m_view.left, m_view.bottom - m_view.top);
    ::ReleaseDC(m_hWnd, dc);
    UpdateZoomButtons();
    return TRUE;
}

// SendMessage() returns only after the status bar has handled the request. Callers therefore set
// m_key and the touch angles first, as the handler may call back into this dialog. Without a core
// or its window the result is 0.
LRESULT VdspDialog::request(UINT message, WPARAM code, LPARAM arg) const {
    TsCore* core = TsCore::Current();
    return core && core->Window() ? ::SendMessage(core->Window(), message, code, arg) : 0;
}

bool VdspDialog::face2() const {
    TsCore* core = TsCore::Current();
    return core && core->Measure().Face() == 1;
}

// Built afresh on each call, because face and calibration can change between frames. It describes
// the last decoded frame, so callers check m_frame.Valid() first.
FrameGeometry VdspDialog::geometry() const {
    const CameraCalibration calibration = SharedCalibration();
    FrameGeometry g;
    g.placement = m_placement;
    g.origin_x = m_frame.HeaderWord8();
    g.origin_y = m_frame.HeaderWord10();
    g.zoom_index = m_frame.ZoomIndex();
    g.calib_w = calibration.block.width;
    g.calib_h = calibration.block.height;
    g.face2 = face2();
    return g;
}

void VdspDialog::NewFrame(const uint8_t* image, size_t length) {
    OverlayScene scene;
    // A null, empty or undecodable image takes the other branch: the frame is cleared and the
    // overlay gets a scene without a valid frame.
    if (image && length && m_frame.DecodeImage(image, length)) {
        // The placement has to be set before geometry() below, which copies it.
        m_placement = PlacePicture(m_frame.Width(), m_frame.Height(), m_view.right - m_view.left,
                                   m_view.bottom - m_view.top);
        m_picture = RECT{m_view.left + m_placement.offset_x, m_view.top + m_placement.offset_y,
                         m_view.left + m_placement.offset_x + m_placement.shown_w,
                         m_view.top + m_placement.offset_y + m_placement.shown_h};
        m_image.TakeImage(std::vector<uint8_t>(image, image + length));
        scene.frame_valid = true;
        scene.geometry = geometry();
        if (TsCore* core = TsCore::Current()) {
            // The scene starts from the angles at the frame's arrival; AnglesChanged() updates
            // them until the next frame.
            scene.ha = core->Measure().ha_rad;
            scene.va = core->Measure().va_rad;
        }
    } else {
        m_frame.Clear();
        m_picture = RECT{};
    }
    m_overlay.SetScene(scene);
    ::InvalidateRect(m_hWnd, &m_view, FALSE);
}

void VdspDialog::AnglesChanged(double ha, double va) {
    if (m_frame.Valid())
        m_overlay.SetAngles(ha, va);
}

void VdspDialog::SetProjectionDistance(double metres) {
    // Written as a negated test so that NaN is turned away along with zero and negative distances.
    if (!(metres > 0) || metres == m_distance)
        return;
    m_distance = metres;
    if (m_hWnd && ::IsWindowVisible(m_hWnd))
        ::InvalidateRect(m_hWnd, &m_view, FALSE);
}

// Ends the turn state. After stop() m_key is still set, so new presses do nothing until this call,
// and m_stop_sent is cleared here for the next turn.
void VdspDialog::ReleaseKeys() {
    m_key = 0;
    m_stop_sent = 0;
    ::InvalidateRect(m_hWnd, &m_pad, FALSE);
}

void VdspDialog::UpdateZoomButtons() {
    // Zoom runs from 0 to 3, and the button that would leave that range is disabled.
    const int zoom = ZoomLevel();
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_VIDEO_ZOOM_IN), zoom < 3);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_VIDEO_ZOOM_OUT), zoom > 0);
    // The snapshot button shows the size the next snapshot takes: it follows the zoom and the
    // size chosen for stills.
    const int face = SnapshotSizeCode(zoom, StillSizeCode());
    if (face != m_snapshot_face) {
        m_snapshot_face = face;
        ::InvalidateRect(::GetDlgItem(m_hWnd, IDC_VIDEO_SNAPSHOT), nullptr, FALSE);
    }
}

// Returns the virtual key code of the arrow under the point, or 0 off the arrows or with the pad
// switched off. Mouse and keyboard turns can thus share m_key.
int VdspDialog::pad_hit(int x, int y) const {
    if (::IsDlgButtonChecked(m_hWnd, IDC_VIDEO_PAD) != BST_CHECKED)
        return 0;
    return PadDirection(x - (m_pad.left + m_pad.right) / 2, y - (m_pad.top + m_pad.bottom) / 2, k_pad_size);
}

void VdspDialog::start_direction(int key) {
    m_key = key;
    request(WM_INSTTURN, static_cast<WPARAM>(turn_code(key)));
    ::InvalidateRect(m_hWnd, &m_pad, FALSE);
}

void VdspDialog::stop() {
    // Leaving the pad brings many mouse moves and then a button release; only the first of them
    // sends the request.
    if (m_stop_sent)
        return;
    m_stop_sent = 1;
    request(WM_INSTTURN, 0);
}

void VdspDialog::mouse_down(int x, int y) {
    ::SetCapture(m_hWnd);
    // With the capture held, the button release arrives even when the pointer has left the window.
    m_capture = true;
    if (m_key != 0)
        return;
    // The pad lies over the view, so it is tested before the picture.
    if (const int direction = pad_hit(x, y)) {
        start_direction(direction);
        return;
    }
    touch(x, y);
}

// Turns the instrument to a touched point of the picture. The point goes from view to camera
// pixels and then, with the current angles and distance, to a direction. Nothing happens outside
// the picture or at a firmware level of 114 or below.
void VdspDialog::touch(int x, int y) {
    if (!m_frame.Valid() || x < m_picture.left || x >= m_picture.right || y < m_picture.top ||
        y >= m_picture.bottom || !firmware_level || firmware_level() <= 114)
        return;
    const int vx = x - m_view.left, vy = y - m_view.top;
    // An overlay item under the pointer takes the press, and no turn is started.
    if (m_overlay.SelectAt(vx, vy)) {
        request(WM_INSTSCREEN, 14, 30);
        return;
    }
    TsCore* core = TsCore::Current();
    if (!core)
        return;
    double px = 0, py = 0;
    ViewToCamera(geometry(), vx, vy, &px, &py);
    double ha = 0, va = 0;
    if (!PixelToDirection(m_distance, core->Measure().ha_rad, core->Measure().va_rad, px, py,
                          SharedCalibration(), &ha, &va))
        return;
    m_touch_ha = ha;
    m_touch_va = va;
    // 48 is neither an arrow nor one of the digits key_message() accepts. Releasing the mouse
    // button therefore sends no stop, unlike a press on the pad.
    m_key = 48;
    request(WM_INSTTURN, 48);
}

bool VdspDialog::key_message(UINT message, WPARAM key) {
    const int vk = static_cast<int>(key);
    if (message == WM_KEYDOWN && is_arrow(vk)) {
        if (m_key == 0)
            start_direction(vk);
        // Repeats of a held key are swallowed too, so they do not move the focus between the
        // buttons.
        return true;
    }
    if (message == WM_KEYDOWN && vk == VK_ESCAPE) {
        OnCommand(IDC_VIDEO_CLOSE, 0);
        return true;
    }
    if (message == WM_KEYUP && is_arrow(vk)) {
        if (vk == m_key)
            stop();
        return true;
    }
    // The character code itself is the request code, 49 to 57. A digit's key release is not
    // handled, so letting go sends no stop.
    if (message == WM_CHAR && key >= '1' && key <= '9') {
        if (m_key == 0) {
            m_key = vk;
            request(WM_INSTTURN, key);
        }
        return true;
    }
    return false;
}

// Keys reach the screen here while one of its buttons has the focus.
BOOL VdspDialog::PreTranslateMessage(MSG* pMsg) {
    if ((pMsg->hwnd == m_hWnd || ::IsChild(m_hWnd, pMsg->hwnd)) && key_message(pMsg->message, pMsg->wParam))
        return TRUE;
    return TsDialog::PreTranslateMessage(pMsg);
}

// Opens with its right edge at the button's left edge. The choice comes back as WM_COMMAND and is
// handled in OnCommand().
void VdspDialog::show_menu() {
    HMENU menu = ::CreatePopupMenu();
    if (!menu)
        return;
    ::AppendMenu(menu, MF_STRING, IDM_VIDEO_ADJUST, u"画面調整");
    ::AppendMenu(menu, MF_STRING, IDM_VIDEO_IMAGE, u"画像設定");
    RECT button{};
    ::GetWindowRect(::GetDlgItem(m_hWnd, IDC_VIDEO_MENU), &button);
    ::TrackPopupMenu(menu, TPM_RIGHTALIGN | TPM_TOPALIGN, button.left, button.top, 0, m_hWnd, nullptr);
    ::DestroyMenu(menu);
}

BOOL VdspDialog::OnCommand(WPARAM wParam, LPARAM) {
    switch (LOWORD(wParam)) {
    case IDC_VIDEO_CLOSE:
    case IDCANCEL:
        // Any turn is stopped before the close request 14/1 goes out. The window is neither hidden
        // nor destroyed here.
        request(WM_INSTTURN, 0);
        request(WM_INSTSCREEN, 14, 1);
        return TRUE;
    case IDC_VIDEO_PAD:
        ::InvalidateRect(m_hWnd, &m_view, FALSE);
        return TRUE;
    case IDC_VIDEO_ZOOM_IN:
    case IDC_VIDEO_ZOOM_OUT: {
        if (LOWORD(wParam) == IDC_VIDEO_ZOOM_IN)
            ZoomIn();
        else
            ZoomOut();
        request(WM_INSTSCREEN, 14, 10);
        // At either end of the range this disables the button just pressed. The focus then moves
        // to the screen, since a disabled button would receive no keys.
        UpdateZoomButtons();
        ::SetFocus(m_hWnd);
        return TRUE;
    }
    case IDC_VIDEO_MENU:
        show_menu();
        return TRUE;
    case IDM_VIDEO_ADJUST:
        request(WM_INSTSCREEN, 14, 20);
        return TRUE;
    case IDM_VIDEO_IMAGE:
        request(WM_INSTSCREEN, 14, 21);
        return TRUE;
    case IDC_VIDEO_DISPLAY:
        request(WM_INSTSCREEN, 14, 22);
        return TRUE;
    case IDC_VIDEO_SNAPSHOT:
        if (m_image.HasImage()) {
            PlayLibrarySound(899);
            request(WM_INSTSCREEN, 14, 23);
        }
        return TRUE;
    case IDC_VIDEO_PROGRAM:
        request(WM_INSTSCREEN, 14, 40);
        return TRUE;
    default:
        return FALSE;
    }
}

LRESULT VdspDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The casts keep the sign: with the mouse captured, a pointer one pixel left of the window
    // arrives as 65535 and must read as -1.
    const int x = static_cast<short>(LOWORD(lParam)), y = static_cast<short>(HIWORD(lParam));
    switch (message) {
    case WM_PAINT:
        PaintWindow(m_hWnd, [this](HDC dc) { paint(dc); });
        return 0;
    case WM_DRAWITEM:
        if (wParam == IDC_VIDEO_SNAPSHOT) {
            const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            DrawSnapshotFace(item->hDC, item->rcItem, m_snapshot_face, (item->itemState & ODS_SELECTED) != 0,
                             reinterpret_cast<HFONT>(::SendMessage(item->hwndItem, WM_GETFONT, 0, 0)));
            return TRUE;
        }
        break;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
        if (key_message(message, wParam))
            return 0;
        break;
    case k_overlay_drawn:
        // A message posted before the frame was cleared can still arrive afterwards; it is
        // ignored.
        if (m_frame.Valid())
            ::InvalidateRect(m_hWnd, &m_view, FALSE);
        return 0;
    case WM_SETFOCUS:
        return 0; // the screen keeps the focus itself: it has no field, and takes the keys
    case WM_GETDLGCODE:
        // Without these flags the dialog's keyboard handling would take the arrows for moving
        // between controls.
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_LBUTTONDOWN:
        mouse_down(x, y);
        return 0;
    case WM_MOUSEMOVE:
        // Sliding off the pressed arrow stops the turn, and sliding back does not restart it.
        if (m_capture && is_arrow(m_key) && pad_hit(x, y) != m_key)
            stop();
        return 0;
    case WM_LBUTTONUP:
        if (m_capture) {
            ::ReleaseCapture();
            m_capture = false;
        }
        if (is_arrow(m_key))
            stop();
        return 0;
    case WM_DESTROY:
        // The overlay is stopped while the window still exists, since its drawn hook posts to this
        // handle.
        if (VideoOverlay::Current() == &m_overlay)
            VideoOverlay::MakeCurrent(nullptr);
        m_overlay.Stop();
        break;
    default:
        break;
    }
    return TsDialog::WindowProc(message, wParam, lParam);
}

// Composes the view in a memory bitmap and copies it at the end, which avoids flicker. The order
// sets what lies on top: picture, overlay, pad, reticle, then the frame line.
void VdspDialog::paint(HDC target) {
    const int w = m_view.right - m_view.left, h = m_view.bottom - m_view.top;
    olza::UniqueDc dc(CreateCompatibleDC(target));
    olza::GdiObject<HBITMAP> bitmap(CreateCompatibleBitmap(target, std::max(w, 1), std::max(h, 1)));
    if (!dc || !bitmap)
        return;
    olza::DcSelect use(dc, bitmap);
    RECT all{0, 0, w, h};
    olza::GdiObject<HBRUSH> background(CreateSolidBrush(k_background));
    FillRect(dc, &all, background);
    if (m_frame.Valid()) {
        const bool turned = face2();
        m_frame.Draw(dc, turned, turned, m_placement.offset_x, m_placement.offset_y, m_placement.crop_x,
                     m_placement.crop_y, m_placement.shown_w, m_placement.shown_h, m_placement.scale);
        m_overlay.Paint(dc, 0, 0);
    }
    draw_pad(dc);
    if (m_frame.Valid()) {
        draw_reticle(dc);
        // A one-pixel frame in the background colour around the picture, over what the overlay
        // drew there.
        RECT frame{m_picture.left - m_view.left - 1, m_picture.top - m_view.top - 1,
                   m_picture.right - m_view.left + 1, m_picture.bottom - m_view.top + 1};
        FrameRect(dc, &frame, background);
    }
    BitBlt(target, m_view.left, m_view.top, w, h, dc, 0, 0, SRCCOPY);
}

// The pad: a grey disc with its four arrows, the active one lit.
void VdspDialog::draw_pad(HDC dc) const {
    if (::IsDlgButtonChecked(m_hWnd, IDC_VIDEO_PAD) != BST_CHECKED)
        return;
    const int left = m_pad.left - m_view.left, top = m_pad.top - m_view.top;
    DrawTurnPad(dc, left, top, k_pad_size,
                is_arrow(m_key) ? static_cast<TurnDirection>(turn_code(m_key)) : kTurnNone);
}

// Marks where the instrument points, by projecting its own direction into the picture. The
// distance enters the projection, which is why SetProjectionDistance() repaints. Mode 0 draws
// nothing, mode 1 uses the chosen colour, and other modes invert what lies beneath by XOR with
// white.
void VdspDialog::draw_reticle(HDC dc) const {
    const VideoSettings& s = CurrentVideoSettings();
    TsCore* core = TsCore::Current();
    if (s.reticle_mode == 0 || !core)
        return;
    const double ha = core->Measure().ha_rad, va = core->Measure().va_rad;
    double px = 0, py = 0;
    if (!ProjectToPixel(m_distance, ha, va, ha, va, SharedCalibration(), &px, &py))
        return;
    const POINT c = CameraToView(geometry(), px, py);
    olza::GdiObject<HPEN> pen(
        CreatePen(PS_SOLID, 1, s.reticle_mode == 1 ? s.reticle_colour : RGB(255, 255, 255)));
    olza::DcSelect use_pen(dc, pen);
    olza::DcSelect use_brush(dc, GetStockObject(NULL_BRUSH));
    const int old_mode = SetROP2(dc, s.reticle_mode == 1 ? R2_COPYPEN : R2_XORPEN);
    const auto line = [&](int x0, int y0, int x1, int y1) {
        MoveToEx(dc, x0, y0, nullptr);
        LineTo(dc, x1, y1);
    };
    switch (s.reticle_shape) {
    case 0:
        // Ellipse() leaves out the right and bottom edges, so the +16 makes the circle reach 15
        // pixels each way from the centre.
        Ellipse(dc, c.x - 15, c.y - 15, c.x + 16, c.y + 16);
        break;
    case 1:
        line(c.x - 15, c.y, c.x + 16, c.y);
        line(c.x, c.y - 15, c.x, c.y);
        line(c.x, c.y + 1, c.x, c.y + 16); // the middle pixel once: XOR would take it back
        break;
    default:
        // LineTo() does not draw its end point: the left arm covers -15 to -7 and the right one 7
        // to 15, leaving 13 pixels open in the middle.
        line(c.x - 15, c.y, c.x - 6, c.y);
        line(c.x + 7, c.y, c.x + 16, c.y);
        line(c.x, c.y - 15, c.x, c.y - 6);
        line(c.x, c.y + 7, c.x, c.y + 16);
        break;
    }
    // The caller goes on drawing into the same DC, so the previous mode is put back.
    SetROP2(dc, old_mode);
}
