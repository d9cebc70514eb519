/*
 * Moves a stakeout between the shared state and the data store. The root of a work record holds
 * the set-up block, its first child the stake list and the next sibling the observations; the
 * state keeps the location of each node with a flag telling whether it is valid. Loading fills
 * these from the top down and stops at the first level that is not there. Writing needs the root,
 * so a new stakeout goes through StakeCreateWork before the set-up, records or observations can be
 * stored, while the child nodes are added on demand.
 */
#include "programs/stake-common/stake_work.h"

#include "programs/stake-common/stake_points.h"
#include "programs/stake-common/stake_settings.h"

#include "libs/formkit/list_handlers.h"
#include "libs/formkit/message_box.h"
#include "libs/pointstore/pointstore.h"
#include "platform/kernel/time.h"

namespace olza::stake {
namespace {

// The structures are stored as raw bytes of these sizes, so a change to their layout also changes
// the stored format.
constexpr int kSetupSize = sizeof(StakeSetupRecord);
constexpr int kRecordSize = sizeof(StakeRecord);

bool FindRoot(StakeState& s) {
    // Number 0 stands for a work record not yet created and is never searched for, which leaves
    // the root flag false.
    s.hasRoot = s.entry.number != 0 && JDbNode0serch(0, &s.root, 2, s.entry.number, u"") == 0;
    return s.hasRoot;
}

bool FirstItem(const JDbNodeLoc& n, int* at) {
    return JDbData0top(n.part, n.node, n.slot, at) == 0;
}

// The blocks of the stake-point node into the list, with their indexes; a block that cannot
// be read whole ends the list there.
void ReadList(StakeState& s) {
    s.list.clear();
    s.blocks.clear();
    int p = -1;
    if (!s.hasStakeNode || !FirstItem(s.stakeNode, &p))
        return;
    StakeRecord r;
    // The read moves p on to the following block, so the index of the block just read has to be
    // kept in at beforehand. The count is tested first, so reading stops once the list is full.
    for (int at = p; static_cast<int>(s.list.size()) < records::kStakeMaxPoints &&
                     JDbData0get(s.stakeNode.part, s.stakeNode.node, s.stakeNode.slot, &p, kRecordSize, &r) == 0;
         at = p) {
        s.list.push_back(r);
        s.blocks.push_back(at);
    }
}

// The observation node: the sibling after the stake-point node, added when missing.
bool FindOrAddObsNode(StakeState& s) {
    // Works on a copy because stepping to the sibling overwrites the location, and the stake-point
    // node must stay known.
    JDbNodeLoc obs = s.stakeNode;
    if (JDbNode0next(&obs) == 0) {
        s.obsNode = obs;
        s.hasObsNode = true;
        return true;
    }
    s.hasObsNode = JDbNode0add(s.root.part, s.root.node, s.root.slot, &s.obsNode) == 0;
    return s.hasObsNode;
}

void VersionError(HWND host) {
    TMessageBox(host, u"旧バージョンのデータのため、\nオープン出来ません。", u"エラー", MB_ICONHAND);
}

SYSTEMTIME Now() {
    SYSTEMTIME t{};
    GetLocalTime(&t);
    return t;
}

} // namespace

int StakeLoadWork(int programNo, const char16_t* title, int workRecord) {
    formkit::ReportsHeld held;
    StakeForgetPoints();
    StakeState& s = StakeStateOf();
    s.entry = StakeEntry{workRecord, u"", programNo, title != nullptr ? title : u"", records::kStakeVersion};
    s.setup = StakeSetupRecord{};
    // A fresh set-up starts in 3D or 2D as last saved; a stored set-up read further down replaces
    // it whole.
    s.setup.instrumentHeight = StakeNewInstrumentHeight();
    s.list.clear();
    s.blocks.clear();
    s.current = 0;
    s.hasRoot = s.hasStakeNode = s.hasObsNode = false;
    s.root = s.stakeNode = s.obsNode = JDbNodeLoc{};
    if (workRecord == 0)
        return 0;
    WCHAR name[260] = {}, text[260] = {};
    int owner = 0, value = 0;
    // When the entry cannot be read, the defaults set above remain, including the current version,
    // and the search for the root decides how far loading gets.
    if (JDbPart0inf(workRecord, name, &owner, text, &value) == 0) {
        s.entry.name = name;
        s.entry.programNo = owner;
        s.entry.text = text;
        s.entry.value = value;
    }
    if (s.entry.value != records::kStakeVersion) {
        (s.onVersionError ? s.onVersionError : VersionError)(s.host);
        // With the number back at 0 the refused record is no longer the open one, and the root
        // flag is still false, so later writes are turned away.
        s.entry.number = 0;
        return -1;
    }
    if (!FindRoot(s))
        return 0;
    int at = -1;
    if (!FirstItem(s.root, &at))
        return 0;
    StakeSetupRecord setup;
    // A set-up block that cannot be read whole leaves the fresh one in place, and loading still
    // goes on to the stake list.
    if (JDbData0get(s.root.part, s.root.node, s.root.slot, &at, kSetupSize, &setup) == 0)
        s.setup = setup;
    if (JDbNode0top(s.root.part, s.root.node, s.root.slot, &s.stakeNode) != 0)
        return 0;
    s.hasStakeNode = true;
    ReadList(s);
    FindOrAddObsNode(s);
    return 0;
}

int StakeCreateWork(const StakeEntry& entry) {
    StakeState& s = StakeStateOf();
    StakeEntry e = entry;
    if (e.number == 0) {
        int free = 0;
        // Work records are numbered 1 to 999; a free number outside that range counts as a
        // refusal.
        if (JDbNext0partno(&free, 1) != 0 || free < 1 || free > 999)
            return 1;
        e.number = free;
    }
    if (JDbPart0add(0, e.number, e.name.c_str(), e.programNo, e.text.c_str(), e.value) != 0)
        return 1;
    s.entry = e;
    // The root is looked up at once, because the set-up and node functions do nothing without it.
    return FindRoot(s) ? 0 : 1;
}

int StakeWriteSetup(const StakeSetupRecord* record) {
    StakeState& s = StakeStateOf();
    if (!s.hasRoot)
        return -1;
    StakeSetupRecord r = *record;
    int at = -1;
    int rc = 0;
    if (FirstItem(s.root, &at)) {
        StakeSetupRecord stored;
        // The read moves its index on, so it gets a copy and at still names the block that is to
        // be overwritten.
        int read = at;
        // The creation and end times belong to the stored record.
        if (JDbData0get(s.root.part, s.root.node, s.root.slot, &read, kSetupSize, &stored) == 0) {
            std::copy(std::begin(stored.created), std::end(stored.created), r.created);
            std::copy(std::begin(stored.ended), std::end(stored.ended), r.ended);
        }
        rc = JDbData0put(s.root.part, s.root.node, s.root.slot, &at, kSetupSize, &r);
    } else {
        const SYSTEMTIME t = Now();
        // The year is kept in one byte as its last two digits: 2031 becomes 31.
        const uint8_t created[6] = {static_cast<uint8_t>(t.wYear % 100), static_cast<uint8_t>(t.wMonth),
                                    static_cast<uint8_t>(t.wDay),        static_cast<uint8_t>(t.wHour),
                                    static_cast<uint8_t>(t.wMinute),     static_cast<uint8_t>(t.wSecond)};
        std::copy(std::begin(created), std::end(created), r.created);
        // Three zeros mean that the end has not been stamped yet, which is what StakeStampEndTime
        // tests.
        r.ended[0] = r.ended[1] = r.ended[2] = 0;
        rc = JDbData0add(s.root.part, s.root.node, s.root.slot, &at, kSetupSize, &r);
    }
    if (rc != 0)
        return -1;
    // Memory takes the set-up over only after the store has accepted it, so a failed write leaves
    // both the state and the saved 3D default as they were.
    s.setup = r;
    // A height below the no-value mark means 3D, and the next new set-up will start the same way.
    StakeSaveModeD3(r.instrumentHeight < records::kStakeNoValue);
    return 0;
}

int StakeStampEndTime() {
    StakeState& s = StakeStateOf();
    int at = -1;
    if (!s.hasRoot || !FirstItem(s.root, &at))
        return -1;
    StakeSetupRecord r;
    int read = at;
    if (JDbData0get(s.root.part, s.root.node, s.root.slot, &read, kSetupSize, &r) != 0)
        return -1;
    // An end time already present is kept and reported as success, so repeated calls do no harm to
    // the first stamp.
    if (r.ended[0] != 0 || r.ended[1] != 0 || r.ended[2] != 0)
        return 0;
    const SYSTEMTIME t = Now();
    r.ended[0] = static_cast<uint8_t>(t.wHour);
    r.ended[1] = static_cast<uint8_t>(t.wMinute);
    r.ended[2] = static_cast<uint8_t>(t.wSecond);
    return JDbData0put(s.root.part, s.root.node, s.root.slot, &at, kSetupSize, &r) == 0 ? 0 : -1;
}

int StakeEnsureNodes() {
    StakeState& s = StakeStateOf();
    if (!s.hasRoot)
        return -1;
    if (JDbNode0cnt(s.root.part, s.root.node, s.root.slot) <= 0) {
        if (JDbNode0add(s.root.part, s.root.node, s.root.slot, &s.stakeNode) != 0)
            return -1;
        s.hasStakeNode = true;
        s.hasObsNode = false;
        // The new node is empty, so old block indexes would point at nothing in it; with them
        // gone, StakeWriteRecord appends.
        s.blocks.clear();
    } else if (!s.hasStakeNode) {
        if (JDbNode0top(s.root.part, s.root.node, s.root.slot, &s.stakeNode) != 0)
            return -1;
        s.hasStakeNode = true;
    }
    // Reached with the stake-point node known, since the observation node is found as its next
    // sibling.
    if (JDbNode0cnt(s.root.part, s.root.node, s.root.slot) != 2 || !s.hasObsNode)
        return FindOrAddObsNode(s) ? 0 : -1;
    return 0;
}

int StakeGetRecord(int index, StakeRecord* out) {
    *out = StakeStateOf().list.at(static_cast<size_t>(index));
    return 0;
}

int StakeSetRecord(int index, const StakeRecord* record) {
    std::vector<StakeRecord>& list = StakeStateOf().list;
    // A negative index appends and the new position is returned; otherwise the entry must already
    // exist and is replaced. Only memory changes until the record is written.
    if (index < 0) {
        list.push_back(*record);
        return static_cast<int>(list.size()) - 1;
    }
    list.at(static_cast<size_t>(index)) = *record;
    return index;
}

// With duplicate numbers the first entry in list order is found.
int StakeFindByNumber(int number) {
    const std::vector<StakeRecord>& list = StakeStateOf().list;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].pointNo == number)
            return static_cast<int>(i);
    return -1;
}

int StakeListCount() {
    return static_cast<int>(StakeStateOf().list.size());
}

void StakeClearList() {
    // Only the list in memory is emptied; the stored blocks and their indexes stay until
    // StakeRewriteList replaces them.
    StakeStateOf().list.clear();
}

void StakeSetCurrent(int index) {
    StakeStateOf().current = index;
}

int StakeGetCurrent() {
    return StakeStateOf().current;
}

int StakeWriteRecord(int index) {
    StakeState& s = StakeStateOf();
    if (StakeEnsureNodes() != 0)
        return -1;
    const StakeRecord& r = s.list.at(static_cast<size_t>(index));
    const JDbNodeLoc& n = s.stakeNode;
    // An entry with a known block is overwritten in place and any other is appended. New entries
    // must therefore be written in list order: with two blocks stored, writing index 3 before
    // index 2 would file its block as the third.
    if (index < static_cast<int>(s.blocks.size())) {
        int at = s.blocks[static_cast<size_t>(index)];
        return JDbData0put(n.part, n.node, n.slot, &at, kRecordSize, &r) == 0 ? 0 : -1;
    }
    int at = -1;
    if (JDbData0add(n.part, n.node, n.slot, &at, kRecordSize, &r) != 0)
        return -1;
    s.blocks.push_back(at);
    return 0;
}

int StakeRewriteList() {
    StakeState& s = StakeStateOf();
    if (!s.hasRoot)
        return -1;
    const JDbNodeLoc root = s.root;
    JDbNodeLoc old{};
    const bool hadOld = JDbNode0top(root.part, root.node, root.slot, &old) == 0;
    JDbNodeLoc fresh = old;
    // The new node is inserted relative to the old one instead of being added to the root, because
    // the stake list is looked up as the first child and the observations as its next sibling.
    if (hadOld ? JDbNode0ins(&fresh) != 0 : JDbNode0add(root.part, root.node, root.slot, &fresh) != 0) {
        ReadList(s); // memory follows the stored list again
        return -1;
    }
    // The indexes are collected apart from the state, which keeps describing the old node until
    // the exchange has succeeded.
    std::vector<int> blocks;
    bool ok = true;
    for (const StakeRecord& r : s.list) {
        int at = -1;
        if (JDbData0add(fresh.part, fresh.node, fresh.slot, &at, kRecordSize, &r) != 0) {
            ok = false;
            break;
        }
        blocks.push_back(at);
    }
    // The old node goes only after every record has been stored in the new one; if it cannot be
    // removed, the new node is dropped instead.
    if (ok && hadOld)
        ok = JDbNode0del(old.part, old.node, old.slot) == 0;
    if (!ok) {
        // The stored list stays; memory follows it again.
        JDbNode0del(fresh.part, fresh.node, fresh.slot);
        // Without an earlier node there is nothing to return to, so the flag turns false and
        // ReadList leaves an empty list.
        s.hasStakeNode = hadOld;
        s.stakeNode = old;
        ReadList(s);
        return -1;
    }
    s.stakeNode = fresh;
    s.hasStakeNode = true;
    s.blocks = std::move(blocks);
    if (!s.hasObsNode || !hadOld)
        FindOrAddObsNode(s); // a later observation adds it when this fails
    return 0;
}

int StakeAddObservation(const StakeRecord* record) {
    StakeState& s = StakeStateOf();
    // Creates the observation node if needed, so the location used below is valid. Each
    // observation is added as a new block and earlier ones are not touched.
    if (StakeEnsureNodes() != 0)
        return -1;
    int at = -1;
    const JDbNodeLoc& n = s.obsNode;
    return JDbData0add(n.part, n.node, n.slot, &at, kRecordSize, record) == 0 ? 0 : -1;
}

int StakeObservationCount() {
    const StakeState& s = StakeStateOf();
    if (!s.hasObsNode)
        return 0;
    const int n = JDbData0cnt(s.obsNode.part, s.obsNode.node, s.obsNode.slot);
    // A negative count from the store is reported as no observations.
    return n < 0 ? 0 : n;
}

} // namespace olza::stake
