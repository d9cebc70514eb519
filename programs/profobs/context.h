#pragma once
// ProfObsContext: the one program-wide state of the profile program that every screen and the
// data layer share.

#include "programs/profobs/lists.h"
#include "programs/profobs/stations.h"

#include "libs/formkit/safety_notice.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace olza::profobs {

inline constexpr int kOutbound = 1;
inline constexpr int kReturn = 0;

struct ProfRunLists {
    std::vector<ProfTpEntry> tps;       // at most 100
    std::vector<ProfPointEntry> points; // by TP index, then added distance, then arrival
    JDbNodeLoc node{};
    int tpIndex = 0; // current TP, 0..99
};

struct ProfObsContext {
    HWND host = nullptr;
    int programNo = records::kProfProgram;
    std::u16string title;
    int workNo = 0;
    std::u16string profileName;
    records::ProfHeaderRecord header;
    JDbNodeLoc root{}, resultNode{}, defNode{};

    ProfPitches pitches;
    double targetHeight = 0; // setting Fs

    int run = kOutbound;
    uint8_t method = records::kProfTotalStation;
    uint8_t pileMode = 0;
    uint8_t lastType = records::kProfStation;
    int stationInput = 1; // 1 station and plus, 0 added distance

    std::array<ProfRunLists, 2> runs; // [0] outbound, [1] return
    std::vector<ProfRecSlot> records; // of the current TP
    std::vector<ProfRecSlot> results, defs;
    std::vector<records::ProfDefStation> returnList;
    std::vector<ProfCollected> collected;
    double outboundBmDistance = records::kProfNoValue;
    double outboundArrivalDistance = records::kProfNoValue;

    // Shows the write-error box; tests count it instead.
    std::function<void()> onWriteError;
    formkit::SafetyNotice safety;
    // Holds and resumes the instrument reports around bulk reads (tests leave it empty).
    std::function<void(bool)> holdReports;

    ProfRunLists& Run() { return runs[run == kOutbound ? 0 : 1]; }
    const ProfRunLists& Run() const { return runs[run == kOutbound ? 0 : 1]; }
    ProfRunLists& RunOf(int r) { return runs[r == kOutbound ? 0 : 1]; }
};

ProfObsContext& Context();

// The current TP index of the current run: advance stops at 99.
int ProfTpIndex(const ProfObsContext& c);
void ProfSetTpIndex(ProfObsContext& c, int index);
void ProfAdvanceTp(ProfObsContext& c);

// Resets to the initial values of a start: outbound, indexes 0, total station, lists empty, the
// header cleared and stamped with the local time.
void ProfResetContext(ProfObsContext& c);

// UTF-16 text into a fixed field (cut, zero-terminated) and back.
template <size_t N>
void ProfPutText(char16_t (&field)[N], const std::u16string& text) {
    size_t n = 0;
    for (; n + 1 < N && n < text.size() && text[n] != u'\0'; ++n)
        field[n] = text[n];
    for (; n < N; ++n)
        field[n] = u'\0';
}
template <size_t N>
std::u16string ProfText(const char16_t (&field)[N]) {
    size_t n = 0;
    while (n < N && field[n] != u'\0')
        ++n;
    return std::u16string(field, n);
}

} // namespace olza::profobs
