// libFuzzer harness for the prism list as the per-type prism constants screen reads it
// ("prism.prm"): each input is the file's bytes. Nothing may crash or hang; at most ten items,
// each name at most 20 characters without a comma or a line break, each constant within -999 to
// 999.

#include "programs/planeobs/prism_list.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto items =
        olza::planeobs::ParsePrismList(std::string_view(reinterpret_cast<const char*>(data), size));
    if (items.size() > olza::planeobs::kPrismItemsMax)
        __builtin_trap();
    for (const auto& item : items)
        if (item.name.size() > 20 || item.name.find_first_of(u",\n") != std::u16string::npos ||
            item.constant < -999 || item.constant > 999)
            __builtin_trap();
    return 0;
}
