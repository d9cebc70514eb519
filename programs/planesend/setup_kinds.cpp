/*
 * Translates the differing record layouts of the set-up kinds into common SetupValues and
 * SightValues, so that a writer can handle them without knowing the layouts. Each SetupKind
 * constant joins a program number and record sizes with the functions that read its blocks.
 * OpenSetupWorkRecord uses the constant to fetch the set-up bytes and find the first observation
 * block; the set-up reader then takes those bytes, and the block readers take the observations.
 * Nothing here keeps state between calls.
 */
#include "programs/planesend/setup_kinds.h"

#include "programs/planesend/std_traverse.h"

#include "common/records/check_records.h"
#include "common/records/face_records.h"
#include "common/records/grab_records.h"
#include "common/records/stake_records.h"

#include <cstddef>

namespace olza::planesend::setup_kinds {

namespace {

namespace rec = records;

// The numbers are copied out, but times points into the caller's buffer, not into the local copy.
// The buffer must therefore stay alive and unchanged while the values are in use.
SetupValues grab_setup(const uint8_t* b) {
    const auto r = as<rec::GrabHeader>(b);
    return {r.stationNo, r.backsightNo, r.instrumentHeight, b + offsetof(rec::GrabHeader, startYear)};
}
bool grab_measured(const uint8_t* b) {
    return as<rec::GrabObservation>(b).kind == rec::kGrabKindStored;
}
SightValues grab_sight(const uint8_t* b) {
    const auto r = as<rec::GrabObservation>(b);
    return {r.pointNo, r.prismConstant, r.horizontalAngle, r.verticalAngle, r.slopeDistance, r.targetHeight};
}

SetupValues face_setup(const uint8_t* b) {
    const auto r = as<rec::FaceSetupRecord>(b);
    return {r.stationNo, r.backsightNo, r.instrumentHeight, b + offsetof(rec::FaceSetupRecord, startYear)};
}
bool face_measured(const uint8_t* b) {
    return as<rec::FacePointRecord>(b).status == rec::kFacePointMeasured;
}
SightValues face_sight(const uint8_t* b) {
    const auto r = as<rec::FacePointRecord>(b);
    // A face point keeps no target height.
    return {r.pointNo, r.prismConstant, r.horizontalAngle, r.verticalAngle, r.slopeDistance, 0.0};
}

SetupValues check_setup(const uint8_t* b) {
    const auto r = as<rec::CheckSetupRecord>(b);
    return {r.stationNo, r.backsightNo, r.instrumentHeight, b + offsetof(rec::CheckSetupRecord, setupYear)};
}
bool check_measured(const uint8_t* b) {
    return as<rec::CheckPointRecord>(b).state == rec::kCheckMeasured;
}
SightValues check_sight(const uint8_t* b) {
    const auto r = as<rec::CheckPointRecord>(b);
    return {r.pointNo, r.targetConstant, r.horizontalAngle, r.verticalAngle, r.slopeDistance, r.targetHeight};
}

SetupValues stake_setup(const uint8_t* b) {
    // Compared before use because the marker is an ordinary double and would otherwise go out as a
    // height.
    const auto r = as<rec::StakeSetupRecord>(b);
    // "None" of a 2D stakeout is written as 0.
    const double height = r.instrumentHeight == rec::kStakeNoValue ? 0.0 : r.instrumentHeight;
    return {r.instrumentPoint, r.backsightPoint, height, b + offsetof(rec::StakeSetupRecord, created)};
}
bool stake_done(const uint8_t* b) {
    // A stakeout result counts once its flag is non-zero; for the observations the same flag tells
    // whether there is a second face.
    return as<rec::StakeRecord>(b).done != 0;
}
// Stakeout observations are not filtered: a block with done at 0 still holds a first face and must
// be sent.
bool every_block(const uint8_t*) {
    return true;
}
SightValues stake_sight(const uint8_t* b) {
    const auto r = as<rec::StakeRecord>(b);
    return {r.pointNo, r.reflectorMm, r.horizontal, r.vertical, r.slope, r.targetHeight};
}
// A coordinate observation on two faces keeps the second face where a stakeout result keeps its
// offsets (48, 56, 64); the flag at 4 says so.
bool stake_second_face(const uint8_t* b, SightValues* values) {
    // With one face the caller's values are left untouched. With two, longitudinal, lateral and
    // height are read as horizontal angle, vertical angle and slope distance; point, prism and
    // target height are shared by both faces.
    const auto r = as<rec::StakeRecord>(b);
    if (r.done == 0)
        return false;
    *values = {r.pointNo, r.reflectorMm, r.longitudinal, r.lateral, r.height, r.targetHeight};
    return true;
}

} // namespace

// Set-up and observation blocks have the same size here, and the kind field tells which blocks are
// stored observations.
const SetupKind kGrab{rec::kGrabProgram, rec::kGrabBlockSize, rec::kGrabBlockSize, false,
                      grab_setup,        grab_measured,       grab_sight};
// The closing false tells a writer that the 0.0 target height from face_sight is a filler, not a
// measurement.
const SetupKind kFace{rec::kFaceProgram,
                      sizeof(rec::FaceSetupRecord),
                      sizeof(rec::FacePointRecord),
                      false,
                      face_setup,
                      face_measured,
                      face_sight,
                      false};
static_assert(sizeof(rec::FaceSetupRecord) <= kMaxSetupSize && sizeof(rec::FacePointRecord) <= kMaxBlockSize,
              "the writers' set-up and block buffers");
// The two check kinds differ in the program number alone. Their 72-byte blocks fill kMaxBlockSize
// exactly, so a larger block needs a larger limit.
const SetupKind kCheckSurface{
    rec::kCheckProgramSurface, 32, 72, false, check_setup, check_measured, check_sight};
const SetupKind kCheckPrism{rec::kCheckProgramPrism, 32, 72, false, check_setup, check_measured, check_sight};
const SetupKind kStakeResults{rec::kStakeProgram, 40, 72, false, stake_setup, stake_done, stake_sight};
// The first true selects the root's second child, the later one keeps the target height in use; it
// has to be spelled out to reach the secondFace member behind it.
const SetupKind kStakeObservations{
    rec::kStakeProgram, 40, 72, true, stake_setup, every_block, stake_sight, true, stake_second_face};

// The order matters, as each call works on what the one before it found: root, first data record,
// set-up, child node, first block. The chain stops at the first failure, so on false the setup,
// node and dataIndex outputs may be partly filled and must not be used. An observation node
// without a first block also gives false.
bool OpenSetupWorkRecord(const SetupKind& kind, int workRecord, uint8_t* setup, JDbNodeLoc* node,
                         int* dataIndex) {
    JDbNodeLoc root{};
    int pos = -1;
    return OpenWorkRecord(workRecord, kind.program, &root) &&
           JDbData0top(root.part, root.node, root.slot, &pos) == 0 &&
           JDbData0get(root.part, root.node, root.slot, &pos, kind.setupSize, setup) == 0 &&
           JDbNode0top(root.part, root.node, root.slot, node) == 0 &&
           (!kind.secondNode || JDbNode0next(node) == 0) &&
           JDbData0top(node->part, node->node, node->slot, dataIndex) == 0;
}

} // namespace olza::planesend::setup_kinds
