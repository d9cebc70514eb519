/*
 * Reads the set-up and the points of another work record into a neutral ImportedWork and can apply
 * its set-up to the current work. The program number of the record decides which block types are
 * read. In both layouts the set-up data is the first block of the root node and the points are the
 * blocks of the first node below it.
 */
#include "programs/coordcheck/check_import.h"

#include "common/records/grab_records.h"

#include "libs/pointstore/pointstore.h"

namespace olza::coordcheck {

namespace {

constexpr int kImportSlot = 1;

template <typename Block, typename Visit>
void VisitBlocks(const JDbNodeLoc& node, Visit visit) {
    int at = -1;
    if (JDbData0top(node.part, node.node, node.slot, &at) != 0)
        return;
    Block b;
    // The read moves p on to the next block, and the first read that fails ends the loop.
    for (int p = at; JDbData0get(node.part, node.node, node.slot, &p, sizeof b, &b) == 0; at = p)
        visit(b);
}

template <typename Block>
bool FirstBlock(const JDbNodeLoc& node, Block* b) {
    int at = -1;
    return JDbData0top(node.part, node.node, node.slot, &at) == 0 &&
           JDbData0get(node.part, node.node, node.slot, &at, sizeof *b, b) == 0;
}

} // namespace

bool ReadImportedWork(int workNo, ImportedWork* out) {
    *out = ImportedWork{};
    WCHAR name[64] = {}, title[64] = {};
    int program = 0, value = 0;
    JDbNodeLoc root{}, list{};
    if (workNo <= 0 || JDbPart0inf(workNo, name, &program, title, &value) != 0 ||
        JDbNode0serch(kImportSlot, &root, 2, workNo, u"") != 0)
        return false;
    // A work record without a list node is still accepted; it gives no points.
    const bool hasList = JDbNode0top(root.part, root.node, root.slot, &list) == 0;
    if (program == records::kCheckProgramSurface || program == records::kCheckProgramPrism) {
        CheckSetupRecord s;
        if (FirstBlock(root, &s)) {
            out->hasSetup = out->hasHeight = true;
            out->instrumentHeight = s.instrumentHeight;
            out->stationNo = s.stationNo;
            out->backsightNo = s.backsightNo;
        }
        if (hasList)
            VisitBlocks<CheckPointRecord>(list, [&](const CheckPointRecord& r) {
                out->points.emplace_back(r.pointNo, r.targetHeight);
            });
        return true;
    }
    if (program == records::kGrabProgram) {
        records::GrabHeader h;
        // The block kind is checked before its fields are used. With another kind the points are
        // still read, but no set-up is offered.
        if (FirstBlock(root, &h) && h.kind == records::kGrabKindHeader) {
            out->hasSetup = true;
            out->hasHeight = h.measure3D != 0;
            out->instrumentHeight = h.instrumentHeight;
            out->stationNo = h.stationNo;
            out->backsightNo = h.backsightNo;
        }
        if (hasList)
            VisitBlocks<records::GrabObservation>(list, [&](const records::GrabObservation& o) {
                out->points.emplace_back(o.pointNo, o.targetHeight);
            });
        return true;
    }
    return false;
}

bool TakeImportedSetup(CheckWork& work, const ImportedWork& imported) {
    CheckSetupRecord s = work.setup();
    // Both numbers must be unset: a set-up that already names just a backsight is left alone.
    if (!imported.hasSetup || s.stationNo != records::kCheckNoPoint || s.backsightNo != records::kCheckNoPoint)
        return false;
    // An import without a height keeps the instrument height already entered.
    if (imported.hasHeight)
        s.instrumentHeight = imported.instrumentHeight;
    s.stationNo = imported.stationNo;
    s.backsightNo = imported.backsightNo;
    work.WriteSetup(s);
    return true;
}

} // namespace olza::coordcheck
