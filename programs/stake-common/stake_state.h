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
    // A program that keeps its own stake list gives the turning screen its target (horizontal
    // angle, zenith, distance, height difference; 0 or -1 without a position) and its 中止; left
    // empty, the screen aims at the current record and asks before it abandons.
    std::function<int(int* ha, int* za, double* hd, double* vd)> turnTarget;
    std::function<void(HWND owner)> turnAbort;
};

StakeState& StakeStateOf();

// Reads the display settings into the state (at load).
void StakeLoadDisplay();

// The stakeout is abandoned after the user confirms: back to the stake selection.
void StakeAskAbort(HWND owner);

// The write-error box of the work records, over owner.
void StakeShowWriteError(HWND owner);

} // namespace olza::stake
