// libFuzzer harness for the camera's images: the input is one image as the transfer delivers it
// (24-byte header, then JPEG data). A decoded image fits its bitmap and decodes the same twice;
// a refused one leaves the frame invalid. The JPEG data written to a file is exactly what the
// header's lengths select, and the snapshot preview of that file stays within its size. An input
// too short for a header leaves the image held before it unchanged.

#include "libs/tslinkT/driver/camera_frame.h"
#include "libs/tslinkT/fuzz/fuzz_device.h"

#include "platform/testkit/fuzz_check.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using olza::testkit::fuzz_check;

// A live frame's header (length 24, kind 2, size code 4) with two bytes of JPEG data.
const std::vector<uint8_t> kHeld = [] {
    std::vector<uint8_t> image(kImageHeaderBytes, 0);
    image[2] = kImageHeaderBytes;
    image[4] = kImageLive;
    image[16] = 4;
    image[20] = 2;
    image.push_back(0xFF);
    image.push_back(0xD8);
    return image;
}();

void check_decoded(const CameraFrame& frame, int max_width, int max_height) {
    const int w = frame.Width(), h = frame.Height();
    fuzz_check(w > 0 && h > 0 && w <= max_width && h <= max_height);
    fuzz_check(frame.PixelAt(0, 0) && frame.PixelAt(w - 1, h - 1));
    fuzz_check(!frame.PixelAt(w, 0) && !frame.PixelAt(0, h));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)tslink_fuzz::device_root();

    CameraFrame frame;
    const bool decoded = frame.DecodeImage(data, size);
    fuzz_check(decoded == frame.Valid());
    if (decoded) {
        check_decoded(frame, kMaxDecodedWidth, kMaxDecodedHeight);
        CameraFrame second;
        fuzz_check(second.DecodeImage(data, size));
        fuzz_check(second.Width() == frame.Width() && second.Height() == frame.Height());
        const size_t bytes = static_cast<size_t>(frame.Stride()) * static_cast<size_t>(frame.Height());
        fuzz_check(std::memcmp(second.Bits(), frame.Bits(), bytes) == 0);
    }

    JpegImage image;
    image.TakeImage(kHeld);
    image.TakeImage(std::vector<uint8_t>(data, data + size));
    if (size < static_cast<size_t>(kImageHeaderBytes)) {
        fuzz_check(image.Bytes() == kHeld);
        return 0;
    }
    fuzz_check(image.Bytes().size() == size && std::equal(image.Bytes().begin(), image.Bytes().end(), data));
    const CameraImageHeader& header = image.Header();
    const int written = image.WriteJpeg(u"\\shot.jpg");
    const std::vector<uint8_t> file = tslink_fuzz::read_back("shot.jpg");
    const size_t start = std::min<size_t>(header.header_length, size);
    const size_t count = std::min<size_t>(header.jpeg_length, size - start);
    fuzz_check(file.size() == count && std::equal(file.begin(), file.end(), data + start));
    fuzz_check(written == (count == header.jpeg_length ? 1 : 0));

    TsSnapPreview preview;
    const bool loaded = preview.Load(u"\\shot.jpg") == 1;
    fuzz_check(loaded == preview.IsLoaded());
    if (loaded)
        check_decoded(preview.Frame(), kPreviewWidth, kPreviewHeight);
    return 0;
}
