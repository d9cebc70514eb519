/*
 * Builds one work record in the store from raw byte records. Create makes the root and the
 * observation node that the other methods write to, so it comes first; the header and root records
 * are quietly skipped while the root has no data. Sightings go to the node, and a map from point
 * number to block index lets a later record replace an earlier one.
 */
#include "programs/restorer/fix_writer.h"

#include "common/records/fix_records.h"

#include <cstring>

namespace olza::restorer {
namespace {

constexpr int kFixRecord = sizeof(records::FixPointRecord);
constexpr int kCond = sizeof(records::FixCondRecord);
constexpr int kFixStation = sizeof(records::FixStationRecord);
// Records are copied as raw bytes, so a changed struct size must stop the build.
static_assert(kFixRecord == 240 && kCond == 12 && kFixStation == 80);
constexpr int kUpdateFlag = 136;

} // namespace

int FixWriter::Create(int* part, const std::u16string& name, int32_t value) {
    m_map.clear();
    if (!CreatePart(name, records::kFixProgram, m_reference ? u"基準座標観測" : u"定点観測", 1, part,
                    &m_root))
        return 1;
    const int32_t head[2] = {m_reference ? 0 : 2, value};
    if (AppendOrReport(m_root, &head[0], 4) != 0 || AppendOrReport(m_root, &head[1], 4) != 0)
        return 1;
    if (!AddNode(m_root, &m_observations)) {
        ShowWriteFailure();
        return 1;
    }
    return 0;
}

int FixWriter::AddHeader(const void* bytes92) {
    // From here on, updates match only sightings added after this header.
    m_map.clear();
    if (!HasData(m_root))
        return 0;
    const auto* b = static_cast<const uint8_t*>(bytes92);
    if (AppendOrReport(m_root, b, kCond) != 0)
        return 1;
    // The 92 bytes are stored as two blocks: 12 of conditions, then 80 of station.
    return AppendOrReport(m_root, b + kCond, kFixStation);
}

int FixWriter::AddRootRecord(const void* record240) {
    if (!HasData(m_root))
        return 0;
    return AppendOrReport(m_root, record240, kFixRecord);
}

int FixWriter::PutObservation(const void* record240) {
    const auto* r = static_cast<const uint8_t*>(record240);
    int32_t pointNo = 0;
    std::memcpy(&pointNo, r + 4, 4);
    if (r[kUpdateFlag] == 0) {
        int index = -1;
        if (!AddBlock(m_observations, r, kFixRecord, &index)) {
            ShowWriteFailure();
            return 1;
        }
        m_map.push_back({pointNo, index});
        return 0;
    }
    // A nonzero flag overwrites the first sighting noted under this number; if there is none, the
    // record is dropped and 0 returned.
    for (const Mapped& m : m_map)
        if (m.pointNo == pointNo) {
            if (!PutBlock(m_observations, m.index, r, kFixRecord)) {
                ShowWriteFailure();
                return 1;
            }
            return 0;
        }
    return 0;
}

} // namespace olza::restorer
