/*
 * Passes camera calls on to the current transfer, falling back to an empty picture or level 0 when
 * there is none.
 */
#include "libs/tslinkT/driver/camera_object.h"

#include "libs/tslinkT/driver/camera_model.h"
#include "libs/tslinkT/driver/video_state.h"

std::vector<uint8_t> CameraObject::TakeCapturedPicture() {
    CameraTransfer* t = FindCameraTransfer();
    return t ? t->Receiver().TakeStill() : std::vector<uint8_t>();
}

// May send a query and wait for its reply when no version is cached.
int CameraFirmwareLevel() {
    CameraTransfer* t = FindCameraTransfer();
    return t ? t->Interface().FirmwareVersion() : 0;
}

void CameraModuleStart() {
    FindCameraTransfer(); // the holder outlives the module objects (camera_transfer.cpp)
    ResetCameraSettings();
    ResetSharedCalibration();
    SetVideoState(0);
}

void CameraModuleStop() {
    DestroyCameraTransfer();
}
