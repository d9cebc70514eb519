#pragma once
// The driver of an automatic set: picks the next open target of the current station's table in
// the order of the set procedure and turns the instrument to it. What the progress dialog shows
// is kept here; the dialog copies it to its controls after each call.

#include <cstdint>
#include <functional>
#include <string>

namespace olza::setobs {

struct AutoTarget {
    uint8_t setIndex = 0; // 350: 1 "1L", 2 "2L", 3 "2r"; 351, 352: always 1 ("1L")
    int point = 0;
    int sourceKind = 0;
    uint8_t distanceFlag = 0;
    int prismConstant = 0;
    uint8_t pointType = 0; // 351, 352
};

struct AutoProgress {
    bool visible = true;
    int total = 0, count = 0;
    std::u16string counter, target, state;
};

// Results of Next: 350 kTurning, kSetDone, kFinished; 351, 352 kTurning, kSpurFinished.
enum AutoResult : int { kTurning = 0, kSpurFinished = 2, kSetDone = 2, kFinished = 3 };

class AutoDriver {
public:
    // Before a run: the number of observations it will make (the remaining count).
    void Reset(int total);
    // Picks the next target and turns to it (350 over the current set pair, 351/352 over face 1).
    int Next();

    const AutoTarget& target() const { return m_target; }
    const AutoProgress& progress() const { return m_progress; }

    // 351, 352: the Control key's release injected before the labels (tests note it).
    std::function<void()> releaseControlKey;

private:
    int NextCtrl();
    int NextSpur();
    void Show(const char16_t* half, bool backsight);
    void Turn(double h, double v);

    AutoTarget m_target;
    AutoProgress m_progress;
};

// Turning angles (radians) of a "1L" target from its "1r" reading; horizonZero with vertical
// zero at the horizon.
void FaceLeftTurn(double h1r, double v1r, bool horizonZero, double* h, double* v);

} // namespace olza::setobs
