/*
 * Turns window requests into dialogs and queued instrument commands, and passes live frames,
 * angles and distances on to the video and control screens. OnRequest sorts the codes; video then
 * shows or hides the screen, opens a dialog or queues a command. A snapshot goes through capture,
 * which stops the live stream, waits for the still under a modal screen, restarts the stream and
 * hands the picture to save_capture. The status bar can go during a modal run, so code that uses
 * members afterwards first checks RunScreen's result, which is then empty.
 */
#include "libs/tslinkT/statusbar/video_requests.h"

#include "libs/tslinkT/core/cnf_record.h"
#include "libs/tslinkT/core/ts_texts.h"
#include "libs/tslinkT/driver/camera_transfer.h"
#include "libs/tslinkT/screens/jpeg_dialog.h"
#include "libs/tslinkT/screens/snapshot_files.h"
#include "libs/tslinkT/screens/video_adjust_dialog.h"
#include "libs/tslinkT/screens/video_control_dialog.h"
#include "libs/tslinkT/screens/video_dialog.h"
#include "libs/tslinkT/screens/video_range_dialog.h"
#include "libs/tslinkT/screens/video_settings.h"
#include "libs/tslinkT/screens/video_snapshot_dialog.h"
#include "libs/tslinkT/screens/wait_dialog.h"
#include "libs/tslinkT/statusbar/cnf_access.h"
#include "libs/tslinkT/statusbar/controller.h"
#include "libs/tslinkT/statusbar/inst_events.h"
#include "libs/tslinkT/statusbar/status_bar.h"
#include "libs/tslinkT/statusbar/value_math.h"

#include "libs/prefstore/prefstore.h"
#include "libs/tslink/tslink.h"

#include "platform/core/constants.h"
#include "platform/files/file_system.h"
#include "platform/kernel/time.h"
#include "platform/user/user.h"

#include <cmath>
#include <optional>

namespace {

// Commands of the video: start, stop, zoom, brightness, contrast, white balance, abort a still.
constexpr uint16_t k_video_start = 31, k_video_stop = 32, k_video_zoom = 33, k_still = 38, k_abort_still = 39,
                   k_still_done = 40;
constexpr char16_t k_temp_picture[] = u"\\Disk\\olzadata\\snapshot.tmp";

} // namespace

void RestoreStoredVideoSettings() {
    const TsCnfRecord r = CnfSnapshot();
    LoadStoredVideoSettings(r);
    // Codes outside their ranges (0 in a record that never stored them) are not taken.
    SetStillSizeCode(r.picture_size);
    SetQualityCode(r.picture_quality);
}

// The screen is made hidden with the status bar, so that the points a program hands over before
// its first show are there when it shows.
TsVideoRequests::TsVideoRequests(TsStatusBar& bar) : m_bar(bar), m_control(std::make_shared<CtrlDialog>()) {
    ensure_screen();
}

// Made again on a show should it have failed at the start.
void TsVideoRequests::ensure_screen() {
    if (m_screen)
        return;
    m_screen = std::make_unique<VdspDialog>();
    if (!m_screen->CreateHidden(CWnd::FromHandle(m_bar.Hwnd()))) {
        // Dropping the failed object keeps m_screen null, which is what makes the next show try
        // again.
        m_screen.reset();
        return;
    }
    if (m_distance > 0)
        m_screen->SetProjectionDistance(m_distance);
}

TsVideoRequests::~TsVideoRequests() {
    // The window goes first, while its dialog object still exists; m_screen frees the object after
    // this body.
    if (m_screen && m_screen->m_hWnd)
        m_screen->DestroyWindow();
}

void TsVideoRequests::HideScreen() {
    if (m_screen && m_screen->m_hWnd)
        m_screen->ShowWindow(SW_HIDE);
}

bool TsVideoRequests::Visible() const {
    return m_screen && m_screen->m_hWnd && IsWindowVisible(m_screen->m_hWnd);
}

void TsVideoRequests::OnReport(WPARAM kind) {
    constexpr WPARAM k_live_frame = 24;
    CameraTransfer* camera = FindCameraTransfer();
    if (kind != k_live_frame || !camera)
        return;
    // Taken before the visibility test, so a frame that arrives while the screen is hidden is
    // dropped, not kept for later.
    const std::vector<uint8_t> frame = camera->TakeLiveFrame();
    if (Visible() && !frame.empty())
        m_screen->NewFrame(frame.data(), frame.size());
}

void TsVideoRequests::OnDistance(double metres) {
    // The negated comparison refuses NaN together with zero and negative distances.
    if (!(metres > 0))
        return;
    m_distance = metres;
    if (m_screen)
        m_screen->SetProjectionDistance(metres);
}

// The video screen gets the radians passed in, but the control screen reads the status bar's own
// arc-second values, so those must be up to date before this call.
void TsVideoRequests::OnAngles(double ha, double va) {
    if (Visible())
        m_screen->AnglesChanged(ha, va);
    if (m_control_open)
        show_angles();
}

// The control screen's angle line when the pair changed, and the protractor's needles.
void TsVideoRequests::show_angles() {
    const int ha = m_bar.M().ha.get(), va = m_bar.M().va.get();
    CtrlDialog& control = *m_control;
    control.Protractor().SetAngles(ha, va);
    // An unchanged pair skips the text and the repaint; the protractor already has the values.
    if (ha == control.shown_ha && va == control.shown_va)
        return;
    control.shown_ha = ha;
    control.shown_va = va;
    control.SetAngleText(u"HA:" + AngleText(ha, 9) + u"\tVA:" + AngleText(TSLINKXchgV0Dir(va), 9));
    control.Protractor().Repaint();
}

void TsVideoRequests::SearchWindowChanged() {
    m_control->Protractor().SetSearchRange(cnf::Int(cnf::kSearchHFrom), cnf::Int(cnf::kSearchHTo),
                                           cnf::Int(cnf::kSearchVFrom), cnf::Int(cnf::kSearchVTo));
    if (m_control_open)
        m_control->Protractor().Repaint();
}

void TsVideoRequests::run_control() {
    if (m_control_open)
        return;
    // This copy keeps the dialog alive until its modal run has returned, even if this object is
    // destroyed meanwhile.
    const std::shared_ptr<CtrlDialog> control = m_control;
    const std::weak_ptr<bool> alive = m_alive;
    SearchWindowChanged();
    // No real angle is -1, so show_angles writes the text even for the pair shown last time.
    control->shown_ha = control->shown_va = -1;
    // Set before the run, so that angle reports arriving during it reach the screen.
    m_control_open = true;
    show_angles();
    // A library screen like the others: the gated keys and buttons wait until it is closed.
    if (!m_bar.RunScreen(*control) || alive.expired())
        return;
    m_control_open = false;
}

bool TsVideoRequests::CloseControl() {
    if (!m_control_open || !m_control->m_hWnd)
        return false;
    // m_control_open stays set here; run_control clears it once the modal run has returned.
    m_control->EndDialog(IDCANCEL);
    ::ShowWindow(m_control->m_hWnd, SW_HIDE);
    return true;
}

bool TsVideoRequests::OnTurn(WPARAM code) {
    TsController& c = Controller();
    if (code == 31 || code == 32) {
        // The protractor's target in gon, 3240 arc-seconds each.
        const int target = Normalise(std::llround(m_control->Protractor().Target() * 3240));
        // One axis gets the target and the other kNoTurn; both are stored before command 5 is
        // queued, so that they are in place when it runs.
        c.turn_h = code == 31 ? ToRadians(target) : kNoTurn;
        c.turn_v = code == 32 ? ToRadians(target) : kNoTurn;
        m_bar.Queue(5);
        return true;
    }
    if (code != 48 || !m_screen)
        return false;
    c.turn_h = m_screen->TouchedHa();
    c.turn_v = m_screen->TouchedVa();
    m_bar.Queue(5);
    return true;
}

void TsVideoRequests::TurnEnded() {
    if (m_screen && m_screen->m_hWnd)
        m_screen->ReleaseKeys();
    if (m_control_open)
        m_control->TurnEnded();
}

// The snapshot's size and quality: kept in the settings record (bytes 240 and 244) and given
// to the next capture.
void TsVideoRequests::image_settings() {
    JpegDialog settings(CWnd::FromHandle(m_bar.Hwnd()));
    settings.size_code = StillSizeCode();
    settings.quality_code = QualityCode();
    // An empty result also differs from IDOK, so no member is touched once the status bar has
    // gone.
    if (m_bar.RunScreen(settings) != IDOK)
        return;
    SetStillSizeCode(settings.size_code);
    SetQualityCode(settings.quality_code);
    CnfUpdate([&](TsCnfRecord& r) {
        r.picture_size = settings.size_code;
        r.picture_quality = settings.quality_code;
    });
    if (m_screen)
        m_screen->UpdateZoomButtons(); // the snapshot button shows the new size
}

void TsVideoRequests::show() {
    ensure_screen();
    if (!m_screen)
        return;
    m_screen->NewFrame(nullptr, 0);
    m_screen->ReleaseKeys();
    m_screen->UpdateZoomButtons();
    m_screen->ShowWindow(SW_SHOW);
    // Queued after the screen is shown, because OnReport drops frames while it is hidden.
    m_bar.Queue(k_video_start);
}

void TsVideoRequests::hide() {
    if (m_screen)
        m_screen->ShowWindow(SW_HIDE);
    m_bar.Queue(k_video_stop);
}

void TsVideoRequests::video(LPARAM arg) {
    switch (arg) {
    case 0:
        show();
        return;
    case 1:
        hide();
        return;
    case 10:
    case 11:
    case 12:
    case 13:
        // Arguments 10 to 13 become commands 33 to 36: 10 restarts the stream at the new zoom, 13
        // sends the white balance.
        m_bar.Queue(static_cast<uint16_t>(k_video_zoom + arg - 10));
        return;
    case 20: {
        VsetDialog adjust(CWnd::FromHandle(m_bar.Hwnd()));
        // Only an empty result leaves here; after a cancel the Changed test still decides whether
        // the settings are stored.
        if (!m_bar.RunScreen(adjust))
            return;
        if (adjust.Changed()) // kept in the record for the next connection
            CnfUpdate([](TsCnfRecord& r) { StoreVideoSettings(CurrentVideoSettings(), r); });
        return;
    }
    case 21:
        image_settings();
        return;
    case 22: {
        VdatDialog range(CWnd::FromHandle(m_bar.Hwnd()));
        m_bar.RunScreen(range);
        return;
    }
    case 24:
        m_bar.Queue(k_abort_still);
        return;
    case 30:
        m_bar.Emit(80);
        return;
    case 40:
        m_bar.Emit(81);
        return;
    case 23:
    case 50:
        capture(arg == 50);
        return;
    case 51:
        // Set only while a capture runs, so a cancel that comes too late does nothing.
        if (m_capture_wait)
            m_capture_wait->Abort();
        return;
    default:
        return;
    }
}

void TsVideoRequests::capture(bool direct) {
    CameraTransfer* camera = GetCameraTransfer();
    // The modal run below handles messages, so a second snapshot request can arrive during it;
    // m_capture_wait turns it away.
    if (m_capture_wait || !camera)
        return;
    const std::weak_ptr<bool> alive = m_alive;
    const std::shared_ptr<WaitDialog> wait = std::make_shared<WaitDialog>();
    wait->mode = 9;
    m_capture_wait = wait;
    // Registered before the still is queued, so that its progress is seen from the start.
    camera->SetObserver(wait.get());
    m_bar.Queue(k_video_stop);
    m_bar.Queue(k_still);
    const std::optional<INT_PTR> result = m_bar.RunScreen(*wait);
    // The observer is a raw pointer to the wait screen, so it is removed before any return. The
    // camera is looked up again because it may have gone during the run.
    if (CameraTransfer* still = FindCameraTransfer())
        still->RemoveObserver(wait.get());
    if (alive.expired() || !result)
        return;
    m_capture_wait.reset();
    // Queued before the result is examined: the live stream restarts after an aborted still too,
    // and does not wait for the snapshot screen to close.
    m_bar.Queue(k_still_done);
    m_bar.Queue(k_video_start);
    CameraTransfer* done = FindCameraTransfer();
    // Only 1 stands for a finished still; StillStopped, for one, ends the run with 3.
    if (result != 1 || !done)
        return;
    TsJpegFile picture;
    picture.SetPicture(done->Receiver().TakeStill());
    if (!picture.HasPicture())
        return;
    // Fails without effect when the folder exists already, so the result is not tested.
    CreateDirectory(u"\\Disk\\olzadata", nullptr);
    picture.Write(k_temp_picture);
    save_capture(k_temp_picture, direct);
    // By now the copy is made or the snapshot screen closed. No member is used here, as the status
    // bar may have gone during that screen's run.
    DeleteFile(k_temp_picture);
}

void TsVideoRequests::StillStopped() {
    if (m_capture_wait && m_capture_wait->m_hWnd)
        m_capture_wait->EndDialog(3);
}

void TsVideoRequests::save_capture(const std::u16string& temp, bool direct) {
    WCHAR site[260] = {};
    GetGenbaName(site);
    if (!direct) {
        SnapDialog screen(CWnd::FromHandle(m_bar.Hwnd()));
        screen.temp_path = temp;
        screen.site = site;
        screen.naming = CurrentAppNaming();
        screen.confirm = &m_confirm;
        m_bar.RunScreen(screen);
        return;
    }
    bool failed = false;
    const std::u16string folder = ImageFolder(site, &failed);
    SYSTEMTIME now{};
    GetLocalTime(&now);
    SaveSnapshotCopy(temp, ImageFilePath(folder, DirectSaveFileName(site, CurrentAppNaming(), now)));
}

bool TsVideoRequests::OnRequest(WPARAM code, LPARAM arg) {
    switch (code) {
    case 3:
        run_control();
        return true;
    case 14:
        // Code 14 counts as handled whatever its argument; video ignores the ones it does not
        // know.
        video(arg);
        return true;
    case 110:
        video(0);
        return true;
    case 111:
        video(1);
        return true;
    case 200:
    case 201:
        // Posted, not called, so the requester gets its answer before a modal capture starts; the
        // message comes back as code 14.
        PostMessage(m_bar.Hwnd(), WM_INSTSCREEN, 14, code == 200 ? 50 : 51);
        return true;
    case 202:
    case 203:
        // While the screen is hidden the request is still handled, but the zoom level stays as it
        // is.
        if (!Visible())
            return true;
        if (code == 202)
            ZoomIn();
        else
            ZoomOut();
        // The level has changed by now; argument 10 then queues command 33, which restarts the
        // stream with it.
        PostMessage(m_bar.Hwnd(), WM_INSTSCREEN, 14, 10);
        m_screen->UpdateZoomButtons();
        m_screen->Invalidate();
        return true;
    default:
        return false;
    }
}
