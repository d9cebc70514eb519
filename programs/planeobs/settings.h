#pragma once
// The program's settings between runs (program 31's keys, the shared keys of program 99999 and
// the integers under Data\Joken\Common) and the values taken from the instrument at start.

#include <string>

namespace olza::planeobs {

inline constexpr int kSettingsProgram = 31;

struct Settings {
    double scale = 0;
    double targetHeight = 0; // "Fs" of program 99999
    int type = 0;
    int nextKikai = 0;
    int nextKousi = 0;
    bool sflgKousi = false;
    bool lockOff = false;
    int verticalZeroMode = 0;
    int tenko = 0;
    int kaze = 0;
    bool sijunKyoriChk = false;
    // From the instrument.
    double elevation = 0, temperature = 0, pressure = 0, ppm = 0;
};

// Reads the table in its documented order; missing keys take their defaults.
Settings LoadSettings();
void SaveSettings(const Settings& s);

struct SetEndCondition {
    int joken = 1;     // 1: a set ends when its closing backsight is stored
    double ha2l = 270; // ddd.mmss
    double ha3r = 120; // ddd.mmss
};
SetEndCondition LoadSetEndCondition();
void SaveSetEndCondition(const SetEndCondition& c);

bool PrismPerType();
void SavePrismPerType(bool on);
// The prism constant in mm of a type slot (0 backsight, 1..4 point types 0..3); others 0.
int PrismConstantOf(int slot);
void SavePrismConstant(int slot, int mm);

// The default number and name of the next new point of a type.
void DefaultPoint(int type, int* number, std::u16string* name);
void AdvanceDefaultPoint(int type, int number, const std::u16string& name);

// An integer setting of Data\Joken\Common by name ("AutoH", "Htuikai0", ...).
int CommonInt(const char16_t* name);

} // namespace olza::planeobs
