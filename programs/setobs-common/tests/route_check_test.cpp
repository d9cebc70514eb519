// The route check on hand-made station tables: every message it gives, forwards and reversed.

#include "programs/setobs-common/route_check.h"

#include <gtest/gtest.h>

#include <vector>

namespace olza::setobs {
namespace {

// Fills a fresh Context from each row of a case table, runs CheckRoute on it and compares the
// message and the ok flag. A row holds the route's points and flags, then its stations in table
// order. The table also fixes which complaint wins when several would fit, so the order of the
// checks matters as much as their texts.
struct Station {
    int point, backsight, foresight;
};

// Rows are filled by position, so the six ints must keep this order; swapping two would still
// compile and quietly test another route.
struct RouteCase {
    const char* what;
    bool hasDefinition;
    int start, backsight, arrival, attach, attachUsed, reverse;
    std::vector<Station> stations;
    const char16_t* message;
};

// The last check compares a row's message with this pointer, not with its text, so a row that
// expects success has to name kOk.
const char16_t* const kOk = u"路線チェックを完了しました。\n正常に構成されています。";

// The rows share one route: start 1, backsight 2, arrival 5 and, where used, attach point 6.
// Walked whole it is {1, 2, 3}, {3, 1, 5}, {5, 3, 6}: a station stands on the last foresight and
// looks back at the station before. With {4, 1, 5} second, 4 is not the 3 just sighted, so the
// message names 4 and 3; with {3, 7, 5} it names 3 and 7.
TEST(SetObsRouteCheck, EveryMessage) {
    // Some rows hold more than one fault: {1, 0, 0} alone counts as too few stations, and the
    // first row's stations would, with a definition, earn the message about the arrival point.
    const RouteCase cases[] = {
        {"no definition", false, 1, 2, 5, 6, 1, 0, {{1, 2, 3}, {3, 1, 5}}, u"路線データが未登録です。"},
        {"no station", true, 1, 2, 5, 6, 1, 0, {}, u"器械点数が不足しています\n2点以上観測してください。"},
        {"one station, not a missing backsight",
         true,
         1,
         2,
         5,
         6,
         1,
         0,
         {{1, 0, 0}},
         u"器械点数が不足しています\n2点以上観測してください。"},
        {"backsight missing",
         true,
         1,
         2,
         5,
         6,
         1,
         0,
         {{1, 2, 3}, {3, 0, 5}},
         u"器械点No[3]から後視点が\n観測されていません"},
        {"foresight missing",
         true,
         1,
         2,
         5,
         6,
         1,
         0,
         {{1, 2, 0}, {3, 1, 5}},
         u"器械点No[1]から図根点が\n観測されていません"},
        {"not from the start",
         true,
         1,
         2,
         5,
         6,
         1,
         0,
         {{3, 1, 5}, {5, 3, 6}},
         u"出発点から観測されていません。"},
        {"wrong backsight at the start",
         true,
         1,
         2,
         5,
         6,
         1,
         0,
         {{1, 9, 3}, {3, 1, 5}},
         u"路線が正しく構成されていません。\n器械点No[1]で路線が\n途切れています。\n"
         u"器械点No[9]からの観測が\n行われていません。"},
        {"a station skipped",
         true,
         1,
         2,
         5,
         6,
         1,
         0,
         {{1, 2, 3}, {4, 1, 5}},
         u"路線が正しく構成されていません。\n器械点No[4]で路線が\n途切れています。\n"
         u"器械点No[3]からの観測が\n行われていません。"},
        {"backsight differs midway",
         true,
         1,
         2,
         5,
         6,
         1,
         0,
         {{1, 2, 3}, {3, 7, 5}},
         u"路線が正しく構成されていません。\n器械点No[3]で路線が\n途切れています。\n"
         u"器械点No[7]からの観測が\n行われていません。"},
        {"no attach: arrival not sighted",
         true,
         1,
         2,
         5,
         0,
         0,
         0,
         {{1, 2, 3}, {3, 1, 4}},
         u"最終器械点で到着点が\n観測されていません。"},
        {"no attach: whole", true, 1, 2, 5, 0, 0, 0, {{1, 2, 3}, {3, 1, 5}}, kOk},
        {"attach: not from the arrival",
         true,
         1,
         2,
         5,
         6,
         1,
         0,
         {{1, 2, 3}, {3, 1, 5}},
         u"到着点から観測されていません。"},
        {"attach: attach point not sighted",
         true,
         1,
         2,
         5,
         6,
         1,
         0,
         {{1, 2, 3}, {3, 1, 5}, {5, 3, 7}},
         u"取付点が観測されていません。"},
        {"attach: whole", true, 1, 2, 5, 6, 1, 0, {{1, 2, 3}, {3, 1, 5}, {5, 3, 6}}, kOk},
        // Reversed: the start point is the last station of the table, walked backwards.
        {"reverse: whole", true, 1, 2, 5, 6, 1, 1, {{5, 3, 6}, {3, 1, 5}, {1, 2, 3}}, kOk},
        {"reverse: start not last",
         true,
         1,
         2,
         5,
         6,
         1,
         1,
         {{1, 2, 3}, {3, 1, 5}, {5, 3, 6}},
         u"出発点から観測されていません。"},
        {"reverse: broken",
         true,
         1,
         2,
         5,
         6,
         1,
         1,
         {{5, 3, 6}, {4, 1, 5}, {1, 2, 3}},
         u"路線が正しく構成されていません。\n器械点No[4]で路線が\n途切れています。\n"
         u"器械点No[3]からの観測が\n行われていません。"},
        {"reverse: attach not sighted",
         true,
         1,
         2,
         5,
         6,
         1,
         1,
         {{5, 3, 8}, {3, 1, 5}, {1, 2, 3}},
         u"取付点が観測されていません。"},
        {"reverse: no attach, arrival missing",
         true,
         1,
         2,
         5,
         0,
         0,
         1,
         {{3, 1, 4}, {1, 2, 3}},
         u"最終器械点で到着点が\n観測されていません。"},
    };
    for (const RouteCase& rc : cases) {
        Context c;
        c.hasDefinition = rc.hasDefinition;
        c.definition.startPoint = rc.start;
        c.definition.backsightPoint = rc.backsight;
        c.definition.arrivalPoint = rc.arrival;
        c.definition.attachPoint = rc.attach;
        c.definition.attachUsed = rc.attachUsed;
        c.definition.reverse = rc.reverse;
        for (const Station& s : rc.stations) {
            // The count serves as the index before it goes up, so it ends as the number of
            // stations filled in.
            StationSlot& slot = c.stations[static_cast<size_t>(c.stationCount++)];
            slot.kind = records::kCtrlStation;
            slot.stationPoint = s.point;
            slot.backsightPoint = s.backsight;
            slot.foresightPoint = s.foresight;
        }
        RouteCheckResult r = CheckRoute(c);
        // EXPECT_TRUE prints neither text on failure, hence the row's name in the output.
        EXPECT_TRUE(r.message == rc.message) << rc.what;
        EXPECT_EQ(r.ok, rc.message == kOk) << rc.what;
    }
}

} // namespace
} // namespace olza::setobs
