// libFuzzer harness for the endpoint's reader: the stream is fed in pieces (the first input byte
// gives their size), every frame goes through both frame readers, and what they accept must be
// written back to the very bytes it came from.

#include "protocols/tstcp/tcp_frame.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<uint8_t> framed(const tstcp::Frame& frame) {
    const size_t length = frame.payload.size() + 1;
    std::vector<uint8_t> out = {static_cast<uint8_t>(length), static_cast<uint8_t>(length >> 8),
                                static_cast<uint8_t>(length >> 16), static_cast<uint8_t>(length >> 24),
                                frame.type};
    out.insert(out.end(), frame.payload.begin(), frame.payload.end());
    return out;
}

void check(bool ok) {
    if (!ok)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const size_t piece = static_cast<size_t>(data[0]) + 1;
    ++data;
    --size;

    tstcp::FrameReader reader;
    for (size_t at = 0; at < size && !reader.broken(); at += piece) {
        reader.feed(data + at, size - at < piece ? size - at : piece);
        tstcp::Frame frame;
        while (reader.next(frame)) {
            check(frame.payload.size() < tstcp::kMaxFrameBytes);
            tstcp::Hello hello;
            if (tstcp::read_hello(frame, hello))
                check(tstcp::hello_frame(hello) == framed(frame));
            int destination = 0, source = 0;
            const uint8_t* bytes = nullptr;
            size_t count = 0;
            if (tstcp::read_message(frame, destination, source, bytes, count))
                check(tstcp::message_frame(destination, source, bytes, count) == framed(frame));
        }
    }

    std::string host;
    uint16_t port = 0;
    tstcp::split_address(std::string(reinterpret_cast<const char*>(data), size), host, port);
    return 0;
}
