/*
 * Keeps the stakeout's settings as text under a program number and a key, so numbers are converted
 * on the way in and out. Loading goes through Read and ReadInt, which let the caller supply a
 * default for a missing key; saving goes through WriteText and WriteInt, or straight to the store
 * for text that is already wide. The guidance modes take their program number from the runner in
 * the shared state, so the runner has to be filled before they are loaded or saved.
 */
#include "programs/stake-common/stake_settings.h"

#include "programs/stake-common/stake_state.h"

#include "common/records/stake_records.h"

#include "libs/pointstore/pointstore.h"
#include "libs/prefstore/prefstore.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace olza::stake {
namespace {

constexpr int kProgram = records::kStakeProgram;

// A character outside ASCII becomes '?', where atoi and atof stop, so a number in full-width
// digits reads as 0.
std::string Narrow(const WCHAR* text) {
    std::string out;
    for (; *text != 0; ++text)
        out += *text < 0x80 ? static_cast<char>(*text) : '?';
    return out;
}

// The stored text, or nothing when the key is missing.
bool Read(int program, const char16_t* key, std::u16string* out) {
    WCHAR text[260] = {};
    if (GetAppJkn(program, key, text) != 0)
        return false;
    *out = text;
    return true;
}

// The default covers only a missing key; a stored text that does not start with a number gives 0.
int ReadInt(int program, const char16_t* key, int missing) {
    std::u16string text;
    return Read(program, key, &text) ? std::atoi(Narrow(text.c_str()).c_str()) : missing;
}

void WriteText(int program, const char16_t* key, const std::string& text) {
    std::u16string wide(text.begin(), text.end());
    SetAppJkn(program, key, wide.c_str());
}

void WriteInt(int program, const char16_t* key, int v) {
    WriteText(program, key, std::to_string(v));
}

} // namespace

double StakeNewInstrumentHeight() {
    return ReadInt(kProgram, u"ModeD3", 1) == 1 ? 0.0 : records::kStakeNoValue;
}

void StakeSaveModeD3(bool threeD) {
    WriteInt(kProgram, u"ModeD3", threeD ? 1 : 0);
}

// The guidance modes are kept under the program that runs the measuring screen.
int StakeModeD0() {
    // Clamping keeps a stray stored value usable as a mode: 7 reads as 1 and -2 as 0.
    return std::clamp(ReadInt(StakeStateOf().runner.programNo, u"ModeD0", 1), 0, 1);
}
int StakeModeD1() {
    return std::clamp(ReadInt(StakeStateOf().runner.programNo, u"ModeD1", 0), 0, 1);
}
int StakeScreenPage() {
    return std::clamp(ReadInt(kProgram, u"Screen", 0), 0, 2);
}
void StakeSaveModeD0(int v) {
    WriteInt(StakeStateOf().runner.programNo, u"ModeD0", v);
}
void StakeSaveModeD1(int v) {
    WriteInt(StakeStateOf().runner.programNo, u"ModeD1", v);
}
void StakeSaveScreenPage(int v) {
    WriteInt(kProgram, u"Screen", v);
}

double StakeLoadFs() {
    std::u16string text;
    return Read(kSharedProgram, u"Fs", &text) ? std::atof(Narrow(text.c_str()).c_str()) : 0.0;
}

void StakeSaveFs(double v) {
    char text[64];
    // Three decimals are kept, so 1.2346 is loaded again as 1.235.
    std::snprintf(text, sizeof text, "%.3f", v);
    WriteText(kSharedProgram, u"Fs", text);
}

std::vector<std::u16string> StakeLoadFsHistory() {
    std::vector<std::u16string> out;
    // A missing key leaves no gap: without Fs1, the text of Fs2 directly follows that of Fs0.
    for (const char16_t* key : {u"Fs0", u"Fs1", u"Fs2", u"Fs3", u"Fs4"}) {
        std::u16string text;
        if (Read(kSharedProgram, key, &text))
            out.push_back(text);
    }
    return out;
}

void StakeSaveFsHistory(const std::vector<std::u16string>& items) {
    const char16_t* keys[] = {u"Fs0", u"Fs1", u"Fs2", u"Fs3", u"Fs4"};
    for (size_t i = 0; i < items.size() && i < 5; ++i)
        SetAppJkn(kSharedProgram, keys[i], items[i].c_str());
}

void StakeLoadNextPoint(int* number, char16_t* name) {
    *number = ReadInt(kSharedProgram, u"NextNo", 1);
    name[0] = 0;
    std::u16string text;
    if (Read(kSharedProgram, u"NextNm", &text)) {
        // The caller's buffer needs room for 17 units, 16 of the name and the terminator, which
        // copy does not add itself.
        const size_t n = std::min<size_t>(text.size(), 16);
        text.copy(name, n);
        name[n] = 0;
    }
}

void StakeSaveNextPoint(int number, const char16_t* name) {
    WriteInt(kSharedProgram, u"NextNo", number);
    SetAppJkn(kSharedProgram, u"NextNm", name);
}

void StakeStepNextPoint(int* number, char16_t* name) {
    const long step = GetIntJkn(u"NoMov");
    // With a step of 10, counting down from 5 gives -5, which ends at 1, and counting up from
    // 99995 gives 100005, which ends at 99999.
    long n = GetIntJkn(u"NoCount") != 0 ? *number - step : *number + step;
    if (n > kStakeLastPointNo - 1)
        n = kStakeLastPointNo;
    if (n <= 1)
        n = 1;
    *number = static_cast<int>(n);
    JZaMakeName(name);
    StakeSaveNextPoint(*number, name);
}

} // namespace olza::stake
