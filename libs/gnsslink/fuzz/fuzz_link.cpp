/*
 * Feeds fuzz input to a CollectorReceiver over a simulated serial port. job_settings turns one
 * byte into the receiver's settings, and run_collector cuts the rest into pieces, passes their
 * bytes through Port::arrive and runs one step after each. heard alters or drops bytes when the
 * two ends' line settings differ.
 */
#include "libs/gnsslink/fuzz/fuzz_link.h"

#include "libs/gnsslink/tests/fake_events.h"
#include "libs/prefstore/prefstore.h"
#include "platform/files/device_root.h"
#include "platform/testkit/fuzz_folder.h"

#include <stdlib.h>

#include <algorithm>
#include <bit>
#include <filesystem>
#include <string>

namespace gnsslink_fuzz {

using olza::gnss::LineSetting;

std::optional<uint8_t> heard(const LineSetting& link, const LineSetting& receiver, uint8_t byte) {
    if (link.baud != receiver.baud) {
        // Bits sampled at the wrong rate: another byte (an odd multiplier keeps every value
        // reachable), and a stop bit found where none is now and then.
        const uint8_t noise = static_cast<uint8_t>(byte * 0x6D + static_cast<unsigned>(link.baud / 300));
        // At 9600 the added term is 32: byte 0x00 becomes 0x20 and is lost, 0x01 becomes 0x8D and
        // gets through. Exactly 32 of the 256 bytes are lost at each rate.
        if ((noise & 0x07) == 0)
            return std::nullopt;
        byte = noise;
    }
    const bool odd_bits = std::popcount(static_cast<unsigned>(byte)) % 2 != 0;
    // With link parity 2 a byte with an odd number of set bits is lost, with 1 an even one: 0x41
    // has two, so it passes under 2 and is lost under 1. All eight bits count, so this precedes
    // the mask.
    if (link.parity != 0 && link.parity != receiver.parity && odd_bits == (link.parity == 2))
        return std::nullopt;
    if (link.data_bits == 7 && receiver.data_bits != 7)
        byte &= 0x7F;
    return byte;
}

void Port::arrive(std::span<const uint8_t> bytes) {
    for (uint8_t byte : bytes) {
        // Without receiver settings bytes pass unchanged. Otherwise the line setting at arrival
        // counts; a later change leaves queued bytes alone.
        std::optional<uint8_t> got = receiver ? heard(current, *receiver, byte) : byte;
        if (got)
            incoming.push_back(*got);
    }
}

void prepare_device() {
    // The static's initialiser runs once per process, however many inputs follow, and sets the
    // root before JKJknInit.
    static const bool ready = [] {
        const std::string pattern = olza::testkit::fuzz_folder("olza-gnsslink-fuzz").string();
        olza::set_device_root(pattern);
        JKJknInit();
        return true;
    }();
    (void)ready;
}

olza::gnss::CollectorSettings job_settings(uint8_t job) {
    olza::gnss::CollectorSettings settings;
    // The fields share bits, as % 3 here takes the whole byte: 0x9D gives mode 1, positioning 0,
    // point 0, phone 2.
    settings.requested_mode = job % 3;
    settings.positioning_kind = (job >> 2) % 3;
    settings.vrs_point_kind = (job >> 4) % 3;
    settings.phone_mode = (job >> 6) % 4;
    settings.modem_init = "AT";
    settings.modem_dial = "ATD1";
    settings.modem_hangup = "ATH";
    settings.modem_answer = "OK";
    return settings;
}

void run_collector(Port& port, const olza::gnss::CollectorSettings& settings,
                   std::span<const uint8_t> pieces) {
    prepare_device();
    Host host;
    olza::gnss::test::RecordingFixEvents events;
    olza::gnss::CollectorReceiver receiver(port, host, port, events, settings);
    for (size_t at = 0; at + 2 <= pieces.size();) {
        const int step = pieces[at];
        // A count beyond the input is cut to what is left: {1, 5, 0xAA} runs step 1 with one byte.
        // A single trailing byte is ignored.
        const size_t count = std::min<size_t>(pieces[at + 1], pieces.size() - at - 2);
        port.arrive(pieces.subspan(at + 2, count));
        at += 2 + count;
        receiver.DispatchStep(step);
        olza::gnss::GpsPosRec rec{};
        // Read after every step, so that half-filled states are covered too.
        receiver.GetPosRec(rec);
        double a = 0, b = 0, c = 0;
        receiver.GetBasePosition(a, b, c);
    }
}

} // namespace gnsslink_fuzz
