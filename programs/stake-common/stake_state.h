#pragma once
// The state all screens of a stakeout share, one per loaded library: the host, the open work
// record with its set-up and stake list, the station cache, the display rules read at load,
// the current stake point and where its stakeout started from.

#include "common/records/stake_records.h"

#include "libs/pointstore/pointstore.h"
#include "platform/core/types.h"

#include <functional>
#include <string>
#include <vector>

namespace olza::stake {

using records::StakeRecord;
using records::StakeSetupRecord;

// The part-table entry of the open work record (without its deleted mark).
struct StakeEntry {
    int32_t number = 0; // 0: not yet created
    std::u16string name;
    int32_t programNo = records::kStakeProgram;
    std::u16string text;
    int32_t value = records::kStakeVersion;
};

// The display settings, read once as the library loads.
struct StakeDisplay {
    int zhyCmp = 0, zhyKeta = 3, zhyHoho = 1;
    int higKeta = 3, higHoho = 1;
    int disKeta = 3, disHoho = 1;
    int sinKeta = 0, sinHoho = 1;
    int inpHoho = 0;
};

inline constexpr int kStartedNowhere = 0;
inline constexpr int kStartedFromVideo = 1;
inline constexpr int kStartedFromFigure = 2;

// What such a program tells the shared turning (134), measuring (135) and height (136) screens.
struct StakeRunner {
    int programNo = records::kStakeProgram; // keys the guidance modes
    std::function<int()> stakePoint;        // the point being staked out
    std::function<void(HWND owner)> abort;  // 中止 on 134 and 135: straight back, no question
    // 測設済 on 135 with the last angles (-1: none); 0 moves on, -1 stays on 135.
    std::function<int(HWND owner, int ha, int va)> done;
};

struct StakeState {
    HWND host = nullptr;
    StakeEntry entry;
    StakeSetupRecord setup;
    JDbNodeLoc root{}, stakeNode{}, obsNode{};
    bool hasRoot = false, hasStakeNode = false, hasObsNode = false;
    std::vector<StakeRecord> list;
    std::vector<int> blocks; // data index of each written list entry, in list order
    int current = 0;
    double station[6]{}; // instrument X, Y, Z, backsight X, Y, Z
    StakeDisplay display;
    int startedFrom = kStartedNowhere;
    // The version box of a refused work record; tests replace it.
    std::function<void(HWND host)> onVersionError;
    // Closes the current screen and opens the one with this id: the program's own switch.
    std::function<void(int id)> switchScreen;
    // A program that keeps its own stake list (the alignment stakeout) and guides in plan only;
    // left empty, the turning and measuring screens work on the current record.
    StakeRunner runner;
};

StakeState& StakeStateOf();

// Reads the display settings into the state (at load).
void StakeLoadDisplay();

// The stakeout is abandoned after the user confirms: back to the stake selection.
void StakeAskAbort(HWND owner);

// The point being staked out: the program's own, else the current record's (0 when none).
int StakeCurrentPointNo();
// Its aim values from the set-up: in plan only (zenith -1, height difference 1e-37) for a program
// of its own stake list, else with the target height. 0, or -1 without a position.
int StakeCurrentTarget(int* ha, int* za, double* hd, double* vd);
// 中止 on the turning or measuring screen.
void StakeAbortFrom(HWND owner);

// The write-error box of the work records, over owner.
void StakeShowWriteError(HWND owner);

} // namespace olza::stake
