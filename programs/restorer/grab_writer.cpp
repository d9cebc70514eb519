/*
 * Builds one collector work record: Create writes the header block and adds the node,
 * AddObservation fills that node up to the limit, and End writes the closing time back into the
 * header. The m_made flag is set only once Create has fully succeeded, and the other two methods
 * depend on it.
 */
#include "programs/restorer/grab_writer.h"

#include "common/records/grab_records.h"

#include <cstring>

namespace olza::restorer {
namespace {

constexpr int kGrabBlock = records::kGrabBlockSize;
static_assert(offsetof(records::GrabHeader, endHour) == 31);

} // namespace

int GrabWriter::Create(const void* first40, int* part, const std::u16string& name) {
    m_made = false;
    m_count = 0;
    if (!CreatePart(name, records::kGrabProgram, u"座標コレクタ", 1, part, &m_root))
        return 1;
    uint8_t r[kGrabBlock] = {};
    // Only 40 bytes come from the caller; the rest of the block stays zero.
    std::memcpy(r, first40, 40);
    if (AppendOrReport(m_root, r, kGrabBlock) != 0)
        return 1;
    if (!AddNode(m_root, &m_observations)) {
        ShowWriteFailure();
        return 1;
    }
    m_made = true;
    return 0;
}

int GrabWriter::End(int hour, int minute, int second) {
    if (!m_made)
        return 0;
    uint8_t r[kGrabBlock];
    const int first = FirstBlock(m_root);
    int32_t kind = -1;
    if (first == -1 || !GetBlock(m_root, first, r, kGrabBlock))
        return 0;
    std::memcpy(&kind, r, 4);
    // An end time is written only over 0:00:00, so once 17:05:30 is stored, later calls change
    // nothing.
    if (kind != records::kGrabKindHeader || r[31] != 0 || r[32] != 0 || r[33] != 0)
        return 0;
    r[31] = static_cast<uint8_t>(hour);
    r[32] = static_cast<uint8_t>(minute);
    r[33] = static_cast<uint8_t>(second);
    return PutOrReport(m_root, first, r, kGrabBlock);
}

int GrabWriter::AddObservation(const void* record48) {
    if (m_count >= records::kGrabMaxObservations) {
        KeepBuilt();
        return kGrabFull;
    }
    if (!m_made || !AddBlock(m_observations, record48, kGrabBlock)) {
        ShowWriteFailure();
        return kGrabRefused;
    }
    ++m_count;
    return 0;
}

} // namespace olza::restorer
