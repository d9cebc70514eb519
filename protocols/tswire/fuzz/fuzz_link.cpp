// libFuzzer harness for everything in the link layer that reads bytes from the instrument: the
// message readers and notification decoders, the command replies (identity, capabilities and
// the short ones), the camera's chunk and block assembly, the image header and calibration
// block, and the UTF-8 decoding of the wide text.
//
// Input: the first byte picks the reader; the rest is its input. For the camera the rest is a
// run of messages, each a 16-bit little-endian length followed by that many bytes.

#include "protocols/tswire/camera_calibration.h"
#include "protocols/tswire/camera_receiver.h"
#include "protocols/tswire/im_commands.h"
#include "protocols/tswire/link_notices.h"
#include "protocols/tswire/link_status.h"
#include "protocols/tswire/link_trace.h"
#include "protocols/tswire/wide_text.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// Answers every request with the fuzzer's bytes.
class ReplyChannel : public ImRequestChannel {
public:
    ReplyChannel(const uint8_t* bytes, size_t count) : m_bytes(bytes), m_count(count) {}
    int32_t ImSendRequest(uint16_t, LinkMessage& m) override {
        m.Assign(m_bytes, static_cast<int>(m_count));
        return kImSuccess;
    }

private:
    const uint8_t* m_bytes;
    size_t m_count;
};

class QuietHooks : public CameraReceiverHooks, public CameraProgressObserver {
public:
    void AckBlock(uint16_t) override {}
    void StopTransfer() override {}
    void LiveFrameReady() override {}
    void Log(const char*) override {}
    void OnProgress(int) override {}
    void OnStarted() override {}
    void OnFinished() override {}
};

void messages(const uint8_t* data, size_t size) {
    LinkMessage m;
    m.Assign(data, static_cast<int>(size));
    ImDispatchNotice(m, [](int, const void*) {});
    (void)ImTraceLine(m, true);
    m.Seek(2);
    while (m.Remaining() > 0) {
        LinkText t;
        m.ReadText(t, 3);
        m.ReadU16();
        m.ReadU32();
        m.ReadU8();
    }
}

void replies(const uint8_t* data, size_t size) {
    ReplyChannel link(data, size);
    ImCapabilities caps;
    ClearCapabilityRecord(caps);
    ImGetCapabilities(link, &caps);
    ImIdentity identity{};
    ImGetIdentity(link, &identity);
    uint32_t word = 0;
    ImReadWord(link, 100, &word);
    double value = 0;
    ImGetValue162(link, &value);
    bool flag = false;
    ImGetOption159(link, &flag);
    ImStopMeasurement(link);
}

void camera(const uint8_t* data, size_t size) {
    QuietHooks hooks;
    CameraImageReceiver rx(hooks);
    rx.SetObserver(&hooks);
    size_t at = 0;
    while (at + 2 <= size) {
        const size_t n = data[at] | (data[at + 1] << 8);
        at += 2;
        if (n > size - at)
            break;
        // Which handler by the message id, as the camera interface dispatches.
        if (n >= 2 && (data[at] | ((data[at + 1] & 7) << 8)) == 102)
            rx.OnImageBlock(data + at, n);
        else
            rx.OnImageChunk(data + at, n);
        at += n;
    }
    rx.TakeLiveFrame();
    rx.TakeStill();
    rx.RemoveObserver(&hooks);
}

void small_formats(const uint8_t* data, size_t size) {
    CameraImageHeader header{};
    ReadImageHeader(data, size, header);
    if (size >= kCalibrationBlockBytes) {
        CameraCalibration c;
        BuildCalibration(c, data);
    }
    const std::string text(reinterpret_cast<const char*>(data), size);
    const WideText wide = WideText::FromUtf8(text.c_str());
    (void)wide.ToUtf8();
    LinkText narrow = LinkText::FromChars(text.c_str());
    narrow.Find(",", 0);
    LinkText left;
    narrow.TakeLeft(left, 4);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const uint8_t* rest = data + 1;
    const size_t n = size - 1;
    switch (data[0] % 4) {
    case 0:
        messages(rest, n);
        break;
    case 1:
        replies(rest, n);
        break;
    case 2:
        camera(rest, n);
        break;
    default:
        small_formats(rest, n);
        break;
    }
    return 0;
}
