/*
 * Turns the four width settings into a Widths and back, through text in the preference store. A
 * switch is on only when its text reads as 1, so a missing key leaves it off.
 */
#include "programs/xsecobs/widths.h"

#include "common/records/xsec_records.h"
#include "libs/prefstore/prefstore.h"
#include "platform/core/format.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace olza::xsecobs {

namespace {

constexpr int kProgram = records::kXsecProgram;

// The stored number; false when the key is missing or holds no number.
bool Stored(const char16_t* key, double* out) {
    // Returns false without touching *out when it fails, so the caller supplies the fallback.
    WCHAR text[260] = {};
    if (GetAppJkn(kProgram, key, text) != 0)
        return false;
    std::string s;
    // Characters outside ASCII become '?', which ends the number for strtod: digits before it
    // still count, while text that starts with one holds no number.
    for (const WCHAR* p = text; *p != u'\0'; ++p)
        s.push_back(*p < 0x80 ? static_cast<char>(*p) : '?');
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    if (end == s.c_str() || !std::isfinite(v))
        return false;
    *out = v;
    return true;
}

} // namespace

Widths ReadWidths() {
    Widths w;
    double v = 0.0;
    w.display = Stored(u"HabaDsp", &v) && v == 1.0;
    v = 0.0;
    w.check = Stored(u"HabaChk", &v) && v == 1.0;
    w.hasLeft = Stored(u"HabaL", &w.left);
    w.hasRight = Stored(u"HabaR", &w.right);
    if (!w.hasLeft)
        w.left = 0.0;
    if (!w.hasRight)
        w.right = 0.0;
    return w;
}

void WriteWidths(const Widths& w) {
    SetAppJkn(kProgram, u"HabaDsp", format(u"%d", w.display ? 1 : 0).c_str());
    SetAppJkn(kProgram, u"HabaChk", format(u"%d", w.check ? 1 : 0).c_str());
    SetAppJkn(kProgram, u"HabaL", format(u"%.3f", w.left).c_str());
    SetAppJkn(kProgram, u"HabaR", format(u"%.3f", w.right).c_str());
}

} // namespace olza::xsecobs
