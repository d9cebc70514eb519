/*
 * Builds a work record in which each base station has its own observation node. After Create,
 * SelectBase finds or makes the node that AddObservation writes to, while points go to one shared
 * list. The last point and the last observation can be rewritten through their remembered block
 * indexes.
 */
#include "programs/restorer/kin_writer.h"

#include "common/records/rtk_records.h"
#include "libs/gnssprefs/gnssprefs.h"

#include <algorithm>
#include <cstring>

namespace olza::restorer {
namespace {

constexpr int kHeader = sizeof(records::RoverWorkHeader);
constexpr int kBase = sizeof(records::BaseUseRec);
constexpr int kPoint = sizeof(records::ObsRunRec);
constexpr int kObservation = sizeof(records::RtkObsRec);
static_assert(kHeader == 12 && kBase == 40 && kPoint == 184 && kObservation == 208);
constexpr int kFailed = -1;

} // namespace

// Create does not clear the known keys or the observation count; only this does. A key still known
// from another record would be searched for in the new one, and SelectBase would fail.
void KinWriter::Reset() {
    m_keys.clear();
    m_observations = 0;
}

int KinWriter::Create(int program, const std::u16string& name, int* part) {
    const int32_t header[3] = {GetGpsJknZahyoKei(), 0, 500};
    return CreateWith(program, header, name, part);
}

int KinWriter::CreateWith(int program, const void* header12, const std::u16string& name, int* part) {
    m_hasBase = false;
    // With -1, PutPoint and PutObservation fail until something has been added to this record.
    m_pointIndex = m_observationIndex = -1;
    const bool vrs = program == 330;
    if (!CreatePart(name, program, vrs ? u"VRS観測" : u"RTK観測", 2, part, &m_root))
        return 1;
    if (AppendOrReport(m_root, header12, kHeader) != 0)
        return 1;
    // The point list must be added last: SelectBase starts from it and takes the nodes that follow
    // as base stations.
    if (!AddNode(m_root, &m_bases) || !AddNode(m_root, &m_points)) {
        ShowWriteFailure();
        return 1;
    }
    return 0;
}

int KinWriter::SelectBase(const void* record40) {
    int32_t key = 0;
    std::memcpy(&key, record40, 4);
    if (std::find(m_keys.begin(), m_keys.end(), key) != m_keys.end()) {
        // The nodes after the point list, each opened by its key.
        JDbNodeLoc node = m_points;
        while (JDbNode0next(&node) == 0) {
            int32_t stored = 0;
            const int first = FirstBlock(node);
            if (first != -1 && GetBlock(node, first, &stored, 4) && stored == key) {
                m_base = node;
                m_hasBase = true;
                return 0;
            }
        }
        return kFailed;
    }
    // Only a new key gets this far, so known bases can still be selected at the limit; the
    // eleventh different key is refused.
    if (static_cast<int>(m_keys.size()) >= kKinMaxBases) {
        // A work record with a base station holds all it can take; one without holds nothing.
        if (m_hasBase)
            KeepBuilt();
        return kKinLimit;
    }
    m_keys.push_back(key);
    if (!AddBlock(m_bases, record40, kBase))
        return kFailed;
    JDbNodeLoc node{};
    // The key must be the node's first block, since the search above identifies a node by it.
    if (!AddNode(m_root, &node) || !AddBlock(node, &key, 4))
        return kFailed;
    // Selected only after the node and its key are written; a failure before this leaves the
    // earlier base selected.
    m_base = node;
    m_hasBase = true;
    return 0;
}

int KinWriter::AddPoint(const void* record184) {
    int index = -1;
    if (!AddBlock(m_points, record184, kPoint, &index))
        return kFailed;
    m_pointIndex = index;
    return 0;
}

int KinWriter::PutPoint(const void* record184) {
    return m_pointIndex != -1 && PutBlock(m_points, m_pointIndex, record184, kPoint) ? 0 : kFailed;
}

int KinWriter::AddObservation(const void* record208) {
    // The count runs over all bases together, not per base.
    if (m_observations >= kKinMaxObservations) {
        KeepBuilt();
        return kKinLimit;
    }
    if (!m_hasBase)
        return kFailed;
    int index = -1;
    if (!AddBlock(m_base, record208, kObservation, &index))
        return kFailed;
    ++m_observations;
    m_observationIndex = index;
    return 0;
}

int KinWriter::PutObservation(const void* record208) {
    // The index belongs to the node the observation was added to, so m_base must still be that
    // node.
    return m_hasBase && m_observationIndex != -1 &&
                   PutBlock(m_base, m_observationIndex, record208, kObservation)
               ? 0
               : kFailed;
}

} // namespace olza::restorer
