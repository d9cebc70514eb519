#pragma once
// The camera's calibration: the 128-byte block the camera returns (the first 124 bytes are the
// stored fields, little-endian; the last four are ignored), kept with a valid flag and the
// reference radius r0, a third of the image diagonal.

#include <cstddef>
#include <cstdint>

inline constexpr int kCalibrationBlockBytes = 128;
inline constexpr int kCalibrationFieldBytes = 124;

struct CameraCalibrationBlock {
    int32_t word_a;
    int32_t word_b;
    double principal_x;
    double principal_y;
    double focal_length;
    double rotation_z;
    double rotation_y;
    double rotation_x;
    double centre_distance; // projection centre from the instrument centre
    double collimation_c1;
    double centre_vertical_offset;
    double trunnion_c3;
    double pixel_size_x;
    double pixel_size_y;
    double value_e;
    int16_t k1; // radial distortion
    int16_t p1; // decentring
    int16_t p2;
    uint16_t width;
    uint16_t height;
    int16_t value_f;
};
static_assert(offsetof(CameraCalibrationBlock, principal_x) == 8);
static_assert(offsetof(CameraCalibrationBlock, focal_length) == 24);
static_assert(offsetof(CameraCalibrationBlock, rotation_x) == 48);
static_assert(offsetof(CameraCalibrationBlock, centre_distance) == 56);
static_assert(offsetof(CameraCalibrationBlock, trunnion_c3) == 80);
static_assert(offsetof(CameraCalibrationBlock, pixel_size_y) == 96);
static_assert(offsetof(CameraCalibrationBlock, value_e) == 104);
static_assert(offsetof(CameraCalibrationBlock, k1) == 112);
static_assert(offsetof(CameraCalibrationBlock, width) == 118);
static_assert(offsetof(CameraCalibrationBlock, height) == 120);
static_assert(offsetof(CameraCalibrationBlock, value_f) == 122);
static_assert(sizeof(CameraCalibrationBlock) == kCalibrationBlockBytes); // 124 bytes and padding

struct CameraCalibration {
    CameraCalibrationBlock block{};
    bool valid = false;
    double r0 = 0;
};

// The fields from the block's 124 bytes, r0 computed, the valid flag set (also for an all-zero
// block, which old camera firmware gives).
void BuildCalibration(CameraCalibration& record, const uint8_t* block);
// Every stored field equal (doubles exactly) and the valid flags equal; r0 aside.
bool SameCalibration(const CameraCalibration& a, const CameraCalibration& b);
// Copies the new record unless it is the same.
void UpdateCalibration(CameraCalibration& shared, const CameraCalibration& fresh);
