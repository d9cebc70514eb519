#pragma once
// Where a camera frame sits in the video view, and the conversions between camera pixels (of the
// calibration's full-size image) and view pixels. View coordinates count from the view's top
// left corner. The picture, the overlay and the reticle all use the same placement, so a pin is
// drawn where its point shows in the picture also when the picture is smaller than the view.

#include "platform/core/types.h"

struct PicturePlacement {
    int scale = 1;
    int offset_x = 0, offset_y = 0; // the picture's place inside the view
    int crop_x = 0, crop_y = 0;     // the frame's first shown pixel when it is larger than the view
    int shown_w = 0, shown_h = 0;
};

// A frame of w x h centred in a view of view_w x view_h; a larger frame is cropped evenly.
PicturePlacement PlacePicture(int w, int h, int view_w, int view_h);

// What the conversions need of the current frame and calibration.
struct FrameGeometry {
    PicturePlacement placement;
    int origin_x = 0, origin_y = 0; // the frame's origin in its zoom level's pixels
    int zoom_index = 3;             // 0 to 3: camera pixels per frame pixel 8, 4, 2, 1
    int calib_w = 0, calib_h = 0;   // the calibration's image size
    bool face2 = false;             // face 2: the picture is turned by 180 degrees
};

int ZoomFactor(int zoom_index);

// Camera pixels count columns rightwards and rows upwards in the picture of face 1, as the
// camera model and the instrument's frames have them; face 2 shows the picture turned by 180
// degrees. A camera pixel to the view pixel that shows it (rounded).
POINT CameraToView(const FrameGeometry& g, double x, double y);
// A view pixel to the camera pixel it shows.
void ViewToCamera(const FrameGeometry& g, int view_x, int view_y, double* x, double* y);

// Whether a point at horizontal direction point_ha shows on this face while the telescope
// points at telescope_ha (radians): within 90 degrees on face 1, beyond it on face 2.
bool FaceShowsPoint(double point_ha, double telescope_ha, bool face2);

// The direction pad: a press dx, dy from its centre (y downwards) on a pad of this width.
// 37 left, 38 up, 39 right, 40 down; 0 outside the circle.
int PadDirection(int dx, int dy, int pad_width);
