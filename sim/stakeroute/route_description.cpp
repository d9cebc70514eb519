/*
 * Turns a text description into alignments and stake routes in the store, in three stages: parse
 * every line, check that the parts and points are free, then write. Each stage reports by a
 * string, empty for success, and the first failure ends the work. Nothing here undoes a write, so
 * whatever can be refused is refused before the first one. The caller must have set the device
 * root and opened the point and part stores beforehand.
 */
#include "sim/stakeroute/route_description.h"

#include "common/records/route_records.h"
#include "libs/pointstore/pointstore.h"
#include "outside/alignkit/fixture/route_fixture.h"
#include "platform/core/utf.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <set>
#include <sstream>
#include <vector>

namespace olza::stakeroute {
namespace {

using Alignment = DescribedAlignment;
using Route = DescribedRoute;
using Parsed = RouteDescription;

// The highest number of the coordinate list.
constexpr int kLastPoint = 99999;

// The whole word must be the number: from_chars stops at the first character it cannot use, so
// "12x" is refused by the test on end. Overflow and an empty word give an error code.
template <class T>
std::optional<T> Number(const std::string& word) {
    T value{};
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (ec != std::errc() || end != word.data() + word.size())
        return std::nullopt;
    // from_chars accepts "inf" and "nan" for floating-point types, which no later comparison could
    // be trusted to catch.
    if constexpr (std::is_floating_point_v<T>)
        if (!std::isfinite(value))
            return std::nullopt;
    return value;
}

// A word as a whole number in [low, high], else an error naming what it is.
int Whole(const std::string& word, const char* what, int low, int high, std::string& error) {
    // On a bad word error is overwritten and 0 comes back if nothing was parsed, so the caller can
    // go on through its line. With several bad words in a line, the last one is reported.
    const auto v = Number<int>(word);
    if (!v || *v < low || *v > high)
        error = std::string(what) + " must be a whole number from " + std::to_string(low) + " to " +
                std::to_string(high) + ", not \"" + word + "\"";
    return v.value_or(0);
}

double Real(const std::string& word, const char* what, std::string& error) {
    const auto v = Number<double>(word);
    // The limit holds for both signs, as arc radii and coordinates may be negative.
    if (!v || std::fabs(*v) > 1e6)
        error = std::string(what) + " must be a number (metres), not \"" + word + "\"";
    return v.value_or(0);
}

// A name of the part table: 1 to 14 characters.
std::u16string PartName(const std::string& word, std::string& error) {
    // size() counts UTF-16 units, so a character outside the basic plane takes two of the 14.
    // CheckFree's name buffer of 15 has room for these and a terminator.
    std::u16string name = from_utf8(word);
    if (name.empty() || name.size() > 14)
        error = "a name has 1 to 14 characters, not \"" + word + "\"";
    return name;
}

// Adds one line's item to out and returns the error, if any. An item may be added even when its
// line has an error, so out is of use only if the result is empty. The caller passes at least one
// word.
std::string ParseLine(const std::vector<std::string>& w, int line, Parsed& out) {
    std::string error;
    if (w[0] == "alignment") {
        if (w.size() != 4)
            return "expected: alignment PART NAME FIRST-POINT";
        Alignment a;
        a.line = line;
        a.part = Whole(w[1], "the part", 1, 999, error);
        a.name = PartName(w[2], error);
        a.firstPoint = Whole(w[3], "the first point", 1, kLastPoint, error);
        out.alignments.push_back(std::move(a));
    } else if (w[0] == "main") {
        if (out.alignments.empty())
            return "a main point before any alignment line";
        // Main points belong to the latest alignment line, even if a route line stands between
        // them.
        Alignment& a = out.alignments.back();
        if (!a.mains.empty() && a.mains.back().kind == records::kElemEnd)
            return "a main point after the alignment's end point";
        alignkit_fixture::AlignmentMain m;
        // Missing words are read as empty ones; a line too short then has no valid kind either and
        // gets the usage message below, in place of the number errors.
        m.x = Real(w.size() > 1 ? w[1] : "", "X", error);
        m.y = Real(w.size() > 2 ? w[2] : "", "Y", error);
        m.addDist = Real(w.size() > 3 ? w[3] : "", "the added distance", error);
        const std::string kind = w.size() > 4 ? w[4] : "";
        if (kind == "straight" && w.size() == 5) {
            m.kind = records::kElemStraight;
        } else if (kind == "end" && w.size() == 5) {
            m.kind = records::kElemEnd;
        } else if (kind == "arc" && w.size() == 6) {
            m.kind = records::kElemArc;
            m.radius = Real(w[5], "the radius", error);
            // Tested only without an earlier error: a radius that is no number also reads as 0 and
            // would get the wrong message.
            if (error.empty() && std::fabs(m.radius) < 0.001)
                error = "an arc's radius must not be 0";
        } else {
            return "expected: main X Y ADDED-DISTANCE straight|arc RADIUS|end";
        }
        // Strictly greater, so two main points at the same distance are refused.
        if (error.empty() && !a.mains.empty() && m.addDist <= a.mains.back().addDist)
            error = "the added distance must grow along the alignment";
        a.mains.push_back(m);
    } else if (w[0] == "route") {
        // Eight words leave room for at least one width.
        if (w.size() < 8)
            return "expected: route PART NAME ALIGNMENT PITCH FIRST-POINT STATIONS WIDTH...";
        Route r;
        r.line = line;
        r.layout.part = Whole(w[1], "the part", 1, 999, error);
        r.layout.name = PartName(w[2], error);
        r.layout.alignment = Whole(w[3], "the alignment", 1, 999, error);
        r.layout.pitch = Whole(w[4], "the pitch", 1, 100, error);
        r.layout.firstPoint = Whole(w[5], "the first point", 1, kLastPoint, error);
        r.layout.stations = Whole(w[6], "the number of stations", 1, 999, error);
        for (size_t i = 7; i < w.size(); ++i) {
            r.layout.widths.push_back(Real(w[i], "a width", error));
            if (error.empty() && r.layout.widths.back() <= 0)
                error = "a width must be more than 0, not \"" + w[i] + "\"";
        }
        out.routes.push_back(std::move(r));
    } else {
        return "unknown line \"" + w[0] + "\" (alignment, main or route)";
    }
    return error;
}

std::string AtLine(int line, const std::string& what) {
    return "line " + std::to_string(line) + ": " + what;
}

// A part or a point the description would write over: the store would add a second route to a
// part of the same program and move a point that is there already, so both are refused.
std::string CheckFree(const Parsed& parsed) {
    // Shared by all items, so the sets catch clashes inside the description, while the store
    // lookups catch those with what is already stored.
    std::set<int> parts, points;
    auto part = [&](int line, int no) -> std::string {
        WCHAR name[15] = {}, title[21] = {};
        int program = 0, value = 0;
        if (!parts.insert(no).second || JDbPart0inf(no, name, &program, title, &value) == 0)
            return AtLine(line, "part " + std::to_string(no) + " is already in use");
        return {};
    };
    // Counted wide: a route line of a million widths makes more points than an int holds.
    auto range = [&](int line, int first, int64_t count) -> std::string {
        // From first point 99990, 10 points fit and 11 are refused. Being tested before the loop,
        // this also keeps the loop below 100000 rounds.
        if (count > kLastPoint - first + 1)
            return AtLine(line, std::to_string(count) + " points from point " + std::to_string(first) +
                                    " run past point " + std::to_string(kLastPoint));
        for (int no = first; no < first + count; ++no)
            if (!points.insert(no).second || JZaSearchNo(no) >= 0)
                return AtLine(line, "point " + std::to_string(no) + " is already in use");
        return {};
    };
    // The range is looked at only when the part is free. All alignments come before the routes,
    // whatever their order in the text.
    for (const Alignment& a : parsed.alignments)
        if (std::string e = part(a.line, a.part);
            !e.empty() || !(e = range(a.line, a.firstPoint, static_cast<int64_t>(a.mains.size()))).empty())
            return e;
    for (const Route& r : parsed.routes) {
        // Each station takes one point and two more for each width: 3 widths make 7, so 20
        // stations take 140 numbers.
        const int64_t perStation = 1 + 2 * static_cast<int64_t>(r.layout.widths.size());
        if (std::string e = part(r.line, r.layout.part);
            !e.empty() || !(e = range(r.line, r.layout.firstPoint, r.layout.stations * perStation)).empty())
            return e;
    }
    return {};
}

} // namespace

// Needs no store. Clears parsed first and stops at the first bad line.
std::string ReadRouteDescription(std::istream& in, RouteDescription& parsed) {
    parsed = {};
    std::string text;
    for (int line = 1; std::getline(in, text); ++line) {
        // A hash starts a comment anywhere, even inside a name, and the split at white space means
        // that names cannot hold blanks. Lines left empty still count in the line number.
        if (const size_t hash = text.find('#'); hash != std::string::npos)
            text.erase(hash);
        std::istringstream words(text);
        std::vector<std::string> w;
        for (std::string word; words >> word;)
            w.push_back(word);
        if (w.empty())
            continue;
        if (std::string error = ParseLine(w, line, parsed); !error.empty())
            return AtLine(line, error);
    }
    // Only possible once all lines are read, as main lines may follow until the end. The error
    // names the alignment's own line.
    for (const Alignment& a : parsed.alignments)
        if (a.mains.size() < 2 || a.mains.back().kind != records::kElemEnd)
            return AtLine(a.line, "an alignment needs two or more main lines, the last one \"end\"");
    if (parsed.routes.empty())
        return "no route line";
    return {};
}

std::string WriteRouteDescription(std::istream& in) {
    Parsed parsed;
    if (std::string error = ReadRouteDescription(in, parsed); !error.empty())
        return error;
    if (std::string error = CheckFree(parsed); !error.empty())
        return error;
    // Alignments go first, because a route may refer to one from the same description. The fuzz
    // harness looks for "store refused" and "could not be written" in the errors to tell a partial
    // write from an early refusal, so keep those words in step with it.
    for (const Alignment& a : parsed.alignments)
        if (alignkit_fixture::WriteAlignment(a.part, a.name, a.firstPoint, a.mains) != 0)
            return AtLine(a.line, "the store refused the alignment");
    for (const Route& r : parsed.routes) {
        // Only a negative result counts as failure. The alignment number was checked for its range
        // alone, so one that does not exist shows up here, after earlier items were written.
        const int stations = alignkit_fixture::WriteStakeRoute(r.layout);
        if (stations < 0)
            return AtLine(r.line, "the route could not be written: alignment " +
                                      std::to_string(r.layout.alignment) + " cannot be opened");
    }
    return {};
}

} // namespace olza::stakeroute
