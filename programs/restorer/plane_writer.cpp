/*
 * Writes a plane observation part as a tree: settings and route records at the root, a node per
 * station, and set nodes holding its observations. Create comes first because it supplies the
 * root, and AddStation must precede the observations that hang below it. FinishStation then goes
 * back over the written sets to align the backsights' class, using the settings in memory. The
 * face pairs are a separate store in memory.
 */
#include "programs/restorer/plane_writer.h"

#include "common/records/plane_records.h"
#include "libs/prefstore/prefstore.h"

#include <cstring>

namespace olza::restorer {
namespace {

namespace plane = records::plane;
constexpr int kPlaneRecordSize = plane::kRecordSize;
// These pin the offsets written as plain numbers below: 88 in EndStation, bytes 4 and 5 in the
// observations.
static_assert(offsetof(plane::StationRecord, end) == 10);
static_assert(offsetof(plane::StationRecord, endWritten) == 88);
static_assert(offsetof(plane::ObservationRecord, pointType) == 4);
static_assert(offsetof(plane::ObservationRecord, faceStep) == 5);

int32_t kind_of(const uint8_t* record) {
    int32_t k = 0;
    std::memcpy(&k, record, 4);
    return k;
}

void put_kind(uint8_t* record, int32_t kind) {
    std::memcpy(record, &kind, 4);
}

} // namespace

int PlaneWriter::Create(int* part, const std::u16string& name) {
    m_station.Forget();
    m_sets.Clear();
    return CreatePart(name, plane::kProgram, u"平面観測", 1, part, &m_root) ? 0 : 1;
}

void PlaneWriter::LoadSettings() {
    static const char16_t* const names[12] = {u"Htuikai0", u"Vtuikai0", u"Dsetsuu0", u"Htuikai1",
                                              u"Vtuikai1", u"Dsetsuu1", u"Htuikai2", u"Vtuikai2",
                                              u"Dsetsuu2", u"Htuikai3", u"Vtuikai3", u"Dsetsuu3"};
    // Three entries per point class, so class c starts at 3 * c, where FinishStation reads its
    // count. Only the low byte is kept: 256 becomes 0.
    for (size_t i = 0; i < 12; ++i)
        m_settings[i] = static_cast<uint8_t>(GetIntJkn(names[i]) & 0xFF);
}

void PlaneWriter::SetSettings(const uint8_t (&settings)[12]) {
    std::memcpy(m_settings.data(), settings, 12);
}

int PlaneWriter::AddSettings() {
    uint8_t r[kPlaneRecordSize] = {};
    put_kind(r, plane::kKindConditions);
    std::memcpy(r + 4, m_settings.data(), 12);
    return AppendOrReport(m_root, r, kPlaneRecordSize);
}

int PlaneWriter::AddRoute(const void* first28) {
    uint8_t r[kPlaneRecordSize] = {};
    std::memcpy(r, first28, 28);
    // Set after the copy, so it replaces the kind in the caller's bytes.
    put_kind(r, plane::kKindRoute);
    return AppendOrReport(m_root, r, kPlaneRecordSize);
}

int PlaneWriter::AddStation(const void* record96) {
    return m_station.Add(m_root, record96, kPlaneRecordSize, kPlaneRecordSize, plane::kKindStation);
}

int PlaneWriter::EndStation(int hour, int minute, int second) {
    return m_station.End(kPlaneRecordSize, plane::kKindStation, 88, hour, minute, second);
}

int PlaneWriter::AddObservation(const void* first80) {
    uint8_t r[kPlaneRecordSize] = {};
    std::memcpy(r, first80, 80);
    // Byte 5 selects the set node; the last 16 bytes of the record stay zero.
    return m_sets.Append(m_station, r[5], r, kPlaneRecordSize);
}

int PlaneWriter::FinishStation() {
    if (!m_sets.Made(0))
        return 0;
    int largest = 0, chosen = 0, foresights = 0;
    // Finds the class with the largest count among the first set's targets. With counts 2 for
    // class 1 and 3 for class 3, class 3 wins; on a tie the class met first stays. A class above 3
    // counts as a target but never wins, and if all counts are zero the choice is class 0.
    ForEachBlock(m_sets.Node(0), kPlaneRecordSize, [&](int, std::vector<uint8_t>& r) {
        if (kind_of(r.data()) == plane::kKindTarget) {
            ++foresights;
            const int c = r[4];
            const int count = c < 4 ? m_settings[static_cast<size_t>(3 * c)] : 0;
            if (count > largest) {
                largest = count;
                chosen = c;
            }
        }
        return true;
    });
    // With fewer than two targets the backsights keep their class.
    if (foresights < 2)
        return 0;
    int failed = 0;
    for (int set = 0; set < 3 && m_sets.Made(set) && failed == 0; ++set) {
        const JDbNodeLoc node = m_sets.Node(set);
        ForEachBlock(node, kPlaneRecordSize, [&](int index, std::vector<uint8_t>& r) {
            // Only records that change are written back; a failed write ends both loops.
            if (kind_of(r.data()) == plane::kKindBacksight && r[4] != chosen) {
                r[4] = static_cast<uint8_t>(chosen);
                failed = PutOrReport(node, index, r.data(), kPlaneRecordSize);
            }
            return failed == 0;
        });
    }
    return failed;
}

// Also forgets the set nodes, so FinishStation has to run before this.
void PlaneWriter::ClearPairs() {
    m_pairs.Clear();
    m_sets.Clear();
}

void PlaneWriter::KeepPair(int kind, int pointClass, int pointNo, double first, double second) {
    // Narrowed here and in FindPair alike, so that both use the same key.
    m_pairs.Keep({kind, static_cast<int8_t>(pointClass), pointNo, first, second});
}

int PlaneWriter::FindPair(int kind, int pointClass, int pointNo, double* first, double* second) const {
    return m_pairs.Find(kind, static_cast<int8_t>(pointClass), pointNo, first, second);
}

} // namespace olza::restorer
