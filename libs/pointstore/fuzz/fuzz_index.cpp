// libFuzzer harness for a work record's index file (NNN.IDX): the input is the index of work
// record 1. Every reader and walk a program drives runs over it, then a few writers. Nothing
// may crash, and no walk may take more steps than the index has entries.

#include "libs/pointstore/data_run.h"
#include "libs/pointstore/fuzz/fuzz_store.h"
#include "libs/pointstore/pointstore.h"
#include "libs/pointstore/records.h"
#include "libs/pointstore/site_paths.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

using namespace olza::pointstore;

namespace {

constexpr int kPart = 1;
// Walks start from the first nodes only, and an index is taken up to 128 nodes: every step of a
// walk opens the file, and a loop needs only a few nodes to show.
constexpr int32_t kStarts = 16;
constexpr size_t kMaxIndexBytes = 128 * sizeof(Node);

struct Input {
    const uint8_t* data;
    size_t size;
    int64_t nodes; // entries of the index, a torn last one included

    // The length a block entry gives, so that a block walk asks for what the entry holds.
    int block_length(int32_t node) const {
        size_t at = static_cast<size_t>(node) * sizeof(Node) + 4 + 4 * block_field::length;
        int32_t length = 0;
        if (node >= 0 && at + 4 <= size)
            std::memcpy(&length, data + at, 4);
        return length;
    }
};

// Calls step until it fails; a walk that is still going after more steps than there are
// entries has come round a loop the store did not stop.
template <typename Step>
void walk(const Input& in, Step step) {
    for (int64_t steps = 0; step(); ++steps) {
        if (steps > in.nodes)
            __builtin_trap();
    }
}

void read_everything(const Input& in, int slot) {
    std::array<char, 256> buffer{};
    int32_t last = static_cast<int32_t>(std::min<int64_t>(in.nodes + 1, kStarts));
    for (int32_t node = -1; node <= last; ++node) {
        JDbNode0cnt(kPart, node, slot);
        JDbNode0width(kPart, node, slot);
        JDbData0cnt(kPart, node, slot);
        int data = 0;
        if (JDbData0top(kPart, node, slot, &data) == 0) {
            walk(in, [&] {
                int length = std::clamp(in.block_length(data), 0, static_cast<int>(buffer.size()));
                return JDbData0get(kPart, node, slot, &data, length, buffer.data()) == 0;
            });
        }
        // The same chain in runs of up to four blocks of the first block's length.
        if (JDbData0top(kPart, node, slot, &data) == 0) {
            int length = std::clamp(in.block_length(data), 0, static_cast<int>(buffer.size()) / 4);
            walk(in, [&] { return read_data_run(kPart, slot, &data, length, 4, buffer.data()) > 0; });
        }
        JDbNodeLoc at{};
        if (JDbNode0top(kPart, node, slot, &at) == 0) {
            // Siblings, with a step down and up from each on the same slot, as a tree view does.
            walk(in, [&] {
                JDbNodeLoc down = at;
                if (JDbNode0Down(&down) == 0)
                    JDbNode0next(&down);
                JDbNodeLoc up = at;
                JDbNode0Up(&up);
                return JDbNode0next(&at) == 0;
            });
        }
        at = JDbNodeLoc{kPart, node, slot};
        walk(in, [&] { return JDbNode0Up(&at) == 0; });
        at = JDbNodeLoc{kPart, node, slot};
        walk(in, [&] { return JDbNode0Down(&at) == 0; });
    }
}

void write_some(int slot) {
    JDbNodeLoc at{};
    JDbNode0add(kPart, 0, slot, &at);
    int data = 0;
    JDbData0add(kPart, 1, slot, &data, 8, "12345678");
    data = 2;
    JDbData0ins(kPart, 0, slot, &data, 8, "12345678");
    data = 2;
    JDbData0put(kPart, 0, slot, &data, 4, "abcd");
    JDbData0del(kPart, 0, slot, 3);
    JDbNode0del(kPart, 2, slot);
    at = JDbNodeLoc{kPart, 1, slot};
    JDbNode0ins(&at);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    pointstore_fuzz::forget_boxes();
    static const bool ready = [] {
        pointstore_fuzz::prepare_device();
        return JDbInit() == 0 && JDbPart0add(0, kPart, u"W", 31, u"T", 1) == 0;
    }();
    if (!ready)
        __builtin_trap();
    size = std::min(size, kMaxIndexBytes);
    Input in{data, size, static_cast<int64_t>((size + sizeof(Node) - 1) / sizeof(Node))};
    pointstore_fuzz::put_file(part_index_file(kPart),
                              std::string_view(reinterpret_cast<const char*>(data), size));
    pointstore_fuzz::put_file(part_data_file(kPart), std::string(1024, 'd'));
    // Slot 0 holds the record as loaded; slot 2 holds nothing, so its calls read the file.
    JDbNodeLoc handle{};
    JDbNode0serch(0, &handle, 2, kPart, u"");
    JDbNode0serch(2, &handle, 2, 0, u"");
    for (int slot : {0, 2})
        read_everything(in, slot);
    for (int slot : {0, 2})
        write_some(slot);
    return 0;
}
