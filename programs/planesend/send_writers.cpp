/*
 * Chooses the start and step functions that send one work record of a given kind and format, and
 * gives the writers a common way out for their lines and a progress display. A caller takes a pair
 * from WriterFor, calls start once per work record, then step until it no longer answers -1. Small
 * adapters fix the variant, program or kind where one writer serves several kinds. The replaceable
 * table and line sink are file-wide pointers; null means the program's own.
 */
#include "programs/planesend/send_writers.h"

#include "programs/planesend/planesend_resource.h"
#include "programs/planesend/send_kinds.h"
#include "programs/planesend/send_transport.h"

#include "libs/pointstore/pointstore.h"
#include "platform/user/dialog/dialog.h"

#include <string>

namespace olza::planesend {

namespace {

// Kinds without a writer yet: every work record is passed over.
int start_none(HWND, int) {
    return -1;
}

// 0 means finished, so a step taken after all ends the record without a line.
int step_none() {
    return 0;
}

constexpr SendWriter kNone{start_none, step_none};

// SendWriter's pointers have no variant argument, so the adapters fix it. Start and step of one
// pair must carry the same one: 0 for results, 1 for coordinate observation.
int start_stake_results(HWND dialog, int workRecord) {
    return StdStakeStart(dialog, workRecord, 0);
}

int step_stake_results() {
    return StdStakeStep(0);
}

int start_stake_observations(HWND dialog, int workRecord) {
    return StdStakeStart(dialog, workRecord, 1);
}

int step_stake_observations() {
    return StdStakeStep(1);
}

int start_stake_results_apa(HWND dialog, int workRecord) {
    return StartStakeApa(dialog, workRecord, 0);
}

int step_stake_results_apa() {
    return StepStakeApa(0);
}

int start_stake_observations_apa(HWND dialog, int workRecord) {
    return StartStakeApa(dialog, workRecord, 1);
}

int step_stake_observations_apa() {
    return StepStakeApa(1);
}

// The program number given at the start is what separates kinds 4 and 5 here; both pairs share
// StepCheckApa.
int start_check_apa(HWND dialog, int workRecord) {
    return StartCheckApa(dialog, workRecord, 35);
}

int start_fixed_point_apa(HWND dialog, int workRecord) {
    return StartCheckApa(dialog, workRecord, 36);
}

int start_projection_apa(HWND dialog, int workRecord) {
    return StartSpurApa(dialog, workRecord, 9);
}

int start_boundary_apa(HWND dialog, int workRecord) {
    return StartSpurApa(dialog, workRecord, 10);
}

int start_projection(HWND dialog, int workRecord) {
    return StdSpurStart(dialog, workRecord, 9);
}

int start_boundary(HWND dialog, int workRecord) {
    return StdSpurStart(dialog, workRecord, 10);
}

// Kind by kind, standard then APA.
// clang-format off
const SendWriter kProgramWriters[kSendKindCount * 2] = {
    {StdPlaneStart, StdPlaneStep}, {StartPlaneApa, StepPlaneApa},         // 0 plane observation
    {StdTenkenStart, StdTenkenStep}, {StdTenkenStart, StdTenkenStep},     // 1 boundary distances (TENKEN in both)
    {StdGrabStart, StdGrabStep}, {StartGrabApa, StepGrabApa},             // 2 coordinate collector
    {StdFaceStart, StdFaceStep}, {StartFaceApa, StepFaceApa},             // 3 face measurement
    {StdCheckStartA, StdCheckStep}, {start_check_apa, StepCheckApa},      // 4 coordinate check
    {StdCheckStartB, StdCheckStep}, {start_fixed_point_apa, StepCheckApa}, // 5 fixed-point measurement
    {start_stake_results, step_stake_results},
    {start_stake_results_apa, step_stake_results_apa},                    // 6 stakeout results
    {start_stake_observations, step_stake_observations},
    {start_stake_observations_apa, step_stake_observations_apa},          // 7 stakeout coordinate observation
    {StdCtrlStart, StdCtrlStep}, {StartCtrlApa, StepCtrlApa},             // 8 control-point observation
    {start_projection, StdSpurStep}, {start_projection_apa, StepSpurApa}, // 9 projection point observation
    {start_boundary, StdSpurStep}, {start_boundary_apa, StepSpurApa},     // 10 boundary point observation
    {StdFixStart, StdFixStep}, {StartFixApa, StepFixApa},                 // 11 reference coordinate observation
    {StdFixStart, StdFixStep}, {StartFixApa, StepFixApa},                 // 12 fixed-point observation
};
// clang-format on
static_assert(sizeof kProgramWriters / sizeof kProgramWriters[0] == 26);

// Neither owned nor copied: a table set here must outlive its use, since WriterFor returns
// references into it.
const SendWriter* g_table = nullptr;
int (*g_sink)(const char*) = nullptr;

void show(HWND dialog, int noId, int nameId, int pointNo) {
    if (dialog == nullptr)
        return;
    const std::string digits = std::to_string(pointNo);
    const std::u16string no(digits.begin(), digits.end());
    SetDlgItemText(dialog, noId, no.c_str());
    WCHAR name[32] = {};
    // Point number 0 is not looked up and counts as not found. A missing point or an unreadable
    // name gives an empty text, which still overwrites the name shown before.
    const int record = pointNo == 0 ? -1 : JZaSearchNo(pointNo);
    if (record < 0 || JZaGetName(record, name) != 0)
        name[0] = 0;
    SetDlgItemText(dialog, nameId, name);
}

} // namespace

const SendWriter& WriterFor(int kind, int format) {
    if (kind < 0 || kind >= kSendKindCount)
        return kNone;
    const SendWriter* table = g_table != nullptr ? g_table : kProgramWriters;
    // Two entries per kind, standard first: kind 4 in APA is 4 * 2 + 1 = 9, the pair
    // start_check_apa and StepCheckApa. A format other than 1 takes the standard entry.
    return table[kind * 2 + (format == 1 ? 1 : 0)];
}

void SetSendWriters(const SendWriter* table) {
    g_table = table;
}

int WriterLine(const char* line) {
    // The sink's result goes back to the writer like a SendLine code, so a sink can also play a
    // failed send.
    return g_sink != nullptr ? g_sink(line) : SendLine(line);
}

void SetWriterLineSink(int (*sink)(const char* line)) {
    g_sink = sink;
}

void ShowWriterStation(HWND dialog, int pointNo) {
    show(dialog, IDC_SEND_A_NO, IDC_SEND_A_NAME, pointNo);
}

void ShowWriterPoint(HWND dialog, int pointNo) {
    show(dialog, IDC_SEND_B_NO, IDC_SEND_B_NAME, pointNo);
}

} // namespace olza::planesend
