/*
 * Reads a fixed-point work record once to index it, then serves single points from that index.
 * Loading takes the root's blocks in their stored order, then walks the observation blocks,
 * keeping each one's position and the latest face time. The points themselves are not held: each
 * is read again from its position.
 */
#include "programs/planesend/fix_work_record.h"

#include "programs/planesend/std_traverse.h"

#include <algorithm>

namespace olza::planesend {

namespace {

namespace rec = records;

// Packs a time into one number that grows through the day: 9:05:30 gives 90530.
int time_of(const rec::FixFaceBlock& f) {
    return f.hour * 10000 + f.minute * 100 + f.second;
}

bool read_block(const JDbNodeLoc& node, int* pos, void* block, int size) {
    return JDbData0get(node.part, node.node, node.slot, pos, size, block) == 0;
}

} // namespace

bool LoadFixWorkRecord(int workRecord, FixWorkRecord* w) {
    *w = FixWorkRecord{};
    JDbNodeLoc root{};
    if (!OpenWorkRecord(workRecord, rec::kFixProgram, &root))
        return false;
    int pos = -1;
    int32_t word = 0;
    // Each read moves pos on to the next block, so the order is fixed; the two leading words are
    // read only to get past them.
    if (JDbData0top(root.part, root.node, root.slot, &pos) != 0 || !read_block(root, &pos, &word, 4) ||
        !read_block(root, &pos, &word, 4) || !read_block(root, &pos, &w->conditions, sizeof w->conditions) ||
        !read_block(root, &pos, &w->station, sizeof w->station) ||
        !read_block(root, &pos, &w->backsight, sizeof w->backsight))
        return false;
    if (JDbNode0top(root.part, root.node, root.slot, &w->node) != 0 ||
        JDbData0top(w->node.part, w->node.node, w->node.slot, &pos) != 0)
        return false;
    w->latest = time_of(w->backsight.face[0]);
    rec::FixPointRecord r;
    for (;;) {
        // Kept before the read moves pos on. The last position stored belongs to no point, hence
        // the array's extra element.
        w->positions[static_cast<size_t>(w->count)] = pos;
        if (w->count >= rec::kFixMaxPoints || !read_block(w->node, &pos, &r, sizeof r))
            break;
        w->latest = std::max(w->latest, time_of(r.face[0]));
        if (r.face[1].observed != 0)
            w->latest = std::max(w->latest, time_of(r.face[1]));
        ++w->count;
    }
    return true;
}

bool ReadFixPoint(const FixWorkRecord& w, int index, rec::FixPointRecord* r) {
    if (index < 0 || index >= w.count)
        return false;
    // A copy, so that the read cannot shift the stored position.
    int pos = w.positions[static_cast<size_t>(index)];
    return read_block(w.node, &pos, r, sizeof *r);
}

} // namespace olza::planesend
