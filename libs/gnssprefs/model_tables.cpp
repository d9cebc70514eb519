// The receiver and antenna model tables and their lookups.

#include "libs/gnssprefs/model_tables.h"

#include "libs/gnssprefs/gnssprefs.h"
#include "libs/prefstore/jkn_text.h"
#include "outside/mathkit/mathkit.h"

#include <array>

namespace olza::gnssprefs {
namespace {

// The position here is the index GetRcvList takes, so reordering rows changes what an index means.
// The size is written out: adding a row without raising it fails to compile, and removing one
// without lowering it leaves a blank row with code 0.
constexpr std::array<GpsRcvEntry, 15> kReceivers = {{
    {26, u"Velmar 10"},
    {69, u"Velmar 10 II"},
    {31, u"Velmar 20"},
    {50, u"Velmar 20-GNSS"},
    {115, u"Velmar 30"},
    {27, u"Velmar 40"},
    {64, u"Velmar 40 II"},
    {32, u"Velmar 50"},
    {44, u"Velmar 50-2"},
    {71, u"Velmar 50-3"},
    {114, u"Velmar 60"},
    {48, u"Velmar 60-2"},
    {51, u"Velmar 70"},
    {53, u"Velmar 70-2"},
    {80, u"Velmar 70-3"},
}};

// Code 0 is a real row, so a lookup of 0 succeeds with index 0; only -1 means not found.
constexpr std::array<GpsAntEntry, 13> kAntennas = {{
    {0, u"Unknown External", u"E", 0.0},
    {85, u"Sirocan", u"KZ", 0.046},
    {86, u"Sirocan Geodetic", u"GZ", 0.05326},
    {184, u"Sirocan - Model 2", u"KS", 0.0843},
    {185, u"Sirocan Geodetic 2", u"GS", 0.08546},
    {265, u"Sirocan Geodetic 2 RoHS", u"GE", 0.08546},
    {97, u"Velmar 50/40 Internal", u"K4", 0.0649},
    {186, u"Velmar 50 GNSS Internal", u"I5", 0.0649},
    {252, u"Velmar 60 Internal", u"I4", 0.0649},
    {198, u"Velmar 60-2 Internal", u"K2", 0.0649},
    {199, u"Velmar 70 Internal", u"I6", 0.0649},
    {253, u"Velmar 70-2 Internal", u"I7", 0.0649},
    {381, u"Velmar 70-3 Internal", u"K7", 0.0649},
}};

// The first row with the code, as callers rely on the table order.
int find_antenna(int code) {
    // A plain scan, since the codes are not in ascending order (265 stands before 97). Code 97
    // gives 6.
    for (size_t i = 0; i < kAntennas.size(); ++i)
        if (kAntennas[i].code == code)
            return static_cast<int>(i);
    return -1;
}

} // namespace

// The span views a constant array with static storage, so it stays valid for the whole run.
std::span<const GpsRcvEntry> receiver_models() {
    return kReceivers;
}

std::span<const GpsAntEntry> antenna_models() {
    return kAntennas;
}

} // namespace olza::gnssprefs

using olza::gnssprefs::kAntennas;
using olza::gnssprefs::kReceivers;
using olza::jkn::copy_out;

extern "C" {

int GetRcvCnt(void) {
    return static_cast<int>(kReceivers.size());
}

int GetRcvList(int index, int* code, WCHAR* name) {
    if (index < 0 || index >= GetRcvCnt()) {
        copy_out(name, u"");
        return -1;
    }
    const auto& row = kReceivers[static_cast<size_t>(index)];
    if (code)
        *code = row.code;
    copy_out(name, row.name);
    return 0;
}

int GetAntCnt(void) {
    return static_cast<int>(kAntennas.size());
}

// Unlike GetRcvList, a bad index also clears the code. That 0 is the code of the first row as
// well, so tell the cases apart by the return value.
int GetAntList(int index, int* code, WCHAR* name) {
    if (index < 0 || index >= GetAntCnt()) {
        if (code)
            *code = 0;
        copy_out(name, u"");
        return -1;
    }
    const auto& row = kAntennas[static_cast<size_t>(index)];
    if (code)
        *code = row.code;
    copy_out(name, row.name);
    return 0;
}

// An unknown code copies an empty text, so the buffer holds no stale name. Code 186 returns 7 with
// "Velmar 50 GNSS Internal".
int GetAntName(int code, WCHAR* name) {
    int row = olza::gnssprefs::find_antenna(code);
    copy_out(name, row < 0 ? std::u16string_view() : kAntennas[static_cast<size_t>(row)].name);
    return row;
}

int GetAntCode(int code, WCHAR* shortCode) {
    int row = olza::gnssprefs::find_antenna(code);
    copy_out(shortCode, row < 0 ? std::u16string_view() : kAntennas[static_cast<size_t>(row)].short_code);
    return row;
}

int GetAntOffs(int code, double* offset) {
    int row = olza::gnssprefs::find_antenna(code);
    double value = row < 0 ? 0.0 : kAntennas[static_cast<size_t>(row)].offset;
    // Rounds the local copy, so 0.05326 is returned as 0.053 while antenna_models() still shows
    // the full 0.05326. An unknown code skips this and gives 0.0, the same offset as the row for
    // code 0.
    if (row >= 0)
        Calc_marrtn(3, 1, &value);
    if (offset)
        *offset = value;
    return row;
}

} // extern "C"
