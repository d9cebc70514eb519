/*
 * Writes rebuilt records into the point store and turns refused writes into message boxes. The
 * plain steps (nodes, blocks) pass slot 0 to the store and answer with a bool or an index, while
 * the reporting helpers wrap them, show a box on refusal and answer 0 or 1. CreatePart comes first
 * for a new record: it supplies the part number and root node under which nodes and then blocks
 * are added. It depends on the current RebuildRun, which does the listing of finished records. The
 * one state held here is the replaceable box shower.
 */
#include "programs/restorer/writeback_store.h"

#include "programs/restorer/rebuild_run.h"

#include "libs/formkit/message_box.h"
#include "libs/pointstore/work_aside.h"
#include "platform/core/constants.h"
#include "platform/user/dialog/message_box.h"

#include <cstring>

namespace olza::restorer {
namespace {

constexpr char16_t kCaption[] = u"書き込みエラー";

// A function-local static is built on first use, so a shower set during another unit's static
// initialisation still finds it constructed.
BoxShower& shower() {
    static BoxShower s;
    return s;
}

void show(const std::u16string& text, BoxStyle style) {
    // An empty std::function tests false, so setting nullptr brings the real boxes back.
    if (shower()) {
        shower()(text, style);
        return;
    }
    if (style == BoxStyle::platform)
        ::MessageBox(nullptr, text.c_str(), kCaption, MB_ICONHAND);
    else
        ::TMessageBox(nullptr, text.c_str(), kCaption, MB_ICONHAND);
}

} // namespace

void SetBoxShower(BoxShower s) {
    shower() = std::move(s);
}

void ShowCreateFailure(BoxStyle style) {
    show(u"新規データを作成する事ができませんでした。", style);
}

void ShowWriteFailure(BoxStyle style) {
    show(u"データを書き込む事ができませんでした。\n本機のメモリ残量を確認してください。", style);
}

std::u16string StoreName(const std::u16string& name) {
    return CutUnits(name, kStoreNameUnits);
}

std::u16string CutUnits(const std::u16string& name, size_t units) {
    if (name.size() <= units)
        return name;
    // With units 13 and a surrogate pair at indexes 12 and 13, name[12] is the high half, so cut
    // drops to 12 and the whole pair goes. The cut > 0 test keeps units 0 from indexing before the
    // start.
    size_t cut = units;
    // A high surrogate as the last kept unit would lose its partner.
    if (cut > 0 && name[cut - 1] >= 0xD800 && name[cut - 1] <= 0xDBFF)
        --cut;
    return name.substr(0, cut);
}

bool CreatePart(const std::u16string& name, int program, const char16_t* title, int value, int* part,
                JDbNodeLoc* root, BoxStyle style) {
    RebuildRun* run = RebuildRun::Current();
    if (run == nullptr) {
        ShowCreateFailure(style);
        return false;
    }
    // The work record before this one is whole now: listed first, so that its number is taken.
    if (!run->ListBuilt())
        return false;
    int n = 0;
    if (JDbNext0partno(&n, 1) != 0) {
        ShowCreateFailure(style);
        return false;
    }
    if (pointstore::make_part_aside(kSlot, n, program, value, root) != 0) {
        ShowWriteFailure(style);
        return false;
    }
    // The run hears of the part only after its files were made, so a failed creation is never
    // handed over for listing. *part is likewise set only on success.
    run->Building(n, StoreName(name), program, title, value, style);
    *part = n;
    return true;
}

void KeepBuilt() {
    if (RebuildRun* run = RebuildRun::Current())
        run->KeepBuilt();
}

bool AddNode(const JDbNodeLoc& parent, JDbNodeLoc* child) {
    return JDbNode0add(parent.part, parent.node, kSlot, child) == 0;
}

bool AddBlock(const JDbNodeLoc& node, const void* bytes, int length, int* index) {
    int d = 0;
    if (JDbData0add(node.part, node.node, kSlot, &d, length, bytes) != 0)
        return false;
    if (index)
        *index = d;
    return true;
}

bool PutBlock(const JDbNodeLoc& node, int index, const void* bytes, int length) {
    int d = index;
    return JDbData0put(node.part, node.node, kSlot, &d, length, bytes) == 0;
}

bool GetBlock(const JDbNodeLoc& node, int index, void* bytes, int length) {
    // The read advances its index argument, so it works on a local that is then dropped.
    int d = index;
    return JDbData0get(node.part, node.node, kSlot, &d, length, bytes) == 0;
}

// A refused lookup also gives -1, so callers, HasData included, treat it like a node without
// blocks.
int FirstBlock(const JDbNodeLoc& node) {
    int d = -1;
    return JDbData0top(node.part, node.node, kSlot, &d) == 0 ? d : -1;
}

void ForEachBlock(const JDbNodeLoc& node, int length,
                  const std::function<bool(int index, std::vector<uint8_t>& bytes)>& fn) {
    // One buffer serves the whole walk: fn must copy what it wants to keep, since the next read
    // overwrites it.
    std::vector<uint8_t> bytes(static_cast<size_t>(length));
    int d = FirstBlock(node);
    while (d != -1) {
        const int here = d;
        // The read moves d on to the next block; a block of another length ends the walk.
        if (JDbData0get(node.part, node.node, kSlot, &d, length, bytes.data()) != 0 || !fn(here, bytes))
            return;
    }
}

bool HasData(const JDbNodeLoc& node) {
    return FirstBlock(node) != -1;
}

int AddChildren(const JDbNodeLoc& parent, JDbNodeLoc* nodes, int count) {
    for (int i = 0; i < count; ++i)
        if (!AddNode(parent, &nodes[i])) {
            ShowWriteFailure();
            return 1;
        }
    return 0;
}

int AddNodeWithFirst(const JDbNodeLoc& parent, const void* bytes, int size, JDbNodeLoc* node) {
    JDbNodeLoc made{};
    // The block is tried only once made holds the new node; *node stays untouched unless both
    // steps succeed.
    if (!AddNode(parent, &made) || !AddBlock(made, bytes, size)) {
        ShowWriteFailure();
        return 1;
    }
    *node = made;
    return 0;
}

int AppendOrReport(const JDbNodeLoc& node, const void* bytes, int size, BoxStyle style) {
    if (AddBlock(node, bytes, size))
        return 0;
    ShowWriteFailure(style);
    return 1;
}

int RewriteStationEnd(const JDbNodeLoc& station, int size, int32_t kind, int flagOffset, int hour, int minute,
                      int second) {
    // The caller must pass a size of at least 13 and a flagOffset from 0 to size - 4. The whole
    // block is read and written back, so bytes outside the time and the flag keep their values.
    std::vector<uint8_t> r(static_cast<size_t>(size));
    const int first = FirstBlock(station);
    int32_t stored = -1;
    if (first == -1 || !GetBlock(station, first, r.data(), size))
        return 0;
    std::memcpy(&stored, r.data(), 4);
    if (stored != kind)
        return 0;
    r[10] = static_cast<uint8_t>(hour);
    r[11] = static_cast<uint8_t>(minute);
    r[12] = static_cast<uint8_t>(second);
    const int32_t one = 1;
    // Copied bytewise because flagOffset need not be a multiple of 4; an offset of 16 sets bytes
    // 16 to 19.
    std::memcpy(r.data() + flagOffset, &one, 4);
    return PutOrReport(station, first, r.data(), size);
}

int PutOrReport(const JDbNodeLoc& node, int index, const void* bytes, int length) {
    if (PutBlock(node, index, bytes, length))
        return 0;
    ShowWriteFailure();
    return 1;
}

} // namespace olza::restorer
