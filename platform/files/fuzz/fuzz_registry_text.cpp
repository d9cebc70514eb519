// libFuzzer harness for the registry's text readers: the snapshot and the journal. Whatever a
// reader accepts must write back as text that reads back to the same text; a journal applied to
// a tree must leave a tree that writes and reads back the same way.

#include "platform/files/registry_journal.h"
#include "platform/files/registry_text.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

using namespace olza::registry_detail;

namespace {

void expect_stable(const Tree& tree) {
    std::string text = to_text(tree);
    std::optional<Tree> again = from_text(text);
    if (!again || to_text(*again) != text)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    if (std::optional<Tree> tree = from_text(text))
        expect_stable(*tree);
    Tree tree;
    Replayed replayed = replay(text, tree);
    if (replayed.good_size > size)
        __builtin_trap();
    expect_stable(tree);
    return 0;
}
