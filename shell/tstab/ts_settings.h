#pragma once
// The total-station tab's settings: REG_DWORD and REG_SZ values under the system settings key
// plus "\TS" (the tab) or "\Fnc" (the function pages of the instrument's functions menu), the
// next point number and name and the target height among the shared settings of program 99999,
// and the instrument station record. Every writer saves the system settings afterwards.

#include "platform/core/types.h"

#include <string>

namespace olza::tstab {

inline constexpr char16_t kTsKey[] = u"\\TS";
inline constexpr char16_t kFncKey[] = u"\\Fnc";

// Instrument station: X, Y, Z and instrument height in metres.
struct StationRecord {
    double x;
    double y;
    double z;
    double height;
};
static_assert(sizeof(StationRecord) == 32);

// A REG_DWORD read into a zeroed word (fallback when missing) and written with a backup.
DWORD ReadTsDword(const char16_t* sub, const char16_t* name, DWORD fallback);
void WriteTsDword(const char16_t* sub, const char16_t* name, DWORD value);

int GetAveCount();
void SetAveCount(int count);
int GetFncAveCount();
void SetFncAveCount(int count);
int GetDistKind();
void SetDistKind(int kind);
int GetProtocol();
void SetProtocol(int protocol);
int GetComSpeed();
void SetComSpeed(int bps);
void GetStation(StationRecord* station);
void SetStation(const StationRecord& station);

// The next point number and name, as the coordinate list and the input mode make them.
void GetNextPoint(int* number, std::u16string* name);
void SetNextPoint(int number, const std::u16string& name);
// The number moves by "NoMov" (down with "NoCount"), limited to 1..99999; the name takes the
// next trailing number; both are stored.
void AdvanceNextPoint(int* number, std::u16string* name);

double GetTargetHeight();
void SetTargetHeight(double metres);

// The value rounded to the decimals the way every total-station screen rounds (half away).
double Round3(double value, int decimals = 3);

} // namespace olza::tstab
