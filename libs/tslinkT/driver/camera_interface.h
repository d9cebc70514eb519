#pragma once
// CameraInterface: the library's camera driver interface (201) talking to the instrument's
// camera (200). It sends camera commands and waits for their replies, hands the camera's image
// notifications to the receiver, acknowledges image blocks, reads the camera firmware version
// and loads the calibration into the shared record.
//
// A failed command keeps its code as the sticky result; while that is non-zero every command
// returns false at once without sending, until the owner clears it. Commands run on one thread
// of the controller at a time; the data entry runs on the link server's callback thread.

#include "libs/tslinkT/driver/link_callback.h"

#include "protocols/tswire/camera_receiver.h"
#include "protocols/tswire/link_message.h"

#include "platform/core/types.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

inline constexpr int kCameraFi = 200;
inline constexpr int kCameraDriverFi = 201;

class CameraInterface : private LinkDataTarget {
public:
    // Becomes the camera sink's target.
    explicit CameraInterface(CameraImageReceiver& receiver);
    virtual ~CameraInterface();
    CameraInterface(const CameraInterface&) = delete;
    CameraInterface& operator=(const CameraInterface&) = delete;

    // When registered: unregisters interface 201 (the link lock given up meanwhile) and waits
    // up to 2000 ms for the confirmation.
    virtual void Close();
    virtual int StateFlag() const { return m_state; }
    // Every message the server delivers from the camera.
    virtual void OnData(const uint8_t* bytes, size_t length);

    void OnReply(const LinkMessage& message);
    void OnNotice(const LinkMessage& message);

    // One request and its reply (ImReplyTimeout + 3000 ms): 0, 0x20000005 no reply, 0x20000009
    // send refused, E_FAIL without a server.
    int32_t Exchange(LinkMessage& message);
    // One message without a reply.
    int32_t Send(const LinkMessage& message);

    bool RequestImage(int level, int kind, int x, int y, int width, int height, int quality, int last);
    bool SetArea(int a, int b, int c, int d, int e, int f);
    bool SetLevel108(int n);
    bool SetLevel120(int n);
    bool SetMode105(int n);
    bool SetOption116(int n);
    bool SetStreamRate121(int rate, int period);
    // Replaced by SetStreamRate121(rate, period) when b is 1 and the firmware is above 142.
    bool SetStreamRate115(int a, int b, int rate, int d, int period);
    // Notification 103, sent without a reply.
    bool AckBlock(int n);
    // Request 99 with the selector; the count bytes after the status, a byte and two words.
    // 0x20000002 when the reply holds fewer.
    bool Query(int selector, uint8_t* out, int count);
    // Stops the camera's transfers without waiting for the reply: used from the callback
    // thread, which is the one that would have to deliver it.
    void SendStop();

    // Read once (first byte + 100 x second byte of query 99); 0 until read.
    int FirmwareVersion();
    bool VersionAbove114() { return FirmwareVersion() > 114; }
    bool VersionAbove142() { return FirmwareVersion() > 142; }
    void ForgetFirmwareVersion() { m_version = 0; }
    // The calibration from the camera (firmware above 114), else the all-zero one; 1 only when
    // one was read from the camera.
    int ReadCalibration();

    int32_t StickyResult() const { return m_sticky; }
    void ClearSticky() { m_sticky = 0; }
    bool Registered() const { return m_registered; }
    void SetRegistered(bool on) { m_registered = on; }

private:
    void OnLinkData(const uint8_t* bytes, size_t length) override { OnData(bytes, length); }
    bool command(LinkMessage& message);
    static LinkMessage request(int id);

    CameraImageReceiver& m_receiver;
    std::atomic<int32_t> m_sticky{0};
    std::atomic<int> m_version{0};
    std::atomic<bool> m_registered{false};
    uint8_t m_state = 0;
    std::mutex m_reply_lock;
    int m_expected = 0;
    LinkMessage* m_target = nullptr;
    HANDLE m_reply = nullptr;
    std::mutex m_send_lock;
};
