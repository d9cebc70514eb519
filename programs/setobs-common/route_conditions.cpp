/*
 * Supplies the sets and limits that belong to a kind and grade, and turns a conditions record into
 * screen texts. ConditionsFor copies one table row into the record it is given, while TextsOf
 * formats what the record holds without consulting the table, so stored values are shown as
 * stored.
 */
#include "programs/setobs-common/route_conditions.h"

#include <cstdint>
#include <cstdio>

namespace olza::setobs {

namespace {

struct Row {
    uint8_t sets, vertical, distance, observation, doubleAngle, constant, distanceMm;
};

// Indexed by kind, then grade: kTable[0][1] gives 2 sets, an observation limit of 40 and a
// distance limit of 20 mm. The rows with a double angle limit of 0 are those with one set, where
// TextsOf shows dashes instead.
constexpr Row kTable[2][6] = {
    // 図根多角
    {{2, 1, 2, 20, 30, 60, 15},
     {2, 1, 2, 40, 60, 60, 20},
     {1, 1, 2, 20, 0, 60, 25},
     {1, 1, 1, 20, 0, 60, 30},
     {1, 1, 1, 40, 0, 60, 30},
     {1, 1, 1, 40, 0, 60, 30}},
    // 細部図根
    {{1, 1, 1, 40, 0, 90, 10},
     {1, 1, 1, 40, 0, 90, 15},
     {1, 1, 1, 60, 0, 90, 20},
     {1, 1, 1, 60, 0, 90, 30},
     {1, 1, 1, 60, 0, 90, 30},
     {1, 1, 1, 60, 0, 90, 30}},
};

std::u16string Number(int value, const char16_t* unit) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%d", value);
    // snprintf yields only ASCII digits and a sign here, so each char widens directly to one
    // char16_t.
    std::u16string out(buffer, buffer + std::char_traits<char>::length(buffer));
    return out + unit;
}

} // namespace

records::RouteConditionsRecord ConditionsFor(records::RouteConditionsRecord r, int kind, int grade) {
    r.observationClass = static_cast<uint8_t>(kind);
    r.accuracyClass = static_cast<uint8_t>(grade);
    // Tested on the int arguments before they index the table. Counts and limits stay as they came
    // in; the two class fields are already set.
    if (kind < 0 || kind > 1 || grade < 0 || grade > 5)
        return r;
    const Row& row = kTable[kind][grade];
    r.sets = row.sets;
    r.verticalSets = row.vertical;
    r.distanceSets = row.distance;
    r.observationLimit = row.observation;
    r.doubleAngleLimit = row.doubleAngle;
    r.constantLimit = row.constant;
    r.distanceLimit = row.distanceMm;
    return r;
}

ConditionTexts TextsOf(const records::RouteConditionsRecord& r) {
    ConditionTexts t;
    // Fewer than two sets changes the difference label and replaces the double angle limit with
    // dashes, whatever number the record holds.
    const bool oneSet = r.sets < 2;
    t.sets = Number(r.sets, u"対回");
    t.verticalSets = Number(r.verticalSets, u"対回");
    t.distanceSets = Number(r.distanceSets, u"ｾｯﾄ");
    t.differenceLabel = oneSet ? u"較差" : u"観測差";
    t.observationLimit = Number(r.observationLimit, u"”");
    t.doubleAngleLimit = oneSet ? u"---" : Number(r.doubleAngleLimit, u"”");
    t.constantLimit = Number(r.constantLimit, u"”");
    t.distanceLimit = Number(r.distanceLimit, u"mm");
    return t;
}

} // namespace olza::setobs
