#pragma once
// Where the frame goes when a page asks: the page slots, the navigation codes and the table from
// (slot, code) to the next slot.

namespace olza::kinobs {

inline constexpr unsigned kWmGpsNotify = 2024;
inline constexpr unsigned kWmPageNav = 2025;

enum NavCode : int { kNavEnd = 1007, kNavNext = 1008, kNavBack = 1009, kNavStart = 1010, kNavAlt = 1011 };

inline constexpr int kSlotMenu = 130;
inline constexpr int kSlotAntenna = 134;
inline constexpr int kSlotBasePoint = 135;
inline constexpr int kSlotObservation = 137;
inline constexpr int kSlotVrsNotice = 151;
inline constexpr int kSlotWizardCheck = 152;
inline constexpr int kSlotWizAntenna = 153;
inline constexpr int kSlotWizBase = 154;
inline constexpr int kSlotWizDial = 155;
inline constexpr int kSlotWizObs = 156;
inline constexpr int kSlotWizHangup = 157;
inline constexpr int kSlotSettingsFirst = 158;
inline constexpr int kSlotSettingsLast = 164;
inline constexpr int kSlotDatum = 158;
inline constexpr int kSlotZone = 159;
inline constexpr int kSlotGeoid = 160;
inline constexpr int kSlotDevice = 161;
// The receiver port or, for NTRIP, the connection entry and format; then the line or the caster.
inline constexpr int kSlotPort = 162;
inline constexpr int kSlotLine = 163;
inline constexpr int kSlotRecord = 164;

inline constexpr int kStay = 0;        // the code means nothing on this slot
inline constexpr int kEndProgram = -1; // close the frame

struct NavFacts {
    int baseChoice = 1; // 1 a registered base point, 0 an automatic virtual reference point
    bool dials = false; // the correction-link device dials (phone or NTRIP)
};

// The slot to show next, kEndProgram or kStay.
int NextSlot(int slot, int code, const NavFacts& facts);

} // namespace olza::kinobs
