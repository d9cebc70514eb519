/*
 * Keeps one GNSS base record per subcommand in the table program's settings, as four text entries:
 * a shared prefix plus digit 0 for the kind and 1 to 3 for the values.
 */
#include "plugins/satplot/base_record.h"

#include "common/records/table_records.h"
#include "libs/prefstore/prefstore.h"
#include "platform/core/format.h"
#include "platform/core/text.h"

#include <string>

namespace olza::satplot {
namespace {

// Appends a single character, so n must stay within 0 to 9: prefix "HeiVrsBas" with 2 gives
// "HeiVrsBas2".
std::u16string key(const char16_t* prefix, int n) {
    return std::u16string(prefix) + char16_t(u'0' + n);
}

} // namespace

const char16_t* BaseKeyPrefix(int subCommand) {
    switch (subCommand) {
    case 1:
        return u"HeiVrsBas";
    case 2:
        return u"HeiRtkBas";
    default:
        return nullptr;
    }
}

// A missing or negative kind ends the load before the values are read; text that is not a number
// counts as kind 0.
GnssBaseRecord LoadBase(int subCommand) {
    GnssBaseRecord r;
    const char16_t* prefix = BaseKeyPrefix(subCommand);
    if (prefix == nullptr)
        return r;
    WCHAR text[260]{};
    if (GetAppJkn(records::kTableProgram, key(prefix, 0).c_str(), text) != 0)
        return r;
    r.kind = _wtoi(text);
    if (r.kind < 0)
        return r;
    double* values[] = {&r.first, &r.second, &r.height};
    for (int i = 1; i <= 3; ++i) {
        text[0] = 0;
        *values[i - 1] =
            GetAppJkn(records::kTableProgram, key(prefix, i).c_str(), text) == 0 ? _wtof(text) : 0.0;
    }
    return r;
}

void SaveBase(int subCommand, const GnssBaseRecord& r) {
    const char16_t* prefix = BaseKeyPrefix(subCommand);
    if (prefix == nullptr)
        return;
    const double values[] = {r.first, r.second, r.height};
    for (int i = 1; i <= 3; ++i)
        SetAppJkn(records::kTableProgram, key(prefix, i).c_str(), format(u"%.11f", values[i - 1]).c_str());
    // Written last, since loading reads the values only once a kind is present.
    SetAppJkn(records::kTableProgram, key(prefix, 0).c_str(), format(u"%d", r.kind).c_str());
}

} // namespace olza::satplot
