#include "libs/tslinkT/statusbar/video_commands.h"

#include "libs/tslinkT/driver/camera_object.h"
#include "libs/tslinkT/driver/camera_transfer.h"
#include "libs/tslinkT/screens/video_settings.h"
#include "protocols/tswire/camera_image.h"
#include "protocols/tswire/link_status.h"

namespace {

constexpr int k_live_w = 256, k_live_h = 192;

// A 256 x 192 frame of the sensor picture at the zoom's size code, centred.
int32_t start_stream(CameraTransfer& camera) {
    const int code = ZoomLevelSizeCode(ZoomLevel());
    const int x = (SizeCodeWidth(code) - k_live_w) / 2, y = (SizeCodeHeight(code) - k_live_h) / 2;
    int32_t result =
        camera.CameraRequestImage(2, code, x, y, k_live_w, k_live_h, CameraTransfer::LiveQuality(), 1);
    if (result != kImSuccess)
        return result;
    return camera.CameraSetStream(1, 2, camera.StreamRate(), CameraTransfer::LiveStreamParameter(),
                                  camera.StreamPeriod());
}

// The picture settings: brightness as the exposure step of the picture's area, contrast as
// level 108, white balance as level 120.
int32_t send_setting(CameraTransfer& camera, int command) {
    const VideoSettings s = VideoSettingsCopy();
    switch (command) {
    case 34:
        return camera.CameraReapplyArea(s.brightness);
    case 35:
        return camera.CameraSetLevel108(s.contrast);
    default:
        return camera.CameraSetLevel120(s.white_balance);
    }
}

} // namespace

bool IsVideoCommand(int command) {
    return (command >= 31 && command <= 36) || (command >= 38 && command <= 40);
}

int32_t RunVideoCommand(int command) {
    if (command == 32 || command == 39) {
        // A camera never opened has nothing to stop: the stop ends at once, successfully.
        CameraTransfer* camera = FindCameraTransfer();
        return camera && CameraFirmwareLevel() != 0 ? camera->StopImageTransfer() : kImSuccess;
    }
    if (command == 40)
        return kImSuccess; // the progress reaches the wait screen through its observer
    CameraTransfer* camera = GetCameraTransfer();
    if (!camera)
        return kImSuccess;
    if (CameraFirmwareLevel() == 0 && OpenCameraInterface(*camera) != 1)
        return kImSuccess; // no camera: the screen stays without frames
    if (command == 38) {
        // A still at the image settings' size and quality, cut from the zoom's picture.
        const int zoom = ZoomLevel();
        camera->ResetBlockTransfer();
        return camera->RequestSnapshot(SnapshotSizeCode(zoom, StillSizeCode()), zoom, QualityCode() - 1, 1);
    }
    if (command >= 34)
        return send_setting(*camera, command);
    if (command == 33)
        camera->StopImageTransfer();
    return start_stream(*camera);
}
