/*
 * Writes a control-point work record level by level. Class and route records go straight under the
 * root, stations go through m_station, and observations go through m_sets to a set node below the
 * current station. Create comes first, since it sets the root the others append to and drops the
 * station and sets of the record before.
 */
#include "programs/restorer/ctrl_writer.h"

#include "common/records/setobs_records.h"

#include <cstring>

namespace olza::restorer {
namespace {

constexpr int kCtrlRecordSize = records::kSetObsRecordSize;
static_assert(offsetof(records::StationRecord, end) == 10);
static_assert(offsetof(records::StationRecord, ctrlEndFlag) == 88);
static_assert(offsetof(records::ObservationRecord, setIndex) == 4);

} // namespace

int CtrlWriter::Create(int* part, const std::u16string& name) {
    m_station.Forget();
    m_sets.Clear();
    return CreatePart(name, 350, u"図根点観測", records::kSetObsDataVersion, part, &m_root) ? 0 : 1;
}

int CtrlWriter::AddClass(const int32_t (&values)[4]) {
    uint8_t r[kCtrlRecordSize] = {};
    // The 16 bytes fill the start of a zeroed record, so the other 88 bytes are stored as zeros.
    std::memcpy(r, values, 16);
    return AppendOrReport(m_root, r, kCtrlRecordSize);
}

int CtrlWriter::AddRoute(const void* first32) {
    uint8_t r[kCtrlRecordSize] = {};
    std::memcpy(r, first32, 32);
    return AppendOrReport(m_root, r, kCtrlRecordSize);
}

int CtrlWriter::AddStation(const void* first96) {
    return m_station.Add(m_root, first96, 96, kCtrlRecordSize, records::kCtrlStation);
}

int CtrlWriter::EndStation(int hour, int minute, int second) {
    // 88 is the offset of ctrlEndFlag, held by the assertion above.
    return m_station.End(kCtrlRecordSize, records::kCtrlStation, 88, hour, minute, second);
}

int CtrlWriter::AddObservation(const void* record104) {
    const auto* r = static_cast<const uint8_t*>(record104);
    // Byte 4 is setIndex, as asserted above; it picks the set node.
    return m_sets.Append(m_station, r[4], r, kCtrlRecordSize);
}

void CtrlWriter::ClearPairs() {
    m_pairs.Clear();
    m_sets.Clear();
}

void CtrlWriter::KeepPair(int kind, int pointNo, double first, double second) {
    m_pairs.Keep({kind, 0, pointNo, first, second});
}

int CtrlWriter::FindPair(int kind, int pointNo, double* first, double* second) const {
    return m_pairs.Find(kind, 0, pointNo, first, second);
}

} // namespace olza::restorer
