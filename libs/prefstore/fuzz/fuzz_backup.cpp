// libFuzzer harness for the settings backup reader (JKNREG.JKN and its siblings): the input is
// the file, applied to the registry; the tree it leaves must list again as a backup file.

#include "libs/prefstore/fuzz/fuzz_device.h"
#include "libs/prefstore/jkn_file.h"
#include "libs/prefstore/jkn_registry.h"
#include "platform/files/registry.h"

#include <cstddef>
#include <cstdint>

namespace {

constexpr std::u16string_view kFile = u"\\JKNREG.JKN";
constexpr std::u16string_view kTree = u"Software\\Morvane\\olza\\Data\\Joken";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    prefstore_fuzz::put_input("JKNREG.JKN", data, size);
    using namespace olza::jkn;
    if (!load_jkn_file(kFile, kTree).opened)
        __builtin_trap();
    jkn_tree_text(kTree);
    // Each input starts from an empty settings tree.
    delete_tree(HKEY_LOCAL_MACHINE, kTree);
    return 0;
}
