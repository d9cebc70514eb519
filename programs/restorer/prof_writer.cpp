/*
 * Writes a profile part: a header at the root and two child lists, one per direction, whose nodes
 * are runs. Observations go to the run opened last, so AddRun must come before them.
 */
#include "programs/restorer/prof_writer.h"

#include "common/records/prof_records.h"

#include <cstring>

namespace olza::restorer {
namespace {

constexpr int kProfHeader = sizeof(records::ProfHeaderRecord);
constexpr int kProfRecord = sizeof(records::ProfObsRecord);
static_assert(kProfHeader == 96 && kProfRecord == 120 && records::kProfTpBytes == 72);

// Any value but 1 counts as the return direction.
bool outward(int direction) {
    return direction == 1;
}

} // namespace

int ProfWriter::Create(int* part, const std::u16string& name, const void* header96) {
    m_hasRun = false;
    m_direction = 0;
    if (!CreatePart(name, records::kProfProgram, u"縦断観測", 1, part, &m_root))
        return 1;
    if (AppendOrReport(m_root, header96, kProfHeader) != 0)
        return 1;
    return AddChildren(m_root, m_children.data(), static_cast<int>(m_children.size()));
}

int ProfWriter::AddRun(int direction, const void* first72) {
    m_direction = direction;
    // Cleared first, so that after a failed add no observation lands in the previous run.
    m_hasRun = false;
    uint8_t r[kProfRecord] = {};
    std::memcpy(r, first72, records::kProfTpBytes);
    const JDbNodeLoc& list = m_children[outward(direction) ? 0 : 1];
    if (AddNodeWithFirst(list, r, kProfRecord, &m_run) != 0)
        return 1;
    m_hasRun = true;
    return 0;
}

int ProfWriter::AddObservation(int direction, const void* record120) {
    // Skipping an observation without a matching run counts as success.
    if (!m_hasRun || direction != m_direction)
        return 0;
    return AppendOrReport(m_run, record120, kProfRecord);
}

int ProfWriter::ClearRuns(int direction) {
    const JDbNodeLoc& list = m_children[outward(direction) ? 0 : 1];
    JDbNodeLoc child{};
    // Takes the top child until none is left; a failed delete must break, or the same child would
    // come up forever.
    while (JDbNode0top(list.part, list.node, kSlot, &child) == 0)
        if (JDbNode0del(child.part, child.node, kSlot) != 0)
            break;
    // The open run may be among those deleted.
    m_hasRun = false;
    return 0;
}

} // namespace olza::restorer
