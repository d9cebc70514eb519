// libFuzzer harness for the NMEA lines of a receiver: the line reader over the input's bytes
// arriving in pieces of any size, then the checked body, GGA and GSV of each line, and the
// satellite list the GSV sentences build. Every line is also read whole, checksum or not.

#include "libs/gnsslink/fuzz/fuzz_link.h"
#include "libs/gnsslink/nmea/nmea_sentence.h"
#include "libs/gnsslink/protocol/receiver_protocol.h"
#include "libs/gnsslink/replies/satellite_data.h"

#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace olza::gnss;

void read_body(std::string_view body, std::vector<SatelliteRecord>& list) {
    ParseGga(body);
    ParseGsv(body);
    bool complete = false;
    ReadGsvSentence(body, list, complete);
    if (list.size() > 100000)
        __builtin_trap(); // the list only grows by a sentence's four
}

struct Lines : ReceiverProtocol {
    using ReceiverProtocol::ReceiverProtocol;
    std::vector<SatelliteRecord> list;
    int OnGgaLine(int, const std::string& line) override {
        if (line.size() > 300)
            __builtin_trap(); // the reader keeps lines to 256 characters
        if (auto body = NmeaCheckedBody(line))
            read_body(*body, list);
        return 0;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    gnsslink_fuzz::Port port;
    gnsslink_fuzz::Host host;
    Lines lines(port, host);
    // The first byte sets the size of the pieces the bytes arrive in.
    const size_t piece = data[0] % 64 + 1;
    for (size_t at = 1; at < size; at += piece) {
        port.arrive(std::span(data + at, std::min(piece, size - at)));
        for (int run = 0; run < 4 && !port.incoming.empty(); ++run)
            lines.ReadNmeaLine(244);
    }
    std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    std::vector<SatelliteRecord> list;
    for (size_t start = 0; start <= text.size();) {
        size_t end = text.find('\n', start);
        std::string_view line = text.substr(start, end == std::string_view::npos ? end : end - start);
        NmeaCheckedBody(line);
        read_body(line, list);
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    return 0;
}
