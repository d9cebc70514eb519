// libFuzzer harness for the alignment stakeout's reading of a width-stake route, a stored format
// another program writes: the input is the root's first block (its length a byte, then the
// bytes), then stations, each a block count and blocks of a length byte and their bytes. The
// route is loaded, every station's groups built, stakes marked done one after another as the
// search finds them, and the nearest station asked for values from the input. Nothing may
// crash, the search must end, and the selection must name an entry of its station.

#include "programs/alignstake/align_route.h"
#include "programs/alignstake/align_server.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

using namespace olza::align;

namespace {

using Block = std::vector<uint8_t>;
struct Store {
    Block header;
    std::vector<std::vector<Block>> stations;
};

Store& S() {
    static Store s;
    return s;
}

// Node 0 is the root; node n + 1 is station n. A data locator is the block's index.
int Read(const std::vector<Block>& blocks, int* data, int length, void* buffer) {
    if (*data < 0 || *data >= static_cast<int>(blocks.size()))
        return -1;
    const Block& b = blocks[static_cast<size_t>(*data)];
    if (static_cast<int>(b.size()) < length)
        return -1;
    std::memcpy(buffer, b.data(), static_cast<size_t>(length));
    ++*data;
    return 0;
}

std::vector<Block> RootBlocks() {
    return {S().header};
}

} // namespace

extern "C" {
int JDbNode0serch(int, JDbNodeLoc* handle, int, int part, const WCHAR*) {
    *handle = JDbNodeLoc{part, 0, 1};
    return part == 1 ? 0 : -1;
}
int JDbNode0top(int part, int node, int slot, JDbNodeLoc* handle) {
    if (node != 0 || S().stations.empty())
        return -1;
    *handle = JDbNodeLoc{part, 1, slot};
    return 0;
}
int JDbNode0next(JDbNodeLoc* handle) {
    if (handle->node >= static_cast<int>(S().stations.size()))
        return -1;
    ++handle->node;
    return 0;
}
int JDbData0top(int, int node, int, int* data) {
    const size_t n = node == 0 ? 1 : S().stations[static_cast<size_t>(node - 1)].size();
    *data = 0;
    return n > 0 ? 0 : -1;
}
int JDbData0get(int, int node, int, int* data, int length, void* buffer) {
    return node == 0 ? Read(RootBlocks(), data, length, buffer)
                     : Read(S().stations[static_cast<size_t>(node - 1)], data, length, buffer);
}
int JDbData0put(int, int node, int, int* data, int length, const void* bytes) {
    if (node < 1 || node > static_cast<int>(S().stations.size()))
        return -1;
    auto& blocks = S().stations[static_cast<size_t>(node - 1)];
    if (*data < 0 || *data >= static_cast<int>(blocks.size()))
        return -1;
    Block& b = blocks[static_cast<size_t>(*data)];
    b.assign(static_cast<const uint8_t*>(bytes), static_cast<const uint8_t*>(bytes) + length);
    return 0;
}
}

// The outside alignment server is stood in too: loading only hands it the pitch.
void olza::align::AlignServerSetPitch(int) {}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    size_t at = 0;
    auto take = [&](size_t n) {
        Block b(data + at, data + at + (n <= size - at ? n : size - at));
        at += b.size();
        return b;
    };
    Store& s = S();
    s = Store{};
    s.header = take(at < size ? data[at++] : 0);
    while (at < size && s.stations.size() < 64) {
        std::vector<Block> station(data[at++] % 8);
        for (Block& b : station)
            b = take(at < size ? data[at++] : 0);
        s.stations.push_back(std::move(station));
    }
    const int stations = AlignLoadRoute(1);
    if (stations > static_cast<int>(s.stations.size()))
        __builtin_trap();
    for (int st = 0; st < stations; ++st) {
        // A station's first undone stake lies in one of its groups, or the selection is its start.
        AlignSelection first;
        const int found = AlignFirstUndoneIn(st, &first);
        RouteStakeRecord r;
        if (first.station != st ||
            (found == 0 && (AlignGroupRecord(first.group, first.index, &r) != 0 || r.done != 0)) ||
            (found != 0 && (first.group != kCentreGroup || first.index != 0)))
            __builtin_trap();
    }
    AlignLoadRoute(1);
    // Each round marks one stake done, so the walk ends within the list's length.
    for (size_t round = 0; round <= AlignRouteOf().list.size() + 1; ++round) {
        const AlignSelection& c = AlignRouteOf().current;
        AlignBuildGroups(c.station);
        RouteStakeRecord r;
        if (stations > 0 && AlignGroupRecord(c.group, c.index, &r) != 0 && AlignGroupCount(c.group) > 0)
            __builtin_trap();
        if (AlignMarkDone() != 0 || AlignFindNextUndone() != 0)
            break;
    }
    double x = 0;
    std::memcpy(&x, data, size < sizeof x ? size : sizeof x);
    const int nearest = AlignNearestStation(x);
    if (nearest >= stations)
        __builtin_trap();
    return 0;
}
