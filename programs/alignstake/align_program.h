#pragma once
// The one loaded alignment stakeout: the host and title, the modeless screen that is open, the
// set-up points, the stake point being staked out, the number screen 130 offers and how
// positions along the alignment are shown; the moves between screens and the end request.

#include "programs/alignstake/align_settings.h"

#include "platform/core/types.h"

#include <memory>
#include <string>

class CDialog;

namespace olza::align {

class FigureScreen;

// Positions along the alignment: as station and plus, or as added distance.
inline constexpr int kShowStation = 0, kShowAddDistance = 1;

struct AlignProgram {
    AlignProgram();
    ~AlignProgram();
    HWND host = nullptr;
    int programNo = kAlignProgram;
    std::u16string title;
    std::unique_ptr<CDialog> screen;
    // The screen closed last: it lives on until the next move, which usually starts in one of
    // its own handlers.
    std::unique_ptr<CDialog> retired;
    std::unique_ptr<FigureScreen> figure; // 133, hidden but for its showings over 131
    int instrument = kAlignNoPoint, backsight = kAlignNoPoint;
    int stakePoint = kAlignNoPoint, lastPoint = kAlignNoPoint;
    int positionMode = kShowAddDistance;
};

AlignProgram& AlignProgramOf();

// The start of a run: host, number and title kept, the points reset and the set-up points read.
void AlignProgramStart(HWND host, int programNo, const char16_t* title);
// The set-up points, for this program and the shared screens.
void AlignSetStation(int instrument, int backsight);
// 測設済 on the measuring screen with the last angles: the front point, and for a stake of the
// route its done flag and the next stake not done. 0, or -1 after the write-error box (the stake
// stays undone).
int AlignStakeDone(HWND owner, int ha, int va);
// Closes the current screen and opens 129, 131, 134 or 135; any other id only closes.
void AlignSwitchScreen(int id);
void AlignCloseScreen();
// Asks the host to end the program.
void AlignPostEnd();

// The target of stake point `p` from the program's set-up (see AlignTargetAngleDistance).
int AlignTargetOf(int p, int* ha, double* hd, int* va, double* vd);

} // namespace olza::align
