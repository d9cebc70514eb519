/*
 * Keeps a job's work record in a JDb part: the root holds the header, its first child node the
 * bases used, the second the sessions, and the nodes after these the observations, each headed by
 * its base number. The lists in memory hold search keys and block references; full records are
 * read through those references. Open comes first, and LoadObservations then selects the base
 * whose observations the add, get and delete methods work on. Additions go to the store first, and
 * the lists and the safety copy follow only when it has taken them.
 */
#include "programs/kinobs/work_record.h"

#include "programs/kinobs/open_record_mark.h"
#include "programs/kinobs/program.h"
#include "programs/kinobs/settings.h"

#include "programs/gnss-common/formats.h"
#include "programs/gnss-common/geoid_setup.h"

#include "libs/prefstore/prefstore.h"
#include "outside/VIGILANC/vigilanc.h"
#include "outside/gnsscalc/gnsscalc.h"
#include "platform/files/find.h"
#include "platform/files/registry.h"
#include "platform/kernel/time.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace olza::kinobs {

using records::BaseStationRec;
using records::BaseUseRec;
using records::ObsRunRec;
using records::RtkObsRec;

namespace {

constexpr const char16_t* kNoRoom = u"作業記録領域が不足しているため\nデータを登録できません。";

void WriteError(const char16_t* text) {
    ShowBox(nullptr, text, kWriteTitle, MB_ICONHAND);
}

// Reads the block at *ref into out; *ref stays the block's own reference.
bool ReadBlock(const JDbNodeLoc& node, int ref, size_t size, void* out) {
    // JDbData0get moves the reference it is given on to the next block, which the reading loops
    // rely on. A copy is passed here so that the index entry keeps pointing at its own block.
    int p = ref;
    return JDbData0get(node.part, node.node, node.slot, &p, static_cast<int>(size), out) == 0;
}

// Keeps just the fields that searches need, plus the block reference. The values are matched to
// ObsIndexEntry by position, so their order has to follow its members.
ObsIndexEntry EntryOf(const RtkObsRec& r, int ref) {
    return {r.id, r.point, r.kind, r.remeasure, r.checkStage, r.secondOfPair, r.baselineStart, ref};
}

} // namespace

// The one work record shared by all callers, built on the first call.
RoverWork& Work() {
    static RoverWork work;
    return work;
}

// Fails while part_ is 0, that is, while no part is open or created yet.
bool RoverWork::Root(JDbNodeLoc* root) const {
    return part_ != 0 && JDbNode0serch(0, root, 2, part_, u"") == 0;
}

// 0 gives the node of bases used, any other value the sessions node. Callers also start from the
// sessions node to step on to the observation nodes behind it.
bool RoverWork::Child(int which, JDbNodeLoc* node) const {
    JDbNodeLoc root{};
    if (!Root(&root) || JDbNode0top(root.part, root.node, root.slot, node) != 0)
        return false;
    return which == 0 || JDbNode0next(node) == 0;
}

void RoverWork::Safety(int kind, const void* record, size_t size) const {
    records::RtkSafetyRec s;
    s.kind = static_cast<uint16_t>(kind);
    // The copy is cut to the room in s.record, so a longer record loses its tail instead of
    // writing past the end.
    std::memcpy(s.record, record, std::min(size, sizeof s.record));
    safety.Written(VigilancyWrite(static_cast<uint16_t>(Program().number), &s, sizeof s));
}

// Everything held from the last part is cleared before anything is read, so a failed opening
// leaves an empty record and not a mixture. Number 0 stops there with success; SaveHeader then
// creates the part. `job` is not reset here but in LoadBaseList.
int RoverWork::Open(HWND host, int number) {
    part_ = number;
    name_.clear();
    baseUse_.clear();
    sessions_.clear();
    lastId_ = 0;
    nextId_ = 1;
    currentBase_ = 0;
    haveObsNode_ = false;
    obs_.clear();
    daily_.clear();
    maxRemeasure_ = 0;
    currentObsId_ = 0;
    lines_.Free();
    if (number == 0)
        return 0;
    WCHAR storedName[260] = {}, title[260] = {};
    int program = 0, value = 0;
    // The part's value serves as its format mark. A part with another value is refused, and part_
    // goes back to 0 so that later calls cannot touch it.
    if (JDbPart0inf(number, storedName, &program, title, &value) != 0 || value != kWorkFormat) {
        part_ = 0;
        ShowBox(host, u"旧バージョンのデータのため、\nオープン出来ません。", u"エラー", MB_ICONHAND);
        return -1;
    }
    name_ = storedName;
    JDbNodeLoc node{};
    if (Child(0, &node)) {
        int p = -1;
        if (JDbData0top(node.part, node.node, node.slot, &p) == 0) {
            BaseUseRec r;
            while (baseUse_.size() < kMaxBaseUse) {
                // Saved before the read, because the read moves p on. The loop ends at the first
                // block that cannot be read, normally the end of the node, or at the size limit.
                const int ref = p;
                if (JDbData0get(node.part, node.node, node.slot, &p, sizeof r, &r) != 0)
                    break;
                baseUse_.push_back({r.number, ref});
            }
        }
    }
    ReadSessions();
    // Has to follow ReadSessions, which may switch job.indirect on.
    if (job.indirect)
        RebuildBaselines();
    return 0;
}

// Rebuilds the session list and both id counters. lastId_ is the id stored last, nextId_ one more
// than the highest: ids 1, 4, 2 give lastId_ 2 and nextId_ 5. Without sessions they are 0 and 1.
void RoverWork::ReadSessions() {
    sessions_.clear();
    lastId_ = 0;
    int maxId = 0;
    JDbNodeLoc node{};
    int p = -1;
    if (Child(1, &node) && JDbData0top(node.part, node.node, node.slot, &p) == 0) {
        ObsRunRec r;
        while (sessions_.size() < kMaxSessions) {
            const int ref = p;
            if (JDbData0get(node.part, node.node, node.slot, &p, sizeof r, &r) != 0)
                break;
            // The first session alone decides, and it can only switch indirect on; a value set
            // earlier is not cleared here.
            if (sessions_.empty() && r.method > 1)
                job.indirect = 1;
            sessions_.push_back({r.id, r.baseNumber, ref});
            lastId_ = r.id;
            maxId = std::max<int>(maxId, r.id);
        }
    }
    nextId_ = maxId + 1;
}

// Creates the part with its header and two nodes when none is open; otherwise rewrites the name
// and header in place. Returns 0 on success and 1 after showing a message.
int RoverWork::SaveHeader() {
    const RoverSettings& s = Settings();
    records::RoverWorkHeader h;
    h.zone = s.zone;
    h.initMsg = static_cast<uint8_t>(s.check.initMsg);
    h.initCheck = static_cast<uint8_t>(s.check.initCheck);
    h.showDiff = static_cast<uint8_t>(s.check.showDiff);
    h.initMsg2 = h.initMsg;
    h.distLimit = s.check.distLimit;
    JDbNodeLoc root{};
    if (part_ == 0) {
        int free = 0;
        if (JDbNext0partno(&free, 1) != 0 || free < 1) {
            WriteError(kNoRoom);
            return 1;
        }
        if (JDbPart0add(0, free, name_.c_str(), Program().number, Program().title.c_str(), kWorkFormat) !=
            0) {
            WriteError(kWriteFailed);
            return 1;
        }
        // Set before the nodes are made, because Root refuses to search while part_ is 0.
        part_ = free;
        int p = -1;
        JDbNodeLoc child{};
        // The two nodes are the ones that Child finds by position, bases used first and sessions
        // second, so both have to exist before an observation node is added.
        const bool made = Root(&root) &&
                          JDbData0add(root.part, root.node, root.slot, &p, sizeof h, &h) == 0 &&
                          JDbNode0add(root.part, root.node, root.slot, &child) == 0 &&
                          JDbNode0add(root.part, root.node, root.slot, &child) == 0;
        if (!made) {
            // A work record without its nodes would be refused or misread later: take it away.
            JDbPart0del(part_);
            part_ = 0;
            WriteError(kWriteFailed);
            return 1;
        }
        // Marked only once the part is complete.
        MarkOpenRecord(Program().number, part_);
        return 0;
    }
    WCHAR oldName[260] = {}, title[260] = {};
    int program = 0, value = 0;
    int p = -1;
    // The program, title and format value just read are handed back unchanged, so the name is the
    // only new value.
    if (JDbPart0inf(part_, oldName, &program, title, &value) != 0 ||
        JDbPart0add(0, part_, name_.c_str(), program, title, value) != 0 || !Root(&root) ||
        JDbData0top(root.part, root.node, root.slot, &p) != 0 ||
        JDbData0put(root.part, root.node, root.slot, &p, sizeof h, &h) != 0) {
        WriteError(kWriteFailed);
        return 1;
    }
    return 0;
}

// ---- registered base records ----

void RoverWork::LoadBaseList() {
    baseList_.clear();
    // chosenBase is an index into the list being rebuilt, so the job's choices are reset with it.
    // Values set in `job` before this call are lost.
    job = JobValues{};
    const int program = Program().vrs ? kVrsBaseProgram : kRtkBaseProgram;
    int part = 0;
    for (int found = JDbPart0first(&part, program); found == 0 && baseList_.size() < kMaxBaseList;
         found = JDbPart0next(&part, program)) {
        JDbNodeLoc root{};
        int p = -1;
        BaseStationRec r;
        // A part whose base record cannot be read is left out; the others are still listed.
        if (JDbNode0serch(1, &root, 2, part, u"") == 0 &&
            JDbData0top(root.part, root.node, root.slot, &p) == 0 &&
            JDbData0get(root.part, root.node, root.slot, &p, sizeof r, &r) == 0)
            baseList_.push_back({part, r.number});
    }
}

// 0 stands for a bad index or an unreadable record.
int32_t RoverWork::BaseNumber(int index) const {
    BaseStationRec r;
    return ReadBase(index, &r) == 0 ? r.number : 0;
}

// Returns 0 on success and 1 on failure. withGeoid may be null and is written only on success.
int RoverWork::ReadBase(int index, BaseStationRec* out, bool* withGeoid) const {
    if (index < 0 || index >= BaseCount())
        return 1;
    JDbNodeLoc root{};
    int p = -1;
    if (JDbNode0serch(1, &root, 2, baseList_[static_cast<size_t>(index)].part, u"") != 0 ||
        JDbData0top(root.part, root.node, root.slot, &p) != 0 ||
        JDbData0get(root.part, root.node, root.slot, &p, sizeof *out, out) != 0)
        return 1;
    if (withGeoid)
        *withGeoid = records::HasGeoid(out->geoid);
    return 0;
}

// Returns 0 when the number can be added, 1 when the list is full and 2 when the number is already
// listed. The full list is tested first, so it answers 1 even for a listed number.
int RoverWork::BaseListCheck(int32_t number) const {
    if (BaseCount() > kMaxBaseList - 1)
        return 1;
    for (const BaseListEntry& e : baseList_)
        if (e.number == number)
            return 2;
    return 0;
}

// Returns the new entry's index. Neither the limit nor duplicates are tested here; BaseListCheck
// answers both.
int RoverWork::BaseListAppend(int part, int32_t number) {
    baseList_.push_back({part, number});
    return BaseCount() - 1;
}

// Gives the last write time of the part's index file in local time, or returns -1 and leaves the
// text alone when the file or its time cannot be had.
int RoverWork::BaseFileTime(int index, std::u16string* text) const {
    if (index < 0 || index >= BaseCount())
        return -1;
    WCHAR indexFile[MAX_PATH] = {}, dataFile[MAX_PATH] = {};
    JDbPart0fil(baseList_[static_cast<size_t>(index)].part, indexFile, dataFile);
    WIN32_FIND_DATA found{};
    HANDLE h = FindFirstFile(indexFile, &found);
    if (h == INVALID_HANDLE_VALUE)
        return -1;
    FindClose(h);
    FILETIME local{};
    SYSTEMTIME t{};
    if (!FileTimeToLocalFileTime(&found.ftLastWriteTime, &local) || !FileTimeToSystemTime(&local, &t))
        return -1;
    char buffer[64];
    // Each field has two digits, the year without its century: 2007 gives 07. The result is plain
    // ASCII, so it can be widened character by character.
    std::snprintf(buffer, sizeof buffer, "%02u/%02u/%02u %02u:%02u:%02u", t.wYear % 100u, unsigned(t.wMonth),
                  unsigned(t.wDay), unsigned(t.wHour), unsigned(t.wMinute), unsigned(t.wSecond));
    *text = std::u16string(buffer, buffer + std::strlen(buffer));
    return 0;
}

// Creates a part of the VRS base program holding one base record. Returns 0 with *part set, 2 when
// no part number is free, and 1 when writing fails. The new base is not put in baseList_; that
// takes BaseListAppend.
int RoverWork::RegisterVirtualBase(const BaseStationRec& base, const std::u16string& pointName, int* part) {
    int free = 0;
    if (JDbNext0partno(&free, 1) != 0 || free < 1) {
        WriteError(kNoRoom);
        return 2;
    }
    const std::u16string name = gnsscommon::BasePartName(base.number, pointName);
    if (JDbPart0add(1, free, name.c_str(), kVrsBaseProgram, u"VRS基準局設置", 1) != 0) {
        WriteError(kWriteFailed);
        return 1;
    }
    JDbNodeLoc root{};
    int p = -1;
    if (JDbNode0serch(1, &root, 2, free, u"") != 0 ||
        JDbData0add(root.part, root.node, root.slot, &p, sizeof base, &base) != 0) {
        // A part without its base record would be found but not readable, so it is removed again.
        JDbPart0del(free);
        WriteError(kWriteFailed);
        return 1;
    }
    *part = free;
    return 0;
}

// ---- base stations used in the job ----

int RoverWork::PutBaseUse(const BaseUseRec& rec) {
    // Holds one record for each base number: a known number is overwritten in its own block and
    // keeps its place in the list, a new one is appended. The limit therefore stops new numbers
    // but not updates.
    JDbNodeLoc node{};
    auto it = std::find_if(baseUse_.begin(), baseUse_.end(),
                           [&](const BaseUseEntry& e) { return e.number == rec.number; });
    if (it == baseUse_.end() && BaseUseCount() >= kMaxBaseUse)
        return 1;
    if (!Child(0, &node))
        return 1;
    if (it != baseUse_.end()) {
        int p = it->ref;
        if (JDbData0put(node.part, node.node, node.slot, &p, sizeof rec, &rec) != 0)
            return 1;
    } else {
        int p = -1;
        if (JDbData0add(node.part, node.node, node.slot, &p, sizeof rec, &rec) != 0)
            return 1;
        // After the add, p holds the reference of the new block.
        baseUse_.push_back({rec.number, p});
    }
    Safety(records::kSafetyBaseUse, &rec, sizeof rec);
    return 0;
}

int RoverWork::GetBaseUse(int index, BaseUseRec* out) const {
    JDbNodeLoc node{};
    if (index < 0 || index >= BaseUseCount() || !Child(0, &node))
        return 1;
    return ReadBlock(node, baseUse_[static_cast<size_t>(index)].ref, sizeof *out, out) ? 0 : 1;
}

bool RoverWork::BaseInUse(int32_t number) const {
    return std::any_of(baseUse_.begin(), baseUse_.end(),
                       [&](const BaseUseEntry& e) { return e.number == number; });
}

// ---- sessions ----

int RoverWork::AddSession(const ObsRunRec& rec) {
    JDbNodeLoc node{};
    int p = -1;
    if (SessionCount() >= kMaxSessions || !Child(1, &node) ||
        JDbData0add(node.part, node.node, node.slot, &p, sizeof rec, &rec) != 0)
        return 1;
    sessions_.push_back({rec.id, rec.baseNumber, p});
    lastId_ = rec.id;
    // Moves the counter forward only: with nextId_ at 5, adding id 5 makes it 6, while adding id 3
    // leaves it at 5.
    nextId_ = std::max(nextId_, rec.id + 1);
    Safety(records::kSafetySession, &rec, sizeof rec);
    return 0;
}

int RoverWork::GetSession(int index, ObsRunRec* out) const {
    JDbNodeLoc node{};
    if (index < 0 || index >= SessionCount() || !Child(1, &node))
        return 1;
    return ReadBlock(node, sessions_[static_cast<size_t>(index)].ref, sizeof *out, out) ? 0 : 1;
}

int RoverWork::GetSessionById(int id, ObsRunRec* out) const {
    for (int i = 0; i < SessionCount(); ++i)
        if (sessions_[static_cast<size_t>(i)].id == id)
            return GetSession(i, out);
    return 1;
}

// Removes the sessions of a base, all of them when id is negative, otherwise the first with that
// id. Returns 0 also when nothing matched, and -1 when the sessions node cannot be reached.
int RoverWork::DeleteSessions(int32_t base, int id) {
    JDbNodeLoc node{};
    if (!Child(1, &node))
        return -1;
    int result = 0;
    for (const SessionEntry& e : sessions_) {
        if (e.base != base || (id >= 0 && e.id != id))
            continue;
        // The first refusal ends it: a later success must not hide it.
        if ((result = JDbData0del(node.part, node.node, node.slot, e.ref)) != 0 || id >= 0)
            break;
    }
    // Read back from the store, whatever the result, because some sessions may be gone even when a
    // later one was refused. The id counters then follow what is left.
    ReadSessions();
    return result;
}

// ---- observations ----

bool RoverWork::ObsNodeHead(const JDbNodeLoc& node, int32_t* head) const {
    // The first block of an observation node is the base number, not an observation.
    int p = -1;
    return JDbData0top(node.part, node.node, node.slot, &p) == 0 &&
           JDbData0get(node.part, node.node, node.slot, &p, sizeof *head, head) == 0;
}

// Hands each readable observation of the job to fn, over all bases, with its node, base number and
// block reference. It reads from the store, so it does not depend on which base is loaded.
void RoverWork::ForEachObservation(
    const std::function<void(const JDbNodeLoc&, int32_t, int, const RtkObsRec&)>& fn) const {
    JDbNodeLoc node{};
    if (!Child(1, &node))
        return;
    RtkObsRec r;
    while (JDbNode0next(&node) == 0) {
        int p = -1;
        int32_t head = 0;
        if (JDbData0top(node.part, node.node, node.slot, &p) != 0 ||
            JDbData0get(node.part, node.node, node.slot, &p, sizeof head, &head) != 0)
            continue;
        // ref trails p by one block: the read moves p on, and fn has to get the reference of the
        // record it is given.
        for (int ref = p; JDbData0get(node.part, node.node, node.slot, &p, sizeof r, &r) == 0; ref = p)
            fn(node, head, ref, r);
    }
}

bool RoverWork::FindObsNode(int32_t base, JDbNodeLoc* node) const {
    if (!Child(1, node))
        return false;
    while (JDbNode0next(node) == 0) {
        int32_t head = 0;
        if (ObsNodeHead(*node, &head) && head == base)
            return true;
    }
    return false;
}

// Makes `base` the current one and indexes its observations. Base 0, or a base without a node,
// leaves the lists empty; AddObservation makes the node when the first observation comes.
void RoverWork::LoadObservations(int32_t base) {
    obs_.clear();
    daily_.clear();
    maxRemeasure_ = 0;
    currentObsId_ = lastId_;
    currentBase_ = base;
    haveObsNode_ = false;
    if (base == 0 || !FindObsNode(base, &obsNode_))
        return;
    haveObsNode_ = true;
    const JDbNodeLoc& n = obsNode_;
    int p = -1;
    if (JDbData0top(n.part, n.node, n.slot, &p) != 0)
        return;
    int32_t head = 0;
    if (JDbData0get(n.part, n.node, n.slot, &p, sizeof head, &head) != 0)
        return;
    RtkObsRec r;
    while (obs_.size() < kMaxObservations) {
        const int ref = p;
        if (JDbData0get(n.part, n.node, n.slot, &p, sizeof r, &r) != 0)
            break;
        // Remeasure numbers count only for kind 2; the highest is kept.
        if (r.kind == 2)
            maxRemeasure_ = std::max<int>(maxRemeasure_, r.remeasure);
        // Collects the daily numbers already given in the latest session, one for each pair of
        // kind and remeasure number, so that AddObservation can go on using them after a restart.
        if (r.id == currentObsId_ && std::none_of(daily_.begin(), daily_.end(), [&](const DailyEntry& d) {
                return d.kind == r.kind && d.remeasure == r.remeasure;
            }))
            daily_.push_back({r.kind, r.remeasure, r.date, r.daily});
        obs_.push_back(EntryOf(r, ref));
    }
}

// Works out the next number without storing it: with SVYSSNO at 3 it gives 4 on the stored date
// and 1 on any other. AddObservation saves it after the record is written.
int32_t RoverWork::DailyNumber(int32_t date) const {
    const int stored = AppInt(kCheckProgram, u"SVYDATE", 0);
    return stored == date ? AppInt(kCheckProgram, u"SVYSSNO", 0) + 1 : 1;
}

// rec is a copy: the daily number is filled in here, and the caller's record does not get it.
// Returns 0 when stored and 1 when full or refused.
int RoverWork::AddObservation(RtkObsRec rec) {
    if (ObservationCount() >= kMaxObservations)
        return 1;
    // The daily session number: shared by one kind and remeasure number within a session.
    bool draw = true;
    if (rec.id == currentObsId_) {
        // A second observation of the same session, kind and remeasure number takes the number of
        // the first; another kind or another session draws a new one.
        for (const DailyEntry& d : daily_)
            if (d.kind == rec.kind && d.remeasure == rec.remeasure) {
                rec.daily = d.number;
                draw = false;
                break;
            }
    }
    if (draw)
        rec.daily = DailyNumber(rec.date);

    JDbNodeLoc root{};
    if (!haveObsNode_) {
        int p = -1;
        JDbNodeLoc made{};
        if (!Root(&root) || JDbNode0add(root.part, root.node, root.slot, &made) != 0)
            return 1;
        if (JDbData0add(made.part, made.node, made.slot, &p, sizeof currentBase_, &currentBase_) != 0) {
            // A node without its base number could not be found again by FindObsNode, so it is
            // taken away.
            JDbNode0del(made.part, made.node, made.slot);
            return 1;
        }
        obsNode_ = made;
        haveObsNode_ = true;
    } else if (!Root(&root)) {
        return 1;
    }
    int p = -1;
    if (JDbData0add(obsNode_.part, obsNode_.node, obsNode_.slot, &p, sizeof rec, &rec) != 0)
        return 1;
    // Only what the store took counts: the numbering, the index and the safety copy.
    if (draw) {
        PutAppInt(kCheckProgram, u"SVYDATE", rec.date);
        PutAppInt(kCheckProgram, u"SVYSSNO", rec.daily);
        // The counter lives only in the settings, which reach the disk lazily: a power loss
        // would hand the number out again to the next session. Written through as the record is
        // (a new number is drawn once a session and kind, not once an observation).
        RegFlushKey(HKEY_LOCAL_MACHINE);
        // And olza restores the settings from the site's backup as it starts: after a kill the
        // counter would go back to an older number just as well.
        gnsscommon::KeepSettingsNow();
        // The entries of the former session must not lend their numbers to the new one.
        if (rec.id != currentObsId_) {
            currentObsId_ = rec.id;
            daily_.clear();
        }
        daily_.push_back({rec.kind, rec.remeasure, rec.date, rec.daily});
    }
    if (rec.kind == 2)
        maxRemeasure_ = std::max<int>(maxRemeasure_, rec.remeasure);
    obs_.push_back(EntryOf(rec, p));
    Safety(records::kSafetyObservation, &rec, sizeof rec);
    return 0;
}

int RoverWork::GetObservation(int index, RtkObsRec* out) const {
    if (index < 0 || index >= ObservationCount() || !haveObsNode_)
        return 1;
    JDbNodeLoc root{};
    if (!Root(&root))
        return 1;
    return ReadBlock(obsNode_, obs_[static_cast<size_t>(index)].ref, sizeof *out, out) ? 0 : 1;
}

// Returns 0 when deleted, -1 for a bad index or missing node, and otherwise the store's own code.
// Later observations move down one index, so a caller deleting several should start from the
// highest.
int RoverWork::DeleteObservation(int index) {
    JDbNodeLoc root{};
    if (index < 0 || index >= ObservationCount() || !haveObsNode_ || !Root(&root))
        return -1;
    const int result =
        JDbData0del(obsNode_.part, obsNode_.node, obsNode_.slot, obs_[static_cast<size_t>(index)].ref);
    if (result != 0)
        return result;
    obs_.erase(obs_.begin() + index);
    // The last observation takes its node with it; the next AddObservation then makes a new one.
    if (obs_.empty()) {
        JDbNode0del(obsNode_.part, obsNode_.node, obsNode_.slot);
        haveObsNode_ = false;
    }
    return 0;
}

// Looks at the loaded base only. An ordinary observation counts at once, one with a check stage
// only as the second of its pair: checkStage 1 with second 0 does not yet make the point observed,
// with second 1 it does.
int RoverWork::PointObserved(int32_t point) const {
    for (const ObsIndexEntry& e : obs_)
        if (e.point == point && e.kind == 0 && (e.checkStage == 0 || e.second == 1))
            return 1;
    return 0;
}

int RoverWork::DeleteObsNodesOf(int32_t base) {
    int result = 0;
    JDbNodeLoc node{};
    // The search starts afresh after each deletion, so no deleted node is stepped from. It has to
    // stop at a refusal, or it would find the same node again without end.
    while (FindObsNode(base, &node))
        if ((result = JDbNode0del(node.part, node.node, node.slot)) != 0)
            break;
    return result;
}

// Returns 0 when the base is deleted or was not listed, otherwise the code of the step that was
// refused.
int RoverWork::DeleteBase(int32_t number) {
    const auto used = [&] {
        return std::find_if(baseUse_.begin(), baseUse_.end(),
                            [&](const BaseUseEntry& e) { return e.number == number; });
    };
    if (used() == baseUse_.end())
        return 0;
    // What hangs on the base goes first and the base last: a refusal on the way leaves the base
    // listed, to be deleted again, never sessions or observations without their base.
    int result = DeleteObsNodesOf(number);
    if (result == 0)
        result = DeleteSessions(number, -1);
    if (result == 0) {
        JDbNodeLoc node{};
        result = Child(0, &node) ? JDbData0del(node.part, node.node, node.slot, used()->ref) : -1;
        if (result == 0)
            baseUse_.erase(used());
    }
    // Done after a refusal too, since part of the observations may already be gone and the index
    // would point at deleted blocks.
    if (currentBase_ == number)
        LoadObservations(number);
    if (job.indirect)
        RebuildBaselines();
    return result;
}

int RoverWork::DeleteSession(int32_t base, int id) {
    const auto ofBase = std::count_if(sessions_.begin(), sessions_.end(),
                                      [&](const SessionEntry& e) { return e.base == base; });
    // The only session of a base takes the base with it, so no base stays listed without a
    // session.
    if (ofBase == 1)
        return DeleteBase(base);
    // The observations first and the session last, as for a base.
    int result = 0;
    // Gathered first and deleted afterwards, so the walk does not read on from blocks that are
    // being removed.
    std::vector<std::pair<JDbNodeLoc, int>> doomed;
    ForEachObservation([&](const JDbNodeLoc& node, int32_t head, int ref, const RtkObsRec& r) {
        if (head == base && r.id == id)
            doomed.emplace_back(node, ref);
    });
    for (const auto& [node, ref] : doomed)
        if ((result = JDbData0del(node.part, node.node, node.slot, ref)) != 0)
            break;
    if (result == 0)
        result = DeleteSessions(base, id);
    if (currentBase_ == base)
        LoadObservations(base);
    if (job.indirect)
        RebuildBaselines();
    return result;
}

// Finds the observed point closest to a position. Returns 0 with its number, or -1 with 0 when
// there is none in reach or the position cannot be projected. With `all` false it searches the
// loaded base, otherwise the whole job.
int RoverWork::Nearest(double lat, double lon, double h, bool all, int32_t* point) const {
    *point = 0;
    const RoverSettings& s = Settings();
    double x = 0, y = 0, unused = 0;
    if (gc_GnssToPlane(s.datum, s.zone, lat, lon, h, &x, &y, &unused) != 0)
        return -1;
    // Squared plane distances: a point is found within 2 m horizontally.
    constexpr double kReach = 2.0;
    double best = kReach * kReach;
    bool found = false;
    // Points some ten metres away in latitude or longitude cannot lie within 2 m: no
    // projection needed for them.
    constexpr double kFarDegrees = 1e-4;
    // A degree of longitude shrinks with the cosine of the latitude, so the window is widened to
    // match: at 60 degrees it is 1e-4 / 0.5 = 2e-4. The floor of 0.01 avoids a division by zero at
    // the poles.
    const double lonSpan = kFarDegrees / std::max(0.01, std::cos(lat * 3.14159265358979323846 / 180.0));
    auto consider = [&](const RtkObsRec& r) {
        if (std::fabs(r.latitude - lat) > kFarDegrees || std::fabs(r.longitude - lon) > lonSpan)
            return;
        double rx = 0, ry = 0;
        if (gc_GnssToPlane(s.datum, s.zone, r.latitude, r.longitude, r.height, &rx, &ry, &unused) != 0)
            return;
        const double d2 = (rx - x) * (rx - x) + (ry - y) * (ry - y);
        // The second condition admits a first point at exactly 2 m, where d2 equals 4. Among
        // equally near points the one met first stays.
        if (d2 < best || (!found && d2 == best)) {
            best = d2;
            *point = r.point;
            found = true;
        }
    };
    if (!all) {
        RtkObsRec r;
        JDbNodeLoc root{};
        if (haveObsNode_ && Root(&root))
            for (const ObsIndexEntry& e : obs_)
                if (ReadBlock(obsNode_, e.ref, sizeof r, &r))
                    consider(r);
    } else {
        ForEachObservation([&](const JDbNodeLoc&, int32_t, int, const RtkObsRec& r) { consider(r); });
    }
    if (!found) {
        *point = 0;
        return -1;
    }
    return 0;
}

// The old lines are freed first, or each rebuild would add to them. The first observation of a
// check pair is left out, as in PointObserved.
void RoverWork::RebuildBaselines() {
    lines_.Free();
    ForEachObservation([&](const JDbNodeLoc&, int32_t, int, const RtkObsRec& r) {
        if (r.checkStage == 0 || r.secondOfPair == 1)
            lines_.Pair(r);
    });
}

// Empties the observation lists in memory but leaves the part open and the bases and sessions
// listed. LoadObservations fills the index again.
void RoverWork::FreeLists() {
    lines_.Free();
    obs_.clear();
    daily_.clear();
}

} // namespace olza::kinobs
