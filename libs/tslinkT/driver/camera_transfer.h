#pragma once
// CameraTransfer: the camera driver interface's commands as the controller uses them, the
// reassembly of the camera's chunks and blocks into images (the receiver), the progress of
// stills, and the module-wide camera settings (still size, quality, zoom, camera link flag).
// One object per library, made on first use; the controller destroys it when it suspends or
// shuts down.

#include "libs/tslinkT/driver/camera_interface.h"

#include "protocols/tswire/camera_receiver.h"

#include <cstdint>
#include <vector>

// Final: it is destroyed as itself (its hooks' base has no virtual destructor).
class CameraTransfer final : private CameraReceiverHooks {
public:
    CameraTransfer();
    ~CameraTransfer();
    CameraTransfer(const CameraTransfer&) = delete;
    CameraTransfer& operator=(const CameraTransfer&) = delete;

    CameraInterface& Interface() { return m_interface; }
    CameraImageReceiver& Receiver() { return m_receiver; }

    // Each clears the sticky result, runs its command and returns the sticky result (0 success).
    int32_t CameraRequestImage(int kind, int level, int x, int y, int width, int height, int quality,
                               int last);
    // With remember set the window is kept for CameraReapplyArea; step 1..10 (clamped) gives
    // -100, -80, ... 80.
    int32_t CameraSetArea(int remember, int a, int x, int y, int width, int height, int step);
    int32_t CameraReapplyArea(int step);
    // Steps 1..10 (clamped) give 5, 10, ... 50.
    int32_t CameraSetLevel108(int step);
    int32_t CameraSetLevel120(int n);
    int32_t CameraSetOption116(int n);
    // Mode 105 with 1, then the stream rate.
    int32_t CameraSetStream(int a, int b, int rate, int d, int period);
    // A still of size code c at zoom z, centred in the sensor picture of code c - z.
    int32_t RequestSnapshot(int size_code, int zoom, int quality, int last);
    int32_t StopImageTransfer();
    void ResetBlockTransfer() { m_receiver.ResetBlockTransfer(); }

    // 100 with the camera link flag and firmware above 142, 150 with the flag, else 16.
    int StreamRate();
    int StreamPeriod() const;
    static int LiveQuality() { return 50; }
    static int LiveStreamParameter() { return 250; }

    // The last live frame (header and JPEG), handed over; empty when none.
    std::vector<uint8_t> TakeLiveFrame() { return m_receiver.TakeLiveFrame(); }
    void SetObserver(CameraProgressObserver* o) { m_receiver.SetObserver(o); }
    void RemoveObserver(CameraProgressObserver* o) { m_receiver.RemoveObserver(o); }

private:
    void AckBlock(uint16_t block) override;
    void StopTransfer() override;
    void LiveFrameReady() override;
    void Log(const char* line) override;

    CameraImageReceiver m_receiver;
    CameraInterface m_interface;
    int16_t m_window[4] = {}; // x, y, width, height
};

CameraTransfer* GetCameraTransfer();
// The object when it exists, without making one.
CameraTransfer* FindCameraTransfer();
// Closes the camera interface, destroys the object and forgets it.
void DestroyCameraTransfer();
// Asks the instrument to give up interface 201, then registers it; 1 when the camera can be used.
int OpenCameraInterface(CameraTransfer& transfer);
int RegisterCameraInterface(CameraInterface& camera);

// Module-wide camera settings.
void SetStillSizeCode(int code); // 1..4, others ignored; 2 at start
int StillSizeCode();
void SetQualityCode(int code); // 1..3, others ignored; 2 at start
int QualityCode();
int ZoomIn();  // up to 3
int ZoomOut(); // down to 0
int ZoomLevel();
void SetCameraLinkFlag(bool on);
bool CameraLinkFlag();
void ResetCameraSettings();
