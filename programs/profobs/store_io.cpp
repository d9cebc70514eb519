/*
 * Builds the context's table entries from a stored record and writes safety copies of records and
 * of the profile header. A safety copy is a kind, a run and a body, sent with the size that
 * belongs to its kind. The result of each such write is handed to c.safety.
 */
#include "programs/profobs/store_io.h"

#include "outside/VIGILANC/vigilanc.h"

#include <cstring>
#include <vector>

namespace olza::profobs::detail {

using records::ProfObsRecord;
using records::ProfSafetyRecord;

ProfTpEntry TpEntryOf(const ProfObsRecord& r, const JDbNodeLoc& node) {
    ProfTpEntry e;
    e.state = kTpStored;
    e.method = r.method;
    e.type = r.type;
    std::memcpy(e.name, r.name, sizeof e.name);
    // The record's name is copied as raw characters, so the end is forced here: at most 12
    // characters remain whatever the record held.
    e.name[12] = u'\0';
    e.distance = r.distance;
    e.node = node;
    return e;
}

ProfPointEntry PointOf(const ProfObsRecord& r, int tp, int dataIndex) {
    ProfPointEntry p;
    p.tp = tp;
    p.method = r.method;
    p.type = r.type;
    std::memcpy(p.name, r.name, sizeof p.name);
    p.name[12] = u'\0';
    p.added = r.distance;
    p.dataIndex = dataIndex;
    return p;
}

void WriteError(const ProfObsContext& c) {
    // The callback is optional; without one a write error passes silently.
    if (c.onWriteError)
        c.onWriteError();
}

void SafetyRecord(const ProfObsContext& c, const ProfObsRecord& record) {
    ProfSafetyRecord s;
    const bool tp = record.kind == records::kProfKindTp;
    s.kind = tp ? records::kProfSafetyTp : records::kProfSafetyObs;
    s.run = c.run == kOutbound ? 1 : 2;
    // A TP copies only its own leading bytes of the record, and the size passed below must follow
    // the same choice.
    std::memcpy(s.body, &record, tp ? records::kProfTpBytes : sizeof record);
    c.safety.Written(VigilancyWrite(static_cast<uint16_t>(c.programNo), &s,
                                    tp ? records::kProfSafetyTpSize : records::kProfSafetyObsSize));
}

void SafetyHeader(const ProfObsContext& c) {
    ProfSafetyRecord s;
    s.kind = records::kProfSafetyHeader;
    s.run = 0;
    char16_t name[16]{};
    ProfPutText(name, c.profileName);
    std::memcpy(s.body, name, sizeof name);
    // The name fills a fixed, zero-padded field of 16 characters, so the header starts at byte 32
    // of the body however long the name is.
    std::memcpy(s.body + sizeof name, &c.header, sizeof c.header);
    c.safety.Written(VigilancyWrite(static_cast<uint16_t>(c.programNo), &s, records::kProfSafetyHeaderSize));
}

} // namespace olza::profobs::detail
