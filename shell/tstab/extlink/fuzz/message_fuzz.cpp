// The channel's readers on any text: the printable coding, the counter tail, the word decoding
// and the host's decryption (negotiations included) must raise the format error or succeed.

#include "shell/tstab/extlink/scbr_channel.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    static hm::ScbrChannel host(1);
    hm::DecodeMessageText(std::span(data, size));
    try {
        hm::ReadCounterTail(text);
    } catch (const hm::scbr_badformat_exception&) {
    }
    try {
        host.Decrypt(text);
    } catch (const hm::scbr_exception&) {
    }
    return 0;
}
