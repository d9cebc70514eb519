#pragma once
// The rules of the GNSS window's dialogs that need no window: mask limits, antenna heights,
// the caster's mount point and messages, and the phone jobs' progress and outcome.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace olza::gnss {

// Mask values: 0 elevation (0..90), 1 PDOP (0..99), 2 minimum satellites (4..32), 3 age (0..99).
struct MaskRange {
    int low, high;
};
MaskRange MaskRangeOf(int which);
// A typed mask value held to its range (text that is not a number reads as 0).
int LimitMask(int which, std::u16string_view text);

// A height read from an edit: the text as a number (0 when not one), to 3 decimals.
double ReadHeight(std::u16string_view text);
// The phase-centre height held to 0 .. 8.0 m.
double LimitPhaseHeight(double h);
// "%.3f" of the value, or "--- " when there is no offset.
std::u16string HeightText(double h);
std::u16string BottomHeightText(double phase, double offset);
std::u16string OffsetText(double offset);

// Mount point of a caster connection; none for an unknown format of a network service.
std::optional<std::u16string> ChooseMountPoint(int provider, int service, int format, int fixed,
                                               std::u16string_view stored);
// Messages of the caster wait dialog by the failing call.
enum class CasterCall { SetParam, Connect, MountPoint, Login, Disconnect };
std::u16string CasterMessage(CasterCall call, int result);

// Phone jobs: 1 base-data transfer, 2 dial-up, 3 hang-up.
const char16_t* PhoneJobTitle(int kind);
int PhoneJobFirstStep(int kind);
int PhoneJobLastStep(int kind);
// The progress bar after a finished step of the job; -1 leaves it.
int PhoneJobBar(int kind, int step);
struct PhoneJobOutcome {
    const char16_t* text;
    const char16_t* title;
    unsigned icon; // MB_ICON* or 0
    int notification;
};
PhoneJobOutcome PhoneJobEnd(int kind, bool modem_success);

} // namespace olza::gnss
