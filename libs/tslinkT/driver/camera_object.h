#pragma once
// The camera as the rest of the library uses it: the picture size and quality sent with a
// capture, the last captured picture, the camera firmware level.

#include "libs/tslinkT/driver/camera_transfer.h"

#include <cstdint>
#include <vector>

class CameraObject {
public:
    // 1 2048 x 1536, 2 1024 x 768, 3 512 x 384, 4 256 x 192; other values are ignored.
    static void SetImageSize(int code) { SetStillSizeCode(code); }
    static int GetImageSize() { return StillSizeCode(); }
    // 1 super fine, 2 fine, 3 normal; other values are ignored.
    static void SetImageQuality(int code) { SetQualityCode(code); }
    static int GetImageQuality() { return QualityCode(); }
    // The last picture the instrument captured (header and JPEG data), handed over; empty when
    // none arrived.
    static std::vector<uint8_t> TakeCapturedPicture();
};

// The firmware level of the instrument's camera: above 114 it can turn by a tap on the video,
// above 142 take snapshots. 0 while no camera transfer exists or it could not be read.
int CameraFirmwareLevel();

// Module start and end: the camera settings at their start values; the transfer destroyed.
void CameraModuleStart();
void CameraModuleStop();
