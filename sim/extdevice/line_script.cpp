/*
 * Drives the simulated device from a text script with one command per line, carried out in order
 * until one fails. Sending commands act at once, while "expect" and "wait" keep calling the pump
 * so that the collector's bytes can arrive, and print what was received.
 */
#include "sim/extdevice/line_script.h"

#include <chrono>
#include <string>

namespace extdev {
namespace {

using Clock = std::chrono::steady_clock;

// Prints and drops what came in until want arrived (true) or the time ran out.
bool wait_for(ExtDevice& device, ScriptIo& io, const std::string& want, int timeout_ms) {
    const auto end = Clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        while (!device.received().empty()) {
            const std::string text = device.received().front();
            device.received().pop_front();
            io.out << "< " << text << "\n";
            // Texts that came before the wanted one are already printed and gone, so a later
            // "expect" cannot find them; those behind it stay queued.
            if (!want.empty() && text == want)
                return true;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
        // An empty want never matches, so "wait" uses its whole time and succeeds, and so does
        // "expect" without a text.
        if (left <= 0)
            return want.empty();
        // Slices of at most 50 ms let the queue be looked at again soon after something arrives.
        io.pump(static_cast<int>(std::min<long long>(left, 50)));
    }
}

std::string argument(const std::string& line, size_t word) {
    return line.size() > word + 1 ? line.substr(word + 1) : std::string();
}

} // namespace

int RunScript(std::istream& script, ExtDevice& device, ScriptIo io, int timeout_ms) {
    std::string line;
    int number = 0;
    while (std::getline(script, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        const size_t space = line.find(' ');
        const std::string word = line.substr(0, space);
        const std::string rest = space == std::string::npos ? std::string() : argument(line, space);
        bool ok = true;
        if (word == "send") {
            ok = device.send(rest);
        } else if (word == "ack") {
            device.send_ack();
        } else if (word == "nak") {
            device.send_nak();
        } else if (word == "address" && rest.size() == 1) {
            device.set_address(rest[0]);
        } else if (word == "expect") {
            ok = wait_for(device, io, rest, timeout_ms);
        } else if (word == "wait") {
            wait_for(device, io, {}, std::stoi(rest.empty() ? "0" : rest));
        } else {
            ok = false;
        }
        if (!ok) {
            // The number counts blank lines and comments too, so it matches the line in the
            // script.
            io.out << "line " << number << " failed: " << line << "\n";
            return 1;
        }
    }
    return 0;
}

} // namespace extdev
