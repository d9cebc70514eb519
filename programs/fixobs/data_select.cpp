/*
 * Walks the stored data sets in the order the store gives them and keeps those of this program
 * that suit the mode.
 */
#include "programs/fixobs/data_select.h"

#include "programs/fixobs/work_record.h"

#include "common/records/fix_records.h"
#include "libs/pointstore/pointstore.h"

namespace olza::fixobs {

namespace {

bool Eligible(int mode, int number, FixDataSummary* d) {
    if (!FixSummarizeData(number, d))
        return false;
    switch (mode) {
    // Modes 0 and 1 count as reference data here, so one point is enough; other data must have
    // points and all of them complete.
    case 2:
        // Reference data needs a check point; check data can be observed again only when complete.
        return d->mode == 0 || d->mode == 1 ? d->hasPoints : d->hasPoints && d->allComplete;
    case 3:
        return d->mode == 2;
    case 4:
    case 5:
        return d->mode == 0 || d->mode == 2;
    default:
        return false;
    }
}

} // namespace

std::vector<FixDataRow> FixEligibleData(int mode) {
    std::vector<FixDataRow> rows;
    int part = 0;
    for (int found = JDbPart0first(&part, 0); found == 0; found = JDbPart0next(&part, 0)) {
        WCHAR name[260] = {}, title[260] = {};
        int owner = 0, value = 0;
        // A set whose details cannot be read is passed over, and the walk goes on.
        if (JDbPart0inf(part, name, &owner, title, &value) != 0 || owner != records::kFixProgram ||
            value != 1)
            continue;
        FixDataSummary d;
        if (Eligible(mode, part, &d))
            rows.push_back({part, name, title, d.ref});
    }
    return rows;
}

} // namespace olza::fixobs
