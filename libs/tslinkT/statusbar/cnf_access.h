#pragma once
// What the status bar reads and writes of the 256-byte instrument settings record, by the
// record's byte offsets (the record is stored raw, so the offsets are its layout), and the few
// settings that live outside the record.

#include <cstddef>
#include <cstdint>

namespace cnf {

inline constexpr size_t kRecordBytes = 256;

// Offsets of the record's fields used here.
inline constexpr size_t kAtmosphericPpm = 24;
inline constexpr size_t kShowCorrectionAtStart = 64;
inline constexpr size_t kVerticalZero = 72;
inline constexpr size_t kAngleStep = 76;
inline constexpr size_t kHAngleOffset = 80; // double, radians
inline constexpr size_t kPrismConstant = 88;
inline constexpr size_t kNonPrismConstant = 96;
inline constexpr size_t kTargetId = 104;
inline constexpr size_t kWeakSignals = 112;
inline constexpr size_t kDeviationLimit = 120;
inline constexpr size_t kShortest = 128;
inline constexpr size_t kLongest = 132;
inline constexpr size_t kBlink = 136;
inline constexpr size_t kAutoCentre = 140;
inline constexpr size_t kAutoSearch = 144;
inline constexpr size_t kSearchHFrom = 148;
inline constexpr size_t kSearchHTo = 152;
inline constexpr size_t kSearchVFrom = 156;
inline constexpr size_t kSearchVTo = 160;
inline constexpr size_t kReticleLevel = 164;
inline constexpr size_t kBackFaceLight = 168;
inline constexpr size_t kLongRangePrism = 172;
inline constexpr size_t kTurnH = 180;
inline constexpr size_t kTurnV = 184;
inline constexpr size_t kTargetKind = 188;
inline constexpr size_t kTrackingMethod = 192;
inline constexpr size_t kAimMethod = 196;
inline constexpr size_t kAcceptOutsideNarrow = 200;
inline constexpr size_t kAutoFocusLink = 204;
inline constexpr size_t kFocusAfterLock = 208;
inline constexpr size_t kFocusKey = 212;
inline constexpr size_t kTrackingTime = 236;

int32_t Int(size_t offset);
double Double(size_t offset);
void SetInt(size_t offset, int32_t value);
void SetDouble(size_t offset, double value);

// The application flag (setting 101): not part of the record.
int AppFlag();

// Writes the record to "\Disk\olzadata\tslink.cfg" at suspend, at exit and after the library
// itself changed the horizontal offset or the search window; a failed write is ignored there,
// with nobody to tell. A settings screen writes on its OK and says so when that fails.
void Save();
// Reads it back; a missing file keeps the defaults.
void Load();

} // namespace cnf
