#pragma once
// The state all screens of the fixed-point program share: mode, open work record, its
// conditions, station and backsight, the run-long flags, and the check-point index.

#include "common/records/fix_records.h"
#include "programs/fixobs/settings.h"

#include "libs/formkit/safety_notice.h"
#include "libs/pointstore/pointstore.h"

#include <array>
#include <functional>
#include <string>

namespace olza::fixobs {

inline constexpr int kEntryEmpty = 0;
inline constexpr int kEntryStored = 1;
inline constexpr int kEntryGap = 2;

struct FixIndexEntry {
    int state = kEntryEmpty;
    int pointNo = 0;
    int value = 0; // record offset 16
    int dataIndex = 0;
};

struct FixState {
    int programNo = records::kFixProgram;
    std::u16string programTitle;
    int mode = 0;
    std::u16string modeTitle;
    int workNo = 0;
    std::u16string workName;
    int openedWithWork = 0;
    int selectedData = 0;
    records::FixCondRecord cond;
    int stationPoint = 0;
    double instrumentHeight = 0;
    int backsightPoint = 0;
    FixFlags flags;
    int backsightPage = 0; // 0 face left, 1 face right
    std::array<FixIndexEntry, records::kFixMaxPoints> index{};
    int count = 0;
    JDbNodeLoc root{}, child{}, selRoot{};
    // Shows the write-error box; tests replace it.
    std::function<void()> onWriteError;
    formkit::SafetyNotice safety;
};

FixState& State();

// The six modes; only 0 to 2 are stored.
void FixSetMode(FixState& s, int mode);
std::u16string FixModeTitle(int mode);
// Today's date as "yyyy.mm.dd".
std::u16string FixDateText();

} // namespace olza::fixobs
