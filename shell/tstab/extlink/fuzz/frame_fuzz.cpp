// The link's receiver on any bytes from the port: the frame splitter, the checks and the
// dispatch to the commands of each protocol, on a stand-in of the tab with no instrument bound.
// The first byte picks the protocol (bits 0-1; 3: the robotic protocol with each further line a
// command, encrypted and framed as a device would) and where the frames came from (bits 2-3).
// The robotic channel is keyed before the bytes arrive, so that they reach its decryption.

#include "shell/tstab/extlink/tests/fixtures/fake_link_tab.h"

#include "platform/device/sound.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

using olza::tstab::extlink::DispatchFrame;
using olza::tstab::extlink::LinkTab;
using olza::tstab::extlink::ScrambleCode;
using olza::tstab::extlink::TakeByte;
using olza::tstab::extlink::test::device_frame;
using olza::tstab::extlink::test::FakeTab;

void receive(LinkTab& tab, std::string_view bytes, int context) {
    std::string frame;
    for (char c : bytes)
        if (TakeByte(tab, c, &frame))
            DispatchFrame(tab, frame, context);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    const int kind = data[0] & 3;
    const int context = (data[0] >> 2) & 3;
    olza::tstab::ResetSharedState();
    FakeTab tab;
    tab.m_protocol = kind < 2 ? kind : 2;
    hm::ScbrChannel device(1);
    if (tab.m_protocol == 2 && tab.channel() != nullptr)
        device.Decrypt(tab.channel()->Negotiate(ScrambleCode()));
    if (kind != 3 || !device.IsKeyed()) {
        receive(tab, rest, context % 3);
    } else {
        size_t at = 0;
        while (at <= rest.size()) {
            size_t end = rest.find('\n', at);
            if (end == std::string_view::npos)
                end = rest.size();
            receive(tab, device_frame(olza::tstab::kStx, "0" + device.Encrypt(rest.substr(at, end - at))),
                    context % 3);
            at = end + 1;
        }
    }
    olza::sound_log_clear();
    return 0;
}
