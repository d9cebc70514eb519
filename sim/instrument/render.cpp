/*
 * Draws what a camera on the telescope would see of a World, encodes it as JPEG, and builds the
 * calibration block that matches the picture. One pinhole model serves both directions: the
 * background turns pixels into rays through pose, while targets go through its transpose to
 * pixels, so the two line up. render_jpeg paints sky and ground, then the targets from far to near
 * into a Picture, and encode feeds its rows to libjpeg, whose callbacks collect the bytes in a
 * vector. A view that cannot be drawn or encoded gives an empty vector. Nothing is kept between
 * calls.
 */
#include "sim/instrument/render.h"

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>

namespace tssim {

namespace {

// Used only for the calibration block; the drawing takes its scale from the field of view through
// focal_pixels.
constexpr double k_focal_mm = 35.0;
constexpr int k_full_width = 2048;
constexpr int k_full_height = 1536;

using Mat3 = std::array<Vec3, 3>;

Mat3 rot_z(double t) {
    return {{{std::cos(t), -std::sin(t), 0}, {std::sin(t), std::cos(t), 0}, {0, 0, 1}}};
}

Mat3 rot_x(double t) {
    return {{{1, 0, 0}, {0, std::cos(t), -std::sin(t)}, {0, std::sin(t), std::cos(t)}}};
}

// r has to start zeroed, because the products are summed into it.
Mat3 mul(const Mat3& a, const Mat3& b) {
    Mat3 r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k)
                r[i][j] += a[i][k] * b[k][j];
    return r;
}

Vec3 apply(const Mat3& m, const Vec3& v) {
    return {m[0][0] * v[0] + m[0][1] * v[1] + m[0][2] * v[2],
            m[1][0] * v[0] + m[1][1] * v[1] + m[1][2] * v[2],
            m[2][0] * v[0] + m[2][1] * v[1] + m[2][2] * v[2]};
}

// For a rotation the transpose is the inverse, so this takes a world vector into the camera's
// frame where apply takes a camera vector out of it.
Vec3 apply_transposed(const Mat3& m, const Vec3& v) {
    return {m[0][0] * v[0] + m[1][0] * v[1] + m[2][0] * v[2],
            m[0][1] * v[0] + m[1][1] * v[1] + m[2][1] * v[2],
            m[0][2] * v[0] + m[1][2] * v[1] + m[2][2] * v[2]};
}

// Directions in the instrument's frame: x towards circle reading 90 degrees, y towards 0, z up.
Vec3 spherical(double h, double v) {
    return {std::sin(v) * std::sin(h), std::sin(v) * std::cos(h), std::cos(v)};
}

// The camera's orientation for the telescope at (ha, va): its -z axis is the line of sight.
Mat3 pose(double ha, double va) {
    // The angle is negated because circle readings grow clockwise seen from above. At ha 0, va 90
    // degrees the camera's (0, 0, -1) becomes (0, 1, 0): level, towards reading 0.
    return mul(rot_z(-ha), rot_x(kPi - va));
}

// Half the picture's width over the tangent of half the field, so each size code shows the same
// horizontal field at its own resolution. A code out of range gives 0, which render_jpeg must
// reject before it divides by this.
double focal_pixels(const World& world, int size_code) {
    return code_width(size_code) / 2.0 / std::tan(deg(world.camera_fov_deg) / 2.0);
}

struct Rgb {
    uint8_t r, g, b;
};

// Rows run top-down, three bytes a pixel without padding, which is the layout encode hands to
// libjpeg.
class Picture {
public:
    Picture(int w, int h) : m_w(w), m_h(h), m_px(static_cast<size_t>(w) * h * 3) {}
    // Pixels outside are dropped, so the shapes below may overlap an edge without clipping
    // themselves.
    void set(int x, int y, Rgb c) {
        if (x < 0 || y < 0 || x >= m_w || y >= m_h)
            return;
        uint8_t* p = &m_px[(static_cast<size_t>(y) * m_w + x) * 3];
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
    }
    void disc(double cx, double cy, double radius, Rgb fill, Rgb ring) {
        // The extra pixel makes up for the centre being truncated to a whole pixel in the loops.
        const int r = static_cast<int>(std::ceil(radius)) + 1;
        for (int y = static_cast<int>(cy) - r; y <= static_cast<int>(cy) + r; ++y)
            for (int x = static_cast<int>(cx) - r; x <= static_cast<int>(cx) + r; ++x) {
                // Measured from the pixel's centre. With radius 3, distances up to 2 get the fill
                // and those beyond it, up to 3, the ring.
                const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
                if (d <= radius)
                    set(x, y, d > radius - 1.0 ? ring : fill);
            }
    }
    void box(double cx, double cy, double half, Rgb fill, Rgb ring) {
        const int x0 = static_cast<int>(std::floor(cx - half)), x1 = static_cast<int>(std::ceil(cx + half));
        const int y0 = static_cast<int>(std::floor(cy - half)), y1 = static_cast<int>(std::ceil(cy + half));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                set(x, y, (x == x0 || x == x1 || y == y0 || y == y1) ? ring : fill);
    }
    void vline(double cx, double y0, double y1, Rgb c) {
        for (int y = static_cast<int>(y0); y <= static_cast<int>(y1); ++y)
            set(static_cast<int>(cx), y, c);
    }
    int width() const { return m_w; }
    int height() const { return m_h; }
    const uint8_t* row(int y) const { return &m_px[static_cast<size_t>(y) * m_w * 3]; }

private:
    int m_w, m_h;
    std::vector<uint8_t> m_px;
};

// libjpeg's destination: the encoded bytes land in a vector.
struct VectorDestination {
    // Must stay the first member: libjpeg knows only this part, and the callbacks cast its address
    // back to the whole struct.
    jpeg_destination_mgr mgr;
    std::vector<uint8_t>* out;
    uint8_t buffer[4096];
};

void dest_init(j_compress_ptr c) {
    auto* d = reinterpret_cast<VectorDestination*>(c->dest);
    d->mgr.next_output_byte = d->buffer;
    d->mgr.free_in_buffer = sizeof d->buffer;
}

// The whole buffer is taken whatever free_in_buffer says, as libjpeg calls this only when it is
// full. TRUE lets the encoder go on without suspending.
boolean dest_empty(j_compress_ptr c) {
    auto* d = reinterpret_cast<VectorDestination*>(c->dest);
    d->out->insert(d->out->end(), d->buffer, d->buffer + sizeof d->buffer);
    d->mgr.next_output_byte = d->buffer;
    d->mgr.free_in_buffer = sizeof d->buffer;
    return TRUE;
}

void dest_term(j_compress_ptr c) {
    auto* d = reinterpret_cast<VectorDestination*>(c->dest);
    // The last buffer is usually part full: with 4000 of 4096 bytes free, 96 are appended.
    d->out->insert(d->out->end(), d->buffer, d->buffer + (sizeof d->buffer - d->mgr.free_in_buffer));
}

// mgr comes first for the same cast as in VectorDestination.
struct JumpingError {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};

// libjpeg does not expect this to return, and its default ends the process. The jump lands in
// encode's setjmp, which must still be on the stack.
void error_exit(j_common_ptr c) {
    std::longjmp(reinterpret_cast<JumpingError*>(c->err)->jump, 1);
}

void no_message(j_common_ptr) {}

// Plain C state only between setjmp and longjmp.
bool encode(const Picture& picture, int quality, std::vector<uint8_t>& out) {
    jpeg_compress_struct cinfo;
    JumpingError err;
    VectorDestination dest;
    // The error manager and the jump target must be in place before jpeg_create_compress, which
    // can already report an error.
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = error_exit;
    err.mgr.output_message = no_message;
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&cinfo);
        // out may hold part of a stream here, so the caller has to discard it.
        return false;
    }
    jpeg_create_compress(&cinfo);
    dest.out = &out;
    dest.mgr.init_destination = dest_init;
    dest.mgr.empty_output_buffer = dest_empty;
    dest.mgr.term_destination = dest_term;
    cinfo.dest = &dest.mgr;
    cinfo.image_width = static_cast<JDIMENSION>(picture.width());
    cinfo.image_height = static_cast<JDIMENSION>(picture.height());
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so that is set first; the quality comes after, since
    // this call would overwrite it.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        // JSAMPROW is not const, but the compressor only reads the row.
        JSAMPROW row = const_cast<JSAMPROW>(picture.row(static_cast<int>(cinfo.next_scanline)));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    // Runs dest_term, so out is complete only after this call.
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

} // namespace

// The range check also guards the shift, which would be by -1 for code 0.
int code_width(int code) {
    return code >= 1 && code <= 4 ? k_full_width >> (code - 1) : 0;
}

int code_height(int code) {
    return code >= 1 && code <= 4 ? k_full_height >> (code - 1) : 0;
}

namespace {

// A vector in the camera's frame to the pixel it shows; false behind the camera.
bool to_pixel(const World& world, const CameraView& view, const Vec3& c, double& column, double& row) {
    // The camera looks along -z, so a point in front has a negative z. The small margin keeps
    // directions at right angles to the sight from dividing by almost 0.
    if (c[2] >= -1e-9)
        return false;
    const double f = focal_pixels(world, view.size_code);
    column = code_width(view.size_code) / 2.0 + f * (c[0] / -c[2]);
    // Subtracted because y points up while rows count down. On the axis, size code 4 gives column
    // 128, row 96. A result may lie outside the picture and still return true.
    row = code_height(view.size_code) / 2.0 - f * (c[1] / -c[2]);
    return true;
}

// The lens: below the line of sight by the world's distance, in the telescope's vertical plane.
Vec3 lens(const World& world, const CameraView& view) {
    // A quarter turn further down from the sight, which is the camera's own -y axis: for a level
    // telescope it points straight down.
    const Vec3 down = spherical(view.ha, view.va + kPi / 2);
    return {down[0] * world.camera_below_m, down[1] * world.camera_below_m, down[2] * world.camera_below_m};
}

} // namespace

// A direction has no distance, so the lens offset does not count here.
bool project(const World& world, const CameraView& view, double ha, double va, double& column, double& row) {
    return to_pixel(world, view, apply_transposed(pose(view.ha, view.va), spherical(ha, va)), column, row);
}

bool project_point(const World& world, const CameraView& view, double ha, double va, double distance,
                   double& column, double& row) {
    const Vec3 at = spherical(ha, va), from = lens(world, view);
    // The ray from the lens to the point. With a level sight, the lens 0.1 m below and a point on
    // the sight at 10 m, it shows f * 0.1 / 10 pixels above the centre.
    const Vec3 v = {at[0] * distance - from[0], at[1] * distance - from[1], at[2] * distance - from[2]};
    return to_pixel(world, view, apply_transposed(pose(view.ha, view.va), v), column, row);
}

std::vector<uint8_t> render_jpeg(const World& world, const CameraView& view, int quality) {
    const int full_w = code_width(view.size_code), full_h = code_height(view.size_code);
    // Bounds the memory a view can ask for. The crop's origin is not checked: a crop beyond the
    // sensor picture still gets its background from the rays.
    if (full_w == 0 || view.width <= 0 || view.height <= 0 || view.width > 4096 || view.height > 4096)
        return {};
    Picture pic(view.width, view.height);
    const Mat3 r = pose(view.ha, view.va);
    const double f = focal_pixels(world, view.size_code);
    for (int y = 0; y < view.height; ++y) {
        for (int x = 0; x < view.width; ++x) {
            // to_pixel run backwards at depth 1, through the pixel's centre.
            const Vec3 cam = {(view.x + x + 0.5 - full_w / 2.0) / f, (full_h / 2.0 - (view.y + y + 0.5)) / f,
                              -1.0};
            const Vec3 t = apply(r, cam);
            // The sine of the elevation, so its sign separates sky from ground.
            const double up = t[2] / std::sqrt(t[0] * t[0] + t[1] * t[1] + t[2] * t[2]);
            Rgb c;
            if (up >= 0) {
                // The shade runs from the horizon's colour to its end at a sine of 0.25, from
                // (200, 225, 245) to (120, 180, 245).
                const double k = std::min(1.0, up * 4);
                c = {static_cast<uint8_t>(200 - 80 * k), static_cast<uint8_t>(225 - 45 * k), 245};
            } else {
                const double k = std::min(1.0, -up * 6);
                c = {static_cast<uint8_t>(120 - 40 * k), static_cast<uint8_t>(150 - 30 * k),
                     static_cast<uint8_t>(90 - 30 * k)};
            }
            pic.set(x, y, c);
        }
    }
    const Vec3 eye = {world.station_x, world.station_y, world.station_z + world.instrument_height};
    // Far targets first, so that near ones cover them.
    std::vector<std::pair<double, const Target*>> order;
    // The pointers lead into world.targets, which must not change until the drawing is done.
    for (const Target& t : world.targets)
        order.emplace_back(sight(eye, {t.x, t.y, t.z}).slope, &t);
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [d, t] : order) {
        double ha = 0, va = 0, col = 0, row = 0;
        readings(sight(eye, {t->x, t->y, t->z}), deg(world.zero_azimuth_deg), false, ha, va);
        // A target at the eye itself has no direction, and its distance would be a divisor below.
        if (d <= 0 || !project_point(world, view, ha, va, d, col, row))
            continue;
        // From the sensor picture's pixels to the crop's.
        col -= view.x;
        row -= view.y;
        if (t->surface == Target::Prism) {
            // Sizes shrink with distance but stay visible: with f 1000 the radius is 3.5 pixels at
            // 10 m, and at 100 m it is held at 2 instead of 0.35.
            const double radius = std::max(2.0, f * 0.035 / d);
            // Starts at the disc's lower rim and is drawn first, so the disc covers the joint.
            pic.vline(col, row + radius, row + std::max(radius + 2, f * 1.5 / d), {60, 60, 60});
            pic.disc(col, row, radius, {255, 140, 0}, {90, 40, 0});
        } else {
            pic.box(col, row, std::max(2.0, f * 0.25 / d), {170, 170, 170}, {70, 70, 70});
        }
    }
    std::vector<uint8_t> jpeg;
    if (!encode(pic, std::clamp(quality, 10, 95), jpeg))
        return {};
    return jpeg;
}

std::vector<uint8_t> calibration_block(const World& world) {
    // Bytes that nothing below writes stay 0.
    std::vector<uint8_t> b(128, 0);
    auto put_double = [&](size_t at, double v) { std::memcpy(&b[at], &v, 8); };
    auto put_u16 = [&](size_t at, uint16_t v) {
        b[at] = static_cast<uint8_t>(v);
        b[at + 1] = static_cast<uint8_t>(v >> 8);
    };
    // The same scale as the drawing: k_focal_mm divided by this equals focal_pixels for size code
    // 1.
    const double pixel = std::tan(deg(world.camera_fov_deg) / 2.0) * k_focal_mm / (k_full_width / 2.0);
    b[0] = 1; // word A: calibration format
    put_double(24, k_focal_mm);
    put_double(56, world.camera_below_m);                     // the lens from the instrument centre ...
    put_double(72, world.camera_below_m > 0 ? kPi / 2 : 0.0); // ... a right angle below the sight
    put_double(88, pixel);
    put_double(96, pixel);
    put_u16(118, k_full_width);
    put_u16(120, k_full_height);
    return b;
}

} // namespace tssim
