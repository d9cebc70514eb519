/*
 * Runs the camera through a single CameraTransfer, which joins an image receiver to the command
 * interface. Its request methods clear the sticky result, issue one or more commands and return
 * the sticky result, so the first failure both stops the commands after it and is what the caller
 * sees. OpenCameraInterface registers the transfer's interface with the link server, and
 * DestroyCameraTransfer closes and frees it. Picture, zoom and stream settings sit apart in one
 * locked record and stay when the transfer goes.
 */
#include "libs/tslinkT/driver/camera_transfer.h"

#include "libs/tslinkT/driver/controller_hooks.h"
#include "libs/tslinkT/driver/link_log_lines.h"
#include "libs/tslinkT/driver/link_server.h"
#include "libs/tslinkT/driver/link_wait.h"
#include "libs/tslinkT/driver/request_transaction.h"
#include "libs/tslinkT/driver/thread_registry.h"
#include "libs/tslinkT/driver/video_state.h"

#include "protocols/tswire/camera_image.h"
#include "protocols/tswire/im_commands.h"

#include "platform/kernel/sync.h"

#include <algorithm>
#include <memory>
#include <mutex>

namespace {

// Used for the registration and again for the initialisation; with the enumeration, the waits can
// add up to 2000 + 2000 + 5000 = 9000 ms.
constexpr DWORD k_register_wait_ms = 2000;
constexpr DWORD k_enumerate_wait_ms = 5000;

// The start values are repeated in ResetCameraSettings, so change both together.
struct Settings {
    std::mutex lock;
    int still_size = 2;
    int quality = 1; // stored as code - 1
    int zoom = 0;
    bool camera_link = false;
};

Settings& settings() {
    static Settings s;
    return s;
}

struct TransferHolder {
    std::mutex lock;
    std::unique_ptr<CameraTransfer> transfer;
};

// Made by the module's start (CameraModuleStart), so that it outlives the module objects: their
// end destroys the transfer through it. Made on first use by a later command, it would be
// destroyed before them.
TransferHolder& holder() {
    static TransferHolder h;
    return h;
}

// Steps outside 1 to 10 take the nearest end, which keeps the index into k_values within 0 to 9.
int clamp_step(int step) {
    return std::clamp(step, 1, 10);
}

} // namespace

// The interface keeps a reference to m_receiver and becomes the camera sink's target while it is
// being constructed, so the receiver has to be built first.
CameraTransfer::CameraTransfer() : m_receiver(*this), m_interface(m_receiver) {}

CameraTransfer::~CameraTransfer() = default;

// Goes out through Send, so a failed acknowledgement is dropped here and does not disturb the
// sticky result of the commands.
void CameraTransfer::AckBlock(uint16_t block) {
    m_interface.AckBlock(block);
}

void CameraTransfer::StopTransfer() {
    // On the callback thread: no link lock and no wait for the reply, which only this thread
    // could deliver.
    m_interface.SendStop();
}

void CameraTransfer::LiveFrameReady() {
    PostLinkEvent(kLinkEventLiveFrame, nullptr);
}

void CameraTransfer::Log(const char* line) {
    LogLine(line);
}

// RequestImage takes level before kind, the reverse of this method. Its bool can be ignored
// because the sticky result holds the same outcome with its code.
int32_t CameraTransfer::CameraRequestImage(int kind, int level, int x, int y, int width, int height,
                                           int quality, int last) {
    m_interface.ClearSticky();
    m_interface.RequestImage(level, kind, x, y, width, height, quality, last);
    return m_interface.StickyResult();
}

// The step selects 20 * step - 120: step 1 gives -100, step 6 gives 0 and step 10 gives 80. The
// window is stored before the command goes out, so CameraReapplyArea uses it even if the camera
// refused it. remember is also sent to the camera, as SetArea's first argument.
int32_t CameraTransfer::CameraSetArea(int remember, int a, int x, int y, int width, int height, int step) {
    (void)a;
    static constexpr int k_values[10] = {-100, -80, -60, -40, -20, 0, 20, 40, 60, 80};
    if (remember) {
        m_window[0] = static_cast<int16_t>(x);
        m_window[1] = static_cast<int16_t>(y);
        m_window[2] = static_cast<int16_t>(width);
        m_window[3] = static_cast<int16_t>(height);
    }
    m_interface.ClearSticky();
    m_interface.SetArea(remember, k_values[clamp_step(step) - 1], x, y, width, height);
    return m_interface.StickyResult();
}

// Changes only the step; the window is the one CameraSetArea last stored, and it is written back
// unchanged.
int32_t CameraTransfer::CameraReapplyArea(int step) {
    return CameraSetArea(1, 1, m_window[0], m_window[1], m_window[2], m_window[3], step);
}

// Steps 1 to 10 become 5 to 50, so step 3 sends 15.
int32_t CameraTransfer::CameraSetLevel108(int step) {
    m_interface.ClearSticky();
    m_interface.SetLevel108(5 * clamp_step(step));
    return m_interface.StickyResult();
}

int32_t CameraTransfer::CameraSetLevel120(int n) {
    m_interface.ClearSticky();
    m_interface.SetLevel120(n);
    return m_interface.StickyResult();
}

int32_t CameraTransfer::CameraSetOption116(int n) {
    m_interface.ClearSticky();
    m_interface.SetOption116(n);
    return m_interface.StickyResult();
}

// The stream request follows only when mode 105 was accepted. The video state becomes 1 only for b
// equal to 2 and only when both commands succeeded.
int32_t CameraTransfer::CameraSetStream(int a, int b, int rate, int d, int period) {
    m_interface.ClearSticky();
    if (m_interface.SetMode105(1))
        m_interface.SetStreamRate115(a, b, rate, d, period);
    const int32_t result = m_interface.StickyResult();
    if (result == 0 && b == 2)
        SetVideoState(1);
    return result;
}

// Zooming asks for the same picture size from the middle of a lower-numbered level. With zoom 0
// the level equals the size code and both offsets are 0. For a level of 2048 x 1536 and a picture
// of 1024 x 768, the offsets are 1024 / 2 = 512 and 768 / 2 = 384.
int32_t CameraTransfer::RequestSnapshot(int size_code, int zoom, int quality, int last) {
    m_receiver.DropStill();
    const int w = SizeCodeWidth(size_code);
    const int h = SizeCodeHeight(size_code);
    const int level = size_code - zoom;
    const int sensor_w = SizeCodeWidth(level);
    const int sensor_h = SizeCodeHeight(level);
    const int x = static_cast<uint16_t>(sensor_w - w) / 2;
    const int y = static_cast<uint16_t>(sensor_h - h) / 2;
    m_interface.ClearSticky();
    m_interface.RequestImage(level, 1, x, y, w, h, QualityValue(quality), last);
    m_receiver.AbortStill();
    // After a failed image request the sticky result keeps this from sending anything. If only
    // this command fails, the call still reports an error although the picture was requested.
    m_interface.SetStreamRate115(1, 1, StreamRate(), 0, StreamPeriod());
    return m_interface.StickyResult();
}

// Unlike StopTransfer this waits for the camera's reply, so it must not run on the callback thread
// that delivers it. The still picture and video state are cleared whatever the camera answered.
int32_t CameraTransfer::StopImageTransfer() {
    m_interface.ClearSticky();
    m_interface.SetOption116(1);
    m_receiver.DropStill();
    m_receiver.AbortStill();
    SetVideoState(0);
    return m_interface.StickyResult();
}

// The firmware version matters only with the link flag set; the check may then send a query if
// none is cached.
int CameraTransfer::StreamRate() {
    if (!CameraLinkFlag())
        return 16;
    return m_interface.VersionAbove142() ? 100 : 150;
}

int CameraTransfer::StreamPeriod() const {
    return CameraLinkFlag() ? 1000 : 2000;
}

// Creation happens under the lock, so two callers cannot each build a transfer and compete for the
// camera sink. The holder keeps ownership, and the pointer is good until DestroyCameraTransfer.
CameraTransfer* GetCameraTransfer() {
    TransferHolder& h = holder();
    std::lock_guard g(h.lock);
    if (!h.transfer)
        h.transfer = std::make_unique<CameraTransfer>();
    return h.transfer.get();
}

CameraTransfer* FindCameraTransfer() {
    TransferHolder& h = holder();
    std::lock_guard g(h.lock);
    return h.transfer.get();
}

// The transfer leaves the holder under the lock but is closed after the lock is released, since
// Close can wait 2000 ms and would hold up other callers. The object itself is freed when this
// function ends.
void DestroyCameraTransfer() {
    std::unique_ptr<CameraTransfer> transfer;
    {
        TransferHolder& h = holder();
        std::lock_guard g(h.lock);
        transfer = std::move(h.transfer);
    }
    if (!transfer)
        return;
    transfer->Interface().Close();
    SetVideoState(0);
}

// Registration is tried only after ImReleaseFI has returned 0. On failure the link flag keeps its
// earlier value.
int OpenCameraInterface(CameraTransfer& transfer) {
    if (ImReleaseFI(ImLink(), kCameraDriverFi) != 0) {
        LogLine("KLP: IM failed to release control of FI");
        return 0;
    }
    const int registered = RegisterCameraInterface(transfer.Interface());
    // A camera the controller has opened streams at its faster rate and period.
    if (registered == 1)
        SetCameraLinkFlag(true);
    return registered;
}

// Works in three rounds, each resetting an event, calling the server and waiting for the answer:
// register, mark as initialised, enumerate. The reset comes before the call so that an old signal
// cannot pass for the new answer and a fast answer is not erased.
int RegisterCameraInterface(CameraInterface& camera) {
    LockScope scope(false);
    scope.Release(); // the registration is answered on the server's thread
    const LONG serial = ControllerSerial();
    ILinkServer* server = ImServer();
    LinkCallback* callback = ImApplicationCallback();
    if (!server || !callback)
        return 0;
    ResetEvent(callback->Event(kCameraDriverFi, LinkCallback::Registered));
    HRESULT hr = server->RegisterFI(IID_ILinkMessageSink, CameraSink(), kCameraDriverFi, serial);
    if (FAILED(hr)) {
        LogLineNumber("KLP CAMERA: Failed to register FI_CAMERA_DRV. Error code:", hr);
        return 0;
    }
    if (LinkWait({callback->Event(kCameraDriverFi, LinkCallback::Registered)}, k_register_wait_ms) !=
        WAIT_OBJECT_0) {
        LogLine("KLP CAMERA: Timed out when registering FI_CAMERA_DRV.");
        return 0;
    }
    ResetEvent(callback->Event(kCameraDriverFi, LinkCallback::Initialised));
    hr = server->SetFIInitialised(kCameraDriverFi, serial);
    if (FAILED(hr)) {
        LogLineNumber("KLP CAMERA: Failed to initialise FI_CAMERA_DRV. Error code:", hr);
        // The registration is already confirmed at this point, so it is taken back before giving
        // up.
        server->UnregisterFI(kCameraDriverFi, serial);
        return 0;
    }
    if (LinkWait({callback->Event(kCameraDriverFi, LinkCallback::Initialised)}, k_register_wait_ms) !=
        WAIT_OBJECT_0) {
        LogLine("KLP CAMERA: Timed out when initialising FI_CAMERA_DRV.");
        server->UnregisterFI(kCameraDriverFi, serial);
        return 0;
    }
    ResetEvent(callback->CameraInitialisedEvent());
    hr = server->EnumerateFIs();
    if (FAILED(hr)) {
        LogLine("KLP COM: EnumerateFIs command failed");
        return 0;
    }
    if (LinkWait({callback->CameraInitialisedEvent()}, k_enumerate_wait_ms) != WAIT_OBJECT_0) {
        LogLine("KLP COM: Timed out waiting for FI initialised event");
        return 0;
    }
    // The order matters: a sticky error would make the queries in ReadCalibration fail unsent, and
    // a cached version could come from an earlier registration. The result of ReadCalibration is
    // not checked, so registering succeeds without a calibration too.
    camera.ClearSticky();
    camera.ForgetFirmwareVersion();
    camera.ReadCalibration();
    // From here on Close unregisters the interface; until then it returns at once.
    camera.SetRegistered(true);
    return 1;
}

void SetStillSizeCode(int code) {
    if (code < 1 || code > 4)
        return;
    Settings& s = settings();
    std::lock_guard g(s.lock);
    s.still_size = code;
}

int StillSizeCode() {
    Settings& s = settings();
    std::lock_guard g(s.lock);
    return s.still_size;
}

// Code 2 is stored as 1, and QualityCode adds the 1 back.
void SetQualityCode(int code) {
    if (code < 1 || code > 3)
        return;
    Settings& s = settings();
    std::lock_guard g(s.lock);
    s.quality = code - 1;
}

int QualityCode() {
    Settings& s = settings();
    std::lock_guard g(s.lock);
    return s.quality + 1;
}

// At level 3 a further step stays at 3, just as ZoomOut stays at 0; both return the level now in
// force.
int ZoomIn() {
    Settings& s = settings();
    std::lock_guard g(s.lock);
    s.zoom = std::min(s.zoom + 1, 3);
    return s.zoom;
}

int ZoomOut() {
    Settings& s = settings();
    std::lock_guard g(s.lock);
    s.zoom = std::max(s.zoom - 1, 0);
    return s.zoom;
}

int ZoomLevel() {
    Settings& s = settings();
    std::lock_guard g(s.lock);
    return s.zoom;
}

// Takes effect when StreamRate and StreamPeriod are next called; a stream already running is not
// changed.
void SetCameraLinkFlag(bool on) {
    Settings& s = settings();
    std::lock_guard g(s.lock);
    s.camera_link = on;
}

bool CameraLinkFlag() {
    Settings& s = settings();
    std::lock_guard g(s.lock);
    return s.camera_link;
}

// Leaves the transfer and the video state alone; CameraModuleStart resets the latter itself.
void ResetCameraSettings() {
    Settings& s = settings();
    std::lock_guard g(s.lock);
    s.still_size = 2;
    s.quality = 1;
    s.zoom = 0;
    s.camera_link = false;
}
