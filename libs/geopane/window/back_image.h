#pragma once
// The background image: loaded from a file through the outside picture library and tied to the
// map by two pixel points and their world points. The turn between image and map goes into the
// view's rotation in whole degrees; what is left of it (and any turn the view is given later)
// is drawn by turning the copy, so that the image lies on the map at its exact angle.

#include "libs/geopane/store/map_file_window.h"
#include "libs/geopane/window/view.h"

#include "platform/gdi/gdi.h"

#include <cstdint>
#include <string>

namespace geopane {

class BackImage {
public:
    BackImage() = default;
    ~BackImage() { free(); }
    BackImage(const BackImage&) = delete;
    BackImage& operator=(const BackImage&) = delete;

    // Drops any image first; false (and no image) when the file cannot be loaded or the
    // placement cannot tie it to the map (placement_fits, and a size and turn that are
    // numbers). rotation receives the view rotation that lines the map up with the image.
    bool load(const std::u16string& path, const ImagePlacement& place, int32_t& rotation);
    void free();

    bool loaded() const { return m_bitmap != nullptr; }
    HDC dc() const { return m_dc; }
    int32_t width() const { return m_width; }
    int32_t height() const { return m_height; }
    const std::u16string& path() const { return m_path; }
    const ImagePlacement& placement() const { return m_place; }
    // Copies the image onto `target` where the view puts it: a plain stretch while the image
    // stands upright (or upside down) on the screen to within a pixel, else turned.
    void draw(HDC target, const MapView& view) const;

    // World positions of the corner pixels, and the corners' extent.
    double top_left_x = 0, top_left_y = 0, bottom_right_x = 0, bottom_right_y = 0;
    double top_right_x = 0, top_right_y = 0, bottom_left_x = 0, bottom_left_y = 0;
    double min_x = 0, min_y = 0, max_x = 0, max_y = 0;
    bool changed = false;

private:
    // World positions of the corner pixels (X, Y) and the turn from image to map.
    struct Corners {
        double top_left[2], top_right[2], bottom_right[2], bottom_left[2];
        double turn;
    };
    // False when the placement gives no finite size, turn or corners.
    static bool place(const ImagePlacement& p, int32_t width, int32_t height, Corners& out);

    HBITMAP m_bitmap = nullptr;
    HDC m_dc = nullptr;
    HGDIOBJ m_old = nullptr;
    int32_t m_width = 0, m_height = 0;
    std::u16string m_path;
    ImagePlacement m_place;
};

// The rotation (0..359) a turn of t radians between image and map gives the view.
int32_t image_rotation(double t);

} // namespace geopane
