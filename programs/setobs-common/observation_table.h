#pragma once
// The observations of the current station held in memory as they stand in the store: the set
// readings of 350 in their fixed order with re-observation of a set pair, the face readings of
// 351 and 352 with insertion and deletion. The screens prepare the next reading here and hand it
// back for storage; the checks and the field book read the table.

#include "programs/setobs-common/context.h"

#include <array>
#include <string>

namespace olza::setobs {

inline constexpr int kCtrlEntries = 20;
inline constexpr int kSpurEntries = 250;
inline constexpr int kMaxReobservations = 10;

// Entry kinds besides the stored record kinds.
inline constexpr int kCtrlEntryInserted = 10;
inline constexpr int kCtrlEntryEmpty = 11;
inline constexpr int kSpurEntryInserted = 3;
inline constexpr int kSpurEntryEmpty = 4;

struct ObservationEntry {
    int kind = kCtrlEntryEmpty;
    uint8_t setIndex = 0; // 350: set index; 351, 352: face
    uint8_t pointType = 0;
    uint8_t distanceFlag = 0;
    int point = 0;
    uint8_t source = 9;
    double ha = 0, va = 0; // radians
    double direction = 0;  // 351, 352: from the face-left backsight, radians
    int prismConstant = 0;
    JDbNodeLoc node{};
    int position = -1;
};

struct ReobservationItem {
    int kind = 0;
    int point = 0;
    int setIndex = 0;
    int distanceFlag = 0;
    bool done = false;
};

struct ObservationTable {
    std::array<ObservationEntry, kSpurEntries> entries{};
    int count = 0;
    // 350: the set-pair nodes (indices 0-1, 2-3); 351, 352: the observation node in [0].
    std::array<JDbNodeLoc, 2> nodes{};
    std::array<bool, 2> hasNode{};
    int firstBacksight = 0, firstForesight = 0; // 350: points of the 1r readings
    std::array<ReobservationItem, kMaxReobservations> items{};
    int itemCount = 0;
    bool pair1Reobserved = false, pair2Reobserved = false;
    int backsightPoint = 0; // 351, 352: the face-left backsight
    bool hasBacksight = false;

    int capacity() const { return Ctx().control() ? kCtrlEntries : kSpurEntries; }
    int emptyKind() const { return Ctx().control() ? kCtrlEntryEmpty : kSpurEntryEmpty; }
    int insertedKind() const { return Ctx().control() ? kCtrlEntryInserted : kSpurEntryInserted; }
};

ObservationTable& Table();

// Both programs.
int LoadStationObservations(int slot);
// 1 with the record when entry k holds a stored one.
int ReadObservationRecordAt(int k, ObservationRecord* out);
// The count, or -1 after the write-error box (then entry, store and safety log are unchanged).
int StoreObservation(int slot, int k, ObservationRecord r);
bool IsStoredKind(int kind);
// The remark of a record: at most 13 characters, up to its terminator (a damaged record may
// lack one).
std::u16string RemarkOf(const ObservationRecord& r);
// The reflector constant in use, in millimetres truncated toward zero.
int PrismConstantInUse();

// 350.
// 0 loaded, 1 prepared, 2 every step of the sequence is present.
int PrepareObservation(int k, ObservationRecord* out);
// 0 with the first missing step, 1 when none is missing.
int FirstMissingStep(int* setIndex, int* kind);
// False after a box when the pair's readings could not be set aside or would not fit.
bool MarkReobservation(int firstSetIndex);
int NextReobservation(int* setIndex, int* point, int* distanceFlag, int* kind);
void FinishReobservation();
// Family: true for the backsight readings (3, 5, 8), false for the foresight ones (4, 6, 9).
void RenumberObservations(bool backsight, int point);
struct CtrlRemaining {
    int total = 0, set1L = 0, set2L = 0, set2r = 0;
};
CtrlRemaining RemainingCtrl();
int AllFirstSetDistancesMeasured();
double FirstSetDistance(int point);
int CtrlBacksightOf(int setIndex);
int CtrlNextReadingOf(int point, int setIndex);
int CtrlForesightOf(int point, int setIndex);

// 351, 352.
// 1 loaded (the kind goes back), 0 prepared.
int PrepareSpurObservation(int k, ObservationRecord* out, int* kind);
int InsertObservation(int k);
// False after the write-error box when the record could not be unlinked.
bool DeleteObservation(int k);
void ComputeDirections();
void BacksightCoordinates(int point);
struct SpurRemaining {
    int total = 0, face1 = 0;
};
SpurRemaining RemainingSpur();
int CountFaceLeftPoints();
int AllFaceLeftDistancesMeasured();
double FaceLeftDistance(int point);
int SpurBacksightOf(int face);
int SpurNextReadingOf(int point, int face);
int SpurPointOf(int point, int face);
// Whether the point (backsight or observed) has a face-right reading.
bool SpurHasFaceRight(int point);

} // namespace olza::setobs
