#pragma once
// What the saved map file and the background take from and give to the map window: its display
// settings and its background image. Without a window the settings are the defaults and there
// is no image.

#include <cstdint>
#include <string>

namespace geopane {

struct MapFileSettings {
    int8_t label_kind = 2; // 0 point number, 1 name, 2 none
    int16_t text_size = 10;
    int16_t mark_size = 10;
    int8_t fixed_size = 0; // 1: both sizes are screen pixels
    int8_t layers[21] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
};

// The background image's two pixels (column, row) placed on two world points (X, Y).
struct ImagePlacement {
    int32_t column1 = 0, row1 = 0;
    double x1 = 0, y1 = 0;
    int32_t column2 = 0, row2 = 0;
    double x2 = 0, y2 = 0;
};

// Whether a placement can tie a picture of width x height pixels to the map: both pixels on the
// picture and apart, both world points finite and apart. A picture of unknown size (the
// defaults) is only checked for what needs none.
bool placement_fits(const ImagePlacement& place, int32_t width = INT32_MAX, int32_t height = INT32_MAX);

// The background image: its placement and its file.
struct MapImagePlacement : ImagePlacement {
    std::u16string path;
};

class MapFileWindow {
public:
    virtual ~MapFileWindow() = default;
    virtual MapFileSettings display_settings() const = 0;
    virtual void set_display_settings(const MapFileSettings& settings) = 0;
    // False when the window shows no background image.
    virtual bool background_image(MapImagePlacement& image) const = 0;
    // Loads and places the image (0, or -1 when it cannot be loaded).
    virtual int32_t place_background_image(const MapImagePlacement& image) = 0;
    // A load ended well: the point index follows the point table.
    virtual void map_loaded() {}
    // The background was deleted: the image goes and the view turns back to north up.
    virtual void background_cleared() {}
};

// The map window installs itself (null: none).
__attribute__((visibility("default"))) void set_map_file_window(MapFileWindow* window);
MapFileWindow* map_file_window();

} // namespace geopane
