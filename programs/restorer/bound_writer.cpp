/*
 * Stores boundary observations in a new part: each group's conditions go under the root, and the
 * observations that follow go into that group's own node. Create comes first, then AddGroup before
 * its observations; 0 means success.
 */
#include "programs/restorer/bound_writer.h"

#include "common/records/bound_records.h"

#include <cstring>

namespace olza::restorer {
namespace {

constexpr int kBoundBlock = records::kBoundBlockSize;
static_assert(sizeof(records::BoundConditions) == 56);
constexpr BoxStyle kStyle = BoxStyle::platform;

} // namespace

int BoundWriter::Create(int* part, const std::u16string& name) {
    m_hasGroup = false;
    return CreatePart(name, records::kBoundProgram, u"境界点間観測", 1, part, &m_root, kStyle) ? 0 : 1;
}

int BoundWriter::AddGroup(const void* first56) {
    uint8_t r[kBoundBlock] = {};
    std::memcpy(r, first56, sizeof(records::BoundConditions));
    // Type 0 replaces the caller's first four bytes, so it must follow the copy.
    const int32_t type = 0;
    std::memcpy(r, &type, 4);
    if (AppendOrReport(m_root, r, kBoundBlock, kStyle) != 0)
        return 1;
    if (!AddNode(m_root, &m_group)) {
        m_hasGroup = false;
        ShowWriteFailure(kStyle);
        return 1;
    }
    m_hasGroup = true;
    return 0;
}

int BoundWriter::AddObservation(const void* record120) {
    // Without a group the record is dropped, yet 0 is returned.
    if (!m_hasGroup)
        return 0;
    return AppendOrReport(m_group, record120, kBoundBlock, kStyle);
}

} // namespace olza::restorer
