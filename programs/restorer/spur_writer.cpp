/*
 * Writes the part, station node, set node and sighting blocks of one spur or boundary-point work.
 * The calls go Create, AddStation, AddObservation for each sighting, then EndStation, all acting
 * on the station added last. Failed writes return 1.
 */
#include "programs/restorer/spur_writer.h"

#include "common/records/setobs_records.h"

#include <cstring>

namespace olza::restorer {
namespace {

constexpr int kSpurRecordSize = records::kSetObsRecordSize;
static_assert(offsetof(records::StationRecord, spurEndFlag) == 92);

} // namespace

int SpurWriter::Create(int* part, const std::u16string& name) {
    m_station.Forget();
    m_setMade = false;
    const bool spur = m_program == 351;
    return CreatePart(name, spur ? 351 : 352, spur ? u"突出点観測" : u"筆界点観測",
                      records::kSetObsDataVersion, part, &m_root)
               ? 0
               : 1;
}

int SpurWriter::AddStation(const void* first96) {
    m_setMade = false;
    return m_station.Add(m_root, first96, 96, kSpurRecordSize, records::kSpurStation);
}

int SpurWriter::EndStation(int hour, int minute, int second) {
    return m_station.End(kSpurRecordSize, records::kSpurStation, 92, hour, minute, second);
}

int SpurWriter::AddObservation(const void* record104) {
    // Without a station the sighting is dropped and 0 returned, so the caller sees no error.
    if (!m_station.Made())
        return 0;
    // The set node is made at the first sighting, so a station without any has none.
    if (!m_setMade) {
        if (!AddNode(m_station.Node(), &m_set)) {
            ShowWriteFailure();
            return 1;
        }
        m_setMade = true;
    }
    if (!AddBlock(m_set, record104, kSpurRecordSize)) {
        ShowWriteFailure();
        return 1;
    }
    return 0;
}

} // namespace olza::restorer
