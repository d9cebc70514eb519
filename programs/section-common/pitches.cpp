/*
 * Reads, checks and writes the pitches and name prefix kept under one shared program number.
 * Stored text goes through StoredInt and then CheckedPitches, so ReadPitches returns usable
 * pitches even from damaged settings. WritePitches stores what it is given, so callers check
 * first.
 */
#include "programs/section-common/pitches.h"

#include "libs/prefstore/prefstore.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace olza::section {

namespace {

constexpr int kShared = 99999;

// The stored integer; a text that is no whole number reads as out of range.
int StoredInt(const char16_t* key, int missing) {
    WCHAR text[260] = {};
    if (GetAppJkn(kShared, key, text) != 0)
        return missing;
    std::string digits;
    for (const WCHAR* p = text; *p != u'\0'; ++p)
        digits.push_back(*p < 0x80 ? static_cast<char>(*p) : '?');
    char* end = nullptr;
    // Parsing stops at the first character that is no digit: "20m" gives 20. Text without a
    // leading number, or a value beyond a million either way, gives 0, which CheckedPitches
    // replaces.
    const long v = std::strtol(digits.c_str(), &end, 10);
    if (end == digits.c_str() || v < -1000000 || v > 1000000)
        return 0;
    return static_cast<int>(v);
}

std::u16string Number(int v) {
    const std::string t = std::to_string(v);
    return std::u16string(t.begin(), t.end());
}

} // namespace

Pitches CheckedPitches(int station, int inter, std::u16string prefix) {
    Pitches p;
    p.station = station >= 1 && station <= 1000 ? station : kDefaultPitch;
    // Needs p.station settled first. Station 10 with intermediate 50 gives min(20, 10) = 10.
    p.inter = inter >= 1 && inter <= p.station ? inter : std::min(kDefaultPitch, p.station);
    if (prefix.size() > kPrefixRoom)
        prefix.resize(kPrefixRoom);
    p.prefix = std::move(prefix);
    return p;
}

Pitches ReadPitches(int interMissing) {
    WCHAR prefix[260] = {};
    // "No." stands in for a missing key only; a stored empty prefix stays empty.
    std::u16string text = GetAppJkn(kShared, u"FKname", prefix) == 0 ? std::u16string(prefix) : u"No.";
    return CheckedPitches(StoredInt(u"StPichi", kDefaultPitch), StoredInt(u"ClPichi", interMissing),
                          std::move(text));
}

void WritePitches(const Pitches& p) {
    SetAppJkn(kShared, u"StPichi", Number(p.station).c_str());
    SetAppJkn(kShared, u"ClPichi", Number(p.inter).c_str());
    SetAppJkn(kShared, u"FKname", p.prefix.c_str());
}

} // namespace olza::section
