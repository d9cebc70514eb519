// libFuzzer harness for the GNSS settings file's reader and rewriter: the input is the file.
// Reading never fails; an entry that a setter reports written inside its section reads back.

#include "libs/prefstore/fuzz/fuzz_device.h"
#include "libs/prefstore/ini_file.h"

#include <cstddef>
#include <cstdint>

namespace {

constexpr std::u16string_view kFile = u"\\settings.cfg";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    prefstore_fuzz::put_input("settings.cfg", data, size);
    using namespace olza::jkn;
    std::u16string out;
    IniGetText(u"Radio", u"RtkRadio", u"default", out, kFile);
    IniGetNumber(u"Dgps", u"Protcal", 7, kFile);
    if (IniPutText(u"Radio", u"RtkRadio", u"5", kFile) == 1 &&
        (IniGetText(u"Radio", u"RtkRadio", u"", out, kFile) != 1 || out != u"5"))
        __builtin_trap();
    return 0;
}
