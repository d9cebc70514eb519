/*
 * Turns the camera's raw block into a record and replaces a shared record only when its content
 * differs. BuildCalibration fills the fresh record; UpdateCalibration compares it with the shared
 * one through SameCalibration and copies it if needed. No lock is taken here, so callers on
 * several threads must guard the shared record themselves.
 */
#include "protocols/tswire/camera_calibration.h"

#include "protocols/tswire/link_units.h"

#include <bit>
#include <cmath>
#include <cstring>

static_assert(std::endian::native == std::endian::little, "the block is copied as it arrives");

namespace {

// 1.0e308 stands for no value and passes through.
double no_value_sqrt(double x) {
    return (x == kLinkNoValue || x < 0) ? kLinkNoValue : std::sqrt(x);
}

double no_value_square(double x) {
    return x == kLinkNoValue ? kLinkNoValue : x * x;
}

} // namespace

void BuildCalibration(CameraCalibration& record, const uint8_t* block) {
    // The copy covers 124 of the 128 bytes, so clearing first leaves the padding zero and not
    // stale. The caller must supply at least those 124 bytes.
    std::memset(&record.block, 0, sizeof record.block);
    std::memcpy(&record.block, block, kCalibrationFieldBytes);
    const CameraCalibrationBlock& b = record.block;
    // For 3000 x 4000 pixels of size 0.002 the sides are 6 and 8, the diagonal 10 and r0 about
    // 3.33.
    const double w = no_value_square(b.width * b.pixel_size_x);
    const double h = no_value_square(b.height * b.pixel_size_y);
    const double sum = (w == kLinkNoValue || h == kLinkNoValue) ? kLinkNoValue : w + h;
    const double root = no_value_sqrt(sum);
    // Divided by 3, the marker would no longer compare equal to kLinkNoValue.
    record.r0 = root == kLinkNoValue ? kLinkNoValue : root / 3.0;
    record.valid = true;
}

bool SameCalibration(const CameraCalibration& a, const CameraCalibration& b) {
    const CameraCalibrationBlock& x = a.block;
    const CameraCalibrationBlock& y = b.block;
    // Compared with == field by field, so a NaN differs even from itself and such a record is
    // copied each time.
    return a.valid == b.valid && x.word_a == y.word_a && x.word_b == y.word_b &&
           x.principal_x == y.principal_x && x.principal_y == y.principal_y &&
           x.focal_length == y.focal_length && x.rotation_z == y.rotation_z && x.rotation_y == y.rotation_y &&
           x.rotation_x == y.rotation_x && x.centre_distance == y.centre_distance &&
           x.collimation_c1 == y.collimation_c1 && x.centre_vertical_offset == y.centre_vertical_offset &&
           x.trunnion_c3 == y.trunnion_c3 && x.pixel_size_x == y.pixel_size_x &&
           x.pixel_size_y == y.pixel_size_y && x.value_e == y.value_e && x.k1 == y.k1 && x.p1 == y.p1 &&
           x.p2 == y.p2 && x.width == y.width && x.height == y.height && x.value_f == y.value_f;
}

void UpdateCalibration(CameraCalibration& shared, const CameraCalibration& fresh) {
    if (!SameCalibration(shared, fresh))
        shared = fresh;
}
