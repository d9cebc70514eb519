/*
 * Rebuilds one cross-section record in the store, node by node. Create must come first: it makes
 * the part, writes the header at the root and creates the child nodes that the other two methods
 * write into. PutSection then fills the first child and AddPoint the third, the second staying
 * empty. Apart from Create's part number, results are 0 for success and 1 or the append's own code
 * for failure.
 */
#include "programs/restorer/xsec_writer.h"

#include "common/records/xsec_records.h"

#include <cstring>

namespace olza::restorer {
namespace {

constexpr int kSection = sizeof(records::XsecKnownPoint);
constexpr int kXsecRecord = sizeof(records::XsecObsRecord);
static_assert(sizeof(records::XsecStationRecord) == 24 && kSection == 120 && kXsecRecord == 104);

#pragma pack(push, 1)
// Packed so that the fields fill exactly the 24 bytes of the station record: 8 for the distance,
// 12 for the values and 4 of padding.
struct Header {
    double distance;
    int16_t values[6];
    uint8_t pad[4];
};
#pragma pack(pop)
static_assert(sizeof(Header) == sizeof(records::XsecStationRecord));

// The section name, a UTF-16 text at offset 0: up to its terminator or the end of its field.
std::u16string name_of(const uint8_t* r) {
    std::u16string n;
    // The bound covers a name that fills its field and so has no terminator.
    for (size_t i = 0; i < sizeof(records::XsecKnownPoint::name); i += 2) {
        char16_t c = static_cast<char16_t>(r[i] | (r[i + 1] << 8));
        if (c == 0)
            break;
        n.push_back(c);
    }
    return n;
}

} // namespace

int XsecWriter::Create(int year, int month, int day, int value4, int value5, double distance,
                       const std::u16string& name, int* part) {
    // A set-up node belongs to one part, so a new part starts without one.
    m_hasSetup = false;
    if (!CreatePart(name, records::kXsecProgram, u"横断観測", 1, part, &m_root))
        return 1;
    Header h{distance,
             {static_cast<int16_t>(year), static_cast<int16_t>(month), static_cast<int16_t>(day),
              static_cast<int16_t>(value4), static_cast<int16_t>(value5), 0},
             {}};
    if (AppendOrReport(m_root, &h, sizeof h) != 0)
        return 1;
    return AddChildren(m_root, m_children.data(), static_cast<int>(m_children.size()));
}

int XsecWriter::PutSection(const void* record120) {
    const std::u16string wanted = name_of(static_cast<const uint8_t*>(record120));
    // Sections are matched by name alone; bytes after the name's terminator play no part. The
    // search stops at the first match, and -1 means that the section is new.
    int found = -1;
    ForEachBlock(m_children[0], kSection, [&](int index, std::vector<uint8_t>& r) {
        if (name_of(r.data()) != wanted)
            return true;
        found = index;
        return false;
    });
    const bool ok = found == -1 ? AddBlock(m_children[0], record120, kSection)
                                : PutBlock(m_children[0], found, record120, kSection);
    if (!ok) {
        ShowWriteFailure();
        return 1;
    }
    return 0;
}

int XsecWriter::AddPoint(int newSetup, const void* record104) {
    if (newSetup == 0) {
        if (!AddNode(m_children[2], &m_setup)) {
            m_hasSetup = false;
            ShowWriteFailure();
            return 1;
        }
        m_hasSetup = true;
    }
    // Records that arrive before a set-up node exists have nowhere to go; they are skipped and
    // reported as success.
    if (!m_hasSetup)
        return 0;
    return AppendOrReport(m_setup, record104, kXsecRecord);
}

} // namespace olza::restorer
