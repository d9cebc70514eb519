/*
 * Decides whether the stations in the context form the defined route, and returns the message for
 * the first fault met. CheckRoute tests the definition, the station count and the sightings of
 * every station, then follows the chain through the table and compares its end with the arrival or
 * attach point. It only reads the context and leaves showing the message to the caller.
 */
#include "programs/setobs-common/route_check.h"

#include <cstdio>

namespace olza::setobs {

namespace {

// A message with point numbers put in for its "%ld"s.
std::u16string Format(std::u16string_view pattern, long a, long b = 0) {
    std::u16string out;
    int used = 0;
    for (size_t i = 0; i < pattern.size(); ++i) {
        // Near the end of the pattern substr returns fewer than three characters, which simply do
        // not match.
        if (pattern.substr(i, 3) == u"%ld") {
            char buffer[24];
            // The first "%ld" takes a, every later one b.
            std::snprintf(buffer, sizeof buffer, "%ld", used++ == 0 ? a : b);
            for (const char* p = buffer; *p != 0; ++p)
                out.push_back(static_cast<char16_t>(*p));
            // Together with the loop's own increment this skips the three characters of "%ld".
            i += 2;
        } else {
            out.push_back(pattern[i]);
        }
    }
    return out;
}

RouteCheckResult Fail(std::u16string message) {
    return RouteCheckResult{std::move(message), false};
}

} // namespace

RouteCheckResult CheckRoute(const Context& c) {
    if (!c.hasDefinition)
        return Fail(u"路線データが未登録です。");
    if (c.stationCount < 2)
        return Fail(u"器械点数が不足しています\n2点以上観測してください。");
    for (int i = 0; i < c.stationCount; ++i) {
        const StationSlot& s = c.stations[static_cast<size_t>(i)];
        if (s.backsightPoint == 0)
            return Fail(Format(u"器械点No[%ld]から後視点が\n観測されていません", s.stationPoint));
        if (s.foresightPoint == 0)
            return Fail(Format(u"器械点No[%ld]から図根点が\n観測されていません", s.stationPoint));
    }
    const RouteDefinitionRecord& d = c.definition;
    const bool reverse = d.reverse != 0;
    const int step = reverse ? -1 : 1;
    // Reverse only changes the end of the table the walk begins at; in both directions the first
    // station visited must be the definition's start point.
    int at = reverse ? c.stationCount - 1 : 0;
    if (c.stations[static_cast<size_t>(at)].stationPoint != d.startPoint)
        return Fail(u"出発点から観測されていません。");
    int expectedStation = d.startPoint;
    int expectedBacksight = d.backsightPoint;
    int last = at;
    // Each station must stand on the point the previous one sighted ahead and look back at the
    // previous station. If station 1 sights 2, the next slot must have station 2 with backsight 1.
    for (; at >= 0 && at < c.stationCount; at += step) {
        const StationSlot& s = c.stations[static_cast<size_t>(at)];
        if (s.stationPoint != expectedStation || s.backsightPoint != expectedBacksight) {
            // With the right backsight the station is wrong, so the expected station is named;
            // otherwise the slot's own backsight is. Expecting station 2 with backsight 1, a slot
            // 5 with backsight 1 reports 5 and 2, a slot 2 with backsight 7 reports 2 and 7.
            const long missing = s.backsightPoint == expectedBacksight ? expectedStation : s.backsightPoint;
            return Fail(Format(u"路線が正しく構成されていません。\n器械点No[%ld]で路線が\n途切れています。\n"
                               u"器械点No[%ld]からの観測が\n行われていません。",
                               s.stationPoint, missing));
        }
        expectedStation = s.foresightPoint;
        expectedBacksight = s.stationPoint;
        last = at;
    }
    const StationSlot& end = c.stations[static_cast<size_t>(last)];
    // Without an attach point the last station sights the arrival point. With one, the last
    // station stands on the arrival point and sights the attach point.
    if (d.attachUsed == 0) {
        if (end.foresightPoint != d.arrivalPoint)
            return Fail(u"最終器械点で到着点が\n観測されていません。");
    } else {
        if (end.stationPoint != d.arrivalPoint)
            return Fail(u"到着点から観測されていません。");
        if (end.foresightPoint != d.attachPoint)
            return Fail(u"取付点が観測されていません。");
    }
    return RouteCheckResult{u"路線チェックを完了しました。\n正常に構成されています。", true};
}

} // namespace olza::setobs
