/*
 * Turns default stations between stored values and the texts the screen edits, and supplies rows
 * from an alignment part. ProfAddedText and ProfAddedValue are the two directions of one
 * conversion, with an empty text standing for no value. Storing parses the texts again, compares
 * the rows with the collected outbound records, and trims the stored list last.
 */
#include "programs/profobs/defaults.h"

#include "programs/profobs/work_record.h"

#include "libs/pointstore/pointstore.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace olza::profobs {

using records::ProfObsRecord;

std::u16string ProfAddedText(double added) {
    // Written as a negation so that NaN also gives an empty text.
    if (!(added < records::kProfNoValue))
        return u"";
    char buffer[64];
    // The small addition lifts values just under a rounding step: 12.34564995 prints as 12.3457
    // rather than 12.3456. It also keeps a tiny negative such as -0.00000001 from printing as
    // -0.0000.
    std::snprintf(buffer, sizeof buffer, "%.4lf", added + 0.0000001);
    return std::u16string(buffer, buffer + std::strlen(buffer));
}

double ProfAddedValue(const std::u16string& text) {
    if (text.empty())
        return records::kProfNoValue;
    std::string ascii;
    for (char16_t ch : text)
        ascii.push_back(ch < 0x80 ? static_cast<char>(ch) : '?');
    char* end = nullptr;
    const double v = std::strtod(ascii.c_str(), &end);
    // Text after the number is ignored, so "12.5m" gives 12.5; text with no leading number,
    // infinity and NaN give no value.
    return end != ascii.c_str() && std::isfinite(v) ? v : records::kProfNoValue;
}

ProfDefaultRow ProfProposeDefault(const ProfPitches& p, const ProfDefaultRow& last) {
    if (last.added.empty())
        return {u"", last.name};
    const ProfStationPos next = ProfNextStation(p, ProfAddedValue(last.added));
    return {ProfAddedText(ProfJoinStation(p, next.station, next.plus)),
            ProfStationName(p, next.station, next.plus)};
}

bool ProfReadAlignmentPart(int part, std::vector<ProfDefaultRow>* rows) {
    JDbNodeLoc root{};
    if (JDbNode0serch(1, &root, 2, part, u"") != 0)
        return false;
    rows->clear();
    JDbNodeLoc child{};
    // A root without children is a success with no rows, while a missing root returns false and
    // leaves the caller's rows untouched.
    if (JDbNode0top(root.part, root.node, root.slot, &child) != 0)
        return true;
    do {
        int at = -1;
        uint8_t block[24] = {};
        if (JDbData0top(child.part, child.node, child.slot, &at) != 0 ||
            JDbData0get(child.part, child.node, child.slot, &at, sizeof block, block) != 0)
            continue;
        double added;
        int32_t point;
        // The distance is taken from bytes 8 to 15 and the point number from bytes 16 to 19;
        // memcpy avoids an unaligned read.
        std::memcpy(&added, block + 8, sizeof added);
        std::memcpy(&point, block + 16, sizeof point);
        if (point >= 1)
            rows->push_back({ProfAddedText(added), ProfPointName(point)});
    } while (JDbNode0next(&child) == 0);
    return true;
}

bool ProfStoreDefaults(ProfObsContext& c, const std::vector<ProfDefaultRow>& rows) {
    ProfCollectRecords(c, kOutbound);
    std::vector<ProfObsRecord> observed;
    ProfObsRecord r;
    for (int n = 0; ProfGetCollected(c, n, &r) == 0; ++n)
        observed.push_back(r);
    const int count = std::min(static_cast<int>(rows.size()), kProfMaxDefaults);
    for (int j = 0; j < count; ++j) {
        records::ProfDefStation d;
        ProfPutText(d.name, rows[j].name);
        d.added = ProfAddedValue(rows[j].added);
        for (const ProfObsRecord& o : observed) {
            if (ProfText(o.name) == rows[j].name &&
                (o.type == records::kProfPole || std::fabs(o.distance - d.added) <= 0.0000001)) {
                d.observed = 1;
                break;
            }
        }
        if (ProfPutDefStation(c, j, d) != 0)
            return false;
    }
    // The last index to keep: 250 rows give 199, and no rows give -1.
    return ProfTrimDefStations(c, count - 1);
}

} // namespace olza::profobs
