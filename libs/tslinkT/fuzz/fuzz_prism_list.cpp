// libFuzzer harness for the prism list ("prism.prm" and the *.prm files the list imports): each
// input is a file's bytes. Nothing may crash or hang; the list holds at most ten prisms, each
// name at most 20 characters and without a comma, each constant within -999 to 999; and the list
// saved again reads back as as many prisms with the same constants.

#include "libs/tslinkT/screens/prism_list.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

bool Sound(const std::vector<PrismEntry>& entries) {
    if (entries.size() > kPrismListMax)
        return false;
    for (const PrismEntry& e : entries)
        if (e.name.size() > kPrismNameMax || e.name.find(u',') != std::u16string::npos ||
            e.constant < -kPrismConstantLimit || e.constant > kPrismConstantLimit)
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<PrismEntry> entries =
        ParsePrismList(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!Sound(entries))
        __builtin_trap();
    const std::vector<PrismEntry> again = ParsePrismList(FormatPrismList(entries));
    if (!Sound(again) || again.size() != entries.size())
        __builtin_trap();
    for (size_t i = 0; i < entries.size(); ++i)
        if (again[i].constant != entries[i].constant)
            __builtin_trap();
    return 0;
}
