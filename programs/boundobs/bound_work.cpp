/*
 * Holds one open work record: its conditions, its side nodes in the store, and a table in memory
 * that gives each side's method, points and block index. Load comes first and fills the table; for
 * a new work, EnsureRecord then has to make the record before SaveSide can add to it. Reading,
 * saving and deleting go through the table, so it has to stay in step with the store and changes
 * only after the store has accepted a write. Written blocks are also handed to the safety log.
 */
#include "programs/boundobs/bound_work.h"

#include "programs/boundobs/bound_settings.h"

#include "libs/formkit/list_handlers.h"
#include "libs/formkit/program_settings.h"
#include "libs/formkit/write_error_box.h"
#include "libs/prefstore/prefstore.h"
#include "outside/VIGILANC/vigilanc.h"

#include <cstring>

namespace olza::boundobs {

namespace {

constexpr int kBlock = records::kBoundBlockSize;

} // namespace

BoundWork& BoundWork::Get() {
    static BoundWork work;
    return work;
}

void BoundWork::Load(int programNo, const std::u16string& title, int workNo) {
    m_programNo = programNo;
    m_title = title;
    m_workNo = workNo;
    partName.clear();
    methodIndex = 0;
    radial = formkit::SettingInt(programNo, u"Ren", 0);
    m_count = 0;
    // The empty method marks a free entry, by which SaveSide later tells adding from overwriting.
    m_table.fill(SideEntry{});
    m_root = m_sides = JDbNodeLoc{};
    position = 0;
    if (workNo == 0)
        return;
    formkit::ReportsHeld held;
    WCHAR name[64] = {}, text[64] = {};
    int program = 0, value = 0;
    if (JDbPart0inf(workNo, name, &program, text, &value) == 0)
        partName = name;
    int at = -1;
    if (FindRoot() && JDbNode0top(m_root.part, m_root.node, m_root.slot, &m_sides) == 0 &&
        JDbData0top(m_sides.part, m_sides.node, m_sides.slot, &at) == 0) {
        SideRecord side;
        // A side node of more than 300 blocks would overrun the table: the first 300 are loaded.
        for (int p = at; m_count < records::kBoundMaxSides &&
                         JDbData0get(m_sides.part, m_sides.node, m_sides.slot, &p, kBlock, &side) == 0;
             at = p) {
            // The read moves p on to the next block, so the index kept is at, the value from
            // before the read.
            m_table[size_t(m_count)] = {side.method, side.pointA, side.pointB, at};
            ++m_count;
        }
    }
    // With the table full the last side shows, not a new one.
    position = m_count < records::kBoundMaxSides ? m_count : records::kBoundMaxSides - 1;
}

// Fills m_root, which the callers then use; false while no work number is set.
bool BoundWork::FindRoot() {
    return m_workNo != 0 && JDbNode0serch(0, &m_root, 2, m_workNo, u"") == 0;
}

// An existing record only has its name rewritten, with the program, text and value just read put
// back unchanged.
int BoundWork::EnsureRecord() {
    if (FindRoot()) {
        WCHAR name[64] = {}, text[64] = {};
        int program = 0, value = 0;
        // A new name the part table refused is said: the work record keeps its old one.
        if (JDbPart0inf(m_workNo, name, &program, text, &value) == 0 &&
            JDbPart0add(0, m_workNo, partName.c_str(), program, text, value) != 0) {
            WriteError();
            return 1;
        }
        return 0;
    }
    int number = 0;
    // With all 999 numbers in use none is handed out: another work record must not be taken over.
    if (JDbNext0partno(&number, 1) != 0 || number < 1 || number > 999 ||
        JDbPart0add(0, number, partName.c_str(), m_programNo, m_title.c_str(), 1) != 0) {
        WriteError();
        return 1;
    }
    // Set before FindRoot, which searches by this number. The side node added next is where
    // SaveSide puts the sides.
    m_workNo = number;
    if (!FindRoot() || JDbNode0add(m_root.part, m_root.node, m_root.slot, &m_sides) != 0) {
        WriteError();
        return 1;
    }
    return 0;
}

// A record without a readable conditions block falls back to the settings, which hold the
// conditions last accepted.
BoundConditions BoundWork::LoadConditions() {
    records::BoundRootBlock block;
    int at = -1;
    if (FindRoot() && JDbData0top(m_root.part, m_root.node, m_root.slot, &at) == 0 &&
        JDbData0get(m_root.part, m_root.node, m_root.slot, &at, kBlock, &block) == 0)
        m_conditions = block.conditions;
    else
        m_conditions = ReadConditionSettings(m_programNo);
    m_conditions.reserved0 = 0;
    return m_conditions;
}

bool BoundWork::SaveConditions(const BoundConditions& c) {
    EnsureRecord();
    records::BoundRootBlock block;
    block.conditions = c;
    block.conditions.reserved0 = 0;
    int at = -1;
    bool stored = false;
    if (FindRoot()) {
        // A block already there is overwritten and one is added only when there is none, so the
        // root keeps a single conditions block.
        if (JDbData0top(m_root.part, m_root.node, m_root.slot, &at) == 0)
            stored = JDbData0put(m_root.part, m_root.node, m_root.slot, &at, kBlock, &block) == 0;
        else
            stored = JDbData0add(m_root.part, m_root.node, m_root.slot, &at, kBlock, &block) == 0;
    }
    // The accepted conditions hold in memory, in the settings and in the safety log either way:
    // the program goes on with them, so a recovery takes them up too. A refused write is reported.
    m_conditions = block.conditions;
    WriteConditionSettings(m_programNo, block.conditions);
    SafetyCopy(&block);
    if (!stored) {
        WriteError();
        return false;
    }
    return true;
}

int BoundWork::ReadSide(int k, SideRecord* side, int* carried) {
    *carried = 0;
    if (k >= 0 && k < m_count) {
        int at = m_table[size_t(k)].dataIndex;
        if (JDbData0get(m_sides.part, m_sides.node, m_sides.slot, &at, kBlock, side) == 0) {
            // Remembered so that a new side opened after this one starts with the same method.
            methodIndex = side->method - 1;
            return 1;
        }
    }
    *side = SideRecord{};
    // Null for the first side. After a stored side from 1 to 2, a new one starts at point 2, or at
    // point 1 again in radial mode.
    const SideEntry* previous = k >= 1 && k - 1 < m_count ? &m_table[size_t(k - 1)] : nullptr;
    side->pointA = previous == nullptr ? 0 : radial != 0 ? previous->pointA : previous->pointB;
    side->pointB = 0;
    side->method = methodIndex + 1;
    if ((side->method == records::kSideTwoSides || side->method == records::kSideTape) &&
        previous != nullptr && previous->method == side->method) {
        SideRecord before;
        int at = previous->dataIndex;
        if (JDbData0get(m_sides.part, m_sides.node, m_sides.slot, &at, kBlock, &before) != 0) {
            side->pointA = side->pointB = 0;
            return 0;
        }
        if (side->method == records::kSideTwoSides) {
            // Continuing, the new side starts at the previous side's B, so what was observed there
            // (obs2) becomes its obs1; in radial mode A stays, and so does obs1.
            side->obs1 = radial != 0 ? before.obs1 : before.obs2;
            side->verticalZero = before.verticalZero;
        } else {
            side->tape.elevationA = radial != 0 ? before.tape.elevationA : before.tape.elevationB;
        }
        *carried = 1;
    }
    return 0;
}

int BoundWork::SaveSide(int k, const SideRecord& side, bool* stored) {
    if (stored != nullptr)
        *stored = false;
    // An index equal to the count appends; a larger one would leave a gap in the table.
    if (k < 0 || k >= records::kBoundMaxSides || k > m_count)
        return m_count;
    SideEntry& e = m_table[size_t(k)];
    int at = e.dataIndex;
    if (e.method == SideEntry::kEmptyMethod) {
        if (JDbData0add(m_sides.part, m_sides.node, m_sides.slot, &at, kBlock, &side) != 0) {
            WriteError();
            return m_count;
        }
        ++m_count;
    } else if (JDbData0put(m_sides.part, m_sides.node, m_sides.slot, &at, kBlock, &side) != 0) {
        WriteError();
        return m_count;
    }
    // Reached only after the store took the block, so a refused write leaves the entry as it was.
    e = {side.method, side.pointA, side.pointB, at};
    methodIndex = side.method - 1;
    SafetyCopy(&side);
    if (stored != nullptr)
        *stored = true;
    return m_count;
}

void BoundWork::SetRadialMode(int on) {
    radial = on != 0 ? 1 : 0;
    SetAppJkn(m_programNo, u"Ren", radial != 0 ? u"1" : u"0");
}

bool BoundWork::DeleteSide(int k) {
    if (k < 0 || k >= m_count)
        return false;
    // A block the store would not unlink stays listed: dropped from the table only, it would be
    // back at the next start.
    if (JDbData0del(m_sides.part, m_sides.node, m_sides.slot, m_table[size_t(k)].dataIndex) != 0) {
        WriteError();
        return false;
    }
    // Closes the gap: deleting side 1 of 4 moves entries 2 and 3 to 1 and 2. Entry 3 is then
    // cleared, so the next side saved there is added instead of written over a block still in use.
    for (int i = k; i + 1 < m_count; ++i)
        m_table[size_t(i)] = m_table[size_t(i + 1)];
    m_table[size_t(m_count - 1)] = SideEntry{};
    --m_count;
    return true;
}

int BoundWork::PointName(int number, std::u16string* name) {
    name->clear();
    const int i = JZaSearchNo(number);
    WCHAR text[64] = {};
    if (i < 0 || JZaGetName(i, text) != 0)
        return 1;
    *name = text;
    return 0;
}

void BoundWork::WriteError() const {
    if (onWriteError) {
        onWriteError();
        return;
    }
    formkit::WriteErrorBox();
}

// Reads kBlock bytes from the pointer, so a caller has to pass a whole block, never a part of one.
void BoundWork::SafetyCopy(const void* block) const {
    VigilancyWrite(static_cast<uint16_t>(m_programNo), block, kBlock);
}

} // namespace olza::boundobs
